/*
 * Browses completed weighings from the "Reporte" table in a QDialog. A static table of Dato
 * entries places each value label and caption, and says which column each one shows, whether a
 * caption double-click sorts and which filter a value double-click opens. exec runs Form_Load,
 * which starts the ListaReporte, opens Data1 on it and probes the details table;
 * Data1_MoveComplete then fills the labels on each move. The remarks box is the only editable
 * field: a double-click unlocks it, and Terminar_Edicion writes it through Guardar_Observaciones.
 * Moves, sorts, filters and closing all call Terminar_Edicion first. Key events from every child
 * pass through eventFilter, which tracks Shift and the Ctrl+E delete shortcut.
 */
#include "records/frmPLANILLA.h"

#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/DatosLog.h"
#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Disenio.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "tickets/ModeloTicket.h"
#include "foundation/Ventanas.h"
#include "foundation/frmFiltro.h"
#include "platform/Dialogs.h"
#include "records/NavegadorRegistros.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Disenio::Truncado;

namespace {

// The design size in twips. The width grows in Crear_Controles when rows are pushed right.
constexpr int kAncho = 11310;
constexpr int kAlto = 9930;
constexpr int kAltoFila = 285;
// The number of characters eventFilter lets the remarks box reach by typing.
constexpr int kLargoObservaciones = 255;

// Light cyan marks a hovered value and a value that has a filter on it.
const QColor kCeleste(192, 255, 255);
// Yellow marks the remarks box while it is unlocked for editing.
const QColor kAmarillo(255, 255, 192);
const QColor kAzul(0, 0, 255);
const QColor kRojo(255, 0, 0);
const QColor kAzulOscuro(0, 0, 128);

// What a double-click on a caption does.
enum Orden { SinOrden, Ordena };
// What a double-click on a value does: the filter dialog's kind, or nothing.
constexpr int kSinFiltro = -1;

// One value label: its column, its caption and what the mouse does on them. Places in twips.
struct Dato {
    // The key into Lbl_Dato and Lbl_Campo. The numbers are not contiguous: 34, 38 and 39 have no
    // entry, and Dato_De returns nullptr for them.
    int indice;
    const char *columna; // bound column; nullptr for the direction, which is not bound
    const char *titulo;  // fixed caption; nullptr: from the ticket model or none
    int item;            // ticket model item of the caption, 0 none
    // Only Ordena captions react to a double-click in Lbl_Campo_DblClick.
    Orden orden;
    // kSinFiltro makes a value double-click do nothing.
    int filtro;      // kind of the filter dialog
    bool resalta;    // light cyan under the mouse
    QRect valor;     // the value label
    QPoint etiqueta; // its caption; x < 0: no caption
};

const QPoint kSinTitulo(-1, -1);

// Rows of the layout, top to bottom.
constexpr int kFilaPatente = 120;
constexpr int kFilaFechas = 480;
constexpr int kRegla1 = 870;
constexpr int kFila1 = 960;
constexpr int kFila2 = 1320;
constexpr int kFila3 = 1680;
constexpr int kFila4 = 2040;
constexpr int kFilaChofer = 2400;
constexpr int kFilaAux1 = 2820;
constexpr int kFilaAux4 = 3900;
constexpr int kFilaAux7 = 4980;
constexpr int kRegla2 = 6090;
constexpr int kFilaPlan = 6210;
constexpr int kRegla3 = 6630;
constexpr int kFilaControl = 6750;
constexpr int kFilaBalanzas = 7110;
constexpr int kRegla4 = 7500;
constexpr int kFilaOperador = 7620;
constexpr int kFilaObservaciones = 8040;
constexpr int kFilaBotones = 9120;
// The x of the weights' captions. Controls at or right of it, between the first and third rules,
// form the column shifted by `mas`.
constexpr int kColumnaDerecha = 8250;
// Its values: "Sentido:" in the window's font ends a few pixels before them.
constexpr int kColumnaValorDerecha = 9060;
// The rule between the parties and the weights, and where the parties' rows end before it.
constexpr int kSeparacion = 8040;
// Rows left of the weights may reach this x before the weights' column has to move.
constexpr int kFinPartes = 7890;

// A value label's rectangle: one row, kAltoFila, tall.
QRect V(int x, int y, int ancho)
{
    return QRect(x, y, ancho, kAltoFila);
}

const QList<Dato> &Datos()
{
    // Built once, so the pointers Dato_De returns stay valid for the program's life.
    static const QList<Dato> datos = [] {
        // The vertical step between the three auxiliary rows of each group.
        const int aux = 360;
        QList<Dato> d = {
            {0, "PESOTEORICO", "Peso Teorico:", 0, Ordena, kSinFiltro, false, V(1380, kFilaPlan, 1100), {120, kFilaPlan}},
            {1, "CANTPASADASMALAS", "Reingresos:", 0, Ordena, kSinFiltro, false, V(9300, kFilaPlan, 800), {8250, kFilaPlan}},
            {2,
             "ULTIMALECTURAMALA",
             "Ultima Lectura:",
             0,
             Ordena,
             kSinFiltro,
             false,
             V(4080, kFilaPlan, 1100),
             {2640, kFilaPlan}},
            {3,
             "TICKET",
             nullptr,
             2,
             Ordena,
             frmFiltro::TipoNumero,
             true,
             V(5760, kFilaPatente, 1500),
             {4560, kFilaPatente}},
            {4, "R_NOMBRE", nullptr, 3, Ordena, frmFiltro::TipoTexto, true, V(1500, kFila2, 3600), {120, kFila2}},
            {5, "R_CUIT", nullptr, 0, SinOrden, kSinFiltro, false, V(6240, kFila2, 1650), kSinTitulo},
            {6, "D_NOMBRE", nullptr, 5, Ordena, frmFiltro::TipoTexto, true, V(1500, kFila3, 3600), {120, kFila3}},
            {7, "D_CUIT", nullptr, 0, SinOrden, kSinFiltro, false, V(6240, kFila3, 1650), kSinTitulo},
            {8, "T_NOMBRE", nullptr, 7, Ordena, frmFiltro::TipoTexto, true, V(1500, kFila1, 3600), {120, kFila1}},
            {9, "T_CUIT", nullptr, 0, SinOrden, kSinFiltro, false, V(6240, kFila1, 1650), kSinTitulo},
            {10,
             "PATENTE",
             nullptr,
             9,
             Ordena,
             frmFiltro::TipoTexto,
             true,
             V(1500, kFilaPatente, 1300),
             {120, kFilaPatente}},
            {11, "P_NOMBRE", nullptr, 10, Ordena, frmFiltro::TipoTexto, true, V(1500, kFila4, 3600), {120, kFila4}},
            {12, "AUX1", nullptr, 11, Ordena, frmFiltro::TipoTexto, true, V(1500, kFilaAux1, 2400), {120, kFilaAux1}},
            {13,
             "AUX2",
             nullptr,
             12,
             Ordena,
             frmFiltro::TipoTexto,
             true,
             V(1500, kFilaAux1 + aux, 2400),
             {120, kFilaAux1 + aux}},
            {14,
             "AUX3",
             nullptr,
             13,
             Ordena,
             frmFiltro::TipoTexto,
             true,
             V(1500, kFilaAux1 + 2 * aux, 2400),
             {120, kFilaAux1 + 2 * aux}},
            {15, "HORA_1", nullptr, 0, SinOrden, kSinFiltro, false, V(3060, kFilaFechas, 1100), kSinTitulo},
            {16,
             "FECHA_1",
             "F&H 1º pasada:",
             0,
             Ordena,
             frmFiltro::TipoFecha,
             true,
             V(1620, kFilaFechas, 1380),
             {120, kFilaFechas}},
            {17, "BRUTO", "Bruto:", 0, Ordena, kSinFiltro, false, V(kColumnaValorDerecha, kFila1, 1500), {kColumnaDerecha, kFila1}},
            {18, "TARA", "Tara:", 0, Ordena, kSinFiltro, false, V(kColumnaValorDerecha, kFila2, 1500), {kColumnaDerecha, kFila2}},
            {19, "NETO", "Neto:", 0, Ordena, kSinFiltro, false, V(kColumnaValorDerecha, kFila3, 1500), {kColumnaDerecha, kFila3}},
            {20, "ACOPLADO", "Acoplado:", 0, SinOrden, frmFiltro::TipoTexto, true, V(2880, kFilaPatente, 1300), kSinTitulo},
            {21, "CHOFER", "Chofer:", 0, Ordena, frmFiltro::TipoTexto, true, V(1500, kFilaChofer, 3600), {120, kFilaChofer}},
            {22, "DNI", nullptr, 0, SinOrden, kSinFiltro, false, V(5160, kFilaChofer, 1300), kSinTitulo},
            {23,
             "PLANTA",
             "Planta:",
             0,
             Ordena,
             frmFiltro::TipoTexto,
             false,
             V(6360, kFilaControl, 2000),
             {5520, kFilaControl}},
            {24,
             "BALPAS1",
             "Bal. 1º pasada:",
             0,
             Ordena,
             frmFiltro::TipoTexto,
             false,
             V(1620, kFilaBalanzas, 2000),
             {120, kFilaBalanzas}},
            {25,
             "BALPAS2",
             "Bal. 2º pasada:",
             0,
             Ordena,
             frmFiltro::TipoTexto,
             false,
             V(5280, kFilaBalanzas, 2000),
             {3840, kFilaBalanzas}},
            // AUX4 to AUX6 under AUX1 to AUX3: two columns of thirty of the widest letters beside
            // each other and the weights' column would not fit on a screen of 1024 pixels.
            {26, "AUX4", nullptr, 25, Ordena, frmFiltro::TipoTexto, true, V(1500, kFilaAux4, 2400), {120, kFilaAux4}},
            {27,
             "AUX5",
             nullptr,
             26,
             Ordena,
             frmFiltro::TipoTexto,
             true,
             V(1500, kFilaAux4 + aux, 2400),
             {120, kFilaAux4 + aux}},
            {28,
             "AUX6",
             nullptr,
             27,
             Ordena,
             frmFiltro::TipoTexto,
             true,
             V(1500, kFilaAux4 + 2 * aux, 2400),
             {120, kFilaAux4 + 2 * aux}},
            {29, "R_CODIGO", nullptr, 0, SinOrden, kSinFiltro, false, V(5160, kFila2, 1020), kSinTitulo},
            {30, "D_CODIGO", nullptr, 0, SinOrden, kSinFiltro, false, V(5160, kFila3, 1020), kSinTitulo},
            {31, "T_CODIGO", nullptr, 0, SinOrden, kSinFiltro, false, V(5160, kFila1, 1020), kSinTitulo},
            {32, "P_CODIGO", nullptr, 0, SinOrden, kSinFiltro, false, V(5160, kFila4, 1020), kSinTitulo},
            {33, "OPERADOR", "Operador:", 0, Ordena, kSinFiltro, false, V(1500, kFilaOperador, 3000), {120, kFilaOperador}},
            {35, "HORA_2", nullptr, 0, SinOrden, kSinFiltro, false, V(7500, kFilaFechas, 1100), kSinTitulo},
            {36,
             "FECHA_2",
             "F&H 2º pasada:",
             0,
             Ordena,
             frmFiltro::TipoFecha,
             true,
             V(6060, kFilaFechas, 1380),
             {4560, kFilaFechas}},
            {37,
             nullptr,
             "Sentido:",
             0,
             SinOrden,
             frmFiltro::TipoTexto,
             true,
             V(kColumnaValorDerecha, kFila4, 1500),
             {kColumnaDerecha, kFila4}},
            {40, "AUX7", nullptr, 35, Ordena, kSinFiltro, false, V(1500, kFilaAux7, 2400), {120, kFilaAux7}},
            {41, "AUX8", nullptr, 36, Ordena, kSinFiltro, false, V(1500, kFilaAux7 + aux, 2400), {120, kFilaAux7 + aux}},
            {42,
             "AUX9",
             nullptr,
             37,
             Ordena,
             kSinFiltro,
             false,
             V(1500, kFilaAux7 + 2 * aux, 2400),
             {120, kFilaAux7 + 2 * aux}},
        };
        return d;
    }();
    return datos;
}

const Dato *Dato_De(int indice)
{
    // A linear search by indice; the first entry with that number wins.
    for (const Dato &d : Datos())
        if (d.indice == indice)
            return &d;
    return nullptr;
}

// The column a filter on value i reads: the bound column, ING_EGR for the direction.
QString Columna_Filtro(const Dato &d)
{
    // The direction entry (37) has no column, so its filter reads ING_EGR.
    return d.columna ? QString::fromLatin1(d.columna) : QStringLiteral("ING_EGR");
}

// The order a double-click on caption or value i sets.
QString Orden_De(const Dato &d)
{
    // The two date captions sort by date and then by hour, so records of the same day follow their
    // time.
    if (d.indice == 16)
        return QStringLiteral("FECHA_1, HORA_1");
    if (d.indice == 36)
        return QStringLiteral("FECHA_2, HORA_2");
    return Columna_Filtro(d);
}

QString Direccion(const QString &ingEgr)
{
    return Texto_Direccion(ingEgr, QStringLiteral("------"));
}

// The Shift argument of the key events: 1 Shift, 2 Ctrl, 4 Alt; a modifier key counts as held
// while it goes down and as released when it comes up.
int Estado_Shift(const QKeyEvent &tecla)
{
    // Whether a modifier key's own press already shows in modifiers() varies, so the flag is
    // forced here: set on press, cleared on release. Pressing Shift alone gives 1, releasing it
    // gives 0, and Ctrl+E gives 2.
    Qt::KeyboardModifiers m = tecla.modifiers();
    const Qt::KeyboardModifier propio = tecla.key() == Qt::Key_Shift     ? Qt::ShiftModifier
                                        : tecla.key() == Qt::Key_Control ? Qt::ControlModifier
                                        : tecla.key() == Qt::Key_Alt     ? Qt::AltModifier
                                                                         : Qt::NoModifier;
    // For keys other than Shift, Ctrl and Alt, `propio` is NoModifier, and setFlag leaves `m`
    // unchanged.
    m.setFlag(propio, tecla.type() == QEvent::KeyPress);
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

frmPLANILLA::frmPLANILLA(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPLANILLA"));
    setWindowTitle(QStringLiteral("Reporte General de Pesadas realizadas"));
    // A title bar with only a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(kAncho), px(kAlto));
    setMouseTracking(true);
    // Creates Data1 and the buttons, which the next two calls connect.
    Crear_Controles();
    Conectar_Botones_Registro();
    Crear_Controles_Listas();
    // The window sees every key stroke before its controls do.
    for (QWidget *control : findChildren<QWidget *>())
        control->installEventFilter(this);
}

frmPLANILLA::~frmPLANILLA()
{
    // Form_Unload is guarded by descargada_, so it tears down at most once, even after done
    // already ran it.
    Form_Unload();
}

void frmPLANILLA::Crear_Controles()
{
    for (const Dato &d : Datos()) {
        Lbl_Dato.insert(d.indice, Valor_Lista(this, d.indice, d.valor));
        // Only entries with a fixed title or a model item get a caption, so Lbl_Campo returns
        // nullptr for 5, 7, 9, 15, 22, 29 to 32 and 35. A caption with no position of its own sits
        // at the value's top-left.
        if (d.titulo || d.item)
            Lbl_Campo.insert(d.indice,
                             Titulo_Lista(this, d.indice, d.titulo, d.etiqueta.x() < 0 ? d.valor.topLeft() : d.etiqueta));
    }
    // The trailer's and the direction's own captions are hidden; a second "Sentido:" shows.
    Lbl_Campo.value(20)->hide();
    Lbl_Campo.value(37)->hide();
    lbl_campo_2_37 = Texto_Fijo(this, "lbl_campo_2_37", QStringLiteral("Sentido:"), {kColumnaDerecha, kFila4});

    // The ticket and plate captions are bold; the ticket's value is bold as well.
    for (int i : {3, 10}) {
        QFont negrita = Lbl_Campo.value(i)->font();
        negrita.setBold(true);
        Lbl_Campo.value(i)->setFont(negrita);
        if (i == 3)
            Lbl_Dato.value(i)->setFont(negrita);
    }
    // The net weight is shown in blue.
    Lbl_Dato.value(19)->setForeColor(kAzul);
    // The "kg" after a weight and after two of the aux values.
    QMap<int, QLabel *> kg;
    // The "kg" labels are placed 1560 twips right of the weights' value column, and at x 3960 on
    // the AUX8 and AUX9 rows.
    for (int i : {17, 18, 19})
        kg.insert(i, Texto_Fijo(this, "", QStringLiteral("kg"), {kColumnaValorDerecha + 1560, Dato_De(i)->valor.y()}));
    for (int i : {41, 42})
        kg.insert(i, Texto_Fijo(this, "", QStringLiteral("kg"), {3960, Dato_De(i)->valor.y()}));
    // The direction label starts with the text Direccion gives for an empty ING_EGR. Mostrar_Vacio
    // leaves this label alone.
    Lbl_Dato.value(37)->setText(Direccion(QString()));

    // A coloured fixed label in the right column. The four flags are 300 twips apart and are shown
    // per record from TM, OPCION1, PM and PI.
    auto bandera = [this](const char *name, const QString &text, const QColor &color, int fila) {
        QLabel *l = Texto_Fijo(this, name, text, {kColumnaDerecha, fila});
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
        return l;
    };
    Label16 = bandera("Label16", QStringLiteral("Tara Manual"), kRojo, kFilaChofer);
    lblPesoManual = bandera("lblPesoManual", QStringLiteral("Peso Manual"), kRojo, kFilaChofer + 300);
    lblPM = bandera("lblPM", QStringLiteral("Pesada Multiple"), kAzul, kFilaChofer + 600);
    lblPI = bandera("lblPI", QStringLiteral("Pesada Intermedia"), kAzul, kFilaChofer + 900);

    // The right column as the design places it: the weights right of the parties' rows, and the
    // re-entries under them.
    QList<QWidget *> pesos;
    // Collected before any widening moves controls, so the set is the design's right column: the
    // weights, their kg labels, the flags, the direction and the re-entries.
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control->x() >= px(kColumnaDerecha) && control->y() > px(kRegla1) && control->y() < px(kRegla3))
            pesos << control;

    // Every value shows the longest its column holds whole: each takes the width its widest text
    // needs, and what follows in its row (a "kg" included) moves right as far as it is pushed.
    for (const Dato &d : Datos())
        if (d.columna)
            Ensanchar_Para_Columna(Lbl_Dato.value(d.indice), QStringLiteral("Reporte"), QString::fromLatin1(d.columna));
    // Gathers, for each index, its visible caption, its value and its kg label, then moves them
    // apart left to right. It returns the row's last control, whose right edge measures how far
    // the row reaches. The hidden captions 20 and 37 are skipped.
    const auto fila = [this, &kg](std::initializer_list<int> indices) {
        QList<QWidget *> controles;
        for (int i : indices) {
            if (QLabel *titulo = Lbl_Campo.value(i); titulo && !titulo->isHidden())
                controles << titulo;
            controles << Lbl_Dato.value(i);
            if (QLabel *unidad = kg.value(i))
                controles << unidad;
        }
        Correr_Fila(controles, px(60));
        return controles.last();
    };
    fila({10, 20, 3});
    fila({16, 15, 36, 35});
    for (int i : {17, 18, 19})
        fila({i});
    // The detail button follows the product's code.
    cmdDetalle = Boton(this, "cmdDetalle", QStringLiteral("Detalle"), QString(), {6300, kFila4 - 30, 1000, 330});
    // Where the rows left of the weights, the parties' and the aux values, reach past their
    // design, the rule and the weights' column right of them move right as far.
    int izquierda = 0;
    for (const auto &indices : {std::initializer_list<int>{8, 31, 9}, {4, 29, 5}, {6, 30, 7}, {11, 32}, {21, 22}, {12}, {13},
                                {14}, {26}, {27}, {28}, {40}, {41}, {42}})
        izquierda = std::max(izquierda, fila(indices)->geometry().right() + 1);
    // The detail button keeps 60 twips after the product's code, however wide the code became.
    Correr_Fila({Lbl_Dato.value(32), cmdDetalle}, px(60));
    izquierda = std::max(izquierda, cmdDetalle->geometry().right() + 1);
    // Never negative. If the widest row ends 40 pixels past kFinPartes, every control collected in
    // `pesos` moves 40 pixels right.
    const int mas = std::max(0, izquierda - px(kFinPartes));
    for (QWidget *control : std::as_const(pesos))
        control->move(control->x() + mas, control->y());

    // An invisible carrier of ING_EGR. Setting its text fires Change, and Label5_Change rewrites
    // the direction label.
    Label5 = new Etiqueta(QStringLiteral("Label5"), this);
    Label5->hide();
    connect(Label5, &Etiqueta::Change, this, &frmPLANILLA::Label5_Change);

    lblCV2 = Texto_Fijo(this, "lblCV2", QStringLiteral("Ctrl. Vehicular:"), {120, kFilaControl});
    lblCV = Texto_Fijo(this, "lblCV", QString(), {1500, kFilaControl});
    lblPesoMax2 = Texto_Fijo(this, "lblPesoMax2", QStringLiteral("Ctrl. Peso Max.:"), {2640, kFilaControl});
    lblPesoMax = Texto_Fijo(this, "lblPesoMax", QString(), {4080, kFilaControl});
    lblDiferencia2 = Texto_Fijo(this, "lblDiferencia2", QStringLiteral("Diferencia:"), {5280, kFilaPlan});
    lblDiferencia = Texto_Fijo(this, "lblDiferencia", QString(), {6360, kFilaPlan});
    for (QLabel *l : {lblCV, lblPesoMax, lblDiferencia})
        l->setFixedWidth(px(1000));
    // The difference label is at least 1000 twips wide, or as wide as the widest difference text
    // if that is wider.
    lblDiferencia->setFixedWidth(std::max(px(1000), lblDiferencia->fontMetrics().horizontalAdvance(Diferencia_Mas_Ancha())));
    // The rows of the load plan and of the checks: each caption's text ends before what follows.
    Correr_Fila({Lbl_Campo.value(0), Lbl_Dato.value(0), Lbl_Campo.value(2), Lbl_Dato.value(2), lblDiferencia2, lblDiferencia,
                 Lbl_Campo.value(1), Lbl_Dato.value(1)},
                px(60));
    Correr_Fila({lblCV2, lblCV, lblPesoMax2, lblPesoMax, Lbl_Campo.value(23), Lbl_Dato.value(23)}, px(60));
    // The window takes the design's margin right of whatever reaches furthest.
    int derecha = px(kAncho - 120) + mas;
    for (const QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        derecha = std::max(derecha, control->geometry().right() + 1);
    setFixedWidth(derecha + px(120));
    // Converted back to twips, because Regla, Boton and px take twips.
    const int ancho = width() * Disenio::kTwipsPorPixel; // twips, as the places below

    Regla(this, {0, kRegla1, ancho, 30}, QFrame::HLine);
    // The vertical rule moves with the weights' column, its pixel shift converted to twips.
    Regla(this, {kSeparacion + mas * Disenio::kTwipsPorPixel, kRegla1 + 60, 30, kRegla2 - kRegla1 - 120}, QFrame::VLine);
    Regla(this, {0, kRegla2, ancho, 30}, QFrame::HLine);
    Regla(this, {0, kRegla3, ancho, 30}, QFrame::HLine);
    Regla(this, {0, kRegla4, ancho, 30}, QFrame::HLine);

    txt_Dato_0 = new QPlainTextEdit(this);
    txt_Dato_0->setObjectName(QStringLiteral("txt_Dato_0"));
    // The same 120-twip margin on both sides of the widened window.
    txt_Dato_0->setGeometry(px(120), px(kFilaObservaciones), px(ancho - 240), px(960));
    txt_Dato_0->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the remarks, which ends their edit, as it leaves every other box.
    txt_Dato_0->setTabChangesFocus(true);
    txt_Dato_0->installEventFilter(this);
    // The viewport is filtered too, because a QPlainTextEdit's mouse clicks reach its viewport,
    // not the box itself.
    txt_Dato_0->viewport()->installEventFilter(this);
    // Locked until a double-click; Editando_Observaciones reads this lock.
    Bloquear(txt_Dato_0, true);
    Fijar_Fondo(txt_Dato_0, Color_Ventana());

    constexpr int anchoBoton = 1080;
    constexpr int alto = 375;
    Cmd_Ticket = Boton(this, "Cmd_Ticket", QStringLiteral("Ticket"), QStringLiteral("Imprimir Ticket"), {});
    cmd_Imprimir = Boton(this, "cmd_Imprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir los reporte"), {});
    cmdGrid = Boton(this, "cmdGrid", QStringLiteral("Cua&drícula"), QStringLiteral("Tabla de reportes"), {});
    Cmd_Exportar = Boton(this, "Cmd_Exportar", QStringLiteral("E&xportar"), QStringLiteral("Exportar a formato texto"), {});
    // The button row ends at the widened window's right margin.
    Ubicar_Fila_Botones({Cmd_Ticket, cmd_Imprimir, cmdGrid, Cmd_Exportar}, anchoBoton, ancho - 120, kFilaBotones, alto, 30);
    // Its x is shifted by the extra width, so it keeps its design distance from the right edge.
    cmdDelete = Boton(this, "cmdDelete", QStringLiteral("E&liminar"), QStringLiteral("Eliminar hasta este reporte"),
                      {9780 + ancho - kAncho, kFilaOperador - 45, 1320, alto});
    // Shown by Form_Load for an installer, or by Ctrl+E in Form_KeyDown.
    cmdDelete->hide();

    Data1 = new ControlDatos(QStringLiteral("Data1"), this);
    Data1->Al_Pie();
    // Each move first tries to save edited remarks.
    Data1->Antes_De_Mover = [this] { return Terminar_Edicion(); };
    // The grid opens on a copy of the browser's list, with the places it has learnt.
    Data1->Explorar_En_Reposo = true;
    connect(Data1, &ControlDatos::MoveComplete, this, &frmPLANILLA::Data1_MoveComplete);
    connect(Data1, &ControlDatos::CountComplete, this, &frmPLANILLA::Escribir_Contador);
    // Used only to probe the details table; never shown.
    Data_Reporte_Productos = new ControlDatos(QStringLiteral("Data_Reporte_Productos"), this);
    Data_Reporte_Productos->hide();
}

int frmPLANILLA::exec()
{
    // A failed load returns Rejected without showing the window.
    if (!Form_Load())
        return QDialog::Rejected;
    return QDialog::exec();
}

bool frmPLANILLA::Form_Load()
{
    // Reset so a reopened window tears down again, and so Shift does not carry over from an
    // earlier showing.
    descargada_ = false;
    Tecla_Shift = false;
    try {
        Lista.Iniciar(Leer_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), QStringLiteral("1"), false, true));
        // The title says partial when the list is limited.
        setWindowTitle(Lista.Limitada() ? QStringLiteral("Reporte Parcial de Pesadas realizadas")
                                        : QStringLiteral("Reporte General de Pesadas realizadas"));
        Data1->ConnectionString = DataCS(QStringLiteral("Reporte"));
        // Every list is counted apart, the opening's too: a table of a million reports takes
        // longer to count than the window to show its last one, which needs no count. The
        // counting connection reads the table's description meanwhile, as the browser's own does.
        Data1->RecordSource = Lista.Seleccion();
        Data1->Valores = Lista.Valores();
        Data1->Contar_Aparte();
        // Sets the source again with its order and reads it.
        Leer_Con_Orden();
        if (Fecha_Chr == QLatin1String("#") && Nivel_Usuario == QLatin1String("Instalador"))
            cmdDelete->show();
        // Opens on the last report when the list is open and not empty.
        if (Lista_Abierta && Data1->Hay_Registro())
            Data1->MoveLast();

        const QString detalles = Tabla_SQL(QStringLiteral("Detalles"));
        Data_Reporte_Productos->ConnectionString = DataCS(QStringLiteral("Detalles"));
        Data_Reporte_Productos->RecordSource = QStringLiteral("SELECT FICHA FROM ") + detalles + QStringLiteral(" LIMIT 1");
        Data_Reporte_Productos->Refresh();
        // With no row in the details table the detail button is hidden. The probe is then pointed
        // at a query for FICHA 0.
        if (Data_Reporte_Productos->Cantidad() == 0)
            cmdDetalle->hide();
        Data_Reporte_Productos->RecordSource =
            QStringLiteral("SELECT FICHA FROM ") + detalles + QStringLiteral(" WHERE FICHA = 0");
        Data_Reporte_Productos->Refresh();

        // Must follow the reading, so the captions take the active ticket model's names.
        cargar_labels();
    } catch (const std::exception &) {
        Referencia_Incorrecta(QStringLiteral("Form_Load"), this);
        Lista_Abierta = false;
        Data1->Cerrar();
        Data_Reporte_Productos->Cerrar();
        // Marks teardown done, so the destructor's Form_Unload does nothing more.
        descargada_ = true;
        return false;
    }
    Centrar_Ventana(this);
    return true;
}

void frmPLANILLA::cargar_labels()
{
    for (const Dato &d : Datos()) {
        if (d.item == 0)
            continue;
        QLabel *titulo = Lbl_Campo.value(d.indice);
        titulo->setText(Titulo_Modelo_Activo(d.item));
        // Caption texts differ between ticket models, so each label is resized to its own text.
        titulo->adjustSize();
    }
}

void frmPLANILLA::Form_Unload()
{
    if (descargada_)
        return;
    descargada_ = true;
    // Its result is ignored here: whatever cannot be saved at this point is lost.
    Terminar_Edicion();
    Lista_Abierta = false;
    Data1->Cerrar();
    Data_Reporte_Productos->Cerrar();
    Restaurar_Puntero();
}

void frmPLANILLA::done(int result)
{
    // An edit that could not be saved asks before closing. Answering No keeps the window open.
    if (!descargada_ && !Terminar_Edicion()) {
        if (MsgBox(QStringLiteral("Las observaciones no se guardaron. ¿Cerrar sin guardarlas?"),
                   Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2, QStringLiteral("Atencion"))
            != Msg::Yes)
            return;
        // Dropping the edit relocks the box, so the Terminar_Edicion inside Form_Unload returns at
        // once.
        idEditado_ = QVariant();
        Bloquear(txt_Dato_0, true);
    }
    Form_Unload();
    QDialog::done(result);
}

void frmPLANILLA::Mostrar_Vacio()
{
    // A null id makes a later double-click on the remarks leave them locked.
    idMostrado_ = QVariant();
    ticketMostrado_ = QVariant();
    infoMostrada_.clear();
    for (Etiqueta *valor : std::as_const(Lbl_Dato))
        if (valor != Lbl_Dato.value(37))
            valor->setText(QString());
    Label5->setText(QString());
    txt_Dato_0->setPlainText(QString());
    for (QLabel *l : {Label16, lblPesoManual, lblPM, lblPI})
        l->hide();
    for (QLabel *l : {lblCV, lblPesoMax, lblDiferencia})
        l->setText(QString());
}

void frmPLANILLA::Data1_MoveComplete()
{
    Restaurar_Puntero();
    // Remarks edited on the record being left are saved, or kept in edit if that fails.
    Terminar_Edicion();
    Escribir_Contador();
    if (!Data1->Hay_Registro()) {
        Mostrar_Vacio();
        return;
    }
    // Each step that fails is skipped and the others run.
    const auto paso = [](auto &&hacer) {
        try {
            hacer();
        } catch (const std::exception &) {
        }
    };
    ListaPaginada &fila = Data1->Lista();
    paso([&] {
        idMostrado_ = fila.Fields(QStringLiteral("ID"));
        ticketMostrado_ = fila.Fields(QStringLiteral("TICKET"));
        infoMostrada_ = fila.Fields(QStringLiteral("INFO")).toString();
        // Remarks that could not be written stay in the box until they are.
        if (!Editando_Observaciones())
            txt_Dato_0->setPlainText(infoMostrada_);
    });
    for (const Dato &d : Datos())
        if (d.columna)
            paso([&] { Lbl_Dato.value(d.indice)->setText(Texto_Dato(fila.Fields(QString::fromLatin1(d.columna)))); });
    // This fires Label5_Change, which writes the direction label.
    paso([&] { Label5->setText(fila.Fields(QStringLiteral("ING_EGR")).toString()); });

    paso([&] {
        Label16->setVisible(Marcado(fila.Fields(QStringLiteral("TM"))));
        lblPesoManual->setVisible(Marcado(fila.Fields(QStringLiteral("OPCION1"))));
        lblPM->setVisible(Marcado(fila.Fields(QStringLiteral("PM"))));
        lblPI->setVisible(Marcado(fila.Fields(QStringLiteral("PI"))));
    });
    paso([&] {
        lblCV->setText(Marcado(fila.Fields(QStringLiteral("CONTROLV"))) ? QStringLiteral("PASO")
                                                                        : QStringLiteral("NO PASO"));
        lblPesoMax->setText(Marcado(fila.Fields(QStringLiteral("CTRLPESOMAX"))) ? QStringLiteral("PASO")
                                                                                : QStringLiteral("NO PASO"));
    });
    paso([&] {
        const bool dentro = Marcado(fila.Fields(QStringLiteral("CTRLPESOTEORICO")));
        // With both flags off, the caption and value are disabled, which also stops sorting by
        // them. The colour is blue within the plan, red when it differs, and dark blue otherwise.
        const bool difiere = !dentro && Marcado(fila.Fields(QStringLiteral("DIFIEREPT")));
        Lbl_Campo.value(0)->setEnabled(dentro || difiere);
        Lbl_Dato.value(0)->setEnabled(dentro || difiere);
        Lbl_Dato.value(0)->setForeColor(dentro ? kAzul : difiere ? kRojo : kAzulOscuro);
    });
    paso([&] {
        // A manual-tare record stores no count of refused passes: none were refused.
        const bool reingresos = fila.Fields(QStringLiteral("CANTPASADASMALAS")).toDouble() != 0;
        for (QWidget *w : {static_cast<QWidget *>(Lbl_Campo.value(1)), static_cast<QWidget *>(Lbl_Campo.value(2)),
                           static_cast<QWidget *>(Lbl_Dato.value(1)), static_cast<QWidget *>(Lbl_Dato.value(2)),
                           static_cast<QWidget *>(lblDiferencia), static_cast<QWidget *>(lblDiferencia2)})
            w->setVisible(reingresos);
    });
    paso([&] {
        const QVariant plan = fila.Fields(QStringLiteral("PESOTEORICO"));
        const QVariant lectura = fila.Fields(QStringLiteral("ULTIMALECTURAMALA"));
        // Blank if either value is null. A plan of 30000 with a last reading of 29500 shows 500.
        lblDiferencia->setText(plan.isNull() || lectura.isNull() ? QString()
                                                                 : Texto_Dato(plan.toDouble() - lectura.toDouble()));
    });
}

void frmPLANILLA::Escribir_Contador()
{
    // A filter of many rows shows its first row while they are counted: the counter, and the
    // filter it counts, follow with the count.
    if (!Data1->Contada()) {
        Data1->setCaption(QString());
        return;
    }
    // For example "Reporte: 3/120  " followed by the filter's text.
    Data1->setCaption(QStringLiteral("Reporte: ") + QString::number(Data1->Posicion()) + QLatin1Char('/')
                      + QString::number(Data1->Cantidad()) + QStringLiteral("  ") + Lista.Filtro_Texto);
}

void frmPLANILLA::Label5_Change()
{
    Lbl_Dato.value(37)->setText(Direccion(Label5->text()));
}

void frmPLANILLA::Leer_Con_Orden()
{
    // The browser's own connection tells the order's types: no other one is taken.
    Data1->Conectar();
    const ListaReporte::Orden orden = Lista.Orden_En(Data1->Conexion_Datos());
    Data1->RecordSource = Lista.Seleccion();
    Data1->Valores = Lista.Valores();
    // The order's terms, its condition and their values all come from one Orden_En call on the
    // same connection.
    Data1->Orden = orden.terminos;
    Data1->En_Orden = orden.condicion;
    Data1->Valores_En_Orden = orden.valoresEnOrden;
    Data1->Refresh();
}

bool frmPLANILLA::Leer_Lista()
{
    try {
        Leer_Con_Orden();
    } catch (const std::exception &) {
        // After a failed read the window shows the empty state before the message.
        Data1->Cerrar();
        Data1_MoveComplete();
        Referencia_Incorrecta(QStringLiteral("Leer_Lista"), this);
        return false;
    }
    return true;
}

void frmPLANILLA::Lbl_Campo_DblClick(int index)
{
    const Dato *d = Dato_De(index);
    QLabel *titulo = Lbl_Campo.value(index);
    // Sorting needs an Ordena caption that is enabled and remarks saved or not in edit.
    if (!d || !titulo || d->orden != Ordena || !titulo->isEnabled() || !Terminar_Edicion())
        return;
    Lista.Campo_Orden = Orden_De(*d);
    Leer_Lista();
}

void frmPLANILLA::Lbl_Dato_DblClick(int index)
{
    const Dato *d = Dato_De(index);
    if (!d || d->filtro == kSinFiltro || !Terminar_Edicion())
        return;
    Lista.Campo_Orden = Orden_De(*d);
    // The filter's kind comes from the Dato, and the database engine comes from Data1's
    // connection.
    const Condicion condicion = Arma_Filtro(Columna_Filtro(*d), d->filtro, Data1->Conexion_Datos().motor());
    // Whether Shift is held goes to Filtrar with the caption's text.
    Lista.Filtrar(condicion, index, Lbl_Campo.value(index)->text(), Tecla_Shift);
    Leer_Lista();
    // Marks the values that have filters and clears hover colours.
    Pintar_Filtrados();
    setWindowTitle(Lista.Limitada() ? QStringLiteral("Reporte Parcial de Pesadas realizadas")
                                    : QStringLiteral("Reporte General de Pesadas realizadas"));
}

void frmPLANILLA::Lbl_Dato_MouseMove(int index)
{
    const Dato *d = Dato_De(index);
    // Only entries marked `resalta` light up on hover.
    if (d && d->resalta)
        Lbl_Dato.value(index)->setBackColor(kCeleste);
}

void frmPLANILLA::Form_MouseMove()
{
    // Moving off the controls repaints every value that can filter, which clears hover colours and
    // keeps filtered ones cyan.
    Pintar_Filtrados();
}

void frmPLANILLA::Pintar_Filtrados()
{
    // A value is cyan while Lista.campos holds its index, and in the window's colour otherwise.
    for (const Dato &d : Datos())
        if (d.resalta || d.filtro != kSinFiltro)
            Lbl_Dato.value(d.indice)->setBackColor(Lista.campos.contains(d.indice) ? kCeleste
                                                                                   : palette().color(QPalette::Window));
}

void frmPLANILLA::txt_Dato_DblClick()
{
    if (Editando_Observaciones())
        return;
    // The record is held by id and ticket, so moving away does not change which report the save
    // writes to.
    idEditado_ = idMostrado_;
    ticketEditado_ = ticketMostrado_;
    // With no record shown the box stays locked.
    if (idEditado_.isNull())
        return;
    Bloquear(txt_Dato_0, false);
    Fijar_Fondo(txt_Dato_0, kAmarillo);
}

void frmPLANILLA::txt_Dato_LostFocus()
{
    Terminar_Edicion();
}

bool frmPLANILLA::Editando_Observaciones() const
{
    return !Bloqueado(txt_Dato_0);
}

bool frmPLANILLA::Terminar_Edicion()
{
    if (!Editando_Observaciones())
        return true;
    // Returns false while a save is already running, so a nested call, for example from focus loss
    // while the error box is up, does not write twice.
    if (terminando_)
        return false;
    const QVariant id = idEditado_;
    const QString texto = txt_Dato_0->toPlainText();
    // Unchanged text of the shown record writes nothing and just relocks the box.
    if (!id.isNull() && !(id == idMostrado_ && texto == infoMostrada_)) {
        terminando_ = true;
        const QString fallo = Guardar_Observaciones(id, ticketEditado_, texto);
        if (!fallo.isEmpty()) {
            MsgBox(fallo, Msg::Critical, QStringLiteral("Error"));
            terminando_ = false;
            // The box stays unlocked, so callers that check the result do not move, sort, filter
            // or close.
            return false;
        }
        terminando_ = false;
        // The shown text is updated so the next comparison sees it as saved.
        if (id == idMostrado_)
            infoMostrada_ = texto;
        // A copy of the database restored under the window: it goes on over the copy's rows, on
        // the report of the ticket it stands on.
        try {
            Data1->Renovar(QStringLiteral("TICKET"));
        } catch (const std::exception &) {
            Referencia_Incorrecta(QStringLiteral("Terminar_Edicion"), this);
        }
        // Cached rows are dropped, so the list rereads the new remarks.
        Data1->Lista().Olvidar();
    }
    idEditado_ = QVariant();
    Bloquear(txt_Dato_0, true);
    Fijar_Fondo(txt_Dato_0, Color_Ventana());
    return true;
}

// Returns an empty string on success; otherwise it returns the message to show, and the edit stays
// open.
QString frmPLANILLA::Guardar_Observaciones(const QVariant &id, const QVariant &ticket, const QString &texto)
{
    const QString rutina = QStringLiteral("Rutina: Terminar_Edicion");
    const QString siguen = QStringLiteral("Las observaciones siguen en edición");
    Conexion conexion;
    try {
        conexion.Open(DataCS(QStringLiteral("Reporte")));
    } catch (const std::exception &e) {
        Anotar_Fallo_Conexion(Causa_Fallo(e), rutina);
        return SIN_CONEXION + QStringLiteral(". ") + siguen + QStringLiteral(" y se guardarán al terminar la edición.");
    }
    try {
        // By the report's ticket, which a copy restored under the window keeps, where the copy may
        // have given the row's ID to another report.
        const bool porTicket = !ticket.isNull();
        // Exactly one parameter is bound for the WHERE clause: the ticket when present, otherwise
        // the ID.
        const int escritas = conexion.Execute(QStringLiteral("UPDATE ") + Tabla_SQL(QStringLiteral("Reporte"))
                                                  + QStringLiteral(" SET INFO = ? WHERE ")
                                                  + (porTicket ? QStringLiteral("TICKET = ?") : QStringLiteral("ID = ?")),
                                              {texto, porTicket ? ticket : id});
        conexion.Close();
        // Zero rows written means no report with that ticket or ID.
        if (escritas == 0) {
            DatosLog{REGISTRO_AUSENTE, rutina}.Anotar_Error();
            return REGISTRO_AUSENTE + QLatin1Char(' ') + siguen + QLatin1Char('.');
        }
    } catch (const std::exception &e) {
        // The database is there and refused the text: say what it refused.
        const QString corregible = Causa_Corregible(e);
        if (!corregible.isEmpty()) {
            DatosLog{corregible, rutina}.Anotar_Error();
            return corregible + QLatin1Char(' ') + siguen + QLatin1Char('.');
        }
        const QString rechazo = QStringLiteral("La base de datos rechazó las observaciones");
        DatosLog{rechazo + QLatin1Char('.'), rutina}.Anotar_Error();
        return rechazo + QStringLiteral(": ") + Causa_Breve(e) + QLatin1Char('\n') + siguen
               + QStringLiteral(" y se guardarán al terminar la edición.");
    }
    return {};
}

void frmPLANILLA::Form_KeyDown(int KeyCode, int Shift)
{
    // Only Shift alone (1) sets the flag; Shift with Ctrl gives 3 and does not set it.
    if (Shift == 1)
        Tecla_Shift = true;
    // Ctrl alone (2) with E, and only for an installer, reveals the delete button; Ctrl+Shift+E
    // gives 3 and does not.
    if (KeyCode == Qt::Key_E && Shift == 2 && Nivel_Usuario == QLatin1String("Instalador"))
        cmdDelete->show();
}

void frmPLANILLA::Form_KeyUp(int KeyCode, int Shift)
{
    Q_UNUSED(KeyCode);
    // Releasing Shift gives 0, which clears the flag. Releasing another key while Shift is still
    // held gives 1, which keeps it.
    if (Shift != 1)
        Tecla_Shift = false;
}

void frmPLANILLA::keyPressEvent(QKeyEvent *event)
{
    Form_KeyDown(event->key(), Estado_Shift(*event));
    QDialog::keyPressEvent(event);
}

void frmPLANILLA::keyReleaseEvent(QKeyEvent *event)
{
    Form_KeyUp(event->key(), Estado_Shift(*event));
    QDialog::keyReleaseEvent(event);
}

void frmPLANILLA::mouseMoveEvent(QMouseEvent *event)
{
    // Only the window's own surface: moves over its controls come here too when they ignore them.
    if (!childAt(event->position().toPoint()))
        Form_MouseMove();
    QDialog::mouseMoveEvent(event);
}

bool frmPLANILLA::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse event that Despachar_Raton handles goes no further.
    if (Despachar_Raton(*this, watched, event))
        return true;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // Either the box or its viewport can receive the double-click.
        if (watched == txt_Dato_0 || watched == txt_Dato_0->viewport())
            txt_Dato_DblClick();
        break;
    case QEvent::FocusOut:
        // Leaving the box by Tab or by click ends and saves the edit.
        if (watched == txt_Dato_0)
            txt_Dato_LostFocus();
        break;
    case QEvent::KeyRelease: {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // Auto-repeat releases are ignored, so holding Shift does not clear the flag between
        // repeats.
        if (!tecla->isAutoRepeat())
            Form_KeyUp(tecla->key(), Estado_Shift(*tecla));
        break;
    }
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(event);
        Form_KeyDown(tecla->key(), Estado_Shift(*tecla));
        // Typing is refused only for printable text at the limit with no selection; a selection
        // would be replaced, so typing over it is still allowed.
        if (watched == txt_Dato_0 && !tecla->text().isEmpty() && tecla->text().at(0).isPrint()
            && txt_Dato_0->toPlainText().size() >= kLargoObservaciones && !txt_Dato_0->textCursor().hasSelection())
            return true; // the box takes no more typing past its limit
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
