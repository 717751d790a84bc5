// The weighing window's design, its load (settings, links, lists), activation and closing.

#include "weighing/frmPeso.h"
#include "link/EnlaceSerie.h"
#include "link/EnlaceTCP.h"
#include "link/Intercambio.h"

#include "foundation/Controles.h"
#include "foundation/Disenio.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/Ventanas.h"
#include "link/Conversion.h"
#include "link/PuertoSerie.h"
#include "link/Temporizador.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "vehicles/ColumnasPartes.h"
#include "vehicles/EstadoControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTcpSocket>
#include <QWindow>

#include <algorithm>
#include <tuple>

// The window's design: places and sizes are given in twips, rounded to the nearest pixel.
using namespace Disenio::Redondeado;
using Disenio::make;

const QString frmPeso::ErrorPeso = QStringLiteral("Error !   ");
const QColor frmPeso::Azul(0, 0, 255);
const QColor frmPeso::Rojo(255, 0, 0);
const QColor frmPeso::Verde(0, 255, 0);
const QColor frmPeso::Gris(0x80, 0x80, 0x80);
const QColor frmPeso::GrisClaro(0xE0, 0xE0, 0xE0);

namespace {

template <typename W>
W *captioned(QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    auto *w = make<W>(parent, name, place);
    w->setText(caption);
    return w;
}

constexpr auto label = captioned<QLabel>;
constexpr auto button = captioned<QPushButton>;
constexpr auto check = captioned<QCheckBox>;

QComboBox *combo(QWidget *parent, const QString &name, const QRect &place)
{
    auto *c = make<QComboBox>(parent, name, place);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    Lista_Aparte(c);
    return c;
}

QLineEdit *edit(QWidget *parent, const QString &name, const QRect &place, int maxLength)
{
    auto *e = make<QLineEdit>(parent, name, place);
    Fijar_Largo(e, maxLength);
    return e;
}

QFont fuentePeso()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(20.25);
    font.setBold(true);
    return font;
}

QFont fuenteCampos()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSizeF(9.75);
    return font;
}

// Field grid of a pass tab (twips, inside its field panel).
constexpr int kCaptionLeft = 0, kNameLeft = 1920, kNameWidth = 3075, kPlateWidth = 1286, kTrailerLeft = 3720;
constexpr int kCodeLeft = 5160, kCodeWidth = 1635, kCuitLeft = 6960, kCuitWidth = 1395;
constexpr int kAuxCaptionRight = 4320, kAuxRight = 6240, kAuxWidth = 2175, kRowHeight = 315;
constexpr int kCaptionWidth = 1860;
// The room a caption of the right column of aux values keeps once the aux boxes are widened.
constexpr int kAuxCaptionRoom = 1440;
constexpr int kAuxTops[3] = {2280, 2640, 3000};
constexpr int kAuxLowTops[3] = {3360, 3720, 4080};

// The longest first weight a pending row holds as the second tab shows it: its column is a
// double-precision number another tool may have written, taken at ten whole digits and three
// decimals, below nought.
constexpr double kPrimerPesoMasLargo = -2147483647.999;
// The longest net of two weights of eight digits, one of them below nought: nine whole digits
// and three decimals, with a sign.
constexpr double kNetoMasLargo = -999999999.999;

} // namespace

// The window lists every plate, trailer and driver, and a refill writes back what the fields showed.
frmPeso::frmPeso(QWidget *parent)
    : QWidget(parent), Entrada_Vehiculo({0, true, false}), azar_(QRandomGenerator::global()->generate())
{
    setObjectName(QStringLiteral("frmPeso"));
    setWindowTitle(QStringLiteral("Pesar"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(9135), px(8265));

    crearPanel();
    crearPestanias();
    Fijar_Campos({{DBCombo_Patente, DBCombo_Acoplado, DBCombo_Transportista, DBC_T_Codigo, Text_CUIT_T, DBCombo_Remitente,
                   DBC_R_Codigo, Text_CUIT_R, DBCombo_Destinatario, DBC_D_Codigo, Text_CUIT_D, DBCombo_Producto,
                   DBC_P_Codigo, DBCombo_Chofer, DBCombo_DNI, Lbl_Ing_Egr},
                  {DBCombo_Patente_2, DBCombo_Acoplado_2, DBCombo_Transportista_2, DBC_T_Codigo_2, Text_CUIT_T_2,
                   DBCombo_Remitente_2, DBC_R_Codigo_2, Text_CUIT_R_2, DBCombo_Destinatario_2, DBC_D_Codigo_2, Text_CUIT_D_2,
                   DBCombo_Producto_2, DBC_P_Codigo_2, DBCombo_Chofer_2, DBCombo_DNI_2, Lbl_Ing_Egr_2}});

    Serie1 = new EnlaceSerie(1, this);
    Serie2 = new EnlaceSerie(2, this);
    Comm1 = Serie1->Comm;
    Comm2 = Serie2->Comm;
    Tmr_encuesta1 = Serie1->Tmr_encuesta;
    Tmr_encuesta2 = Serie2->Tmr_encuesta;
    Tmr_Reabrir1 = Serie1->Tmr_Reabrir;
    Tmr_Reabrir2 = Serie2->Tmr_Reabrir;
    Comm3 = new PuertoSerie(QStringLiteral("Comm3"), this);
    Intercambio1 = new Intercambio(QStringLiteral("Timer_Rx_1"), this);
    Intercambio2 = new Intercambio(QStringLiteral("Timer_Rx_2"), this);
    Tcp1 = new EnlaceTCP(1, Intercambio1, this);
    Tcp2 = new EnlaceTCP(2, Intercambio2, this);
    Winsock1 = Tcp1->Winsock;
    Winsock2 = Tcp2->Winsock;
    Timer_Rx_1 = Intercambio1->Timer_Rx;
    Timer_Rx_2 = Intercambio2->Timer_Rx;
    TimerWin1 = Tcp1->TimerWin;
    TimerWin2 = Tcp2->TimerWin;

    Timer1 = new Temporizador(QStringLiteral("Timer1"), 5000, true, this);
    Timer2 = new Temporizador(QStringLiteral("Timer2"), 5000, true, this);
    Tmr_Neto = new Temporizador(QStringLiteral("Tmr_Neto"), 500, false, this);

    conectar();
    conectarEntrada();
}

frmPeso::~frmPeso() = default;

void frmPeso::crearPanel()
{
    const QFont peso = fuentePeso();

    Frm_Peso_1 = make<CajaGrupo>(this, QStringLiteral("Frm_Peso_1"), tw(120, 0, 3375, 855));
    Frm_Peso_1->setTitle(QStringLiteral("Balanza 1"));
    Shape_led_1 = new Lampara(QStringLiteral("Shape_led_1"), Frm_Peso_1);
    Shape_led_1->setGeometry(tw(120, 360, 255, 255));
    Shape_led_1->setFillColor(Rojo);
    Label_Peso_1 = new Etiqueta(QStringLiteral("Label_Peso_1"), Frm_Peso_1);
    Label_Peso_1->setGeometry(tw(480, 240, 2115, 495));
    Lbl_kg_1 = label(Frm_Peso_1, QStringLiteral("Lbl_kg_1"), QStringLiteral("kg"), tw(2760, 210, 495, 585));

    Img_Vorta = make<QLabel>(this, QStringLiteral("Img_Vorta"), tw(3980, 120, 1185, 705));
    Img_Vorta->setScaledContents(true);
    Img_Vorta->setPixmap(Logo_Vorta(Img_Vorta->size()));

    // The type pictures of the vehicles share their place with scale 2's frame.
    PicCamion = make<QWidget>(this, QStringLiteral("PicCamion"), tw(5640, 90, 3375, 750));
    PicCamion->setToolTip(QStringLiteral("Primera Pasada"));
    PicCamion_2 = make<QWidget>(this, QStringLiteral("PicCamion_2"), tw(5640, 90, 3375, 750));
    PicCamion_2->setToolTip(QStringLiteral("Segunda Pasada"));
    PicCamion_2->hide();
    ImgChasis = make<QLabel>(PicCamion, QStringLiteral("ImgChasis"), tw(0, 0, 1680, 750));
    ImgAcoplado = make<QLabel>(PicCamion, QStringLiteral("ImgAcoplado"), tw(1695, 0, 1680, 750));
    ImgChasis_2 = make<QLabel>(PicCamion_2, QStringLiteral("ImgChasis_2"), tw(0, 0, 1680, 750));
    ImgAcoplado_2 = make<QLabel>(PicCamion_2, QStringLiteral("ImgAcoplado_2"), tw(1695, 0, 1680, 750));

    Frm_Peso_2 = make<CajaGrupo>(this, QStringLiteral("Frm_Peso_2"), tw(5640, 0, 3375, 855));
    Frm_Peso_2->setTitle(QStringLiteral("Balanza 2"));
    Shape_led_2 = new Lampara(QStringLiteral("Shape_led_2"), Frm_Peso_2);
    Shape_led_2->setGeometry(tw(120, 360, 255, 255));
    Shape_led_2->setFillColor(Rojo);
    Shape_led_2->hide();
    Label_Peso_2 = new Etiqueta(QStringLiteral("Label_Peso_2"), Frm_Peso_2);
    Label_Peso_2->setGeometry(tw(480, 240, 2115, 495));
    Lbl_kg_2 = label(Frm_Peso_2, QStringLiteral("Lbl_kg_2"), QStringLiteral("kg"), tw(2760, 210, 495, 585));
    Lbl_kg_2->setEnabled(false);

    for (Etiqueta *display : {Label_Peso_1, Label_Peso_2}) {
        display->setFont(peso);
        display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        display->setFrameShape(QFrame::Box);
        display->setText(ErrorPeso);
    }
    Lbl_kg_1->setFont(peso);
    Lbl_kg_2->setFont(peso);
    Label_Peso_1->setForeColor(Azul);
    Label_Peso_1->setBackColor(Color_Texto_Resaltado());
    Label_Peso_2->setForeColor(Gris);
    Label_Peso_2->setBackColor(GrisClaro);

    // Hidden labels of the last fixed frame of each scale, and the document pictures.
    Lbl_ID_1 = make<QLabel>(this, QStringLiteral("Lbl_ID_1"), tw(120, 8400, 1215, 255));
    Lbl_Flags_1 = make<QLabel>(this, QStringLiteral("Lbl_Flags_1"), tw(1440, 8400, 1215, 255));
    Lbl_ID_2 = make<QLabel>(this, QStringLiteral("Lbl_ID_2"), tw(2760, 8400, 1215, 255));
    Lbl_Flags_2 = make<QLabel>(this, QStringLiteral("Lbl_Flags_2"), tw(4080, 8400, 1215, 255));
    ImageOK = make<QLabel>(this, QStringLiteral("ImageOK"), tw(5400, 8400, 480, 480));
    ImageMal = make<QLabel>(this, QStringLiteral("ImageMal"), tw(5880, 8400, 480, 480));
    ImageOK->setPixmap(Imagen_Control(true));
    ImageMal->setPixmap(Imagen_Control(false));
    for (QWidget *hidden :
         {static_cast<QWidget *>(Lbl_ID_1), static_cast<QWidget *>(Lbl_Flags_1), static_cast<QWidget *>(Lbl_ID_2),
          static_cast<QWidget *>(Lbl_Flags_2), static_cast<QWidget *>(ImageOK), static_cast<QWidget *>(ImageMal)})
        hidden->hide();
}

void frmPeso::crearPestanias()
{
    tbsOptions = make<CajaPestanias>(this, QStringLiteral("tbsOptions"), tw(120, 1080, 8895, 7095));
    for (int i = 0; i < 2; ++i) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("tbsOptions_%1").arg(i));
        tbsOptions->addTab(page, i == 0 ? QStringLiteral("Primera Pasada") : QStringLiteral("Segunda Pasada"));
        picOptions[i] = make<QWidget>(page, QStringLiteral("picOptions_%1").arg(i), tw(120, 120, 8595, 6435));
        picOptions[i]->setEnabled(false);
    }
    picPrimera[0] = make<QWidget>(picOptions[0], QStringLiteral("picPrimera_0"), tw(0, 120, 8475, 5475));
    picSegunda[0] = make<QWidget>(picOptions[1], QStringLiteral("picSegunda_0"), tw(0, 120, 8475, 5475));
    crearPestania(0, picPrimera[0], picOptions[0]);
    const int crece = crearPestania(1, picSegunda[0], picOptions[1]);
    // The window grows by as much as the tabs' fields: the scale panel's right part keeps its
    // place at its right edge.
    Correr_A_La_Derecha({Frm_Peso_2, PicCamion, PicCamion_2}, crece);
    Ensanchar({tbsOptions, picOptions[0], picOptions[1], picPrimera[0], picSegunda[0]}, crece);
    setFixedSize(width() + crece, height());

    // A plate shows whole: the plate and trailer boxes take the room the longest plate needs,
    // which both on one row would take past the width of the screen. The trailer, with the
    // check button and the headings of the code and tax number columns that followed it, takes
    // a row of its own under the plate; the tabs and the window grow by that row. The second
    // tab's rows stand where the first's do.
    const int fila = Filas_De_Patentes(picPrimera[0], Label_1.value(10), DBCombo_Patente, Label_1.value(1),
                                       DBCombo_Acoplado, {cmdCtrlVec, Label_1.value(29), Label_1.value(9)},
                                       DBCombo_Transportista);
    Filas_De_Patentes(picSegunda[0], Label_2.value(10), DBCombo_Patente_2, nullptr, DBCombo_Acoplado_2,
                      {Label_2.value(29), Label_2.value(9)}, DBCombo_Transportista_2);
    const std::pair<QWidget *, QWidget *> segunda[] = {{DBCombo_Acoplado_2, DBCombo_Acoplado},
                                                         {Label_2.value(29), Label_1.value(29)},
                                                         {Label_2.value(9), Label_1.value(9)}};
    for (const auto &[control, primera] : segunda)
        control->move(primera->pos());
    for (QWidget *opciones : picOptions) {
        // The bottom row, below the field panel.
        for (QWidget *control : opciones->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (control != picPrimera[0] && control != picSegunda[0])
                control->move(control->x(), control->y() + fila);
        opciones->resize(opciones->width(), opciones->height() + fila);
    }
    for (QWidget *crece : {picPrimera[0], picSegunda[0], static_cast<QWidget *>(tbsOptions)})
        crece->resize(crece->width(), crece->height() + fila);
    setFixedSize(width(), height() + fila);

    // The option boxes beside "Actualizar" show their captions whole and end before it, one
    // above the other in one column on both tabs.
    const QList<QCheckBox *> opciones = {Chk_PMultiples_1, Chk_PMultiples_2, Chk_Repesada_2};
    int ancho = 0;
    for (const QCheckBox *casilla : opciones)
        ancho = std::max(ancho, casilla->sizeHint().width());
    const int izquierda = std::min(Chk_Repesada_2->x(), cmdActualizar2->x() - px(90) - ancho);
    for (QCheckBox *casilla : opciones)
        casilla->setGeometry(izquierda, casilla->y(), std::max(casilla->width(), ancho), casilla->height());
}

int frmPeso::crearPestania(int tab, QWidget *p, QWidget *fila)
{
    // Both tabs share the field grid; the second names its controls with "_2" and shows only the
    // plate box and the captions until a pending weighing is loaded.
    const bool segunda = tab == 1;
    const QString sufijo = segunda ? QStringLiteral("_2") : QString();
    QMap<int, QLabel *> &captions = segunda ? Label_2 : Label_1;
    const QString prefijo = segunda ? QStringLiteral("Label_2_") : QStringLiteral("Label_1_");
    const QFont font = fuenteCampos();
    auto caption = [&](int index, const QString &text, int left, int top) {
        QLabel *l = label(p, prefijo + QString::number(index), text, tw(left, top, kCaptionWidth, kRowHeight));
        l->setFont(font);
        captions.insert(index, l);
        return l;
    };
    auto nombre = [&](const QString &name, int top, int left = kNameLeft, int width = kNameWidth) {
        return combo(p, name + sufijo, tw(left, top, width, kRowHeight));
    };
    auto cuit = [&](const QString &name, int top) {
        return edit(p, name + sufijo, tw(kCuitLeft, top, kCuitWidth, kRowHeight), LARGO_CUIT);
    };
    QList<QWidget *> ocultos;

    caption(10, QStringLiteral("PATENTE:"), kCaptionLeft, 0);
    QComboBox *patente = nombre(QStringLiteral("DBCombo_Patente"), 0, kNameLeft, kPlateWidth);
    QComboBox *acoplado = nombre(QStringLiteral("DBCombo_Acoplado"), 0, kTrailerLeft, kPlateWidth);
    // The check result stands at the left of the tab's vehicle pictures, above them.
    QLabel *imagen =
        make<QLabel>(segunda ? PicCamion_2 : PicCamion, QStringLiteral("ImageControl") + sufijo, tw(0, 135, 480, 480));
    imagen->setScaledContents(true);
    imagen->raise();
    caption(29, QStringLiteral("CODIGO:"), 5640, 0);
    caption(9, QStringLiteral("CUIT:"), kCuitLeft, 0);

    caption(8, QStringLiteral("TRANSPORTE:"), kCaptionLeft, 360);
    QComboBox *transporte = nombre(QStringLiteral("DBCombo_Transportista"), 360);
    QComboBox *tCodigo = nombre(QStringLiteral("DBC_T_Codigo"), 360, kCodeLeft, kCodeWidth);
    QLineEdit *tCuit = cuit(QStringLiteral("Text_CUIT_T"), 360);
    caption(4, QStringLiteral("REMITENTE:"), kCaptionLeft, 720);
    QComboBox *remitente = nombre(QStringLiteral("DBCombo_Remitente"), 720);
    QComboBox *rCodigo = nombre(QStringLiteral("DBC_R_Codigo"), 720, kCodeLeft, kCodeWidth);
    QLineEdit *rCuit = cuit(QStringLiteral("Text_CUIT_R"), 720);
    caption(6, QStringLiteral("DESTINO:"), kCaptionLeft, 1080);
    QComboBox *destino = nombre(QStringLiteral("DBCombo_Destinatario"), 1080);
    QComboBox *dCodigo = nombre(QStringLiteral("DBC_D_Codigo"), 1080, kCodeLeft, kCodeWidth);
    QLineEdit *dCuit = cuit(QStringLiteral("Text_CUIT_D"), 1080);
    caption(11, QStringLiteral("PRODUCTO:"), kCaptionLeft, 1440);
    QComboBox *producto = nombre(QStringLiteral("DBCombo_Producto"), 1440);
    QComboBox *pCodigo = nombre(QStringLiteral("DBC_P_Codigo"), 1440, kCodeLeft, kCodeWidth);
    QLabel *ingEgr = make<QLabel>(p, QStringLiteral("Lbl_Ing_Egr") + sufijo, tw(kCuitLeft, 1440, 555, kRowHeight));
    ingEgr->setFrameShape(QFrame::Box);
    ingEgr->hide();
    caption(segunda ? 1 : 0, QStringLiteral("CHOFER:"), kCaptionLeft, 1800);
    QComboBox *chofer = nombre(QStringLiteral("DBCombo_Chofer"), 1800);
    QComboBox *dni = nombre(QStringLiteral("DBCombo_DNI"), 1800, kCodeLeft, kCodeWidth);

    std::array<QLineEdit *, 13> aux{};
    // What stands at the right edge of the tab, below the names and tax numbers; the right column
    // of aux values, captions and boxes.
    QList<QWidget *> alBorde, auxDerecha;
    for (int n = 1; n <= 12; ++n) {
        const int row = (n - 1) % 3;
        const bool right = (n >= 4 && n <= 6) || n >= 10;
        const int top = n >= 7 ? kAuxLowTops[row] : kAuxTops[row];
        caption(Caption_Aux[size_t(n)], QStringLiteral("AUX%1:").arg(n), right ? kAuxCaptionRight : kCaptionLeft, top);
        aux[size_t(n)] = edit(p, QStringLiteral("Text_Aux%1").arg(n) + sufijo,
                              tw(right ? kAuxRight : kNameLeft, top, kAuxWidth, kRowHeight), 30);
        if (n >= 10)
            ocultos << captions.value(Caption_Aux[size_t(n)]) << aux[size_t(n)];
        if (right)
            auxDerecha << captions.value(Caption_Aux[size_t(n)]) << aux[size_t(n)];
    }
    QCheckBox *contenedor =
        check(p, segunda ? QStringLiteral("Chk_Contenedor2") : QStringLiteral("Chk_Contenedor"),
              segunda ? QStringLiteral("Camion ingreso con Contenedor") : QStringLiteral("Camion ingresa con Contenedor"),
              tw(kAuxCaptionRight, 3720, 4095, kRowHeight));
    ocultos << contenedor;

    // Two small frames with a weight and "kg" in the row of the weights, the net's on the right.
    constexpr int kMarco = 4680, kAltoCasilla = 255, kAnchoMarco = 1575, kAnchoPeso = 975;
    // The manual-weight check boxes stand on the top edges of their frames: a frame's line drawn
    // through a caption would strike it out.
    constexpr int kSobreMarco = kMarco - kAltoCasilla;
    // Each frame is as wide as the longest net needs, the net of two weights of eight digits (one
    // of them below nought: a scale that read short of its zero), with its sign and three
    // decimals: it grows to the left, away from its "kg", and the net's frame pushes the other
    // frame as far. The frames of both tabs stand alike.
    const int creceMarco = std::max({0, fontMetrics().horizontalAdvance(Texto_Peso(kNetoMasLargo)) - px(kAnchoPeso),
                                     fontMetrics().horizontalAdvance(Texto_Peso(kPrimerPesoMasLargo)) - px(kAnchoPeso)});
    auto marco = [&](const QString &name, const QString &title, int left, bool neto) {
        auto *frame = make<CajaGrupo>(p, name, tw(left, kMarco, kAnchoMarco, 615));
        frame->setGeometry(frame->x() - creceMarco * (neto ? 1 : 2), frame->y(), frame->width() + creceMarco,
                           frame->height());
        frame->setTitle(title);
        QLabel *kg = label(frame, QStringLiteral("Lbl_kg_") + name, QStringLiteral("kg"), tw(1140, 240, 375, 315));
        kg->move(kg->x() + creceMarco, kg->y());
        return frame;
    };
    // A weight's place in its frame: where the design puts it, moved with the frame's "kg".
    const auto lugarPeso = [&] { return tw(120, 240, kAnchoPeso, 315).translated(creceMarco, 0); };
    // Grows a weight to `ancho` to the left, away from its "kg".
    const auto aLaIzquierda = [](QWidget *peso, int ancho) {
        ancho = std::max(ancho, peso->width());
        peso->setGeometry(peso->geometry().right() + 1 - ancho, peso->y(), ancho, peso->height());
    };
    auto peso = [&](QWidget *frame, QLineEdit *&box, const QString &name) {
        // A weight the ticket can show fits the box whole and shows whole: a vehicle's tare with
        // its fraction.
        box = edit(frame, name, lugarPeso(), Ancho_Peso_Ticket);
        aLaIzquierda(box, Ancho_Para(box, QString(Ancho_Peso_Ticket, QLatin1Char('9'))));
        box->setAlignment(Qt::AlignRight);
        box->hide();
    };
    if (segunda) {
        FrmPeso1 = marco(QStringLiteral("FrmPeso1"), QStringLiteral("Peso 1ª pasada"), 5160, false);
        Label_Neto = new Etiqueta(QStringLiteral("Label_Neto"), FrmPeso1);
        Label_Neto->setGeometry(lugarPeso());
        Label_Neto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label_Neto->setToolTip(QStringLiteral("Peso Bruto"));
        Frame1 = marco(QStringLiteral("Frame1"), QStringLiteral("Peso Neto"), 6840, true);
        Label_NetoAux = make<QLabel>(Frame1, QStringLiteral("Label_NetoAux"), lugarPeso());
        Label_NetoAux->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each weight shows whole: the first pass's as its row may hold it, the net as above.
        const int bordeNeto = Label_Neto->width() - Label_Neto->contentsRect().width();
        aLaIzquierda(Label_Neto, Label_Neto->fontMetrics().horizontalAdvance(Texto_Peso(kPrimerPesoMasLargo)) + bordeNeto);
        aLaIzquierda(Label_NetoAux, Label_NetoAux->fontMetrics().horizontalAdvance(Texto_Peso(kNetoMasLargo))
                                        + 2 * Label_NetoAux->margin());
        caption(3, QStringLiteral("TICKET:"), kCuitLeft, 1800)->resize(px(900), px(kRowHeight));
        Label_ticket_2 = new Etiqueta(QStringLiteral("Label_ticket_2"), p);
        Label_ticket_2->setGeometry(tw(7920, 1800, 900, kRowHeight));
        Label_ticket_2->setFrameShape(QFrame::Box);
        ocultos << Label_Neto << Label_NetoAux << captions.value(3) << Label_ticket_2;
    } else {
        QLabel *ac = caption(1, QStringLiteral("Ac.:"), 3360, 0);
        ac->resize(px(360), px(kRowHeight));
        Ensanchar_A_Su_Texto(ac);
        cmdCtrlVec = button(p, QStringLiteral("cmdCtrlVec"), QStringLiteral("?"), tw(kCodeLeft, 0, 297, 295));
        Frame_Tara = marco(QStringLiteral("Frame_Tara"), QString(), 5160, false);
        peso(Frame_Tara, Text_Tara, QStringLiteral("Text_Tara"));
        Check_tara =
            check(p, QStringLiteral("Check_tara"), QStringLiteral("Tara Manual"), tw(5280, kSobreMarco, 1440, kAltoCasilla));
        Frame_PesoManual = marco(QStringLiteral("Frame_PesoManual"), QString(), 6840, true);
        peso(Frame_PesoManual, Text_PesoManual, QStringLiteral("Text_PesoManual"));
        Check_PesoManual = check(p, QStringLiteral("Check_PesoManual"), QStringLiteral("Peso Manual"),
                                 tw(6960, kSobreMarco, 1440, kAltoCasilla));
        // Each on its frame's top edge, as wide as its caption needs.
        for (auto [casilla, frame] : {std::pair{Check_tara, Frame_Tara}, std::pair{Check_PesoManual, Frame_PesoManual}})
            casilla->setGeometry(frame->x() + px(120), casilla->y(), std::max(casilla->width(), casilla->sizeHint().width()),
                                 casilla->height());
        ocultos << imagen << Frame_PesoManual << Check_PesoManual;
    }
    auto *memo = make<QPlainTextEdit>(p, QStringLiteral("Text_memo") + sufijo, tw(0, 4800, 5054, 495));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on from the remarks as from every other box: it types no tab into them.
    memo->setTabChangesFocus(true);
    Limitar_Largo(memo, 255);
    if (segunda)
        ocultos << acoplado << imagen << transporte << tCodigo << tCuit << remitente << rCodigo << rCuit << destino
                << dCodigo << dCuit << producto << pCodigo << chofer << dni << memo;
    for (int n = 1; segunda && n <= 9; ++n)
        ocultos << aux[size_t(n)];

    // Bottom row.
    QPushButton *imprimir =
        button(fila, QStringLiteral("cmdImprimir") + sufijo,
               segunda ? QStringLiteral("Reporte") : QStringLiteral("Pendientes"), tw(120, 5760, 1215, 420));
    if (!segunda)
        imprimir->setToolTip(QStringLiteral("Ver Pendientes Anteriores"));
    QPushButton *cero =
        button(fila, QStringLiteral("Cmd_Cero_%1").arg(tab + 1), QStringLiteral("Toma de Cero"), tw(1680, 5760, 1215, 420));
    Ajustar_Fuente_Al_Ancho(cero);
    QLabel *copias = label(fila, QStringLiteral("Label_copias") + sufijo, QStringLiteral("1"), tw(3120, 5805, 600, 315));
    copias->setFrameShape(QFrame::Box);
    copias->setAlignment(Qt::AlignCenter);
    copias->setToolTip(QStringLiteral("Cantidad de copias (incluyendo al original)"));
    auto *barra = make<QScrollBar>(fila, QStringLiteral("HScroll_copias") + sufijo, tw(3720, 5805, 615, 315));
    barra->setOrientation(Qt::Horizontal);
    barra->setRange(0, 5);
    barra->setPageStep(1);
    barra->setValue(1);
    QLabel *copiasTitulo = label(fila, segunda ? QStringLiteral("Lbl_Copias_2") : QStringLiteral("Label_1_91"),
                                 QStringLiteral("COPIAS"), tw(4380, 5805, 900, 315));
    QCheckBox *multiple = check(fila, QStringLiteral("Chk_PMultiples_%1").arg(tab + 1), QStringLiteral("Pesada Multiple"),
                                tw(5400, 5760, 1815, 255));
    QPushButton *actualizar = button(fila, QStringLiteral("cmdActualizar%1").arg(tab + 1), QStringLiteral("Actualizar"),
                                     tw(7320, 5760, 1215, 420));
    actualizar->setToolTip(QStringLiteral("Capturar Peso"));
    actualizar->setEnabled(false);
    ocultos << multiple;
    for (QWidget *w : ocultos)
        w->hide();

    if (segunda) {
        DBCombo_Patente_2 = patente;
        DBCombo_Acoplado_2 = acoplado;
        ImageControl_2 = imagen;
        DBCombo_Transportista_2 = transporte;
        DBC_T_Codigo_2 = tCodigo;
        Text_CUIT_T_2 = tCuit;
        DBCombo_Remitente_2 = remitente;
        DBC_R_Codigo_2 = rCodigo;
        Text_CUIT_R_2 = rCuit;
        DBCombo_Destinatario_2 = destino;
        DBC_D_Codigo_2 = dCodigo;
        Text_CUIT_D_2 = dCuit;
        DBCombo_Producto_2 = producto;
        DBC_P_Codigo_2 = pCodigo;
        Lbl_Ing_Egr_2 = ingEgr;
        DBCombo_Chofer_2 = chofer;
        DBCombo_DNI_2 = dni;
        Chk_Contenedor2 = contenedor;
        Text_memo_2 = memo;
        cmdImprimir_2 = imprimir;
        Cmd_Cero_2 = cero;
        Label_copias_2 = copias;
        HScroll_copias_2 = barra;
        Chk_PMultiples_2 = multiple;
        cmdActualizar2 = actualizar;
        Chk_Repesada_2 =
            check(fila, QStringLiteral("Chk_Repesada_2"), QStringLiteral("Pesada Intermedia"), tw(5400, 6000, 1815, 255));
        Chk_Repesada_2->hide();
        std::tie(Text_Aux1_2, Text_Aux2_2, Text_Aux3_2, Text_Aux4_2, Text_Aux5_2, Text_Aux6_2) =
            std::tie(aux[1], aux[2], aux[3], aux[4], aux[5], aux[6]);
        std::tie(Text_Aux7_2, Text_Aux8_2, Text_Aux9_2, Text_Aux10_2, Text_Aux11_2, Text_Aux12_2) =
            std::tie(aux[7], aux[8], aux[9], aux[10], aux[11], aux[12]);
    } else {
        DBCombo_Patente = patente;
        DBCombo_Acoplado = acoplado;
        ImageControl = imagen;
        DBCombo_Transportista = transporte;
        DBC_T_Codigo = tCodigo;
        Text_CUIT_T = tCuit;
        DBCombo_Remitente = remitente;
        DBC_R_Codigo = rCodigo;
        Text_CUIT_R = rCuit;
        DBCombo_Destinatario = destino;
        DBC_D_Codigo = dCodigo;
        Text_CUIT_D = dCuit;
        DBCombo_Producto = producto;
        DBC_P_Codigo = pCodigo;
        Lbl_Ing_Egr = ingEgr;
        DBCombo_Chofer = chofer;
        DBCombo_DNI = dni;
        Chk_Contenedor = contenedor;
        Text_memo = memo;
        cmdImprimir = imprimir;
        Cmd_Cero_1 = cero;
        Label_copias = copias;
        HScroll_copias = barra;
        Label_1.insert(91, copiasTitulo);
        Chk_PMultiples_1 = multiple;
        cmdActualizar1 = actualizar;
        std::tie(Text_Aux1, Text_Aux2, Text_Aux3, Text_Aux4, Text_Aux5, Text_Aux6) =
            std::tie(aux[1], aux[2], aux[3], aux[4], aux[5], aux[6]);
        std::tie(Text_Aux7, Text_Aux8, Text_Aux9, Text_Aux10, Text_Aux11, Text_Aux12) =
            std::tie(aux[7], aux[8], aux[9], aux[10], aux[11], aux[12]);
    }

    // A name and a tax number show whole: the name and CUIT boxes take the room the longest ones
    // need. The columns right of the names move right as far as the names grew; what stands at
    // the right edge, down to the bottom row, as far as both grew.
    const int creceNombre = Ancho_Nombre(transporte) - transporte->width();
    const int creceCuit = Ancho_CUIT(tCuit) - tCuit->width();
    Ensanchar({transporte, remitente, destino, producto, chofer}, creceNombre);
    Ensanchar({tCuit, rCuit, dCuit}, creceCuit);
    QList<QWidget *> columnas = {captions.value(29), captions.value(9), tCodigo, tCuit, rCodigo, rCuit, dCodigo, dCuit,
                                 pCodigo, ingEgr, dni};
    alBorde << contenedor << multiple << actualizar;
    QGroupBox *const primerMarco = segunda ? FrmPeso1 : Frame_Tara;
    if (segunda) {
        columnas << captions.value(3) << Label_ticket_2;
        alBorde << FrmPeso1 << Frame1 << Chk_Repesada_2;
    } else {
        alBorde << Frame_Tara << Check_tara << Frame_PesoManual << Check_PesoManual;
    }
    Correr_A_La_Derecha(columnas, creceNombre);
    // An aux value shows the 30 characters its box takes whole: the boxes take the room the
    // longest needs, and the right column of them moves right as far as the left boxes grew, or
    // as far as the names pushed the columns above it; its boxes then stand closer to its
    // captions, which keep room for twelve letters, so that the window stays within a screen of
    // 1024 pixels. What stands at the right edge moves with the right boxes' end, or with the tax
    // numbers' where those reach further: they stand in the rows above, clear of the aux values.
    QList<QWidget *> cajasAux(aux.begin() + 1, aux.end());
    const int creceAux = std::max(0, Ancho_Para(aux[1], QString(30, QLatin1Char('W'))) - aux[1]->width());
    Ensanchar(cajasAux, creceAux);
    const int correAux = std::max(creceNombre, creceAux);
    const int acerca = creceAux > 0 ? px(kAuxRight - kAuxCaptionRight - kAuxCaptionRoom) : 0;
    QList<QWidget *> titulosDerecha, cajasDerecha;
    for (qsizetype i = 0; i < auxDerecha.size(); ++i)
        (i % 2 == 0 ? titulosDerecha : cajasDerecha) << auxDerecha[i];
    Correr_A_La_Derecha(titulosDerecha, correAux);
    Correr_A_La_Derecha(cajasDerecha, correAux - acerca);
    const int masCuit = std::max(0, tCuit->geometry().right() - cajasDerecha.first()->geometry().right());
    const int borde = correAux - acerca + creceAux + masCuit;
    Correr_A_La_Derecha(alBorde, borde);
    // The remarks reach as far right as the design has them reach, short of the weights' frames.
    memo->resize(primerMarco->x() - px(5160 - 5054) - memo->x(), memo->height());
    return borde;
}

QLineEdit *frmPeso::Text_Aux(int n) const
{
    const std::array<QLineEdit *, 13> boxes = {nullptr,   Text_Aux1, Text_Aux2, Text_Aux3,  Text_Aux4,  Text_Aux5, Text_Aux6,
                                               Text_Aux7, Text_Aux8, Text_Aux9, Text_Aux10, Text_Aux11, Text_Aux12};
    return n >= 1 && n <= 12 ? boxes[size_t(n)] : nullptr;
}

QLineEdit *frmPeso::Text_Aux_2(int n) const
{
    const std::array<QLineEdit *, 13> boxes = {nullptr,      Text_Aux1_2,  Text_Aux2_2, Text_Aux3_2, Text_Aux4_2,
                                               Text_Aux5_2,  Text_Aux6_2,  Text_Aux7_2, Text_Aux8_2, Text_Aux9_2,
                                               Text_Aux10_2, Text_Aux11_2, Text_Aux12_2};
    return n >= 1 && n <= 12 ? boxes[size_t(n)] : nullptr;
}

void frmPeso::conectar()
{
    conectarEnlaces(1);
    conectarEnlaces(2);
    connect(Timer1, &Temporizador::Timer, this, &frmPeso::Timer1_Timer);
    connect(Timer2, &Temporizador::Timer, this, &frmPeso::Timer2_Timer);
    connect(Label_Peso_1, &Etiqueta::Change, this, &frmPeso::Label_Peso_1_Change);
    connect(Label_Peso_2, &Etiqueta::Change, this, &frmPeso::Label_Peso_2_Change);
    connect(Label_Peso_1, &Etiqueta::Click, this, &frmPeso::Label_Peso_1_Click);
    connect(Label_Peso_2, &Etiqueta::Click, this, &frmPeso::Label_Peso_2_Click);
    connect(Label_Neto, &Etiqueta::Change, this, &frmPeso::Label_Neto_Change);
    connect(Cmd_Cero_1, &QPushButton::clicked, this, &frmPeso::Cmd_Cero_1_Click);
    connect(Cmd_Cero_2, &QPushButton::clicked, this, &frmPeso::Cmd_Cero_2_Click);
    connect(HScroll_copias, &QScrollBar::valueChanged, this, &frmPeso::HScroll_copias_Change);
    connect(HScroll_copias_2, &QScrollBar::valueChanged, this, &frmPeso::HScroll_copias_2_Change);
    connect(tbsOptions, &QTabWidget::currentChanged, this, &frmPeso::tbsOptions_Click);
    connect(Label_ticket_2, &Etiqueta::Change, this, &frmPeso::Label_ticket_2_Change);
    connect(cmdImprimir, &QPushButton::clicked, this, &frmPeso::cmdImprimir_Click);
    connect(cmdImprimir_2, &QPushButton::clicked, this, &frmPeso::cmdImprimir_2_Click);
    connect(Check_tara, &QCheckBox::toggled, this, &frmPeso::Check_tara_Click);
    connect(Check_PesoManual, &QCheckBox::toggled, this, &frmPeso::Check_PesoManual_Click);
    connect(Chk_PMultiples_1, &QCheckBox::toggled, this, &frmPeso::Chk_PMultiples_1_Click);
    connect(Chk_PMultiples_2, &QCheckBox::toggled, this, &frmPeso::Chk_PMultiples_2_Click);
    connect(Chk_Repesada_2, &QCheckBox::toggled, this, &frmPeso::Chk_Repesada_2_Click);
    connect(cmdActualizar1, &QPushButton::clicked, this, &frmPeso::cmdActualizar1_Click);
    // The second pass.
    connect(cmdActualizar2, &QPushButton::clicked, this, &frmPeso::cmdActualizar2_Click);
    connect(DBCombo_Patente_2, &QComboBox::editTextChanged, this, &frmPeso::DBCombo_Patente_2_Change);
    connect(DBCombo_Patente_2, &QComboBox::activated, this, &frmPeso::DBCombo_Patente_2_Click);
    connect(Tmr_Neto, &Temporizador::Timer, this, &frmPeso::Tmr_Neto_Timer);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &frmPeso::focoCambiado);
    for (QObject *watched : {static_cast<QObject *>(Text_Tara), static_cast<QObject *>(Text_PesoManual),
                             static_cast<QObject *>(Check_tara), static_cast<QObject *>(tbsOptions->tabBar())})
        watched->installEventFilter(this);
}

void frmPeso::Print(const QString &text)
{
    printed_ << text;
    update();
}

void frmPeso::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (printed_.isEmpty())
        return;
    QPainter painter(this);
    const int line = fontMetrics().height();
    for (int i = 0; i < printed_.size(); ++i)
        painter.drawText(4, line * (i + 1), printed_.at(i));
}

QVariant frmPeso::Ajuste(const QString &key, const QVariant &defaultValue, const QString &section)
{
    return Leer_Config(section.isEmpty() ? SECCION_GLOBAL : section, key, defaultValue);
}

// ---------------------------------------------------------------------------------------------
// Load

void frmPeso::setVisible(bool visible)
{
    Mostrar_Entrada(visible, [this](bool v) { QWidget::setVisible(v); });
}

void frmPeso::Cargar_Ventana()
{
    // A load that fails closes the window itself.
    Form_Load();
}

bool frmPeso::Form_Load()
{
    if (cargado_)
        return true;
    cargado_ = true;
    Rutina_Error = QStringLiteral("Rutina: Form_Load (Formulario frmPeso)");
    try {
        // A name or a client code that cannot be read counts as a wrong data reference.
        Msg_Error = QStringLiteral("La referencia de datos es incorrecta.");
        Planta = Ajuste(QStringLiteral("Planta"), QStringLiteral("1")).toString();
        BalCam1 = Ajuste(QStringLiteral("BalCam1"), QStringLiteral("1")).toString();
        BalCam2 = Ajuste(QStringLiteral("BalCam2"), QStringLiteral("2")).toString();
        CliDefecto = CInt(Ajuste(QStringLiteral("CliDefecto"), 1));

        Msg_Error = QStringLiteral("No se pudo abrir el puerto.");
        Mostrar_Peso(1, ErrorPeso, std::nullopt);
        Mostrar_Peso(2, ErrorPeso, std::nullopt);
        Serie1->EnTrama = false;
        Serie2->EnTrama = false;

        Indicador_1 = CSng(Ajuste(QStringLiteral("indicador_1"), QStringLiteral("1")));
        Indicador_2 = CSng(Ajuste(QStringLiteral("indicador_2"), QStringLiteral("1")));
        Comunicacion_1 = CInt(Ajuste(QStringLiteral("Comunicacion_1"), 0));
        Comunicacion_2 = CInt(Ajuste(QStringLiteral("Comunicacion_2"), 0));
        TotalMultiple = 0;
        Serie1->UsaPuerto = false;
        Serie2->UsaPuerto = false;

        if (Comunicacion_1 != 0)
            Abrir_TCP(1);
        else if (Indicador_1 == Trama_Fija || Indicador_1 == Trama_Configurable)
            Abrir_Serie(1);
        else if (Indicador_1 == Archivo_Intercambio)
            Abrir_Intercambio(1);

        BzaOn_2 = CSng(Ajuste(QStringLiteral("BzaOn_2"), 0));
        if (BzaOn_2 == 1) {
            if (Comunicacion_2 == 0) {
                if (Indicador_2 == Trama_Fija || Indicador_2 == Trama_Configurable)
                    Abrir_Serie(2);
                else if (Indicador_2 == Archivo_Intercambio)
                    Abrir_Intercambio(2);
                Frm_Peso_2->show();
                BalAuto = CSng(Ajuste(QStringLiteral("BalAuto"), QStringLiteral("0")));
            } else {
                Abrir_TCP(2);
            }
        } else {
            Serie2->Pausar();
            Frm_Peso_2->hide();
            BalAuto = 0;
        }

        Msg_Error = QStringLiteral("La referencia de datos es incorrecta.");
        BzaFiscal = CInt(Ajuste(QStringLiteral("BzaFiscal"), 0));
        TBD = CBool(Ajuste(QStringLiteral("TBD"), QStringLiteral("0")));
        CBD = CBool(Ajuste(QStringLiteral("CBD"), QStringLiteral("0")));
        PBD = CBool(Ajuste(QStringLiteral("PBD"), QStringLiteral("0")));
        CLIENTEP = CBool(Ajuste(QStringLiteral("CLIENTEP"), QStringLiteral("0")));

        Leer_Config_Trama(1);
        Leer_Config_Trama(2);

        const qint16 copias = CInt(Ajuste(QStringLiteral("Copias"), 1));
        const qint16 copias2 = CInt(Ajuste(QStringLiteral("Copias_2"), 1));
        if (copias < HScroll_copias->minimum() || copias > HScroll_copias->maximum())
            throw RuntimeError(QStringLiteral("Valor de propiedad no válido"), 380);
        HScroll_copias->setValue(copias);
        if (copias2 < HScroll_copias_2->minimum() || copias2 > HScroll_copias_2->maximum())
            throw RuntimeError(QStringLiteral("Valor de propiedad no válido"), 380);
        HScroll_copias_2->setValue(copias2);

        // The plate lists and the master lists come from apart, the window answering meanwhile;
        // one that cannot be read fails the load as it would here, when it comes.
        Llena_Listas_Aparte(
            [this, rutina = Rutina_Error, mensaje = Msg_Error, paso = Paso_Error] {
                Rutina_Error = rutina;
                Msg_Error = mensaje;
                Paso_Error = paso;
                Error_Manager();
                close();
            },
            {{Pedido_Pendientes(), [this](const Lista_Leida &leida) {
                  Poner_Pendientes(leida.columnas.value(0), leida.ordenes.value(0));
              }}});
        // Meanwhile the pending box is as its list leaves it: empty, for the next truck.
        DBCombo_Patente_2_Change();
        cargar_labels();

        if (CSng(Ajuste(QStringLiteral("PMultiples"), QStringLiteral("0"))) == 1) {
            for (QCheckBox *box : {Chk_PMultiples_1, Chk_PMultiples_2}) {
                box->show();
                box->setChecked(true);
            }
        }
        if (CSng(Ajuste(QStringLiteral("Repesada"), QStringLiteral("0"))) != 0)
            Chk_Repesada_2->show();
        if (BzaFiscal != 0) {
            Chk_Contenedor->show();
            Chk_Contenedor2->show();
            for (QLineEdit *box : {Text_Aux7, Text_Aux9, Text_Aux7_2, Text_Aux9_2}) {
                box->setEnabled(false);
                Fijar_Fondo(box, Color_Boton());
            }
        }
        if (BzaFiscal == 2)
            cmdImprimir->hide();

        Centrar_En_Pantalla(this);
        PesoMax1 = 45500;
        PesoMax2 = 45500;
        // No vehicle is entered yet, whatever the control station entered last.
        Vehiculo_Nuevo = false;

        const QString control = SECCION_CONTROL;
        const qint16 chofer = CInt(Ajuste(QStringLiteral("CtrlChofer"), 1, control));
        const qint16 chasis = CInt(Ajuste(QStringLiteral("CtrlChasis"), 1, control));
        const qint16 acoplado = CInt(Ajuste(QStringLiteral("CtrlAcoplado"), 1, control));
        if ((chofer | chasis | acoplado) != 0) {
            BloqueaCombos();
            if (CInt(Ajuste(QStringLiteral("CtrlModulo"), 1, control)) == 0) {
                cmdCtrlVec->show();
            } else {
                PreControlado(false);
                cmdCtrlVec->hide();
                for (QComboBox *box : {DBCombo_Acoplado, DBCombo_Chofer, DBCombo_DNI}) {
                    Bloquear(box, true);
                    Fijar_Fondo(box, Color_Boton());
                }
            }
        } else {
            cmdCtrlVec->hide();
        }

        if (CSng(Ajuste(QStringLiteral("TomaCero"), QStringLiteral("0"))) != 1) {
            Cmd_Cero_1->hide();
            Cmd_Cero_2->hide();
        }
        // A second pass the program ended in the middle of storing is finished first.
        Resolver_Notas_Segunda();
        return true;
    } catch (const std::exception &) {
        Error_Manager();
        close();
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Activation and closing

void frmPeso::Form_Activate()
{
    // Selecting the second tab and then the first runs the tab switch, which puts the
    // first-pass panel in front.
    if (BzaFiscal == 2) {
        tbsOptions->setTabVisible(1, true);
        tbsOptions->setCurrentIndex(1);
        tbsOptions->setCurrentIndex(0);
        tbsOptions->setTabVisible(1, false);
    } else {
        tbsOptions->setCurrentIndex(1);
        tbsOptions->setCurrentIndex(0);
    }
    // A vehicle entering for the first time may just have been entered through a master
    // window: the lists take it in, each keeping what its box shows. A refill that fails here
    // is not reported, as a message box would only bring the window back to this activation.
    if (Vehiculo_Nuevo) {
        try {
            Llena_Lista_Patentes();
            Llena_Lista_Choferes();
            Llena_Lista_Acoplados();
        } catch (const std::exception &) {
        }
    }
}

void frmPeso::Form_Unload(int &Cancel)
{
    if (!Preguntar_Cierre()) {
        Cancel = 1;
        return;
    }
    Restaurar_Puntero();
    for (EnlaceSerie *link : {Serie1, Serie2}) {
        link->Tmr_Reabrir->setEnabled(false);
        try {
            link->Pausar();
        } catch (const RuntimeError &) {
        }
    }
    if (frmMainInstance)
        frmMainInstance->show();
    cerrado_ = true;
}

// ---------------------------------------------------------------------------------------------
// Activation tracking and the close event

void frmPeso::focoCambiado(QWindow *window)
{
    if (!window) {
        origen_ = Origen::Ninguno;
        return;
    }
    if (window == windowHandle()) {
        const bool activar = primeraActivacion_ || origen_ == Origen::Programa;
        primeraActivacion_ = false;
        origen_ = Origen::Ninguno;
        if (activar)
            Form_Activate();
        return;
    }
    origen_ = Ventana_De_Qt(window) ? Origen::Dialogo : Origen::Programa;
}

bool frmPeso::event(QEvent *event)
{
    // A dialog over the window: the window as it stands is what the operator sees under it.
    if (event->type() == QEvent::WindowBlocked)
        Aplicar_Aspecto_Pendiente();
    return QWidget::event(event);
}

void frmPeso::closeEvent(QCloseEvent *event)
{
    if (Cierre_Aceptado())
        event->accept();
    else
        event->ignore();
}
