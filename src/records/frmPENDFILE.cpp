#include "records/frmPENDFILE.h"

#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Filtros.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "tickets/ModeloTicket.h"
#include "foundation/Ventanas.h"
#include "foundation/frmBusqueda.h"
#include "foundation/frmDataGrid.h"
#include "link/PuertoSerie.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "records/ListaReporte.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

namespace {

constexpr int kTwipsPorPixel = 15;
constexpr int kAncho = 8700;
constexpr int kAlto = 6780;
constexpr int kAltoData1 = 330;
constexpr int kAltoFila = 285;
const QColor kCeleste(192, 255, 255);

int px(int twips)
{
    return twips / kTwipsPorPixel;
}

// One value label: its column, its caption and where both stand (twips).
struct Dato {
    int indice;
    const char *columna;
    const char *titulo;   // fixed caption; nullptr: from the ticket model (item) or none
    int item;             // ticket model item of the caption, 0 none
    QRect valor;
    QPoint etiqueta;      // x < 0: no caption
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
};

constexpr int kFila1 = 120;
constexpr int kRegla1 = 500;
constexpr int kFila2 = 600;
constexpr int kFila3 = 960;
constexpr int kFila4 = 1320;
constexpr int kFila5 = 1680;
constexpr int kFila6 = 2040;
constexpr int kFila7 = 2460;
constexpr int kFila8 = 2820;
constexpr int kFila9 = 3180;
constexpr int kRegla2 = 3580;
constexpr int kFila10 = 3680;
constexpr int kFila11 = 4040;
constexpr int kFila12 = 4440;
constexpr int kFilaBotones = 5520;
constexpr int kNombre = 1500;
constexpr int kCodigo = 4620;
constexpr int kCuit = 5700;
constexpr int kMitad = 4440;
constexpr int kValorMitad = 5880;
const QPoint kSinTitulo(-1, -1);

QRect V(int x, int y, int ancho)
{
    return QRect(x, y, ancho, kAltoFila);
}

const QList<Dato> &Datos()
{
    static const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    static const Qt::Alignment centro = Qt::AlignCenter;
    static const QList<Dato> datos = {
        {10, "PATENTE", nullptr, 9, V(1080, kFila1, 1000), {120, kFila1}},
        {0, "ACOPLADO", nullptr, 0, V(2160, kFila1, 1000), kSinTitulo},
        {3, "TICKET", nullptr, 2, V(3960, kFila1, 800), {3240, kFila1}, derecha},
        {16, "FECHA_1", "F&H 1º pasada:", 0, V(6300, kFila1, 1080), {4830, kFila1}, centro},
        {15, "HORA_1", nullptr, 0, V(7430, kFila1, 1150), kSinTitulo, centro},
        {8, "T_NOMBRE", nullptr, 7, V(kNombre, kFila2, 3060), {120, kFila2}},
        {31, "T_CODIGO", nullptr, 0, V(kCodigo, kFila2, 1020), kSinTitulo},
        {9, "T_CUIT", nullptr, 0, V(kCuit, kFila2, 1650), kSinTitulo},
        {4, "R_NOMBRE", nullptr, 3, V(kNombre, kFila3, 3060), {120, kFila3}},
        {29, "R_CODIGO", nullptr, 0, V(kCodigo, kFila3, 1020), kSinTitulo},
        {5, "R_CUIT", nullptr, 0, V(kCuit, kFila3, 1650), kSinTitulo},
        {6, "D_NOMBRE", nullptr, 5, V(kNombre, kFila4, 3060), {120, kFila4}},
        {30, "D_CODIGO", nullptr, 0, V(kCodigo, kFila4, 1020), kSinTitulo},
        {7, "D_CUIT", nullptr, 0, V(kCuit, kFila4, 1650), kSinTitulo},
        {11, "P_NOMBRE", nullptr, 10, V(kNombre, kFila5, 3060), {120, kFila5}},
        {32, "P_CODIGO", nullptr, 0, V(kCodigo, kFila5, 1020), kSinTitulo},
        {40, "CHOFER", "Chofer:", 0, V(kNombre, kFila6, 3060), {120, kFila6}},
        {1, "DNI", nullptr, 0, V(kCodigo, kFila6, 1300), kSinTitulo},
        {12, "AUX1", nullptr, 11, V(kNombre, kFila7, 2820), {120, kFila7}},
        {26, "AUX4", nullptr, 25, V(kValorMitad, kFila7, 2700), {kMitad, kFila7}},
        {13, "AUX2", nullptr, 12, V(kNombre, kFila8, 2820), {120, kFila8}},
        {27, "AUX5", nullptr, 26, V(kValorMitad, kFila8, 2700), {kMitad, kFila8}},
        {14, "AUX3", nullptr, 13, V(kNombre, kFila9, 2820), {120, kFila9}},
        {28, "AUX6", nullptr, 27, V(kValorMitad, kFila9, 2700), {kMitad, kFila9}},
        {17, "PESO", "Bruto:", 0, V(kNombre, kFila10, 1500), {120, kFila10}, derecha},
        {2, "BALPAS1", "Bal. 1º pasada:", 0, V(kValorMitad, kFila11, 1500), {kMitad, kFila11}},
        {34, "INFO", nullptr, 0, QRect(120, kFila12, kAncho - 240, 900), kSinTitulo},
    };
    return datos;
}

const Dato *Dato_De(int indice)
{
    for (const Dato &d : Datos())
        if (d.indice == indice)
            return &d;
    return nullptr;
}

QString Orden_De(const Dato &d)
{
    return d.indice == 16 ? QStringLiteral("FECHA_1, HORA_1") : QString::fromLatin1(d.columna);
}

QString Direccion(const QString &ingEgr)
{
    if (ingEgr == QLatin1String("I"))
        return QStringLiteral("Ingreso");
    if (ingEgr == QLatin1String("E"))
        return QStringLiteral("Egreso");
    return QStringLiteral("-----");
}

QLabel *Texto_Fijo(QWidget *parent, const QString &name, const QString &text, QPoint twips)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->move(px(twips.x()), px(twips.y()) + 2);
    label->adjustSize();
    return label;
}

QPushButton *Boton(QWidget *parent, const char *name, const QString &caption, const QString &tip, QRect twips)
{
    auto *boton = new QPushButton(caption, parent);
    boton->setObjectName(QString::fromLatin1(name));
    boton->setToolTip(tip);
    boton->setAutoDefault(false);
    boton->setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
    return boton;
}

void Restaurar_Puntero()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

LimiteCincoHoras Limite_Cinco_Horas(const QDateTime &ahora)
{
    const int h = ahora.time().hour();
    const int m = ahora.time().minute();
    if (h >= 5)
        return {ahora.date(), 60 * (h - 5) + m};
    return {ahora.date().addDays(-1), 60 * (h - 5 + 24) + m};
}

double Numero_Inicial(const QString &texto)
{
    QString t;
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t += c;
    static const QRegularExpression numero(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][-+]?\\d+)?"));
    const QRegularExpressionMatch m = numero.match(t);
    if (!m.hasMatch())
        return 0;
    QString leido = m.captured(0);
    leido.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return leido.toDouble();
}

bool Contiene_Patron(const QString &valor, const QString &patron)
{
    QStringList partes;
    for (const QString &parte : patron.split(QLatin1Char('*')))
        partes << QRegularExpression::escape(parte);
    const QRegularExpression expresion(partes.join(QStringLiteral(".*")),
                                       QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return expresion.match(valor).hasMatch();
}

frmPENDFILE::frmPENDFILE(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPENDFILE"));
    setWindowTitle(QStringLiteral("Pendientes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(kAncho), px(kAlto));
    setMouseTracking(true);
    Crear_Controles();
    Crear_Controles_Listas();
}

frmPENDFILE::~frmPENDFILE()
{
    Form_Unload();
}

void frmPENDFILE::Crear_Controles()
{
    for (const Dato &d : Datos()) {
        auto *valor = new Etiqueta(QStringLiteral("Lbl_Dato_%1").arg(d.indice), this);
        valor->setTextFormat(Qt::PlainText);
        valor->setFrameShape(QFrame::Box);
        valor->setGeometry(px(d.valor.x()), px(d.valor.y()), px(d.valor.width()), px(d.valor.height()));
        valor->setBackColor(palette().color(QPalette::Window));
        valor->setAlignment(d.indice == 34 ? Qt::AlignLeft | Qt::AlignTop : d.alineacion);
        valor->setMouseTracking(true);
        valor->installEventFilter(this);
        Lbl_Dato.insert(d.indice, valor);
        if (d.etiqueta.x() >= 0) {
            QLabel *titulo = Texto_Fijo(this, QStringLiteral("Lbl_Campo_%1").arg(d.indice),
                                        d.titulo ? QString::fromUtf8(d.titulo) : QString(), d.etiqueta);
            titulo->installEventFilter(this);
            Lbl_Campo.insert(d.indice, titulo);
        }
    }
    Lbl_Dato.value(15)->setToolTip(QStringLiteral("Doble clic para ver torvanes con mas de 5 horas de permanencia"));
    for (int i : {3, 10}) {
        QFont negrita = Lbl_Campo.value(i)->font();
        negrita.setBold(true);
        Lbl_Campo.value(i)->setFont(negrita);
    }
    Label_2.insert(0, Texto_Fijo(this, QStringLiteral("Label_2_0"), QStringLiteral("kg"), {kNombre + 1560, kFila10}));
    Label_2.insert(4, Texto_Fijo(this, QStringLiteral("Label_2_4"), QStringLiteral("Sentido:"), {120, kFila11}));
    Label12 = Texto_Fijo(this, QStringLiteral("Label12"), Direccion(QString()), {kNombre, kFila11});
    Label12->setFixedWidth(px(1500));
    Label12->setAlignment(Qt::AlignCenter);
    lblCV2 = Texto_Fijo(this, QStringLiteral("lblCV2"), QStringLiteral("Ctrl. Vehicular:"), {kMitad, kFila10});
    lblCV = Texto_Fijo(this, QStringLiteral("lblCV"), QString(), {kValorMitad, kFila10});
    lblCV->setFixedWidth(px(1500));
    lblCV->setAlignment(Qt::AlignCenter);

    Label5 = new Etiqueta(QStringLiteral("Label5"), this);
    Label5->hide();
    connect(Label5, &Etiqueta::Change, this, &frmPENDFILE::Label5_Change);

    for (int y : {kRegla1, kRegla2}) {
        auto *regla = new QFrame(this);
        regla->setFrameShape(QFrame::HLine);
        regla->setFrameShadow(QFrame::Sunken);
        regla->setGeometry(0, px(y), px(kAncho), 2);
    }

    constexpr int ancho = 1020;
    constexpr int alto = 375;
    Cmd_Ticket = Boton(this, "Cmd_Ticket", QStringLiteral("Ticket"), QStringLiteral("Imprimir Ticket"),
                       {4440, kFilaBotones, ancho, alto});
    cmd_Imprimir = Boton(this, "cmd_Imprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir Pendientes"),
                         {5520, kFilaBotones, ancho, alto});
    cmdGrid = Boton(this, "cmdGrid", QStringLiteral("Cua&drícula"), QStringLiteral("Tabla de Pendientes"),
                    {6600, kFilaBotones, ancho, alto});
    Cmd_Exportar = Boton(this, "Cmd_Exportar", QStringLiteral("E&xportar"), QString(), {7620, kFilaBotones, ancho, alto});
    cmdDelete = Boton(this, "cmdDelete", QStringLiteral("E&liminar"), QStringLiteral("Eliminar Pendiente"),
                      {7440, kFila11 - 45, 1140, alto});
    cmdDelete->hide();
    connect(cmdDelete, &QPushButton::clicked, this, &frmPENDFILE::cmdDelete_Click);
    connect(cmdGrid, &QPushButton::clicked, this, &frmPENDFILE::cmdGrid_Click);
    connect(Cmd_Ticket, &QPushButton::clicked, this, &frmPENDFILE::Cmd_Ticket_Click);

    Data1 = new ControlDatos(QStringLiteral("Data1"), this);
    Data1->setGeometry(0, height() - px(kAltoData1), width(), px(kAltoData1));
    connect(Data1, &ControlDatos::MoveComplete, this, &frmPENDFILE::Data1_MoveComplete);

    Comm3 = new PuertoSerie(QStringLiteral("Comm3"), this);
}

int frmPENDFILE::exec()
{
    if (!Form_Load())
        return QDialog::Rejected;
    return QDialog::exec();
}

bool frmPENDFILE::Form_Load()
{
    descargada_ = false;
    try {
        Data1->ConnectionString = DataCS(QStringLiteral("Pendientes"));
        Leer(QString(), {}, QStringLiteral("TICKET"));
        cargar_labels();
        cmdDelete->setVisible(Nivel_Usuario == QLatin1String("Instalador") || Nivel_Usuario == QLatin1String("Superior"));
    } catch (const std::exception &) {
        MsgBox(QStringLiteral("La referencia de datos es incorrecta."), Msg::Critical, QStringLiteral("Error"));
        Lista_Abierta = false;
        Data1->Cerrar();
        descargada_ = true;
        return false;
    }
    Centrar_Ventana(this);
    return true;
}

void frmPENDFILE::Leer(const QString &condicion, const QVariantList &valores, const QString &orden)
{
    QStringList columnas;
    for (const QString &c : orden.split(QLatin1Char(',')))
        columnas << Identificador(c.trimmed()) + QStringLiteral(" ASC");
    columnas << Identificador(QStringLiteral("ID")) + QStringLiteral(" ASC");
    Data1->RecordSource = QStringLiteral("SELECT * FROM ") + Tabla_SQL(QStringLiteral("Pendientes"))
                          + (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE (") + condicion + QLatin1Char(')'))
                          + QStringLiteral(" ORDER BY ") + columnas.join(QStringLiteral(", "));
    Data1->Valores = valores;
    Data1->Refresh();
}

void frmPENDFILE::cargar_labels()
{
    for (const Dato &d : Datos()) {
        if (d.item == 0)
            continue;
        QLabel *titulo = Lbl_Campo.value(d.indice);
        titulo->setText(Titulo_Modelo_Activo(d.item));
        titulo->adjustSize();
    }
}

void frmPENDFILE::Form_Unload()
{
    if (descargada_)
        return;
    descargada_ = true;
    Lista_Abierta = false;
    Data1->Cerrar();
    Restaurar_Puntero();
}

void frmPENDFILE::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmPENDFILE::Data1_MoveComplete()
{
    Restaurar_Puntero();
    const int posicion = Data1->Posicion();
    Data1->setCaption(QStringLiteral("Pendiente: ") + QString::number(std::max(posicion, 0)) + QLatin1Char('/')
                      + QString::number(Data1->Cantidad()));
    if (!Data1->Hay_Registro()) {
        for (Etiqueta *valor : std::as_const(Lbl_Dato))
            valor->setText(QString());
        Label5->setText(QString());
        lblCV->setText(QString());
        return;
    }
    Recordset &fila = Data1->Registros();
    for (const Dato &d : Datos()) {
        try {
            Lbl_Dato.value(d.indice)->setText(Texto_Dato(fila.Fields(QString::fromLatin1(d.columna))));
        } catch (const std::exception &) {
        }
    }
    try {
        Label5->setText(fila.Fields(QStringLiteral("ING_EGR")).toString());
        lblCV->setText(Marcado(fila.Fields(QStringLiteral("CONTROLV"))) ? QStringLiteral("PASO") : QStringLiteral("NO PASO"));
    } catch (const std::exception &) {
    }
}

void frmPENDFILE::Label5_Change()
{
    Label12->setText(Direccion(Label5->text()));
}

void frmPENDFILE::Lbl_Campo_DblClick(int index)
{
    const Dato *d = Dato_De(index);
    if (!d || !Lbl_Campo.contains(index))
        return;
    try {
        Leer(QString(), {}, Orden_De(*d));
    } catch (const std::exception &) {
        Data1_MoveComplete();
    }
}

void frmPENDFILE::Lbl_Dato_DblClick(int index)
{
    switch (index) {
    case 10:
        Busqueda_Patente();
        break;
    case 15:
        Cinco_Horas();
        break;
    case 28:
        Ingreso_Aux6();
        break;
    default:
        break;
    }
}

void frmPENDFILE::Busqueda_Patente()
{
    const Criterio criterio = Arma_Busqueda(QStringLiteral("PATENTE"), Criterio::Texto);
    if (criterio.vacio())
        return;
    Recordset &filas = Data1->Registros();
    try {
        if (filas.RecordCount() > 0) {
            filas.MoveLast();
            filas.MoveFirst();
            while (!filas.Eof() && !Contiene_Patron(filas.Fields(QStringLiteral("PATENTE")).toString(), criterio.texto))
                filas.MoveNext();
        }
    } catch (const std::exception &) {
    }
    Data1->Movido();
}

void frmPENDFILE::Cinco_Horas()
{
    const LimiteCincoHoras limite = Limite_Cinco_Horas(Clock::now());
    try {
        Leer(QStringLiteral("(FECHA_1 < ?) OR (FECHA_1 = ? AND VALOR3 < ?)"), {limite.dia, limite.dia, limite.minuto},
             QStringLiteral("FECHA_1, HORA_1"));
    } catch (const std::exception &) {
        Data1_MoveComplete();
    }
}

void frmPENDFILE::Ingreso_Aux6()
{
    const QString titulo = Lbl_Campo.value(28)->text();
    const QString texto = InputBox(QStringLiteral("Ingrese ") + titulo, titulo);
    if (texto.trimmed().isEmpty() || !Data1->Hay_Registro())
        return;
    const double numero = Numero_Inicial(texto);
    Recordset &fila = Data1->Registros();
    try {
        fila.SetField(QStringLiteral("AUX6"), Texto_Dato(numero));
        fila.SetField(QStringLiteral("VALOR1"), numero);
        fila.Update();
    } catch (const std::exception &) {
        try {
            fila.CancelUpdate();
        } catch (const std::exception &) {
        }
        MsgBox(QStringLiteral("No se pudo guardar el valor en el pendiente."), Msg::Critical, QStringLiteral("Error"));
    }
    Data1->Movido();
}

void frmPENDFILE::cmdDelete_Click()
{
    if (MsgBox(QStringLiteral("Desea eliminar el pendiente ") + Lbl_Dato.value(10)->text() + QStringLiteral(" ? "),
               Msg::OKCancel | Msg::Critical | Msg::DefaultButton2, QStringLiteral("Atencion"))
        != Msg::OK)
        return;
    if (!Data1->Hay_Registro())
        return;
    Recordset &filas = Data1->Registros();
    try {
        filas.Delete();
    } catch (const std::exception &) {
        MsgBox(QStringLiteral("No se pudo eliminar el pendiente."), Msg::Critical, QStringLiteral("Error"));
        Data1->Movido();
        return;
    }
    try {
        filas.MoveNext();
    } catch (const std::exception &) {
    }
    Data1->Movido();
}

void frmPENDFILE::cmdGrid_Click()
{
    try {
        frmDataGrid grid(this);
        grid.setWindowTitle(QStringLiteral("Tabla de ") + windowTitle());
        grid.Asignar_Registros(Data1->Registros());
        grid.exec();
    } catch (const std::exception &) {
    }
    Data1->Movido();
}

void frmPENDFILE::Lbl_Dato_MouseMove(int index)
{
    if (index == 15)
        Lbl_Dato.value(15)->setBackColor(kCeleste);
}

void frmPENDFILE::Form_MouseMove()
{
    Lbl_Dato.value(15)->setBackColor(palette().color(QPalette::Window));
}

void frmPENDFILE::mouseMoveEvent(QMouseEvent *event)
{
    if (!childAt(event->position().toPoint()))
        Form_MouseMove();
    QDialog::mouseMoveEvent(event);
}

bool frmPENDFILE::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (auto it = Lbl_Dato.cbegin(); it != Lbl_Dato.cend(); ++it)
            if (watched == it.value()) {
                Lbl_Dato_DblClick(it.key());
                return true;
            }
        for (auto it = Lbl_Campo.cbegin(); it != Lbl_Campo.cend(); ++it)
            if (watched == it.value()) {
                Lbl_Campo_DblClick(it.key());
                return true;
            }
    } else if (event->type() == QEvent::MouseMove) {
        for (auto it = Lbl_Dato.cbegin(); it != Lbl_Dato.cend(); ++it)
            if (watched == it.value()) {
                Lbl_Dato_MouseMove(it.key());
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
