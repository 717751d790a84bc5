#include "vehicles/frmAdvertencia.h"

#include "foundation/Controles.h"
#include "foundation/Disenio.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/Ventanas.h"
#include "link/Conversion.h"
#include "master/frmAcoplados.h"
#include "master/frmChasis.h"
#include "master/frmChoferes.h"
#include "platform/Clock.h"
#include "vehicles/ControlEntrada.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace Disenio::Redondeado;

namespace {

QFont Fuente(double puntos)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(puntos);
    font.setBold(true);
    return font;
}

const char *const kTitulos[] = {"Chofer", "Chasis", "Acoplado"};
const char *const kSwitches[] = {"CtrlChofer", "CtrlChasis", "CtrlAcoplado"};

// Caption and row of each picture inside its part's frame.
struct Documento {
    const char *titulo;
    int fila;
};
const Documento kDocumentos[10] = {
    {"Carnet:", 0},       {"Venc. Poliza:", 1},     {"Venc. Recibo:", 2}, {"Venc. R. Tecnica:", 0}, {"Venc. Poliza:", 1},
    {"Venc. Recibo:", 2}, {"Venc. R. Tecnica:", 0}, {"Venc. Poliza:", 1}, {"Venc. Recibo:", 2},     {"Bocina:", 3},
};

template <class Ventana>
void Abrir(const Filtro_Advertencia &filtro)
{
    Ventana ventana;
    ventana.Llama_Advertencia = true;
    ventana.Filtro = filtro;
    ventana.exec();
}

// The design in twips: the window's size, and the three part frames side by side, their
// pictures one row of documents under another.
constexpr int kAncho = 9240, kAlto = 5400;
constexpr int kIzquierdaMarcos = 113, kArribaMarcos = 120;
constexpr int kAnchoMarco = 2775, kAltoMarco = 2895;
constexpr int kEntreMarcos = 345;
constexpr int kFilaDocumento = 600;

} // namespace

frmAdvertencia::frmAdvertencia(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAdvertencia"));
    setWindowTitle(QStringLiteral("Control Vehicular"));
    setFixedSize(px(kAncho), px(kAlto));

    for (int parte = 0; parte < 3; ++parte) {
        auto *frame = new QGroupBox(QString::fromLatin1(kTitulos[parte]), this);
        frame->setObjectName(QStringLiteral("Frame_%1").arg(parte));
        frame->setGeometry(
            tw(kIzquierdaMarcos + parte * (kAnchoMarco + kEntreMarcos), kArribaMarcos, kAnchoMarco, kAltoMarco));
        frame->setFont(Fuente(9.75));
        Frame[size_t(parte)] = frame;
    }
    for (int i = 0; i < 10; ++i) {
        QGroupBox *frame = Frame[size_t(Parte_De(i))];
        const int fila = kDocumentos[i].fila;
        auto *caption = new QLabel(QString::fromLatin1(kDocumentos[i].titulo), frame);
        caption->setObjectName(QStringLiteral("Lbl_Campo_%1").arg(i));
        caption->setGeometry(tw(285, 510 + kFilaDocumento * fila, 1815, 255));
        caption->setFont(Fuente(8.25));
        Lbl_Campo[size_t(i)] = caption;
        auto *imagen = new QLabel(frame);
        imagen->setObjectName(QStringLiteral("Image1_%1").arg(i));
        imagen->setGeometry(tw(2160, 360 + kFilaDocumento * fila, 480, 480));
        imagen->setScaledContents(true);
        imagen->setToolTip(QStringLiteral("Doble click para corregir"));
        imagen->installEventFilter(this);
        Image1[size_t(i)] = imagen;
    }

    Frame_Descripcion = new QGroupBox(QStringLiteral("Descripción Vehicular"), this);
    Frame_Descripcion->setObjectName(QStringLiteral("Frame_Descripcion"));
    Frame_Descripcion->setGeometry(tw(120, 3240, 5055, 975));
    Frame_Descripcion->setFont(Fuente(9.75));
    lblDescripcion = new QLabel(Frame_Descripcion);
    lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
    lblDescripcion->setGeometry(tw(120, 360, 4815, 495));
    Frame_PM = new QGroupBox(QStringLiteral("Peso Maximo del Vehiculo"), this);
    Frame_PM->setObjectName(QStringLiteral("Frame_PM"));
    Frame_PM->setGeometry(tw(5400, 3240, 3735, 975));
    Frame_PM->setFont(Fuente(9.75));
    lblPM = new QLabel(Frame_PM);
    lblPM->setObjectName(QStringLiteral("lblPM"));
    lblPM->setGeometry(tw(120, 360, 3495, 495));
    for (QLabel *label : {lblDescripcion, lblPM}) {
        label->setFont(Fuente(8.25));
        label->setAlignment(Qt::AlignCenter);
    }

    lblAnuncio = new QLabel(QStringLiteral("Este vehiculo ingresa por primera vez."), this);
    lblAnuncio->setObjectName(QStringLiteral("lblAnuncio"));
    lblAnuncio->setGeometry(tw(2625, 4320, 4095, 375));
    lblAnuncio->setFont(Fuente(9.75));
    Ensanchar_A_Su_Texto(lblAnuncio);
    lblAnuncio->setStyleSheet(QStringLiteral("color: #FF0000"));
    lblAnuncio->hide();

    ImageOK = new QLabel(this);
    ImageOK->setObjectName(QStringLiteral("ImageOK"));
    ImageOK->setGeometry(tw(720, 4560, 480, 480));
    ImageOK->setPixmap(Imagen_Control(true));
    ImageMal = new QLabel(this);
    ImageMal->setObjectName(QStringLiteral("ImageMal"));
    ImageMal->setGeometry(tw(120, 4560, 480, 480));
    ImageMal->setPixmap(Imagen_Control(false));
    ImageOK->hide();
    ImageMal->hide();

    cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setGeometry(tw(4073, 4800, 1095, 375));
    cmdAceptar->setDefault(true);
    cmdAceptar->setAutoDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmAdvertencia::cmdAceptar_Click);

    abajo_ = {{Frame_Descripcion, 3240}, {Frame_PM, 3240}, {lblAnuncio, 4320},
              {ImageOK, 4560},           {ImageMal, 4560}, {cmdAceptar, 4800}};

    Abrir_Ventana = [](Parte parte, const Filtro_Advertencia &filtro) {
        if (parte == Chofer)
            Abrir<frmChoferes>(filtro);
        else if (parte == Chasis)
            Abrir<frmChasis>(filtro);
        else
            Abrir<frmAcoplados>(filtro);
    };

    Advertencia_Abierta = this;
    Form_Load();
}

frmAdvertencia::~frmAdvertencia()
{
    if (Advertencia_Abierta == this)
        Advertencia_Abierta = nullptr;
}

frmAdvertencia::Parte frmAdvertencia::Parte_De(int index)
{
    if (index <= 2)
        return Chofer;
    if (index <= 5 || index == IMAGEN_BOCINA)
        return Chasis;
    return Acoplado;
}

void frmAdvertencia::Form_Load()
{
    // A vehicle entering for the first time has every document to be entered: all fail.
    const QDate hoy = Clock::today();
    for (int slot = 0; slot < SLOTS_DOCUMENTO; ++slot) {
        const bool ok = !Vehiculo_Nuevo && Vencimientos[size_t(slot)].isValid() && Vencimientos[size_t(slot)] >= hoy;
        Marcar_Documento(slot, ok);
        Colores_Documento[size_t(slot)] = ok ? 0 : 255;
    }
    Marcar_Documento(IMAGEN_BOCINA, !Vehiculo_Nuevo && Bocina_OK);
    lblAnuncio->setVisible(Vehiculo_Nuevo);

    const std::array<QString, 3> datos = {Advertencia_Datos[3], Advertencia_Datos[1], Advertencia_Datos[2]};
    for (int parte = 0; parte < 3; ++parte) {
        Frame[size_t(parte)]->setTitle(QString::fromLatin1(kTitulos[parte]) + QStringLiteral(": ") + datos[size_t(parte)]);
        bool visible = true;
        try {
            visible = CInt(Leer_Config(SECCION_CONTROL, QString::fromLatin1(kSwitches[parte]), 1)) != 0;
        } catch (const std::exception &) {
            // A switch that is no number leaves its frame in view.
        }
        Frame[size_t(parte)]->setVisible(visible);
    }
    setWindowTitle(QStringLiteral("Control Vehicular") + QStringLiteral("   Transportista: ") + Advertencia_Datos[0]);
    lblDescripcion->setText(Descripcion_Vehiculo);
    lblPM->setText(QString::number(Peso_Maximo) + QStringLiteral(" Kg"));
    Acomodar_Marcos();
    // Centred at the width the names give it.
    Centrar_En_Pantalla(this);
}

namespace {

// The widest the dialog's inside may be to stand wholly on its screen's free area: that width,
// less the borders of the window it opens over (the desktop frames it alike).
int Ancho_Libre(const QWidget *dialogo)
{
    const QWidget *debajo = QApplication::activeWindow();
    const int bordes = debajo && debajo != dialogo ? debajo->frameGeometry().width() - debajo->width() : 0;
    return dialogo->screen()->availableGeometry().width() - bordes;
}

// The width the dialog needs for the desktop to show its title whole (the only place the transport
// company shows): the title in a bold font as large as the dialog's, with room for the title bar's
// icon and its three buttons, each about as wide as the bar is high.
int Ancho_Titulo(const QWidget *dialogo)
{
    QFont negrita = dialogo->font();
    negrita.setBold(true);
    const QFontMetrics medida(negrita);
    return medida.horizontalAdvance(dialogo->windowTitle()) + 4 * 2 * medida.height();
}

} // namespace

QList<QList<int>> Filas_De_Marcos(const QList<int> &anchos, int izquierda, int entre, int ancho)
{
    QList<QList<int>> filas;
    int x = izquierda;
    for (int i = 0; i < anchos.size(); ++i) {
        if (filas.isEmpty() || (x + anchos[i] + izquierda > ancho && !filas.last().isEmpty())) {
            filas.append(QList<int>());
            x = izquierda;
        }
        filas.last().append(i);
        x += anchos[i] + entre;
    }
    return filas;
}

void frmAdvertencia::Acomodar_Marcos()
{
    // Each part's frame is as wide as its title needs, the design's width at least, and as high
    // as its pictures need: the chassis's four rows of them fill the design's height.
    QList<int> anchos;
    for (const QGroupBox *frame : Frame)
        anchos << std::max(px(kAnchoMarco), frame->minimumSizeHint().width());
    const auto alto = [this](int parte) {
        return parte == Chasis ? px(kAltoMarco) : px(kAltoMarco - kFilaDocumento);
    };
    // Side by side as designed while they fit the screen; the frames that do not, on rows below.
    // The frames of a row are as high as the highest of them.
    int y = px(kArribaMarcos), derecha = 0;
    for (const QList<int> &fila : Filas_De_Marcos(anchos, px(kIzquierdaMarcos), px(kEntreMarcos), Ancho_Libre(this))) {
        int x = px(kIzquierdaMarcos), altoFila = 0;
        for (int parte : fila)
            altoFila = std::max(altoFila, alto(parte));
        for (int parte : fila) {
            Frame[size_t(parte)]->setGeometry(x, y, anchos[parte], altoFila);
            x += anchos[parte];
            derecha = std::max(derecha, x);
            x += px(kEntreMarcos);
        }
        y += altoFila + px(kArribaMarcos);
    }
    // What stands below the frames keeps its distance to them.
    const int baja = y - px(kArribaMarcos + kAltoMarco + kArribaMarcos);
    for (const auto &[control, arriba] : abajo_)
        control->move(control->x(), px(arriba) + baja);
    setFixedSize(std::max({px(kAncho), derecha + px(kIzquierdaMarcos), Ancho_Titulo(this)}), px(kAlto) + baja);
    // "Aceptar" stays in the middle, as designed.
    cmdAceptar->move((width() - cmdAceptar->width()) / 2, cmdAceptar->y());
    // A name corrected longer while the dialog is up widens it where it stands, within the screen.
    if (isVisible())
        Mantener_En_Pantalla(this);
}

QString frmAdvertencia::Tag_Imagen(int index) const
{
    return Image1[size_t(index)]->property("Tag").toString();
}

void frmAdvertencia::Titulo_Parte(int parte, const QString &titulo)
{
    if (parte >= 0 && parte < 3)
        Frame[size_t(parte)]->setTitle(titulo);
    Acomodar_Marcos();
}

void frmAdvertencia::Marcar_Documento(int indice, bool ok)
{
    if (indice < 0 || indice > IMAGEN_BOCINA)
        return;
    // The picture and its tag always go together: the tag is what the verdict reads.
    QLabel *imagen = Image1[size_t(indice)];
    imagen->setPixmap((ok ? ImageOK : ImageMal)->pixmap());
    imagen->setProperty("Tag", ok ? QStringLiteral("OK") : QStringLiteral("ERROR"));
}

void frmAdvertencia::Image1_DblClick(int index)
{
    const Parte parte = Parte_De(index);
    const bool nuevo[] = {Chofer_Nuevo, Chasis_Nuevo, Acoplado_Nuevo};
    const QString dato[] = {Advertencia_Datos[3], Advertencia_Datos[1], Advertencia_Datos[2]};
    const QString columna[] = {QStringLiteral("NOMBRE"), QStringLiteral("PATENTE"), QStringLiteral("PATENTE")};
    bool *editar[] = {&Editar_Chofer, &Editar_Chasis, &Editar_Acoplado};
    Filtro_Advertencia filtro;
    if (Vehiculo_Nuevo || nuevo[parte]) {
        filtro.Nuevo = true;
    } else {
        if (dato[parte].isEmpty())
            return;
        filtro.Columna = columna[parte];
        filtro.Valor = dato[parte];
        *editar[parte] = Tag_Imagen(index) == QLatin1String("ERROR");
    }
    if (Abrir_Ventana)
        Abrir_Ventana(parte, filtro);
}

void frmAdvertencia::cmdAceptar_Click()
{
    Resultado_Control = true;
    for (int i = 0; i <= IMAGEN_BOCINA; ++i) {
        if (Tag_Imagen(i) == QLatin1String("ERROR"))
            Resultado_Control = false;
    }
    Colores_Documento.fill(0);
    Advertencia_Datos.fill(QString());
    QDialog::accept();
}

void frmAdvertencia::reject()
{
    cmdAceptar_Click();
}

bool frmAdvertencia::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i <= IMAGEN_BOCINA; ++i) {
            if (watched == Image1[size_t(i)]) {
                Image1_DblClick(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool Verificar_Con_Advertencia(const std::function<bool()> &controlar, const std::array<QString, 4> &datos)
{
    bool paso = controlar();
    if (!paso) {
        Advertencia_Datos = datos;
        {
            frmAdvertencia advertencia;
            advertencia.exec();
        }
        paso = controlar();
    }
    Resultado_Control = paso;
    return paso;
}
