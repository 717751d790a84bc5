// The weighing window's entry fields: the lookup lists, the captions of the active ticket model
// and the entry-field settings, the controlled state of the first-pass tab, the tab switch and the
// copies bars.

#include "weighing/frmPeso.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "link/Temporizador.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "records/frmPENDFILE.h"
#include "records/frmPLANILLA.h"
#include "foundation/frmMenu.h"
#include "vehicles/Busquedas.h"
#include "vehicles/Combinaciones.h"
#include "vehicles/ControlDocumentos.h"
#include "vehicles/ControlEntrada.h"
#include "vehicles/EstadoControl.h"
#include "weighing/RegistroVehiculos.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One row of captions: the ticket-model item and its label on each tab (-1: none).
struct Caption {
    int item;
    int primera;
    int segunda;
};

// Each row writes one caption text to both tabs. For example, {28, 0, 1} reads key 28_T into
// Label_1[0] and Label_2[1], while {2, -1, 3} sets only Label_2[3]. segunda is never checked for
// -1, so every row must name a second-tab label.
constexpr Caption kCaptions[] = {
    {28, 0, 1},   {2, -1, 3},   {3, 4, 4},    {5, 6, 6},    {7, 8, 8},    {8, 9, 9},    {9, 10, 10},
    {10, 11, 11}, {11, 12, 12}, {12, 13, 13}, {13, 14, 14}, {25, 26, 26}, {26, 27, 27}, {27, 28, 28},
    {35, 15, 15}, {36, 16, 16}, {37, 17, 17}, {38, 21, 21}, {39, 22, 22}, {40, 23, 23},
};

// The flags of an aux row: the first character shows the row, the last locks its boxes.
struct AuxFlags {
    bool visible;
    bool locked;
};

// Reads A_AUX<n>. Rows 1 to 6 default to "10" (shown, unlocked) and rows 7 to 9 default to "00"
// (hidden). A one-character value such as "1" uses that character for both flags. An empty value,
// or one whose first or last character is not an ASCII digit, throws RuntimeError, and
// cargar_labels lets it propagate.
AuxFlags auxFlags(int n)
{
    const QString text = Leer_Config(SECCION_GLOBAL, QStringLiteral("A_AUX") + QString::number(n),
                                     n <= 6 ? QStringLiteral("10") : QStringLiteral("00"))
                             .toString();
    if (text.isEmpty() || !text.front().isDigit() || !text.back().isDigit() || text.front().unicode() > 127
        || text.back().unicode() > 127)
        throw RuntimeError(QStringLiteral("No coinciden los tipos"), 13);
    // Any digit other than '0' sets a flag, so "21" means shown and locked, and "01" means hidden
    // but locked.
    return {text.front() != QLatin1Char('0'), text.back() != QLatin1Char('0')};
}

bool shownBy(const QString &key)
{
    // The value goes through CSng, so any nonzero number such as "1" or "2" shows the fields, and
    // the default "0" hides them.
    return CSng(Leer_Config(SECCION_GLOBAL, key, QStringLiteral("0"))) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Captions and entry-field settings

void frmPeso::cargar_labels()
{
    // With the default ModTicket of "1", the captions come from section "Ticket1", under keys like
    // "28_T".
    const QString model =
        QStringLiteral("Ticket") + Leer_Config(SECCION_GLOBAL, QStringLiteral("ModTicket"), QStringLiteral("1")).toString();
    for (const Caption &c : kCaptions) {
        const QString key = QString::number(c.item) + QStringLiteral("_T");
        if (c.primera >= 0)
            Label_1.value(c.primera)->setText(Texto_Valor(Leer_Config(model, key, 1)));
        Label_2.value(c.segunda)->setText(Texto_Valor(Leer_Config(model, key, 1)));
    }

    // The setting is read and converted for every level, so a faulty one fails the load alike.
    const bool sinTaraManual = CSng(Leer_Config(SECCION_GLOBAL, QStringLiteral("TaraManual"), QStringLiteral("0"))) == 0;
    // The tare box is unchecked as well as hidden, so a hidden box never stays checked.
    if (Nivel_Usuario == QLatin1String("Operador") || sinTaraManual) {
        Check_tara->hide();
        Frame_Tara->hide();
        Check_tara->setChecked(false);
    }
    // This runs after the hiding above, so on a BzaFiscal of 2 even an Operador gets the tare
    // shown, checked and unchangeable.
    if (BzaFiscal == 2) {
        Check_tara->show();
        Frame_Tara->show();
        Check_tara->setChecked(true);
        Check_tara->setEnabled(false);
    }

    // Rows 1 to 6 get visibility, lock and a D_AUX<n> default text on the first tab; an unset
    // default writes a single space. Their second-tab boxes are only locked here, because Datos_2
    // sets their visibility.
    for (int n = 1; n <= 6; ++n) {
        const AuxFlags f = auxFlags(n);
        // Caption_Aux is indexed by the row number itself, so its index 0 is not read by these
        // loops.
        Label_1.value(Caption_Aux[size_t(n)])->setVisible(f.visible);
        Text_Aux(n)->setVisible(f.visible);
        Bloquear(Text_Aux(n), f.locked);
        Text_Aux(n)->setText(
            Leer_Config(SECCION_GLOBAL, QStringLiteral("D_AUX") + QString::number(n), QStringLiteral(" ")).toString());
        Label_2.value(Caption_Aux[size_t(n)])->setVisible(f.visible);
        Bloquear(Text_Aux_2(n), f.locked);
    }
    // Rows 7 to 9 only have their visibility set; they get no lock and no default text.
    for (int n = 7; n <= 9; ++n) {
        const AuxFlags f = auxFlags(n);
        Label_1.value(Caption_Aux[size_t(n)])->setVisible(f.visible);
        Text_Aux(n)->setVisible(f.visible);
        Label_2.value(Caption_Aux[size_t(n)])->setVisible(f.visible);
    }

    // The second-tab CUIT boxes are not in this list; Datos_2 shows them from the same MCUIT
    // setting.
    const bool cuit = shownBy(QStringLiteral("MCUIT"));
    for (QWidget *w :
         {static_cast<QWidget *>(Label_1.value(9)), static_cast<QWidget *>(Text_CUIT_T), static_cast<QWidget *>(Text_CUIT_R),
          static_cast<QWidget *>(Text_CUIT_D), static_cast<QWidget *>(Label_2.value(9))})
        w->setVisible(cuit);
    const bool codigos = shownBy(QStringLiteral("MCODIGOS"));
    for (QWidget *w : {static_cast<QWidget *>(Label_1.value(29)), static_cast<QWidget *>(DBC_T_Codigo),
                       static_cast<QWidget *>(DBC_R_Codigo), static_cast<QWidget *>(DBC_D_Codigo),
                       static_cast<QWidget *>(DBC_P_Codigo), static_cast<QWidget *>(Label_2.value(29))})
        w->setVisible(codigos);

    // The transport CUIT boxes follow TBD and the sender and recipient ones follow CBD, on both
    // tabs alike.
    Bloquear(Text_CUIT_T, TBD);
    Bloquear(Text_CUIT_R, CBD);
    Bloquear(Text_CUIT_D, CBD);
    Bloquear(Text_CUIT_T_2, TBD);
    Bloquear(Text_CUIT_R_2, CBD);
    Bloquear(Text_CUIT_D_2, CBD);
}

// ---------------------------------------------------------------------------------------------
// New vehicle combinations

void frmPeso::Vehiculos(qint32 Codigo, const QString &Patente, const QString &Acoplado, qint32 CH_DNI, const QString &Chofer)
{
    Registrar_Vehiculo(Codigo, Patente, Acoplado, CH_DNI, Chofer);
}

// ---------------------------------------------------------------------------------------------
// Controlled state of the first-pass tab

void frmPeso::PreControlado(bool Activar)
{
    // Es_Controlado and the visibility of the control picture always change together. Edits to the
    // first-tab plate clear both through PreControlado(false).
    Es_Controlado = Activar;
    ImageControl->setVisible(Activar);
}

void frmPeso::Controlado(bool Activar)
{
    Marcar_Controlado(*this, Activar);
}

// ---------------------------------------------------------------------------------------------
// Tabs, copies and key filters

void frmPeso::tbsOptions_Click()
{
    // Index 1 is the second-pass tab. Each branch enables one option pane, disables the other and
    // swaps the truck pictures.
    if (tbsOptions->currentIndex() == 1) {
        picOptions[0]->setEnabled(false);
        picOptions[1]->setEnabled(true);
        PicCamion->hide();
        PicCamion_2->show();
        bool pesoNeto = false;
        // A PesoNeto setting that cannot be converted leaves Frame1 hidden rather than stopping
        // the tab switch.
        try {
            pesoNeto = CSng(Leer_Config(SECCION_CONTROL, QStringLiteral("PesoNeto"), 1)) == 1;
        } catch (const RuntimeError &) {
        }
        Frame1->setVisible(pesoNeto);
    } else {
        picOptions[0]->setEnabled(true);
        picOptions[1]->setEnabled(false);
        PicCamion->show();
        PicCamion_2->hide();
    }
    update();
}

void frmPeso::Label_ticket_2_Change()
{
    // A ticket label of "123" gives the caption "Segunda Pasada TICKET : 123" on tab 1.
    Titulo_Segunda(QStringLiteral("Segunda Pasada") + QStringLiteral(" TICKET : ") + Label_ticket_2->text());
}

// The tab widget is made as a CajaPestanias, which paints again only what a caption changes.
void frmPeso::Titulo_Segunda(const QString &texto)
{
    static_cast<CajaPestanias *>(tbsOptions)->ponerTexto(1, texto);
}

void frmPeso::cmdImprimir_Click()
{
    // The flag is set before the modal list runs. exec blocks until the list closes, and the
    // dialog is destroyed when this method returns.
    Lista_Abierta = true;
    frmPENDFILE lista(this);
    lista.exec();
}

void frmPeso::cmdImprimir_2_Click()
{
    Lista_Abierta = true;
    frmPLANILLA lista(this);
    lista.exec();
}

void frmPeso::HScroll_copias_Change()
{
    // The label always shows the current slider value as a plain integer.
    Label_copias->setText(QString::number(HScroll_copias->value()));
}

void frmPeso::HScroll_copias_2_Change()
{
    Label_copias_2->setText(QString::number(HScroll_copias_2->value()));
}

namespace {

// A locked box is read-only: it takes no typing and opens no list, by mouse, wheel or key.
bool Abre_Lista_Bloqueada(QObject *watched, QEvent *event)
{
    // watched may be an inner part of a box rather than the box Control_De returns. Only locked
    // combo boxes are filtered; everything else passes on.
    auto *combo = qobject_cast<QComboBox *>(Control_De(watched));
    if (!combo || !Bloqueado(combo))
        return false;
    const QEvent::Type t = event->type();
    // Mouse presses, double-clicks and wheel turns are swallowed only when they reach the box
    // itself. Delivered to another object that maps to the box, they pass.
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::Wheel)
        return watched == combo;
    if (t != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    // These are the keys that step through or open the list. Other keys fall through to the rest
    // of eventFilter.
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_F4;
}

} // namespace

bool frmPeso::eventFilter(QObject *watched, QEvent *event)
{
    // The locked-box check comes first, so a locked combo box never reaches the key handlers or
    // double-click dispatch below.
    if (Abre_Lista_Bloqueada(watched, event))
        return true;
    // Double-clicks on the logo or a caption run their handler but return false, so the widget
    // still receives the event.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Img_Vorta)
            Img_Vorta_DblClick();
        else if (const int i = Label_1.key(qobject_cast<QLabel *>(watched), -1); i >= 0)
            Label_1_DblClick(i);
        else if (const int j = Label_2.key(qobject_cast<QLabel *>(watched), -1); j >= 0)
            Label_2_DblClick(j);
        return false;
    }
    // Leaving a field runs its lookup; a message box or a list opening over it does not.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window or to a popup skips the lookup. The event itself always
        // continues to the widget.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            if (const auto perdida = perdidas_.value(Control_De(watched)))
                perdida();
        return false;
    }
    // Only key presses go further; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A handler registered in teclas_ takes precedence over the tab-bar and fixed-field cases
    // below.
    if (const auto handler = teclas_.value(Control_De(watched)))
        return Filtrar_Tecla(watched, key, handler);
    if (watched == tbsOptions->tabBar()) {
        if (enter) {
            focusNextChild();
            return true;
        }
        return false;
    }
    // Enter maps to 13 and every other key goes through Codigo_Tecla. A result of 0 means the key
    // types no character and is left to the widget.
    int KeyAscii = enter ? 13 : Codigo_Tecla(*key);
    if (KeyAscii == 0)
        return false;
    if (watched == Check_tara)
        Check_tara_KeyPress(KeyAscii);
    else if (watched == Text_Tara)
        Text_Tara_KeyPress(KeyAscii);
    else if (watched == Text_PesoManual)
        Text_PesoManual_KeyPress(KeyAscii);
    else
        return false;
    // A handler cancels a key by setting KeyAscii to 0, and only then is the key swallowed. With
    // any other value the original key event is delivered as it came.
    return KeyAscii == 0;
}

// ---------------------------------------------------------------------------------------------
// Lookup lists

bool frmPeso::Patentes_Controladas() const
{
    // This is the same CtrlModulo test Cambia_Patente_1 makes, with a default of 1, so plates
    // count as controlled unless the setting is 0.
    return CInt(Leer_Config(SECCION_CONTROL, QStringLiteral("CtrlModulo"), 1)) != 0;
}

// ---------------------------------------------------------------------------------------------
// Entry-field events

namespace {

int Mayuscula(int KeyAscii)
{
    // The result is upper-cased within Latin-1. For example, 'a' (97) gives 65 and 'ñ' (241) gives
    // 209. 'ÿ' (255) upper-cases above 255, so it is returned unchanged. Enter (13) passes through
    // as it is.
    const QChar upper = QChar(KeyAscii).toUpper();
    return upper.unicode() < 256 ? upper.unicode() : KeyAscii;
}

} // namespace

void frmPeso::Al_Cambiar(QComboBox *box, void (frmPeso::*lookup)())
{
    // The lookup runs on every edit and again when focus leaves the box, through the entry in
    // perdidas_ that eventFilter reads.
    connect(box, &QComboBox::editTextChanged, this, lookup);
    perdidas_.insert(box, [this, lookup] { (this->*lookup)(); });
}

void frmPeso::conectarEntrada()
{
    // The first-tab plate box is not given to Al_Cambiar. Its change and click handlers only clear
    // the controlled mark and the limits, and its lookup runs on Enter in
    // DBCombo_Patente_KeyPress.
    connect(DBCombo_Patente, &QComboBox::editTextChanged, this, &frmPeso::DBCombo_Patente_Change);
    connect(DBCombo_Patente, &QComboBox::activated, this, &frmPeso::DBCombo_Patente_Click);
    connect(cmdCtrlVec, &QPushButton::clicked, this, &frmPeso::cmdCtrlVec_Click);
    teclas_.insert(DBCombo_Patente, [this](int &k) { DBCombo_Patente_KeyPress(k); });
    teclas_.insert(DBCombo_Patente_2, [this](int &k) { DBCombo_Patente_2_KeyPress(k); });

    Al_Cambiar(DBCombo_Transportista, &frmPeso::Cambia_Nombre_Transportista1);
    Al_Cambiar(DBCombo_Remitente, &frmPeso::Cambia_Nombre_Remitente1);
    Al_Cambiar(DBCombo_Destinatario, &frmPeso::Cambia_Nombre_Destinatario1);
    Al_Cambiar(DBCombo_Producto, &frmPeso::Cambia_Nombre_Producto1);
    Al_Cambiar(DBCombo_Transportista_2, &frmPeso::Cambia_Nombre_Transportista2);
    Al_Cambiar(DBCombo_Remitente_2, &frmPeso::Cambia_Nombre_Remitente2);
    Al_Cambiar(DBCombo_Destinatario_2, &frmPeso::Cambia_Nombre_Destinatario2);
    Al_Cambiar(DBCombo_Producto_2, &frmPeso::Cambia_Nombre_Producto2);
    Al_Cambiar(DBC_T_Codigo, &frmPeso::Cambia_Codigo_Transportista1);
    Al_Cambiar(DBC_R_Codigo, &frmPeso::Cambia_Codigo_Remitente1);
    Al_Cambiar(DBC_D_Codigo, &frmPeso::Cambia_Codigo_Destinatario1);
    Al_Cambiar(DBC_P_Codigo, &frmPeso::Cambia_Codigo_Producto1);
    Al_Cambiar(DBC_T_Codigo_2, &frmPeso::Cambia_Codigo_Transportista2);
    Al_Cambiar(DBC_R_Codigo_2, &frmPeso::Cambia_Codigo_Remitente2);
    Al_Cambiar(DBC_D_Codigo_2, &frmPeso::Cambia_Codigo_Destinatario2);
    Al_Cambiar(DBC_P_Codigo_2, &frmPeso::Cambia_Codigo_Producto2);
    Al_Cambiar(DBCombo_Chofer, &frmPeso::Cambia_Chofer);
    Al_Cambiar(DBCombo_Chofer_2, &frmPeso::Cambia_Chofer_2);
    Al_Cambiar(DBCombo_DNI, &frmPeso::Cambia_DNI);
    Al_Cambiar(DBCombo_DNI_2, &frmPeso::Cambia_DNI_2);
    // The DNI boxes also call DNI_Escrito with their tab index (0 or 1), in addition to the
    // Cambia_DNI lookups connected above.
    for (int tab : {0, 1})
        connect(tab == 0 ? DBCombo_DNI : DBCombo_DNI_2, &QComboBox::editTextChanged, this,
                [this, tab] { DNI_Escrito(tab); });

    // The trailer picture follows the trailer: on the first tab once the plate is long enough.
    connect(DBCombo_Acoplado, &QComboBox::editTextChanged, this, [this](const QString &text) {
        // For example, "AB123" (5 characters) leaves the picture alone, while "AB1234" shows it.
        // The second tab updates on every edit, and both tabs update on focus-out.
        if (text.size() > 5)
            Imagen_Acoplado();
    });
    connect(DBCombo_Acoplado_2, &QComboBox::editTextChanged, this, [this] { Imagen_Acoplado(); });
    for (QComboBox *box : {DBCombo_Acoplado, DBCombo_Acoplado_2})
        perdidas_.insert(box, [this] { Imagen_Acoplado(); });

    // After Enter moves focus on, k stays 13, which Filtrar_Tecla then swallows for every box but
    // a remarks box.
    auto siguiente = [this](int &k) {
        if (k == 13)
            Siguiente_Campo();
    };
    auto mayusculas = [siguiente](int &k) {
        k = Mayuscula(k);
        siguiente(k);
    };
    // Enter moves focus first. Valida_Tecla then sees the box's current text and may change or
    // clear k.
    auto digitos = [siguiente](QComboBox *box) {
        return [siguiente, box](int &k) {
            siguiente(k);
            Valida_Tecla(box->currentText(), k, 1);
        };
    };
    // A space is always dropped from a trailer plate. Only the first tab upper-cases; the second
    // keeps keys as typed.
    auto acoplado = [siguiente](bool mayuscula) {
        return [siguiente, mayuscula](int &k) {
            if (k == ' ') {
                k = 0;
                return;
            }
            if (mayuscula)
                k = Mayuscula(k);
            siguiente(k);
        };
    };
    for (QComboBox *box :
         {DBCombo_Transportista, DBCombo_Remitente, DBCombo_Destinatario, DBCombo_Producto, DBCombo_Transportista_2,
          DBCombo_Remitente_2, DBCombo_Destinatario_2, DBCombo_Producto_2, DBCombo_Chofer})
        teclas_.insert(box, mayusculas);
    // Row 8 is left out here because it gets its own handler below.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 9}) {
        teclas_.insert(Text_Aux(n), mayusculas);
        teclas_.insert(Text_Aux_2(n), mayusculas);
    }
    for (QLineEdit *box : {Text_CUIT_T, Text_CUIT_R, Text_CUIT_D, Text_CUIT_T_2, Text_CUIT_R_2, Text_CUIT_D_2})
        teclas_.insert(box, mayusculas);
    // On a fiscal scale the eighth aux box holds a number.
    for (QLineEdit *box : {Text_Aux8, Text_Aux8_2}) {
        // Upper-casing, and the Enter move that comes with it, runs before the number check.
        teclas_.insert(box, [this, box, mayusculas](int &k) {
            mayusculas(k);
            if (BzaFiscal != 0)
                Valida_Tecla(box->text(), k, 1);
        });
    }
    // Remarks: Enter moves on from an empty box and starts a new line in one with text.
    for (QPlainTextEdit *memo : {Text_memo, Text_memo_2}) {
        // With text present, k stays 13, and Filtrar_Tecla lets a remarks box take it as a new
        // line.
        teclas_.insert(memo, [this, memo](int &k) {
            k = Mayuscula(k);
            if (k == 13 && memo->toPlainText().trimmed().isEmpty()) {
                k = 0;
                Siguiente_Campo();
            }
        });
    }
    // The logo animation scales around, and always ends at, the geometry the logo has when this
    // runs.
    logoDisenio_ = Img_Vorta->geometry();
    Tmr_Logo = new Temporizador(QStringLiteral("Tmr_Logo"), 15, false, this);
    connect(Tmr_Logo, &Temporizador::Timer, this, &frmPeso::Tmr_Logo_Timer);
    Img_Vorta->installEventFilter(this);
    // Captions on both tabs are watched so that eventFilter can dispatch their double-clicks.
    for (auto *captions : {&Label_1, &Label_2}) {
        for (QLabel *caption : *captions)
            caption->installEventFilter(this);
    }
    // The second-tab driver box only moves on with Enter and does not upper-case, unlike
    // DBCombo_Chofer.
    teclas_.insert(DBCombo_Chofer_2, siguiente);
    for (QComboBox *box : {DBC_T_Codigo, DBC_R_Codigo, DBC_D_Codigo, DBC_P_Codigo, DBC_T_Codigo_2, DBC_R_Codigo_2,
                           DBC_D_Codigo_2, DBC_P_Codigo_2, DBCombo_DNI, DBCombo_DNI_2})
        teclas_.insert(box, digitos(box));
    teclas_.insert(DBCombo_Acoplado, acoplado(true));
    teclas_.insert(DBCombo_Acoplado_2, acoplado(false));

    // The boxes take what is typed as typed: a text completed from the list would be looked up
    // as if the operator had typed it, and a plate left would load again as if chosen.
    for (QComboBox *box : findChildren<QComboBox *>()) {
        Tomar_Como_Tecleado(box);
        Vigilar(box, this);
    }
    // Every widget with a key handler is registered as well, including line and text edits that
    // are not combo boxes.
    for (QObject *watched : teclas_.keys())
        Vigilar(static_cast<QWidget *>(watched), this);
    for (QComboBox *box : {DBCombo_Transportista, DBCombo_Remitente, DBCombo_Destinatario, DBCombo_Transportista_2,
                           DBCombo_Remitente_2, DBCombo_Destinatario_2})
        Fijar_Tag(box, QStringLiteral("0"));
}

bool frmPeso::Filtrar_Tecla(QObject *watched, QKeyEvent *key, const std::function<void(int &)> &handler)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // For example, typing 'a' into DBCombo_Transportista gives codigo 97, and the handler turns it
    // into 65. Since that differs, Reenviar_Tecla sends "A" and the original key is swallowed.
    // Typing 'A' is unchanged and returns false, so the box handles it itself.
    const int codigo = enter ? 13 : Codigo_Tecla(*key);
    // Keys that type no character keep their own work.
    if (codigo == 0)
        return false;
    int KeyAscii = codigo;
    handler(KeyAscii);
    // Enter has done its work in the handler; the box itself does nothing with it, but for a
    // remarks box that takes it as a new line.
    if (KeyAscii == 0 || (KeyAscii == 13 && !qobject_cast<QPlainTextEdit *>(watched)))
        return true;
    // A rewritten character is sent as new text, because the key event itself cannot be altered.
    if (KeyAscii != codigo) {
        Reenviar_Tecla(watched, *key, QString(QChar(KeyAscii)), this);
        return true;
    }
    return false;
}

void frmPeso::Siguiente_Campo()
{
    // Queued so focus moves only once the key event now being handled has finished.
    QMetaObject::invokeMethod(
        this, [this] { focusNextChild(); }, Qt::QueuedConnection);
}

void frmPeso::DBCombo_Patente_KeyPress(int &KeyAscii)
{
    // Only an enabled plate box clears the controlled mark.
    if (Habilitado(DBCombo_Patente))
        PreControlado(false);
    if (KeyAscii == ' ') {
        KeyAscii = 0;
        return;
    }
    KeyAscii = Mayuscula(KeyAscii);
    if (KeyAscii == 13) {
        // Imagen_Chasis reads Vehiculo_Nuevo, which this lookup resets, so the lookup must run
        // first.
        Cambia_Patente_1();
        Imagen_Chasis();
        Siguiente_Campo();
        DBCombo_Acoplado->setFocus();
    }
}

void frmPeso::DBCombo_Patente_2_KeyPress(int &KeyAscii)
{
    // The second-tab plate only upper-cases and moves on; no lookup runs from here.
    KeyAscii = Mayuscula(KeyAscii);
    if (KeyAscii == 13)
        Siguiente_Campo();
}

void frmPeso::DBCombo_Patente_Change()
{
    if (Habilitado(DBCombo_Patente))
        PreControlado(false);
    // A list refill writing the same plate back is no change of truck.
    if (DBCombo_Patente->currentText() != patenteLimites_)
        Soltar_Limites();
}

void frmPeso::Soltar_Limites()
{
    patenteLimites_.clear();
    // Both maxima go back to the default, and Colorear_Pesos recolours the weights against it.
    PesoMax1 = PESO_MAXIMO_DEFECTO;
    Peso_Maximo = PESO_MAXIMO_DEFECTO;
    Descripcion_Vehiculo.clear();
    // A tare the operator typed stays; one a lookup wrote belonged to that plate.
    if (!taraLimites_.isEmpty() && Text_Tara->text() == taraLimites_)
        Text_Tara->clear();
    taraLimites_.clear();
    Colorear_Pesos();
}

void frmPeso::DBCombo_Patente_Click()
{
    if (Habilitado(DBCombo_Patente))
        PreControlado(false);
}

// ---------------------------------------------------------------------------------------------
// Plate entry

QString frmPeso::Elegir(const QString &titulo, const QStringList &entradas)
{
    // An empty list returns an empty string without showing the menu.
    return entradas.isEmpty() ? QString() : frmMenu::Elegir(this, titulo, entradas);
}

void frmPeso::Cambia_Patente_1()
{
    // The error context is set up front and set again in the catch, because the lookups fired by
    // the filled boxes may overwrite it.
    auto contexto = [this] {
        Msg_Error = QStringLiteral("Error al cambiar la patente en la 1º pasada.");
        Rutina_Error = QStringLiteral("Rutina: Cambia_Patente_1");
        Paso_Error = 300;
    };
    contexto();
    const QString patente = DBCombo_Patente->currentText();
    // An empty plate does nothing, and any limits already loaded stay.
    if (patente.isEmpty())
        return;
    bool combinaciones = false;
    try {
        if (CInt(Leer_Config(SECCION_CONTROL, QStringLiteral("CtrlModulo"), 1)) != 0) {
            Patente_Controlada(patente);
        } else {
            combinaciones = true;
            Patente_Combinaciones(patente);
        }
    } catch (const std::exception &) {
        // A vehicle whose limits could not be read all the way is weighed against the
        // default maximum and described as nothing, never as the truck before it.
        if (combinaciones)
            Soltar_Limites();
        // The lookups the filled fields ran may have left their own context.
        contexto();
        Error_Manager();
    }
}

void frmPeso::Patente_Controlada(const QString &patente)
{
    const std::optional<Registro_Controlado> registro = Leer_Controlado(patente);
    if (!registro) {
        // Without a record, only the trailer, driver and DNI boxes are emptied; names, aux rows
        // and remarks keep what they held.
        for (QComboBox *box : {DBCombo_Acoplado, DBCombo_Chofer, DBCombo_DNI})
            box->setEditText(QString());
        return;
    }
    // setEditText emits editTextChanged, so each name written here runs the lookup connected by
    // Al_Cambiar.
    DBCombo_Transportista->setEditText(registro->T_Nombre);
    DBCombo_Remitente->setEditText(registro->R_Nombre);
    DBCombo_Destinatario->setEditText(registro->D_Nombre);
    DBCombo_Producto->setEditText(registro->P_Nombre);
    for (int n = 1; n <= 9; ++n)
        Text_Aux(n)->setText(registro->Aux[size_t(n - 1)]);
    Text_memo->setPlainText(registro->Info);
    DBCombo_Acoplado->setEditText(registro->Acoplado);
    DBCombo_Chofer->setEditText(registro->Chofer);
    if (registro->ControlV.isNull())
        throw RuntimeError(QStringLiteral("Uso no válido de Null"), 94);
    Resultado_Control = CBool(registro->ControlV);
    ImageControl->setPixmap((Resultado_Control ? ImageOK : ImageMal)->pixmap());
    PreControlado(true);
}

void frmPeso::Patente_Combinaciones(const QString &patente)
{
    Vehiculo_Nuevo = false;
    // The limits are released before the lookup, so an empty or failed lookup leaves defaults
    // rather than the previous truck's values.
    Soltar_Limites();

    const std::optional<Limites_Vehiculo> limites = Combinaciones_Patente(
        patente, [this](const QString &titulo, const QStringList &entradas) { return Elegir(titulo, entradas); });
    if (!limites)
        return;
    // Only PesoMax1 takes the vehicle's value; Peso_Maximo keeps the default that Soltar_Limites
    // set.
    PesoMax1 = limites->Peso_Maximo;
    // The tare goes into the box whole, as a pass reads it back; one the ticket cannot show is
    // refused here, since the box would cut it, and leaves the box empty.
    QString tara;
    // A tare of 0 also leaves the box empty.
    if (limites->Tara != 0 && !Excede_Ticket(limites->Tara, QStringLiteral("La tara del vehículo")))
        tara = Texto_Peso_Caja(limites->Tara);
    Text_Tara->setText(tara);
    patenteLimites_ = patente;
    // taraLimites_ is taken from the box after writing, so Soltar_Limites compares it with exactly
    // the text the box shows.
    taraLimites_ = Text_Tara->text();
    Colorear_Pesos();
}

// ---------------------------------------------------------------------------------------------
// Type pictures

void frmPeso::Imagen_Chasis()
{
    const bool segunda = tbsOptions->currentIndex() == 1;
    // A vehicle entering for the first time has no type on record to show, and the picture
    // of the truck before it is not this one's.
    if (!segunda && Vehiculo_Nuevo) {
        Vaciar_Imagen(ImgChasis);
        return;
    }
    // The second tab always shows a picture, whatever Vehiculo_Nuevo says. true selects the
    // chassis type and false the trailer type.
    Mostrar_Imagen_Tipo(segunda ? ImgChasis_2 : ImgChasis, true,
                        (segunda ? DBCombo_Patente_2 : DBCombo_Patente)->currentText());
}

void frmPeso::Imagen_Acoplado()
{
    const bool segunda = tbsOptions->currentIndex() == 1;
    Mostrar_Imagen_Tipo(segunda ? ImgAcoplado_2 : ImgAcoplado, false,
                        (segunda ? DBCombo_Acoplado_2 : DBCombo_Acoplado)->currentText());
}

// ---------------------------------------------------------------------------------------------
// Second-pass plate and data panel

namespace {

// Whether the flags of aux row n show its box: the first character, a digit.
bool Aux_Visible(int n)
{
    const QString text = Leer_Config(SECCION_GLOBAL, QStringLiteral("A_AUX") + QString::number(n),
                                     n <= 6 ? QStringLiteral("10") : QStringLiteral("00"))
                             .toString();
    // Only the first character is checked, so a value whose last character is not a digit passes
    // here but throws in auxFlags.
    if (text.isEmpty() || text.front().unicode() > 127 || !text.front().isDigit())
        throw RuntimeError(QStringLiteral("No coinciden los tipos"), 13);
    return text.front() != QLatin1Char('0');
}

} // namespace

void frmPeso::Datos_2(bool valor)
{
    // Hidden data are no loaded weighing: nothing can be completed from them.
    if (!valor)
        ID_Pendiente = 0;
    // The net-weight timer runs only while the second-tab data are shown.
    Tmr_Neto->setEnabled(valor);
    for (QWidget *w : std::initializer_list<QWidget *>{DBCombo_Transportista_2, DBCombo_Destinatario_2, DBCombo_Remitente_2,
                                                       DBCombo_Producto_2, DBCombo_Chofer_2, DBCombo_DNI_2,
                                                       DBCombo_Acoplado_2, Label_Neto, Label_NetoAux, Text_memo_2})
        w->setVisible(valor);
    const std::initializer_list<QWidget *> cuits = {Text_CUIT_T_2, Text_CUIT_R_2, Text_CUIT_D_2};
    const std::initializer_list<QWidget *> codigos = {DBC_T_Codigo_2, DBC_R_Codigo_2, DBC_D_Codigo_2, DBC_P_Codigo_2};
    // Visibility follows the same settings cargar_labels reads for the first tab. A faulty A_AUX
    // value throws here after the common fields are already shown and the timer enabled.
    if (valor) {
        for (int n = 1; n <= 9; ++n)
            Text_Aux_2(n)->setVisible(Aux_Visible(n));
        const bool cuit = shownBy(QStringLiteral("MCUIT"));
        for (QWidget *w : cuits)
            w->setVisible(cuit);
        const bool codigo = shownBy(QStringLiteral("MCODIGOS"));
        for (QWidget *w : codigos)
            w->setVisible(codigo);
        return;
    }
    for (int n = 1; n <= 9; ++n)
        Text_Aux_2(n)->hide();
    for (QWidget *w : cuits)
        w->hide();
    for (QWidget *w : codigos)
        w->hide();
}

// ---------------------------------------------------------------------------------------------
// Lookups of the second-pass tab

void frmPeso::Cambia_Nombre_Transportista2()
{
    // Index 1 selects the second-tab boxes, as in DNI_Escrito.
    Buscar_Nombre(Rol::Transportista, 1);
}
void frmPeso::Cambia_Nombre_Remitente2()
{
    Buscar_Nombre(Rol::Remitente, 1);
}
void frmPeso::Cambia_Nombre_Destinatario2()
{
    Buscar_Nombre(Rol::Destinatario, 1);
}
void frmPeso::Cambia_Nombre_Producto2()
{
    Buscar_Nombre(Rol::Producto, 1);
}
void frmPeso::Cambia_Codigo_Transportista2()
{
    Buscar_Codigo(Rol::Transportista, 1);
}
void frmPeso::Cambia_Codigo_Remitente2()
{
    Buscar_Codigo(Rol::Remitente, 1);
}
void frmPeso::Cambia_Codigo_Destinatario2()
{
    Buscar_Codigo(Rol::Destinatario, 1);
}
void frmPeso::Cambia_Codigo_Producto2()
{
    Buscar_Codigo(Rol::Producto, 1);
}
void frmPeso::Cambia_Chofer_2()
{
    Buscar_Chofer(1);
}
void frmPeso::Cambia_DNI_2()
{
    Buscar_DNI(1);
}

// ---------------------------------------------------------------------------------------------
// Document check

bool frmPeso::Control_Vehicular()
{
    return Control_Vehicular_De(*this);
}

void frmPeso::cmdCtrlVec_Click()
{
    Pulsar_Control(*this);
}

// ---------------------------------------------------------------------------------------------
// Caption double-clicks

void frmPeso::Label_1_DblClick(int Index)
{
    // The first argument is the tab (0 here and 1 below). Any refill the master list asks for runs
    // through Rellenar, so a failure is reported rather than propagated.
    Abrir_Maestro_De(0, Index, [this](const std::function<void()> &refill) { Rellenar(refill); });
}

void frmPeso::Label_2_DblClick(int Index)
{
    Abrir_Maestro_De(1, Index, [this](const std::function<void()> &refill) { Rellenar(refill); });
}

void frmPeso::Rellenar(const std::function<void()> &refill)
{
    try {
        refill();
    } catch (const std::exception &) {
        // The lists keep what they held; the texts were written back by each filler.
        Paso_Error = 450;
        Msg_Error = QStringLiteral("No se pudo actualizar las listas.");
        Rutina_Error = QStringLiteral("Rutina: Llena_Listas (Doble click en la etiqueta)");
        Error_Manager();
    }
}

// ---------------------------------------------------------------------------------------------
// Logo

void frmPeso::Img_Vorta_DblClick()
{
    // A double-click during the animation starts it again; it always ends at the designed place.
    logoCuadro_ = 0;
    Tmr_Logo->setEnabled(true);
    // Called at once, so the first frame is drawn without waiting for a tick.
    Tmr_Logo_Timer();
}

void frmPeso::Tmr_Logo_Timer()
{
    constexpr int kCuadros = 41;
    // Guards against a tick that arrives after the animation has already ended.
    if (logoCuadro_ >= kCuadros) {
        Tmr_Logo->setEnabled(false);
        Img_Vorta->setGeometry(logoDisenio_);
        return;
    }
    // t runs from 1.0 at frame 0, through 0 at frame 20, back to 1.0 at frame 40, so the logo
    // shrinks to nothing and grows back. For example, with a width of 200, frame 10 gives t 0.5, a
    // width of 100 and a left offset of 50, keeping it centred.
    const double t = std::abs(-1.0 + 0.05 * logoCuadro_);
    const QRect &d = logoDisenio_;
    const int ancho = int(std::lround(t * d.width()));
    const int alto = int(std::lround(t * d.height()));
    Img_Vorta->setGeometry(d.left() + (d.width() - ancho) / 2, d.top() + (d.height() - alto) / 2, ancho, alto);
    ++logoCuadro_;
    // After frame 40 the counter reaches 41, so the timer stops right away and the exact designed
    // geometry replaces the rounded one.
    if (logoCuadro_ >= kCuadros) {
        Tmr_Logo->setEnabled(false);
        Img_Vorta->setGeometry(logoDisenio_);
    }
}
