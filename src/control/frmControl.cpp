// The control station window: its fields and places, loading with the captions of the ticket
// model and the field settings, the hide-data layout, the lists, the key rules, the caption
// double-click, activation, closing and the controlled state.

#include "control/frmControl.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Disenio.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "foundation/Ventanas.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "vehicles/ColumnasPartes.h"
#include "vehicles/ControlEntrada.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <memory>

using namespace Disenio::Redondeado;
using Disenio::make;

namespace {

// The picture of the check button: drawn, so the window needs no files.
QIcon marcaControl()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.5));
    painter.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 3)}));
    return QIcon(pixmap);
}

// A setting read as a Boolean: "0" is false, any other number true; anything else fails.
bool logico(const QVariant &value)
{
    const std::optional<double> n = Numero_Ajuste(Texto_Valor(value));
    if (!n)
        throw RuntimeError(QStringLiteral("No coinciden los tipos"), 13);
    return *n != 0;
}

qint32 entero32(const QVariant &value)
{
    const std::optional<double> n = Numero_Ajuste(Texto_Valor(value));
    if (!n || *n < -2147483648.0 || *n > 2147483647.0)
        throw RuntimeError(QStringLiteral("No coinciden los tipos"), 13);
    return qint32(std::nearbyint(*n));
}

const QString kReferencia = QStringLiteral("La referencia de datos es incorrecta.");

// Rows of the field panel and the ticket-model items of the captions.
struct Rotulo {
    int index;
    int item; // 0: keeps its design text
    const char *texto;
    int left, top;
};
constexpr Rotulo kRotulos[] = {
    {10, 9, "PATENTE:", 0, 0},     {1, 0, "Ac.:", 2760, 0},        {29, 0, "CODIGO:", 5160, 0},
    {9, 8, "CUIT:", 6960, 0},      {8, 7, "TRANSPORTE:", 0, 360},  {4, 3, "REMITENTE:", 0, 720},
    {6, 5, "DESTINO:", 0, 1080},   {11, 10, "PRODUCTO:", 0, 1440}, {0, 28, "CHOFER:", 0, 1800},
    {12, 11, "AUX1:", 0, 2280},    {13, 12, "AUX2:", 0, 2640},     {14, 13, "AUX3:", 0, 3000},
    {26, 25, "AUX4:", 4320, 2280}, {27, 26, "AUX5:", 4320, 2640},  {28, 27, "AUX6:", 4320, 3000},
};
// The captions in the order the ticket model sets them.
constexpr int kOrdenRotulos[] = {0, 4, 6, 8, 9, 10, 11, 12, 13, 14, 26, 27, 28};

} // namespace

const QColor frmControl::AzulOscuro(0, 0, 192);
const QColor frmControl::Rojo(255, 0, 0);

// The station lists at most 50 plates, trailers and drivers, a refill leaves the party, product
// and driver-name fields empty, and a party takes its direction mark with it.
frmControl::frmControl(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), Entrada_Vehiculo({50, false, true})
{
    setObjectName(QStringLiteral("frmControl"));
    setWindowTitle(QStringLiteral("Control Vehicular"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    // The designed width inside the borders, so that the right-hand boxes and buttons keep the
    // margin of the left ones; room for the button row below the field panel.
    setFixedSize(px(8655), px(5160 + 420 + 90));
    construir();
    Fijar_Campos({{DBCombo_Patente, DBCombo_Acoplado, DBCombo_Transportista, DBC_T_Codigo, Text_CUIT_T, DBCombo_Remitente,
                   DBC_R_Codigo, Text_CUIT_R, DBCombo_Destinatario, DBC_D_Codigo, Text_CUIT_D, DBCombo_Producto,
                   DBC_P_Codigo, DBCombo_Chofer, DBCombo_DNI, Lbl_Ing_Egr}});
    conectar();
    construirRegistro();
    construirControl();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &frmControl::focoCambiado);
}

QLineEdit *frmControl::Text_Aux(int n) const
{
    QLineEdit *const boxes[] = {Text_Aux1, Text_Aux2, Text_Aux3, Text_Aux4, Text_Aux5, Text_Aux6};
    return boxes[n - 1];
}

// ---------------------------------------------------------------------------------------------
// Controls

void frmControl::construir()
{
    Img_Vorta = make<QLabel>(this, QStringLiteral("Img_Vorta"), tw(120, 120, 1185, 705));
    Img_Vorta->setScaledContents(true);
    Img_Vorta->setPixmap(Logo_Vorta(Img_Vorta->size()));
    PicCamion = make<QLabel>(this, QStringLiteral("PicCamion"), tw(5025, 120, 3375, 750));
    // The trailer's picture stands over the back of the chassis's: the truck shows through its
    // background, and the panel through both, as in the vehicles window.
    ImgChasis = new Imagen(QStringLiteral("ImgChasis"), PicCamion);
    ImgChasis->setGeometry(tw(0, 30, 1950, 630));
    ImgAcoplado = new Imagen(QStringLiteral("ImgAcoplado"), PicCamion);
    ImgAcoplado->setGeometry(tw(1185, 30, 1950, 630));
    for (Imagen *imagen : {ImgChasis, ImgAcoplado})
        imagen->Fondo_Transparente(true);
    ImageControl = make<QLabel>(PicCamion, QStringLiteral("ImageControl"), tw(30, 120, 480, 480));
    ImageControl->hide();
    ImageOK = make<QLabel>(this, QStringLiteral("ImageOK"), tw(0, 0, 480, 480));
    ImageMal = make<QLabel>(this, QStringLiteral("ImageMal"), tw(0, 0, 480, 480));
    ImageOK->hide();
    ImageMal->hide();

    picPrimera = make<QWidget>(this, QStringLiteral("picPrimera_0"), tw(120, 1080, 8475, 4035));
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    for (const Rotulo &r : kRotulos) {
        auto *label = make<QLabel>(picPrimera, QStringLiteral("Label_1_%1").arg(r.index), tw(r.left, r.top + 45, 1300, 285));
        label->setText(QString::fromLatin1(r.texto));
        label->setFont(courier);
        label->installEventFilter(this);
        Label_1[r.index] = label;
    }
    Label_1[1]->resize(px(480), px(285));

    auto combo = [this](const char *name, int left, int top, int width) {
        auto *box = make<QComboBox>(picPrimera, QString::fromLatin1(name), tw(left, top, width, 315));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        Tomar_Como_Tecleado(box);
        Vigilar(box, this);
        return box;
    };
    auto texto = [this](const char *name, int left, int top, int width, int length) {
        auto *box = make<QLineEdit>(picPrimera, QString::fromLatin1(name), tw(left, top, width, 315));
        Fijar_Largo(box, length);
        box->installEventFilter(this);
        return box;
    };
    DBCombo_Patente = combo("DBCombo_Patente", 1320, 0, 1286);
    DBCombo_Acoplado = combo("DBCombo_Acoplado", 3240, 0, 1286);
    cmdCtrlVec = make<QPushButton>(picPrimera, QStringLiteral("cmdCtrlVec"), tw(4680, 0, 297, 295));
    cmdCtrlVec->setIcon(marcaControl());
    DBCombo_Transportista = combo("DBCombo_Transportista", 1320, 360, 3675);
    DBC_T_Codigo = combo("DBC_T_Codigo", 5160, 360, 1635);
    Text_CUIT_T = texto("Text_CUIT_T", 6960, 360, 1395, LARGO_CUIT);
    DBCombo_Remitente = combo("DBCombo_Remitente", 1320, 720, 3675);
    DBC_R_Codigo = combo("DBC_R_Codigo", 5160, 720, 1635);
    Text_CUIT_R = texto("Text_CUIT_R", 6960, 720, 1395, LARGO_CUIT);
    DBCombo_Destinatario = combo("DBCombo_Destinatario", 1320, 1080, 3675);
    DBC_D_Codigo = combo("DBC_D_Codigo", 5160, 1080, 1635);
    Text_CUIT_D = texto("Text_CUIT_D", 6960, 1080, 1395, LARGO_CUIT);
    DBCombo_Producto = combo("DBCombo_Producto", 1320, 1440, 3675);
    DBC_P_Codigo = combo("DBC_P_Codigo", 5160, 1440, 1635);
    Lbl_Ing_Egr = make<QLabel>(picPrimera, QStringLiteral("Lbl_Ing_Egr"), tw(6960, 1440, 555, 315));
    Lbl_Ing_Egr->hide();
    DBCombo_Chofer = combo("DBCombo_Chofer", 1320, 1800, 3675);
    DBCombo_DNI = combo("DBCombo_DNI", 5160, 1800, 1635);
    Text_Aux1 = texto("Text_Aux1", 1320, 2280, 1635, 8);
    Text_Aux4 = texto("Text_Aux4", 5640, 2280, 1635, 8);
    Text_Aux2 = texto("Text_Aux2", 1320, 2640, 2770, 30);
    Text_Aux5 = texto("Text_Aux5", 5640, 2640, 2770, 30);
    Text_Aux3 = texto("Text_Aux3", 1320, 3000, 2770, 30);
    Text_Aux6 = texto("Text_Aux6", 5640, 3000, 2770, 30);
    Text_memo = make<QPlainTextEdit>(picPrimera, QStringLiteral("Text_memo"), tw(0, 3480, 8415, 495));
    Text_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text_memo->setTabChangesFocus(true);
    Text_memo->installEventFilter(this);

    cmdControlados = make<QPushButton>(this, QStringLiteral("cmdControlados"), tw(120, 5160, 1215, 420));
    cmdControlados->setText(QStringLiteral("Controlados"));
    cmdActualizar1 = make<QPushButton>(this, QStringLiteral("cmdActualizar1"), tw(7320, 5160, 1215, 420));
    cmdActualizar1->setText(QStringLiteral("Actualizar"));
    cmdActualizar1->setToolTip(QStringLiteral("Capturar Peso"));

    // A name and a tax number show whole: the name and CUIT boxes take the room the longest ones
    // need. The columns right of the names move right as far as the names grew; what stands at
    // the right edge as far as both grew, and the window, its field panel and the remarks grow
    // with them.
    const int creceNombre = Ancho_Nombre(DBCombo_Transportista) - DBCombo_Transportista->width();
    const int creceCuit = Ancho_CUIT(Text_CUIT_T) - Text_CUIT_T->width();
    Ensanchar({DBCombo_Transportista, DBCombo_Remitente, DBCombo_Destinatario, DBCombo_Producto, DBCombo_Chofer},
              creceNombre);
    Ensanchar({Text_CUIT_T, Text_CUIT_R, Text_CUIT_D}, creceCuit);
    Correr_A_La_Derecha({Label_1[29], Label_1[9], DBC_T_Codigo, Text_CUIT_T, DBC_R_Codigo, Text_CUIT_R, DBC_D_Codigo,
                         Text_CUIT_D, DBC_P_Codigo, Lbl_Ing_Egr, DBCombo_DNI},
                        creceNombre);
    const int crece = creceNombre + creceCuit;
    Correr_A_La_Derecha({PicCamion, Label_1[26], Label_1[27], Label_1[28], Text_Aux4, Text_Aux5, Text_Aux6, cmdActualizar1},
                        crece);
    Ensanchar({Text_memo, picPrimera}, crece);
    setFixedSize(width() + crece, height());

    // A plate shows whole: the plate and trailer boxes take the room the longest plate needs,
    // which both on one row would take past the width of the screen, as at the weighing window.
    // The trailer, with the check button and the headings of the code and tax number columns
    // that followed it, takes a row of its own under the plate; the field panel, the buttons
    // below it and the window move down by that row.
    const int fila = Filas_De_Patentes(picPrimera, Label_1[10], DBCombo_Patente, Label_1[1], DBCombo_Acoplado,
                                       {cmdCtrlVec, Label_1[29], Label_1[9]}, DBCombo_Transportista);
    picPrimera->resize(picPrimera->width(), picPrimera->height() + fila);
    for (QPushButton *boton : {cmdControlados, cmdActualizar1})
        boton->move(boton->x(), boton->y() + fila);
    setFixedSize(width(), height() + fila);

    // The tab order follows the rows.
    QWidget *orden[] = {DBCombo_Patente,   DBCombo_Acoplado,
                        cmdCtrlVec,        DBCombo_Transportista,
                        DBC_T_Codigo,      Text_CUIT_T,
                        DBCombo_Remitente, DBC_R_Codigo,
                        Text_CUIT_R,       DBCombo_Destinatario,
                        DBC_D_Codigo,      Text_CUIT_D,
                        DBCombo_Producto,  DBC_P_Codigo,
                        DBCombo_Chofer,    DBCombo_DNI,
                        Text_Aux1,         Text_Aux4,
                        Text_Aux2,         Text_Aux5,
                        Text_Aux3,         Text_Aux6,
                        Text_memo,         cmdActualizar1,
                        cmdControlados};
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

void frmControl::conectar()
{
    for (QComboBox *field : findChildren<QComboBox *>()) {
        const std::function<void()> regla = reglaDe(field);
        if (!regla)
            continue;
        // Typing changes the text; a pick from the list does not (it is looked up on leaving).
        connect(field->lineEdit(), &QLineEdit::textEdited, this, [regla] { regla(); });
    }
    connect(DBCombo_DNI, &QComboBox::editTextChanged, this, [this] { DNI_Escrito(0); });
}

std::function<void()> frmControl::reglaDe(QComboBox *field)
{
    const QMap<QComboBox *, void (frmControl::*)()> reglas = {
        {DBC_T_Codigo, &frmControl::Cambia_Codigo_Transportista1},
        {DBC_R_Codigo, &frmControl::Cambia_Codigo_Remitente1},
        {DBC_D_Codigo, &frmControl::Cambia_Codigo_Destinatario1},
        {DBC_P_Codigo, &frmControl::Cambia_Codigo_Producto1},
        {DBCombo_Transportista, &frmControl::Cambia_Nombre_Transportista1},
        {DBCombo_Remitente, &frmControl::Cambia_Nombre_Remitente1},
        {DBCombo_Destinatario, &frmControl::Cambia_Nombre_Destinatario1},
        {DBCombo_Producto, &frmControl::Cambia_Nombre_Producto1},
        {DBCombo_DNI, &frmControl::Cambia_DNI},
        {DBCombo_Chofer, &frmControl::Cambia_Chofer},
        {DBCombo_Acoplado, &frmControl::DBCombo_Acoplado_Change},
    };
    const auto regla = reglas.value(field, nullptr);
    if (!regla)
        return {};
    return [this, regla] { (this->*regla)(); };
}

void frmControl::Poner(QComboBox *field, const QString &text)
{
    if (field->currentText() == text)
        return;
    field->setEditText(text);
    if (const std::function<void()> regla = reglaDe(field))
        regla();
}

// ---------------------------------------------------------------------------------------------
// Load

void frmControl::setVisible(bool visible)
{
    Mostrar_Entrada(visible, [this](bool v) { QWidget::setVisible(v); });
}

void frmControl::Cargar_Ventana()
{
    cargado_ = true;
    if (!Form_Load())
        close();
}

bool frmControl::Form_Load()
{
    BalCam1 = Texto_Valor(Leer_Config(SECCION_GLOBAL, QStringLiteral("BalCam1"), QStringLiteral("1")));
    Msg_Error = kReferencia;
    try {
        CliDefecto = entero32(Leer_Config(SECCION_GLOBAL, QStringLiteral("CliDefecto"), 1));
        TBD = logico(Leer_Config(SECCION_GLOBAL, QStringLiteral("TBD"), QStringLiteral("0")));
        CBD = logico(Leer_Config(SECCION_GLOBAL, QStringLiteral("CBD"), QStringLiteral("0")));
        Llena_Listas();
        cargar_labels();
        // The aux rows widen the window only where they show.
        if (logico(Leer_Config(SECCION_CONTROL, QStringLiteral("OcultarDatos"), 1)))
            ocultarDatos();
        else
            mostrarAux();
    } catch (const RuntimeError &) {
        Error_Manager();
        return false;
    }
    Centrar_En_Pantalla(this);
    return true;
}

void frmControl::cargar_labels()
{
    const QString model = QStringLiteral("Ticket")
                          + Texto_Valor(Leer_Config(SECCION_GLOBAL, QStringLiteral("ModTicket"), QStringLiteral("1")));
    for (const int index : kOrdenRotulos) {
        const Rotulo &r =
            *std::find_if(std::begin(kRotulos), std::end(kRotulos), [index](const Rotulo &x) { return x.index == index; });
        Label_1[index]->setText(Texto_Valor(Leer_Config(model, QString::number(r.item) + QStringLiteral("_T"), 1)));
    }
    const int captions[] = {12, 13, 14, 26, 27, 28};
    for (int n = 1; n <= 6; ++n) {
        const QString flags =
            Texto_Valor(Leer_Config(SECCION_GLOBAL, QStringLiteral("A_AUX%1").arg(n), QStringLiteral("10")));
        if (flags.isEmpty())
            throw RuntimeError(QStringLiteral("No coinciden los tipos"), 13);
        const bool visible = logico(flags.left(1));
        Label_1[captions[n - 1]]->setVisible(visible);
        Text_Aux(n)->setVisible(visible);
        Bloquear(Text_Aux(n), logico(flags.right(1)));
        Text_Aux(n)->setText(
            Texto_Valor(Leer_Config(SECCION_GLOBAL, QStringLiteral("D_AUX%1").arg(n), QStringLiteral(" "))));
    }
    const bool cuit = logico(Leer_Config(SECCION_GLOBAL, QStringLiteral("MCUIT"), QStringLiteral("0")));
    for (QWidget *w : std::initializer_list<QWidget *>{Label_1[9], Text_CUIT_T, Text_CUIT_R, Text_CUIT_D})
        w->setVisible(cuit);
    const bool codigos = logico(Leer_Config(SECCION_GLOBAL, QStringLiteral("MCODIGOS"), QStringLiteral("0")));
    for (QWidget *w : std::initializer_list<QWidget *>{Label_1[29], DBC_T_Codigo, DBC_R_Codigo, DBC_D_Codigo, DBC_P_Codigo})
        w->setVisible(codigos);
    Bloquear(Text_CUIT_T, TBD);
    Bloquear(Text_CUIT_R, CBD);
    Bloquear(Text_CUIT_D, CBD);
}

void frmControl::mostrarAux()
{
    // An aux value shows whole the characters its box takes: each box takes the room the widest
    // such value needs. The right column of them moves right as far as the left boxes push it,
    // and the field panel, the remarks and the window grow by as far as the right boxes then
    // reach past the panel's designed margin; what stands at the right edge moves with it. Laid
    // out again, nothing moves.
    const QLineEdit *auxIzquierda[] = {Text_Aux1, Text_Aux2, Text_Aux3};
    QLineEdit *const auxDerecha[] = {Text_Aux4, Text_Aux5, Text_Aux6};
    QLabel *const titulosDerecha[] = {Label_1[26], Label_1[27], Label_1[28]};
    for (int n = 1; n <= 6; ++n) {
        QLineEdit *aux = Text_Aux(n);
        aux->resize(std::max(aux->width(), Ancho_Para(aux, QString(Largo_Caja(aux), QLatin1Char('W')))), aux->height());
    }
    int corre = 0;
    for (int fila = 0; fila < 3; ++fila)
        corre = std::max(corre, auxIzquierda[fila]->geometry().right() + 1 + px(90) - titulosDerecha[fila]->x());
    Correr_A_La_Derecha({titulosDerecha[0], titulosDerecha[1], titulosDerecha[2], auxDerecha[0], auxDerecha[1], auxDerecha[2]},
                        corre);
    int derecha = 0;
    for (const QLineEdit *aux : auxDerecha)
        derecha = std::max(derecha, aux->geometry().right() + 1);
    const int mas = std::max(0, derecha + px(8475 - 8410) - picPrimera->width());
    Ensanchar({Text_memo, picPrimera}, mas);
    Correr_A_La_Derecha({PicCamion, cmdActualizar1}, mas);
    setFixedSize(width() + mas, height());
}

void frmControl::ocultarDatos()
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             Label_1[12],  Label_1[13],       Label_1[14],  Label_1[26],      Label_1[27], Label_1[28],
             Text_Aux1,    Text_Aux2,         Text_Aux3,    Text_Aux4,        Text_Aux5,   Text_Aux6,
             Label_1[4],   DBCombo_Remitente, DBC_R_Codigo, Text_CUIT_R,      Label_1[6],  DBCombo_Destinatario,
             DBC_D_Codigo, Text_CUIT_D,       Label_1[11],  DBCombo_Producto, DBC_P_Codigo})
        w->hide();
    Label_1[0]->move(Label_1[0]->x(), Label_1[4]->y());
    DBCombo_Chofer->move(DBCombo_Chofer->x(), DBCombo_Remitente->y());
    DBCombo_DNI->move(DBCombo_DNI->x(), DBC_R_Codigo->y());
}

// ---------------------------------------------------------------------------------------------
// Keys, focus and caption double-clicks

bool frmControl::teclaDe(QObject *watched, QKeyEvent *key)
{
    QWidget *field = Control_De(watched);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter) {
        if (field == DBCombo_Patente) {
            DBCombo_Patente_Enter();
            return true;
        }
        if (field == Text_memo && !Text_memo->toPlainText().trimmed().isEmpty())
            return false;
        if (field == Text_memo || qobject_cast<QComboBox *>(field) || qobject_cast<QLineEdit *>(field)) {
            focusNextChild();
            return true;
        }
        return false;
    }
    int KeyAscii = Codigo_Tecla(*key);
    if (KeyAscii == 0)
        return false;
    const bool numerico = field == DBC_T_Codigo || field == DBC_R_Codigo || field == DBC_D_Codigo || field == DBC_P_Codigo
                          || field == DBCombo_DNI;
    if (numerico) {
        Valida_Tecla(QString(), KeyAscii, 1);
        return KeyAscii == 0;
    }
    if ((field == DBCombo_Patente || field == DBCombo_Acoplado) && KeyAscii == ' ')
        return true;
    if (field == Text_memo && Text_memo->toPlainText().size() >= 255 && KeyAscii != 8)
        return true;
    const QString upper = key->text().toUpper();
    if (upper == key->text())
        return false;
    // The field gets the key in upper case.
    Reenviar_Tecla(watched, *key, upper, this);
    return true;
}

bool frmControl::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return teclaDe(watched, static_cast<QKeyEvent *>(event));
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        auto *field = qobject_cast<QComboBox *>(Control_De(watched));
        if (!field || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (field == DBCombo_Acoplado)
            DBCombo_Acoplado_LostFocus();
        else if (const std::function<void()> regla = reglaDe(field))
            regla();
        return false;
    }
    case QEvent::MouseButtonDblClick:
        if (const int index = Label_1.key(qobject_cast<QLabel *>(watched), -1); index >= 0)
            Label_1_DblClick(index);
        return false;
    default:
        return false;
    }
}

void frmControl::Label_1_DblClick(int index)
{
    // A refill that fails here is not reported: the lists stay as the failure left them.
    Abrir_Maestro_De(0, index, [](const std::function<void()> &refill) {
        try {
            refill();
        } catch (const RuntimeError &) {
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Activation, closing, controlled state, error report

void frmControl::focoCambiado(QWindow *window)
{
    if (!window)
        return;
    if (window == windowHandle()) {
        if (desdeOtraVentana_)
            Form_Activate();
        desdeOtraVentana_ = false;
        return;
    }
    desdeOtraVentana_ = !Ventana_De_Qt(window);
}

void frmControl::Form_Activate()
{
    if (!Vehiculo_Nuevo)
        return;
    try {
        Llena_Lista_Patentes();
        Llena_Lista_Choferes();
        Llena_Lista_Acoplados();
    } catch (const RuntimeError &) {
    }
}

void frmControl::Form_Unload(int &Cancel)
{
    if (!Preguntar_Cierre()) {
        Cancel = 1;
        return;
    }
    cerrado_ = true;
    if (frmMainInstance)
        frmMainInstance->show();
}

void frmControl::closeEvent(QCloseEvent *event)
{
    // A registration runs to its end, the truck's departure included.
    if (Registrando()) {
        event->ignore();
        return;
    }
    if (Cierre_Aceptado())
        event->accept();
    else
        event->ignore();
}

void frmControl::Controlado(bool Activar)
{
    Marcar_Controlado(*this, Activar);
}

void frmControl::Error_Manager()
{
    // A failure the action told already (the database out of reach again) is not told twice.
    if (Anotar_Error())
        Mostrar_Error(Msg::Critical);
}
