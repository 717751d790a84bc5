/*
 * A fixed-size record browser dialog for one weighing table, named by textos_.palabra. It builds a
 * value label, or a notes box for INFO, and an optional caption from each Dato_Lista. Positions
 * are given in twips and converted by px. The dialog widens each label for its widest text, lays
 * out the rows and grows to fit them. exec runs Form_Load: it points the data control at the
 * table, reads all rows by ticket, takes captions from the active ticket model, and shows the
 * dialog only if that worked. Each MoveComplete fills the labels from the current row. Form_Unload
 * closes the data once, from done or from the destructor.
 */
#include "records/NavegadorRegistros.h"

#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Disenio.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/Ventanas.h"
#include "foundation/frmDataGrid.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"
#include "records/ListaReporte.h"
#include "tickets/ModeloTicket.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Disenio::Truncado;

namespace {

// Vertical positions in twips of the value rows. The rule at kRegla1 separates the first row from
// the rows of the parties.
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
constexpr int kCuit = 5700;
// A caption point with an x below 0 means the value has no caption; the constructor checks only x.
const QPoint kSinTitulo(-1, -1);
// The values of the first row from left to right: plate, trailer, ticket, date and time.
const QList<int> kPrimeraFila = {10, 0, 3, 16, 15};

// A value box at twips (x, y), `ancho` wide, with the shared row height.
QRect V(int x, int y, int ancho)
{
    return QRect(x, y, ancho, Alto_Fila);
}

QString Orden_De(const Dato_Lista &d)
{
    // The date caption orders by date and then by time, so the rows of one day come in order of
    // the hour. Every other value orders by its own column.
    return d.indice == 16 ? QStringLiteral("FECHA_1, HORA_1") : QString::fromLatin1(d.columna);
}

QString Direccion(const QString &ingEgr)
{
    // A direction that is neither "I" nor "E", including the empty text, shows as "-----".
    return Texto_Direccion(ingEgr, QStringLiteral("-----"));
}

bool Es_Notas(const Dato_Lista &d)
{
    // Only the INFO column is shown in a wrapped, read-only notes box instead of a label.
    return qstrcmp(d.columna, "INFO") == 0;
}

} // namespace

Etiqueta *Valor_Lista(QWidget *ventana, int indice, QRect twips, Qt::Alignment alineacion)
{
    // Labels are named Lbl_Dato_<indice>. The window filters their mouse events, which eventFilter
    // passes on to Despachar_Raton.
    auto *valor = new Etiqueta(QStringLiteral("Lbl_Dato_%1").arg(indice), ventana);
    valor->setTextFormat(Qt::PlainText);
    valor->setFrameShape(QFrame::Box);
    valor->setGeometry(px(twips));
    valor->setBackColor(ventana->palette().color(QPalette::Window));
    valor->setAlignment(alineacion);
    valor->setMouseTracking(true);
    valor->installEventFilter(ventana);
    return valor;
}

QPlainTextEdit *Notas_Lista(QWidget *ventana, const QString &nombre, QRect twips)
{
    auto *notas = new QPlainTextEdit(ventana);
    notas->setObjectName(nombre);
    notas->setGeometry(px(twips));
    notas->setReadOnly(true);
    notas->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    notas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    notas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Fijar_Fondo(notas, Color_Ventana());
    return notas;
}

QLabel *Titulo_Lista(QWidget *ventana, int indice, const char *titulo, QPoint twips)
{
    QLabel *label = Texto_Fijo(ventana, QStringLiteral("Lbl_Campo_%1").arg(indice),
                               titulo ? QString::fromUtf8(titulo) : QString(), twips);
    label->installEventFilter(ventana);
    return label;
}

QString Texto_Direccion(const QString &ingEgr, const QString &ninguna)
{
    if (ingEgr == QLatin1String("I"))
        return QStringLiteral("Ingreso");
    if (ingEgr == QLatin1String("E"))
        return QStringLiteral("Egreso");
    return ninguna;
}

void Avisar_Registro_Ausente(const QString &rutina, const QObject *ventana)
{
    Avisar_Fallo(rutina, ventana, REGISTRO_AUSENTE, Msg::Exclamation, QStringLiteral("Atencion"));
}

const QList<Dato_Lista> &Datos_Comunes()
{
    static const Qt::Alignment derecha = Qt::AlignRight | Qt::AlignVCenter;
    static const Qt::Alignment centro = Qt::AlignCenter;
    // An item of 0 keeps the fixed caption, or no caption. A nonzero item gets its caption from
    // the active ticket model in cargar_labels. Values that share a row start at their design
    // places and are moved by Acomodar_Primera_Fila, Acomodar_Partes and Acomodar_Aux once their
    // widths are final.
    static const QList<Dato_Lista> datos = {
        {10, "PATENTE", nullptr, 9, V(1080, kFila1, 1000), {120, kFila1}},
        {0, "ACOPLADO", nullptr, 0, V(2160, kFila1, 1000), kSinTitulo},
        {3, "TICKET", nullptr, 2, V(3960, kFila1, 800), {3240, kFila1}, derecha},
        {16, "FECHA_1", "F&H 1º pasada:", 0, V(6300, kFila1, 1080), {4830, kFila1}, centro},
        {15, "HORA_1", nullptr, 0, V(7430, kFila1, 1150), kSinTitulo, centro},
        {8, "T_NOMBRE", nullptr, 7, V(Columna_Nombre, kFila2, 3060), {120, kFila2}},
        {31, "T_CODIGO", nullptr, 0, V(Columna_Codigo, kFila2, 1020), kSinTitulo},
        {9, "T_CUIT", nullptr, 0, V(kCuit, kFila2, 1650), kSinTitulo},
        {4, "R_NOMBRE", nullptr, 3, V(Columna_Nombre, kFila3, 3060), {120, kFila3}},
        {29, "R_CODIGO", nullptr, 0, V(Columna_Codigo, kFila3, 1020), kSinTitulo},
        {5, "R_CUIT", nullptr, 0, V(kCuit, kFila3, 1650), kSinTitulo},
        {6, "D_NOMBRE", nullptr, 5, V(Columna_Nombre, kFila4, 3060), {120, kFila4}},
        {30, "D_CODIGO", nullptr, 0, V(Columna_Codigo, kFila4, 1020), kSinTitulo},
        {7, "D_CUIT", nullptr, 0, V(kCuit, kFila4, 1650), kSinTitulo},
        {11, "P_NOMBRE", nullptr, 10, V(Columna_Nombre, kFila5, 3060), {120, kFila5}},
        {32, "P_CODIGO", nullptr, 0, V(Columna_Codigo, kFila5, 1020), kSinTitulo},
        {40, "CHOFER", "Chofer:", 0, V(Columna_Nombre, kFila6, 3060), {120, kFila6}},
        {1, "DNI", nullptr, 0, V(Columna_Codigo, kFila6, 1300), kSinTitulo},
        {12, "AUX1", nullptr, 11, V(Columna_Nombre, kFila7, 2820), {120, kFila7}},
        {26, "AUX4", nullptr, 25, V(Columna_Valor_Mitad, kFila7, 2700), {Columna_Mitad, kFila7}},
        {13, "AUX2", nullptr, 12, V(Columna_Nombre, kFila8, 2820), {120, kFila8}},
        {27, "AUX5", nullptr, 26, V(Columna_Valor_Mitad, kFila8, 2700), {Columna_Mitad, kFila8}},
        {14, "AUX3", nullptr, 13, V(Columna_Nombre, kFila9, 2820), {120, kFila9}},
        {28, "AUX6", nullptr, 27, V(Columna_Valor_Mitad, kFila9, 2700), {Columna_Mitad, kFila9}},
    };
    return datos;
}

NavegadorRegistros::NavegadorRegistros(const Textos &textos, const QList<Dato_Lista> &datos, QSize twips, QWidget *parent)
    : QDialog(parent), textos_(textos), datos_(datos)
{
    setWindowTitle(textos.titulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(twips.width()), px(twips.height()));
    // The design width is kept so that Anclar_Derecha can shift a control by however much the
    // dialog has grown so far.
    anchoDisenio_ = width();

    for (const Dato_Lista &d : datos_) {
        if (Es_Notas(d))
            Txt_Info = Notas_Lista(this, QStringLiteral("Txt_Info"), d.valor);
        else
            Lbl_Dato.insert(d.indice, Valor_Lista(this, d.indice, d.valor, d.alineacion));
        if (d.etiqueta.x() >= 0)
            Lbl_Campo.insert(d.indice, Titulo_Lista(this, d.indice, d.titulo, d.etiqueta));
    }
    // The ticket (3) and plate (10) captions are bold.
    for (int i : {3, 10}) {
        QFont negrita = Lbl_Campo.value(i)->font();
        negrita.setBold(true);
        Lbl_Campo.value(i)->setFont(negrita);
    }
    for (int y : {kRegla1, Regla_Inferior})
        reglas_ << Regla(this, {0, y, twips.width(), 30}, QFrame::HLine);

    // Label5 is hidden and holds the row's ING_EGR. Each change to it sets the visible direction
    // text in Label12 through Label5_Change.
    Label5 = new Etiqueta(QStringLiteral("Label5"), this);
    Label5->hide();
    connect(Label5, &Etiqueta::Change, this, &NavegadorRegistros::Label5_Change);
    Label12 = Texto_Fijo(this, QStringLiteral("Label12"), Direccion(QString()), {0, 0});
    Label12->setFixedWidth(px(1500));
    Label12->setAlignment(Qt::AlignCenter);
    lblCV = Texto_Fijo(this, QStringLiteral("lblCV"), QString(), {0, 0});
    lblCV->setFixedWidth(px(1500));
    lblCV->setAlignment(Qt::AlignCenter);

    cmdDelete = Boton(this, "cmdDelete", QStringLiteral("E&liminar"), QString(), {});
    cmdGrid = Boton(this, "cmdGrid", QStringLiteral("Cua&drícula"), QString(), {});
    connect(cmdDelete, &QPushButton::clicked, this, &NavegadorRegistros::cmdDelete_Click);
    connect(cmdGrid, &QPushButton::clicked, this, &NavegadorRegistros::cmdGrid_Click);

    // The data control sits at the foot. Ensanchar_A places it there again whenever the dialog
    // grows.
    Data1 = new ControlDatos(QStringLiteral("Data1"), this);
    Data1->Al_Pie();
    connect(Data1, &ControlDatos::MoveComplete, this, &NavegadorRegistros::Data1_MoveComplete);

    // Every label is widened for its column's widest text before the layout steps run, so they
    // place the final widths. Each of those steps can only make the dialog wider.
    for (const Dato_Lista &d : datos_)
        if (!Es_Notas(d))
            Ensanchar_Para_Columna(Lbl_Dato.value(d.indice), textos.palabra, QString::fromLatin1(d.columna));
    Acomodar_Primera_Fila();
    Acomodar_Partes();
    Acomodar_Aux();
}

void NavegadorRegistros::Anclar_Derecha(QWidget *control)
{
    // The control is remembered so that each later Ensanchar_A moves it again by the added width.
    control->move(control->x() + width() - anchoDisenio_, control->y());
    anclados_ << control;
}

void NavegadorRegistros::Acomodar_Primera_Fila()
{
    QList<QWidget *> fila;
    for (int i : kPrimeraFila) {
        if (QLabel *titulo = Lbl_Campo.value(i))
            fila << titulo;
        fila << Lbl_Dato.value(i);
    }
    // The first row's captions and values are passed to Correr_Fila in left-to-right order with a
    // 60-twip gap. The dialog then reaches 120 twips past the last one.
    Correr_Fila(fila, px(60));
    Ensanchar_A(fila.last()->geometry().right() + 1 + px(120));
}

void NavegadorRegistros::Acomodar_Partes()
{
    // Name, code and tax number (the driver's document in the code column) of each row.
    static const QList<QList<int>> filas = {{8, 31, 9}, {4, 29, 5}, {6, 30, 7}, {11, 32}, {40, 1}};
    // Keeps the right edge of the widest party row. Indexes missing from the data list are
    // skipped, and an empty row adds nothing.
    int derecha = 0;
    for (const QList<int> &indices : filas) {
        QList<QWidget *> fila;
        for (int i : indices)
            if (Etiqueta *valor = Lbl_Dato.value(i))
                fila << valor;
        Correr_Fila(fila, px(60));
        if (!fila.isEmpty())
            derecha = std::max(derecha, fila.last()->geometry().right() + 1);
    }
    Ensanchar_A(derecha + px(120));
}

void NavegadorRegistros::Acomodar_Aux()
{
    // The right half (captions and values) keeps the room its design gives it after the left
    // values, which grew alike; a caption set later from the ticket model is fitted into it.
    int crece = 0;
    for (int i : {12, 13, 14})
        crece = std::max(crece, Lbl_Dato.value(i)->width() - px(Dato_De(i)->valor.width()));
    QList<QWidget *> derecha;
    for (int i : {26, 27, 28})
        derecha << Lbl_Campo.value(i) << Lbl_Dato.value(i);
    Correr_A_La_Derecha(derecha, crece);
    int borde = 0;
    for (const QWidget *control : std::as_const(derecha))
        borde = std::max(borde, control->geometry().right() + 1);
    Ensanchar_A(borde + px(120));
}

void NavegadorRegistros::Ensanchar_A(int ancho)
{
    // The dialog only grows. The rules and the notes box widen by the same amount, anchored
    // controls shift right, and the data control goes back to the foot.
    const int mas = ancho - width();
    if (mas <= 0)
        return;
    setFixedWidth(ancho);
    for (QFrame *regla : std::as_const(reglas_))
        regla->resize(regla->width() + mas, regla->height());
    if (Txt_Info)
        Txt_Info->resize(Txt_Info->width() + mas, Txt_Info->height());
    for (QWidget *control : std::as_const(anclados_))
        control->move(control->x() + mas, control->y());
    Data1->Al_Pie();
}

NavegadorRegistros::~NavegadorRegistros()
{
    Form_Unload();
}

int NavegadorRegistros::exec()
{
    // A failed load is returned as Rejected without the dialog ever being shown.
    if (!Form_Load())
        return QDialog::Rejected;
    return QDialog::exec();
}

bool NavegadorRegistros::Form_Load()
{
    descargada_ = false;
    try {
        // The connection is the one for the table named by textos_.palabra.
        Data1->ConnectionString = DataCS(textos_.palabra);
        Leer(QString(), {}, QStringLiteral("TICKET"));
        cargar_labels();
        Cargar();
    } catch (const std::exception &) {
        // After the warning, the data is closed and the dialog is marked as unloaded, so the later
        // Form_Unload from done or the destructor does nothing.
        Referencia_Incorrecta(QStringLiteral("Form_Load"), this);
        Lista_Abierta = false;
        Data1->Cerrar();
        descargada_ = true;
        return false;
    }
    Ubicar();
    return true;
}

void NavegadorRegistros::Ubicar()
{
    QWidget *dueno = parentWidget() ? parentWidget()->window() : nullptr;
    if (!dueno)
        return;
    Centrar_En(this, dueno->frameGeometry());
}

void NavegadorRegistros::Leer(const QString &condicion, const QVariantList &valores, const QString &orden)
{
    // Null sorts first on SQLite and last on PostgreSQL unless told.
    QStringList columnas;
    // Each column in `orden` expands into its terms from Orden_Columna. "FECHA_1, HORA_1" gives
    // the terms of both columns. The ID term makes the order total, so rows with equal keys keep
    // the same order across reads. For example, "TICKET" gives its terms ASC NULLS FIRST, then ID
    // ASC.
    for (const QString &c : orden.split(QLatin1Char(',')))
        for (const QString &termino : Orden_Columna(textos_.palabra, c.trimmed()))
            columnas << termino + QStringLiteral(" ASC NULLS FIRST");
    columnas << Identificador(QStringLiteral("ID")) + QStringLiteral(" ASC");
    Data1->RecordSource = QStringLiteral("SELECT * FROM ") + Tabla_SQL(textos_.palabra)
                          + (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE (") + condicion + QLatin1Char(')'))
                          + QStringLiteral(" ORDER BY ") + columnas.join(QStringLiteral(", "));
    Data1->Valores = valores;
    // The values are bound to the "?" marks of the condition when the data control reads again.
    Data1->Refresh();
}

void NavegadorRegistros::Renovar()
{
    // Only a current record that the data control reports as replaced is re-fetched. In every
    // other case nothing happens.
    if (!Data1->Reemplazada())
        return;
    // When there is no current record, the rows are read again and the cursor is left past the
    // last row, if there is one.
    if (!Data1->Hay_Registro()) {
        Data1->Releer();
        Recordset &filas = Data1->Registros();
        if (filas.RecordCount() > 0) {
            filas.MoveLast();
            filas.MoveNext();
        }
        return;
    }
    // A plate has one pending row and one controlled row.
    if (!Data1->Renovar(QStringLiteral("PATENTE")))
        Fallar_Registro_Ausente();
}

bool NavegadorRegistros::Renovar_Para(const QString &rutina)
{
    // Returns false only when the record has gone from the table, after a warning that names
    // `rutina`. Any other error is thrown again. Data1->Movido runs on every path that attempted
    // the renewal.
    if (!Data1->Reemplazada())
        return true;
    try {
        Renovar();
    } catch (const std::exception &e) {
        Data1->Movido();
        if (!Es_Registro_Ausente(e))
            throw;
        Avisar_Registro_Ausente(rutina, this);
        return false;
    }
    Data1->Movido();
    return true;
}

void NavegadorRegistros::cargar_labels()
{
    for (const Dato_Lista &d : std::as_const(datos_)) {
        if (d.item == 0)
            continue;
        QLabel *titulo = Lbl_Campo.value(d.indice);
        // Only entries with a model item get their caption from the active ticket model; the
        // others keep the fixed one.
        titulo->setText(Titulo_Modelo_Activo(d.item));
        // The model's text ends before the value it names, a small gap short of its border; the
        // first row makes room for its captions instead.
        if (!kPrimeraFila.contains(d.indice))
            Ajustar_Fuente_Al_Ancho(titulo, Lbl_Dato.value(d.indice)->x() - titulo->x() - 2);
        // The caption is resized to its text after its font has been fitted.
        titulo->adjustSize();
    }
    // The first row's captions may have changed width, so that row is laid out again.
    Acomodar_Primera_Fila();
}

void NavegadorRegistros::Form_Unload()
{
    // Both done and the destructor call this, so the flag makes it run only once.
    if (descargada_)
        return;
    descargada_ = true;
    Lista_Abierta = false;
    Data1->Cerrar();
    Restaurar_Puntero();
}

void NavegadorRegistros::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void NavegadorRegistros::Data1_MoveComplete()
{
    Restaurar_Puntero();
    const int posicion = Data1->Posicion();
    // Shows the counter text followed by position/count, for example "3/40". A position below 0,
    // when there is no row, shows as 0.
    Data1->setCaption(textos_.contador + QString::number(std::max(posicion, 0)) + QLatin1Char('/')
                      + QString::number(Data1->Cantidad()));
    // With no current row, every value, the direction and the control mark are blanked.
    if (!Data1->Hay_Registro()) {
        for (const Dato_Lista &d : std::as_const(datos_))
            Mostrar(d, QString());
        Label5->setText(QString());
        lblCV->setText(QString());
        return;
    }
    Recordset &fila = Data1->Registros();
    for (const Dato_Lista &d : std::as_const(datos_)) {
        // A column the row does not have leaves its value label unchanged instead of stopping the
        // others.
        try {
            Mostrar(d, Texto_Dato(fila.Fields(QString::fromLatin1(d.columna))));
        } catch (const std::exception &) {
        }
    }
    try {
        Label5->setText(fila.Fields(QStringLiteral("ING_EGR")).toString());
        // A CONTROLV of Null or 0 shows "NO PASO"; any other value shows "PASO".
        lblCV->setText(Marcado(fila.Fields(QStringLiteral("CONTROLV"))) ? QStringLiteral("PASO")
                                                                        : QStringLiteral("NO PASO"));
    } catch (const std::exception &) {
    }
}

void NavegadorRegistros::Label5_Change()
{
    Label12->setText(Direccion(Label5->text()));
}

const Dato_Lista *NavegadorRegistros::Dato_De(int indice) const
{
    // A linear search by value index. It returns null when the index is not in this window's data
    // list.
    for (const Dato_Lista &d : datos_)
        if (d.indice == indice)
            return &d;
    return nullptr;
}

void NavegadorRegistros::Mostrar(const Dato_Lista &d, const QString &texto)
{
    if (Es_Notas(d)) {
        // A line break stored the Windows way reads as one.
        QString notas = texto;
        notas.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // The text is set only when it differs, so showing the same notes again does not reset the
        // box.
        if (Txt_Info->toPlainText() != notas)
            Txt_Info->setPlainText(notas);
        return;
    }
    Lbl_Dato.value(d.indice)->setText(texto);
}

void NavegadorRegistros::Lbl_Campo_DblClick(int index)
{
    const Dato_Lista *d = Dato_De(index);
    // Only a value that has a caption can be chosen as the order.
    if (!d || !Lbl_Campo.contains(index))
        return;
    try {
        // Reads every row again, with no condition, in the order of the clicked column.
        Leer(QString(), {}, Orden_De(*d));
    } catch (const std::exception &) {
        // The rows are gone with the failed read: the labels say so.
        Data1_MoveComplete();
    }
}

// Double-clicks and mouse moves on values are received but do nothing.
void NavegadorRegistros::Lbl_Dato_DblClick(int) { }

void NavegadorRegistros::Lbl_Dato_MouseMove(int) { }

void NavegadorRegistros::cmdDelete_Click()
{
    // The question names the plate value (index 10), and Cancel is the default button.
    if (MsgBox(QStringLiteral("Desea eliminar el ") + textos_.registro + QLatin1Char(' ') + Lbl_Dato.value(10)->text()
                   + QStringLiteral(" ? "),
               Msg::OKCancel | Msg::Critical | Msg::DefaultButton2, QStringLiteral("Atencion"))
        != Msg::OK)
        return;
    if (!Data1->Hay_Registro())
        return;
    Recordset &filas = Data1->Registros();
    try {
        // A replaced record is fetched again first, so the row that is deleted is the current one
        // in the table. Any failure, including a row that is gone, gets the deletion error
        // message.
        Renovar();
        filas.Delete();
    } catch (const std::exception &) {
        Avisar_Fallo(QStringLiteral("cmdDelete_Click"), this,
                     QStringLiteral("No se pudo eliminar el ") + textos_.registro + QLatin1Char('.'), Msg::Critical,
                     QStringLiteral("Error"));
        Data1->Movido();
        return;
    }
    try {
        // After the deletion the cursor moves to the next row. A failure to move is ignored.
        filas.MoveNext();
    } catch (const std::exception &) {
    }
    Data1->Movido();
}

void NavegadorRegistros::cmdGrid_Click()
{
    try {
        // A copy restored under the window: the grid shows its rows.
        if (!Renovar_Para(QStringLiteral("cmdGrid_Click")))
            return;
        // The grid is modal and is given the same rows the browser reads.
        frmDataGrid grid(this);
        grid.setWindowTitle(QStringLiteral("Tabla de ") + windowTitle());
        grid.Asignar_Registros(Data1->Registros());
        grid.exec();
    } catch (const std::exception &) {
    }
    Data1->Movido();
}

bool NavegadorRegistros::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events on captions and values go to Despachar_Raton first. Events it does not handle
    // go to the normal dialog filter.
    return Despachar_Raton(*this, watched, event) || QDialog::eventFilter(watched, event);
}
