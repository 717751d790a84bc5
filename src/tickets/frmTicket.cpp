/*
 * A modal designer for the five ticket layout models: each label of the model sits on a scrollable
 * sheet, placed in twips and shown at 15 twips per pixel. Mostrar builds the dialog, and Form_Load
 * reads the active model number and loads it through Cargar_Modelo, abrir_ticket,
 * ModeloTicket::abrir and actualizar. The event filter turns a left press and release on a label
 * into a drop that snaps it to the PasoX by PasoY grid, or parks it. A right click opens one of
 * three menus whose actions only set Accion, which ejecutar then applies. Modificado tracks
 * unsaved edits; saving, printing a sample and closing all store through guardar_ticket.
 */
#include "tickets/frmTicket.h"

#include "foundation/DatosLog.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "foundation/Ventanas.h"
#include "link/Conversion.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "platform/Textos.h"

#include <QAction>
#include <QFontMetricsF>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

namespace {

const QString kGlobal = QStringLiteral("Global");
constexpr double kTwipsPorPixel = 15.0;

// Rounds to the nearest pixel: 8280 twips is 552 px, and 100 twips (6.67) is 7 px.
int px(double twips)
{
    return int(std::lround(twips / kTwipsPorPixel));
}

void colocarTwips(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QFont courier975()
{
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    return font;
}

// All buttons share one row, 8280 twips down and 1095 by 375 twips. With auto-default off, Enter
// does not press them.
QPushButton *boton(QWidget *parent, const char *name, const QString &caption, int left)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    colocarTwips(b, left, 8280, 1095, 375);
    return b;
}

// The menu set of a text label: 1 titles, 2 fields, 3 weights, note, operator, copies, remarks.
int menuDe(int L)
{
    // Only valid for an index that has a label; Etiqueta_Texto gives nullptr for the others.
    return Etiqueta_Texto(L)->menu;
}

} // namespace

frmTicket::frmTicket(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmTicket"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // 13110 by 8790 twips is 874 by 586 pixels.
    setFixedSize(px(13110), px(8790));

    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QString decenas;
    // Nine blanks then a digit, ten times, so each digit sits over every tenth column of the units
    // ruler below; the hundredth column shows 0.
    for (int i = 1; i <= 10; ++i)
        decenas += QString(9, QLatin1Char(' ')) + QString::number(i % 10);
    Label4->setText(decenas);
    Label3->setText(QStringLiteral("1234567890").repeated(10));
    // Courier's own pitch is not a whole number of pixels: spaced to the grid's column, the
    // rulers name the column a field snaps to all the way across.
    QFont regla = courier975();
    // Pads each character out to Columna_Px, computed from PasoX as it stands when the dialog is
    // built.
    regla.setLetterSpacing(QFont::AbsoluteSpacing,
                           Columna_Px() - QFontMetricsF(regla).horizontalAdvance(QLatin1Char('0')));
    for (QLabel *label : {Label4, Label3}) {
        label->setFont(regla);
        label->adjustSize();
    }
    // One above the other, each line whole, above the sheet.
    Label4->move(px(360), px(45));
    Label3->move(px(360), px(330));

    picture_hoja2 = new QFrame(this);
    picture_hoja2->setObjectName(QStringLiteral("picture_hoja2"));
    picture_hoja2->setStyleSheet(QStringLiteral("#picture_hoja2 { background: #E0E0E0; }"));
    // A fixed viewport 7380 twips high. The sheet inside it is 20600 twips high and is moved by
    // the vertical scroll bar.
    colocarTwips(picture_hoja2, 240, 600, 12615, 7380);

    picture_hoja = new QWidget(picture_hoja2);
    picture_hoja->setObjectName(QStringLiteral("picture_hoja"));
    picture_hoja->setAttribute(Qt::WA_StyledBackground);
    picture_hoja->setStyleSheet(QStringLiteral("#picture_hoja { background: #E0E0E0; }"));
    colocarTwips(picture_hoja, 120, 100, 12120, 20600);

    VscVertical = new QScrollBar(Qt::Vertical, picture_hoja2);
    VscVertical->setObjectName(QStringLiteral("VscVertical"));
    // The value is the scroll in twips. At 13500 the sheet's top lies at 100 − 13500 = −13400
    // twips, which brings its bottom into the viewport.
    VscVertical->setRange(0, 13500);
    VscVertical->setSingleStep(100);
    VscVertical->setPageStep(1000);
    colocarTwips(VscVertical, 12240, 120, 255, 7095);
    connect(VscVertical, &QScrollBar::valueChanged, this, &frmTicket::VscVertical_Change);

    Shape2 = new QFrame(picture_hoja);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setStyleSheet(QStringLiteral("#Shape2 { background: palette(window); border: 1px solid red; }"));
    // Outlines the printable page; a label placed at or below kAltoPagina is parked and not
    // printed.
    colocarTwips(Shape2, 0, 0, 12090, kAltoPagina);

    ImgLogo = new QLabel(picture_hoja);
    ImgLogo->setObjectName(QStringLiteral("ImgLogo"));
    ImgLogo->setScaledContents(true);
    // Mouse-transparent widgets are skipped by childAt, so a release over the logo still counts as
    // a drop on the sheet.
    ImgLogo->setAttribute(Qt::WA_TransparentForMouseEvents);
    ImgLogo->hide();

    // Only indexes that have an EtiquetaFija get a label, so Label_texto has gaps (26 to 30) and
    // is keyed by index.
    for (int L = 0; L <= 43; ++L) {
        const EtiquetaFija *fija = Etiqueta_Texto(L);
        if (!fija)
            continue;
        auto *label = new QLabel(picture_hoja);
        label->setObjectName(QStringLiteral("Label_texto_%1").arg(L));
        label->setToolTip(QString::fromUtf8(fija->hint));
        // Every press and release on a model label goes to eventFilter, which handles dragging and
        // menus.
        label->installEventFilter(this);
        Label_texto.insert(L, label);
    }
    for (int k = 0; k < 5; ++k) {
        auto *label = new QLabel(QLatin1Char(' ') + QString(79, QLatin1Char('-')) + QLatin1Char(' '), picture_hoja);
        label->setObjectName(QStringLiteral("Label_linea_%1").arg(k));
        label->setToolTip(QStringLiteral("Linea"));
        label->installEventFilter(this);
        Label_linea.append(label);
    }

    Label5 = new QLabel(QStringLiteral("Ticket:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->move(px(480), px(8220));
    Label_Ticket = new QLabel(this);
    Label_Ticket->setObjectName(QStringLiteral("Label_Ticket"));
    Label_Ticket->setFrameShape(QFrame::Box);
    Label_Ticket->setAlignment(Qt::AlignCenter);
    Label_Ticket->setToolTip(QStringLiteral("Numero de ticket"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(9.75);
    arial.setBold(true);
    Label_Ticket->setFont(arial);
    colocarTwips(Label_Ticket, 1200, 8160, 975, 315);

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    // Holds the model number from 1 to 5. Cargar_Modelo sets it under a signal blocker, so
    // HScroll1_Change runs only on a user change.
    HScroll1->setRange(1, 5);
    HScroll1->hide();
    connect(HScroll1, &QScrollBar::valueChanged, this, &frmTicket::HScroll1_Change);

    cmdOK = boton(this, "cmdOK", QStringLiteral("Guardar"), 2640);
    Command1 = boton(this, "Command1", QStringLiteral("Imprimir"), 4080);
    cmdCancel = boton(this, "cmdCancel", QStringLiteral("Salir"), 11760);
    connect(cmdOK, &QPushButton::clicked, this, &frmTicket::cmdOK_Click);
    connect(Command1, &QPushButton::clicked, this, &frmTicket::Command1_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTicket::cmdCancel_Click);

    // Three menus, whose object-name suffixes are "", "2" and "3". Each action only records its
    // code in Accion; ejecutar acts on it after the popup returns. The codes are 1 edit, 2 font, 3
    // hide, 4 add and 5 remove.
    for (int m = 0; m < 3; ++m) {
        const QString suffix = m == 0 ? QString() : QString::number(m + 1);
        menu_label[m] = new QMenu(this);
        menu_label[m]->setObjectName(QStringLiteral("menu_label_%1").arg(m + 1));
        auto entry = [&](const char *name, const QString &caption, int accion) {
            QAction *action = menu_label[m]->addAction(caption);
            action->setObjectName(QLatin1String(name) + suffix);
            connect(action, &QAction::triggered, this, [this, accion] { Accion = accion; });
            return action;
        };
        menu_editar[m] = entry("menu_editar", QStringLiteral("Editar"), 1);
        menu_centrar[m] = entry("menu_centrar", QStringLiteral("Fuente"), 2);
        menu_ocultar[m] = entry("menu_ocultar", QStringLiteral("Ocultar"), 3);
        menu_quitar[m] = entry("menu_quitar", QStringLiteral("Quitar"), 5);
        menu_agregar[m] = entry("menu_agregar", QStringLiteral("Agregar"), 4);
    }
    menu_ocultar[0]->setVisible(false); // titles print no value to hide a caption from
    // The third menu set offers no text editing.
    menu_editar[2]->setVisible(false);
}

double frmTicket::Columna_Px() const
{
    // With PasoX 120 this is 8 pixels per grid column.
    return PasoX / kTwipsPorPixel;
}

void frmTicket::Mostrar(QWidget *owner)
{
    // The dialog lives on the stack and is shown modally only if its model loaded.
    frmTicket designer(owner);
    if (designer.Form_Load())
        designer.exec();
}

bool frmTicket::Form_Load()
{
    try {
        PasoX = 120;
        PasoY = 200;
        Modificado = false;
        Centrar_En_Pantalla(this);
        cargarLogo();
        // Rounds to the nearest whole number, so "2.6" becomes 3. Out-of-range values throw here;
        // conversion failures, a bad logo or a failing ModeloTicket::abrir are caught below in the
        // same way.
        const double n = std::nearbyint(CDbl(Leer_Config(kGlobal, QStringLiteral("ModTicket"), QStringLiteral("1"))));
        if (n < 1 || n > 5)
            throw RuntimeError(QStringLiteral("Modelo inexistente"), 9);
        Cargar_Modelo(int(n));
        return true;
    } catch (const RuntimeError &) {
        Referencia_Incorrecta(QStringLiteral("Form_Load"), this);
        return false;
    }
}

// The logo of scale 1 at the size the print engine gives it: half its natural size in
// hundredths of a millimetre taken as twips, 0.88 of its pixels.
void frmTicket::cargarLogo()
{
    // The setting defaults to "1", so the logo shows unless it is switched off.
    if (!CBool(Leer_Config(kGlobal, QStringLiteral("ImpLogo"), QStringLiteral("1"))))
        return;
    const QString nombre = QStringLiteral("Logo1.gif");
    if (!Paths::fileExistsNoCase(Paths::programFolder(), nombre))
        return;
    const QImage imagen = QImageReader(Paths::inProgramFolder(nombre)).read();
    if (imagen.isNull())
        throw RuntimeError(QStringLiteral("Imagen no válida"), 481);
    ImgLogo->setPixmap(QPixmap::fromImage(imagen));
    // Worked example: a 250 by 100 image shows at 220 by 88 pixels.
    ImgLogo->setGeometry(px(10), px(10), int(std::lround(imagen.width() / 2.0 * 1.76)),
                         int(std::lround(imagen.height() / 2.0 * 1.76)));
    ImgLogo->show();
}

void frmTicket::Cargar_Modelo(int n)
{
    numero_ = n;
    setWindowTitle(QStringLiteral("Editor de Ticket - ") + Nombre_Modelo(n));
    Label_Ticket->setText(QString::number(n));
    {
        // Without the blocker, setValue would emit valueChanged and re-enter Cargar_Modelo.
        const QSignalBlocker bloqueo(HScroll1);
        HScroll1->setValue(n);
    }
    // Hidden while every label is rebuilt, so the labels are not repainted one by one.
    picture_hoja2->hide();
    abrir_ticket(n);
    picture_hoja2->show();
}

void frmTicket::HScroll1_Change()
{
    Cargar_Modelo(HScroll1->value());
}

void frmTicket::abrir_ticket(int n)
{
    // Called directly because setValue emits nothing when the value is already 0, and the sheet
    // may still be offset.
    VscVertical->setValue(0);
    VscVertical_Change();
    // If this throws, the labels are not refreshed and Modificado stays as it was. Some keys may
    // already have been read.
    Modelo.abrir(n);
    actualizar();
    Modificado = false;
}

bool frmTicket::guardar_ticket(int n)
{
    // Cleared first so that a successful save leaves the model marked unchanged.
    Modificado = false;
    if (Modelo.guardar(n))
        return true;
    // A model that did not reach the file is still to be stored.
    Modificado = true;
    Avisar_Fallo(QStringLiteral("guardar_ticket"), this, QStringLiteral("No se pudo guardar el modelo de ticket."),
                 Msg::Critical, QStringLiteral("Error"));
    return false;
}

void frmTicket::colocar(QLabel *label, const EtiquetaModelo &e)
{
    QFont font(e.fuente);
    // A size of 0 or less would be rejected by QFont, so 1 point is used instead.
    font.setPointSizeF(e.tamanio > 0 ? e.tamanio : 1);
    font.setBold(e.negrita);
    label->setFont(font);
    // Sized to the new font and text before moving, so the label's width follows its caption.
    label->adjustSize();
    label->move(px(e.left), px(e.top));
}

void frmTicket::actualizar()
{
    for (auto it = Label_texto.cbegin(); it != Label_texto.cend(); ++it) {
        const int L = it.key();
        const EtiquetaModelo &e = Modelo.textos[L];
        const QString relleno = QString::fromUtf8(Etiqueta_Texto(L)->relleno);
        // Titles and label 19 show only their caption. Every other label shows its caption
        // followed by its placeholder, or the placeholder alone when its caption is hidden.
        if (Es_Titulo(L) || L == 19)
            it.value()->setText(e.texto);
        else
            it.value()->setText(e.conTexto ? e.texto + relleno : relleno);
        colocar(it.value(), e);
    }
    for (int k = 0; k < Label_linea.size(); ++k)
        colocar(Label_linea[k], Modelo.lineas[k]);
}

void frmTicket::VscVertical_Change()
{
    // The sheet's top is 100 twips below the viewport's top, minus the scroll. A value of 1000
    // puts it at −900 twips, which is −60 px.
    picture_hoja->move(picture_hoja->x(), px(100 - VscVertical->value()));
}

void frmTicket::picture_hoja_DragDrop(QLabel *source, double X, double Y)
{
    // Labels that are neither a line nor a model text, such as the rulers, are ignored.
    const int linea = int(Label_linea.indexOf(source));
    const int L = Label_texto.key(source, -1);
    if (linea < 0 && L < 0)
        return;
    Modificado = true;
    EtiquetaModelo &e = linea >= 0 ? Modelo.lineas[linea] : Modelo.textos[L];
    // Snaps down to the grid. With X = 1000 and PasoX 120, floor(8.33) = 8 gives left 960; with Y
    // = 450 and PasoY 200, top becomes 400. Lines always start at left 0.
    if (Y < kAltoPagina) {
        e.left = linea >= 0 ? 0 : PasoX * int(std::floor(X / PasoX));
        e.top = PasoY * int(std::floor(Y / PasoY));
    } else if (linea >= 0) {
        Modelo.aparcarLinea(linea);
    } else {
        Modelo.aparcarTexto(L);
    }
    colocar(source, e);
}

void frmTicket::soltar(QLabel *source, const QPoint &globalPos)
{
    // Only a release over the bare sheet or the page outline counts. A release over any label,
    // including the one pressed, is ignored.
    const QWidget *debajo = childAt(mapFromGlobal(globalPos));
    if (debajo != picture_hoja && debajo != Shape2)
        return;
    const QPoint enHoja = picture_hoja->mapFromGlobal(globalPos);
    // Pixels are turned back into twips relative to the sheet, so the scroll offset is already
    // included.
    picture_hoja_DragDrop(source, enHoja.x() * kTwipsPorPixel, enHoja.y() * kTwipsPorPixel);
}

bool frmTicket::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    // The filter is installed only on the model labels, and only their presses and releases are
    // taken here.
    if (!label || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease))
        return QDialog::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint global = label->mapToGlobal(mouse->position().toPoint());
    if (event->type() == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton) {
            // A left press records the label. Returning true keeps the label from handling the
            // press itself.
            arrastrada_ = label;
        } else {
            // Line labels have no key in Label_texto, so a right click on them does nothing.
            const int L = Label_texto.key(label, -1);
            if (L >= 0)
                Label_texto_MouseDown(L, mouse->button(), global);
        }
        return true;
    }
    if (mouse->button() == Qt::LeftButton && arrastrada_ == label) {
        arrastrada_ = nullptr;
        soltar(label, global);
    }
    return true;
}

void frmTicket::Label_texto_MouseDown(int L, Qt::MouseButton button, const QPoint &globalPos)
{
    // The middle button only marks the model changed and opens no menu.
    if (button != Qt::RightButton && button != Qt::MiddleButton)
        return;
    Modificado = true;
    if (button != Qt::RightButton)
        return;
    Accion = 0;
    // menuDe gives 1 to 3; the arrays are indexed 0 to 2.
    const int m = menuDe(L) - 1;
    // Agregar is offered only for a parked label, and Quitar only for a placed one.
    const bool fuera = !Modelo.textos[L].enPagina();
    menu_agregar[m]->setVisible(fuera);
    menu_quitar[m]->setVisible(!fuera);
    QAction *elegida = Dialogs::instance().popupMenu(*menu_label[m], globalPos);
    if (!elegida)
        return;
    // trigger runs the action's slot, which sets Accion, before ejecutar reads it.
    elegida->trigger();
    ejecutar(L);
    actualizar();
}

void frmTicket::ejecutar(int L)
{
    EtiquetaModelo &e = Modelo.textos[L];
    switch (Accion) {
    case 1: {
        const auto texto = Dialogs::instance().inputBox(QStringLiteral("Ingrese el texto."),
                                                        QString::fromUtf8(Etiqueta_Texto(L)->hint), e.texto);
        // A cancelled or empty entry keeps the old caption. Titles keep up to 79 characters, other
        // labels 11.
        if (texto && !texto->isEmpty())
            e.texto = texto->left(Es_Titulo(L) ? 79 : 11);
        break;
    }
    case 2: {
        QFont actual(e.fuente);
        actual.setPointSizeF(e.tamanio > 0 ? e.tamanio : 1);
        actual.setBold(e.negrita);
        if (const auto elegida = Dialogs::instance().chooseFont(actual)) {
            e.fuente = elegida->family();
            e.negrita = elegida->bold();
            e.tamanio = elegida->pointSizeF();
        }
        break;
    }
    case 3:
        e.conTexto =
            MsgBox(QStringLiteral("Desea ver el texto?"), Msg::YesNo | Msg::Question, QStringLiteral("Texto")) == Msg::Yes;
        break;
    case 4:
        // Brings a parked label onto the page at L × 100 twips (label 12 goes to 1200). Its left
        // is unchanged, and every index up to 43 lands above kAltoPagina.
        e.top = L * 100;
        break;
    case 5:
        e.fuente = QStringLiteral("Courier");
        e.negrita = false;
        // The label goes back to Courier 10, and titles get their default caption back: label 31
        // becomes "Titulo 3", label 34 "Titulo 6".
        e.tamanio = 10;
        if (L == 0)
            e.texto = QStringLiteral("R.Social");
        else if (L == 1)
            e.texto = QStringLiteral("Direccion");
        else if (L >= 31 && L <= 34)
            e.texto = QStringLiteral("Titulo ") + QString::number(L - 28);
        Modelo.aparcarTexto(L);
        break;
    default:
        break;
    }
}

void frmTicket::cmdOK_Click()
{
    guardar_ticket(numero_);
}

ValoresTicket frmTicket::Valores_Muestra()
{
    bool fechaSola = true;
    try {
        // With FechaHora 0, the time and date slots hold QTime and QDate values. Otherwise both
        // hold the same "date - time" text.
        fechaSola = CDbl(Leer_Config(kGlobal, QStringLiteral("FechaHora"), QStringLiteral("0"))) == 0;
    } catch (const RuntimeError &) {
        fechaSola = false; // a text that is no number counts as not 0
    }
    const QDateTime ahora = Clock::now();
    const QString momento = Fecha_Y_Hora(ahora.date(), ahora.time());
    const QString x8 = QStringLiteral("XXXXXXXX");
    using namespace Casilla;
    ValoresTicket v;
    // Every written slot is filled to the width Valores_De_Ticket allows, so the sample shows the
    // longest text each label can print.
    for (size_t s : {Vacia_1, Vacia_2, Vacia_20, Libre_32, Libre_35, Libre_36, Libre_37})
        v[s] = QString();
    for (size_t s : {Ticket, Patente, Aux1, Aux4, Documento, Acoplado, Aux7, Aux8, Aux9, Aux12})
        v[s] = x8;
    for (size_t s : {Cuit_Remitente, Cuit_Destinatario, Cuit_Transportista})
        v[s] = QString(15, QLatin1Char('X'));
    for (size_t s : {Remitente, Destinatario, Transportista, Producto, Aux2, Aux3, Aux5, Aux6, Chofer, Aux11})
        v[s] = QString(25, QLatin1Char('X'));
    v[Hora] = fechaSola ? QVariant(ahora.time()) : QVariant(momento);
    v[Fecha] = fechaSola ? QVariant(ahora.date()) : QVariant(momento);
    for (size_t s : {Bruto, Tara, Neto})
        v[s] = x8 + QStringLiteral(" kg");
    v[Operador] = Cortar_Texto(Usuario_Actual, 25);
    v[Observaciones] = QStringLiteral("Observaciones");
    v[Aux10] = QStringLiteral("xx/xx/xxxx  xx/xx");
    return v;
}

void frmTicket::Command1_Click()
{
    const ValoresTicket muestra = Valores_Muestra();
    const int respuesta = MsgBox(QStringLiteral("Desea guardar los cambios en Ticket ") + QString::number(numero_)
                                     + QStringLiteral(" e imprimir una muestra? "),
                                 Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Atencion"));
    if (respuesta != Msg::Yes)
        return;
    // Nothing is printed unless the model reached the settings file.
    if (!guardar_ticket(numero_))
        return;
    // The sample is printed while ModTicket names the designed model, and the previous setting is
    // written back afterwards.
    const QVariant activo = Leer_Config(kGlobal, QStringLiteral("ModTicket"), QStringLiteral("1"));
    Guardar_Config(kGlobal, QStringLiteral("ModTicket"), numero_);
    Imprime_Ticket(0, 1, muestra, 1, this);
    Guardar_Config(kGlobal, QStringLiteral("ModTicket"), activo);
}

void frmTicket::cmdCancel_Click()
{
    if (!Modificado) {
        reject();
        return;
    }
    // Cancel is the default button. Cancel, or a failed save, keeps the designer open.
    const int respuesta =
        MsgBox(QStringLiteral("Desea guardar los cambios en Ticket ") + QString::number(numero_) + QStringLiteral(" ? "),
               Msg::YesNoCancel | Msg::Information | Msg::DefaultButton3, QStringLiteral("Atencion"));
    if (respuesta == Msg::Yes) {
        if (guardar_ticket(numero_))
            reject();
    } else if (respuesta == Msg::No) {
        reject();
    }
}

void frmTicket::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through the same save question instead of QDialog's plain reject.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
