/*
 * Edits the program settings in a modal dialog of seven tabs. Construction builds the controls,
 * connects the rules, and then Form_Load reads each stored value into its control through
 * cargarCasilla, cargarLista, cargarOpcion or cargarCopias. A stored value that no control can
 * show is kept as text in sinEleccion_, or in caracterAux_ for one character of an A_AUXn key, and
 * the matching valor* method writes it back unchanged on Aceptar. Any change of that control, by
 * the operator or by a rule, drops the kept text. Only the shown tab's panel is enabled. Aceptar
 * checks the passwords, the ports and the ticket number, writes the global and control sections,
 * and sets the ticket counter separately.
 */
#include "options/frmOptions.h"

#include "foundation/Contrasenias.h"
#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "foundation/Ventanas.h"
#include "link/EnlaceTCP.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "platform/UserStore.h"
#include "tickets/ModeloTicket.h"
#include "tickets/frmTicket.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace {

// The section of the user store that keeps the two exchange-file paths, "Pesar_0" and "Pesar_1".
const QString kOptions = QStringLiteral("Options");
// The model number is appended for the frame titles: model 3 gives "Campos auxiliares de ticket3".
const QString kCamposAux = QStringLiteral("Campos auxiliares de ticket");

// Ticket-model items of the captions of AUX1 to AUX9.
constexpr std::array<int, 9> kItemsAux = {11, 12, 13, 25, 26, 27, 35, 36, 37};

// Light yellow of the ticket-number box while it can be edited.
const QColor kAmarilloClaro(0xFF, 0xFF, 0xC0);

// The largest ticket number the counter may be set to: a take must still be able to advance it.
constexpr qint64 kMayorTicket = std::numeric_limits<qint32>::max() - 1;

QVariant global(const QString &key, const QVariant &defaultValue)
{
    // Reads one key of the global section, with the default used when the key is missing.
    return Leer_Config(SECCION_GLOBAL, key, defaultValue);
}

// A stored whole number; nothing for any other text.
std::optional<int> entero(const QVariant &value)
{
    // Every stored number goes through this, so a value such as "abc" yields nothing and is kept
    // aside by the callers.
    return Entero_Ajuste(Texto_Valor(value));
}

// Check boxes hold 0 clear, 1 checked, 2 grey, as the settings store them.
int valorVB(const QCheckBox *box)
{
    // The inverse of fijarVB: the state is turned back into the stored digit, and an unchecked box
    // gives 0.
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

bool marcada(const QCheckBox *box)
{
    return valorVB(box) == 1;
}

void fijarVB(QCheckBox *box, int value)
{
    // Tristate is switched on only for a grey value, so a box loaded as 0 or 1 cannot be clicked
    // into grey. The callers pass only 0 to 2; any other number would leave the box clear.
    box->setTristate(value == 2);
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// The number value of one character of A_AUXn: a non-digit counts as 0.
int digito(const QString &text, qsizetype at)
{
    // Both an index past the end and a negative one count as 0, so an empty stored string gives 0
    // for both characters.
    if (at < 0 || at >= text.size() || !text.at(at).isDigit())
        return 0;
    return text.at(at).digitValue();
}

QCheckBox *casilla(const char *name, const QString &caption)
{
    auto *box = Nombrado(new QCheckBox(caption), name);
    // A grey box turns clear or checked by a click, never grey again.
    QObject::connect(box, &QCheckBox::clicked, box, [box] {
        // clicked comes only from the operator, so a box loaded grey through fijarVB stays grey
        // until it is clicked.
        if (box->checkState() != Qt::PartiallyChecked)
            box->setTristate(false);
    });
    return box;
}

QRadioButton *opcion(const QString &name, const QString &caption)
{
    auto *option = new QRadioButton(caption);
    option->setObjectName(name);
    return option;
}

QLabel *etiqueta(const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption);
    label->setObjectName(name);
    return label;
}

QLineEdit *caja(const QString &name)
{
    auto *box = new QLineEdit;
    box->setObjectName(name);
    return box;
}

QGroupBox *marco(const QString &name, const QString &caption)
{
    auto *frame = new QGroupBox(caption);
    frame->setObjectName(name);
    return frame;
}

// The ids run on from firstId in list order, so checkedId() equals the stored number: for
// {optSerie, optTCP} they are 0 and 1.
QButtonGroup *grupo(QObject *owner, std::initializer_list<QRadioButton *> options, int firstId = 0)
{
    auto *group = new QButtonGroup(owner);
    int id = firstId;
    for (QRadioButton *option : options)
        group->addButton(option, id++);
    return group;
}

// Leaves a group of options without a selected one.
void sinSeleccion(QButtonGroup *group)
{
    // An exclusive group does not let its checked button be cleared, so exclusivity is lifted
    // while every button is unchecked and then restored.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

} // namespace

// The order matters: the controls must exist before conectar finds them with findChildren. The
// rules are connected before Form_Load, so loading a value runs its rule exactly as an operator's
// change would.
frmOptions::frmOptions(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Opciones"));

    SSTab1 = Nombrado(new QTabWidget, "SSTab1");
    // The tab order fixes the panel indexes used elsewhere: 0 communication, 2 ticket, 3 data
    // (whose opening reloads the auxiliary names), 6 fiscal.
    const QStringList tabs = {QStringLiteral("Comunicacion"),  QStringLiteral("Pesaje"),
                              QStringLiteral("Ticket"),        QStringLiteral("Datos"),
                              QStringLiteral("Seguridad"),     QStringLiteral("Ctrl. Vehicular"),
                              QStringLiteral("Balanza Fiscal")};
    for (int n = 0; n < 7; ++n) {
        picOptions[n] = new QWidget;
        picOptions[n]->setObjectName(QStringLiteral("picOptions_%1").arg(n));
        SSTab1->addTab(picOptions[n], tabs[n]);
    }
    construirComunicacion();
    construirPesaje();
    construirTicket();
    construirDatos();
    construirSeguridad();
    construirControl();
    construirFiscal();

    cmdOK = Nombrado(new QPushButton(QStringLiteral("Aceptar")), "cmdOK");
    cmdCancel = Nombrado(new QPushButton(QStringLiteral("Cancelar")), "cmdCancel");
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(Fila_Botones({cmdOK, cmdCancel}));

    // State before loading.
    Chk_Bza_1->setChecked(true);
    Chk_Bza_2->setChecked(true);
    Chk_TaraManual->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        // conectar has not run yet, so setting the scroll to 1 does not update its label; the
        // label is given "1" by hand.
        HScroll_copias[i]->setValue(1);
        Label_Ticket[i]->setText(QStringLiteral("1"));
        fraSerie[i]->setEnabled(false);
        FraTCP[i]->setEnabled(false);
    }
    // The ticket number stays locked until a double click on it.
    Bloquear(Txt_NTicket, true);
    // Every panel starts disabled; the call of SSTab1_Click that ends Form_Load enables the first.
    for (QWidget *panel : picOptions)
        panel->setEnabled(false);

    conectar();
    Form_Load();
}

// ---------------------------------------------------------------------------------------------
// Controls

void frmOptions::construirComunicacion()
{
    // The same four captions serve both scales; indices says which Label1 entry each scale uses
    // for them.
    const QStringList fijas = {QStringLiteral("Indicador:"), QStringLiteral("Baudios:"), QStringLiteral("Remote Host:"),
                               QStringLiteral("Remote Port:")};
    // Caption indexes of each scale: indicator, baud, host, port.
    const int indices[2][4] = {{0, 1, 6, 7}, {3, 2, 5, 4}};
    // The two scale frames stand side by side in the first tab.
    auto *fila = new QHBoxLayout(picOptions[0]);
    for (int i = 0; i < 2; ++i) {
        const QString s = QString::number(i + 1);
        const QString n = QString::number(i);
        Frm_Bza[i] = marco(QStringLiteral("Frm_Bza_") + s, QString());
        QCheckBox *encendida = casilla(i == 0 ? "Chk_Bza_1" : "Chk_Bza_2", QStringLiteral("Balanza ") + s);
        (i == 0 ? Chk_Bza_1 : Chk_Bza_2) = encendida;
        // Scale 1 takes Label1 entries 0, 1, 6 and 7, and scale 2 takes 3, 2, 5 and 4, in the
        // order indicator, baud, host, port. elegirEnlace and Chk_Bza_2_Click use these same
        // indexes.
        for (int k = 0; k < 4; ++k)
            Label1[indices[i][k]] = etiqueta(QStringLiteral("Label1_%1").arg(indices[i][k]), fijas[k]);
        QLabel *puerto = etiqueta(i == 0 ? QStringLiteral("Label2") : QStringLiteral("Label3"), QStringLiteral("Puerto:"));
        (i == 0 ? Label2 : Label3) = puerto;

        ListaIndicador[i] = new QComboBox;
        ListaIndicador[i]->setObjectName(QStringLiteral("ListaIndicador_") + n);
        ListaPuerto[i] = new QComboBox;
        ListaPuerto[i]->setObjectName(QStringLiteral("ListaPuerto_") + n);
        ListaBaudios[i] = new QComboBox;
        ListaBaudios[i]->setObjectName(QStringLiteral("ListaBaudios_") + n);
        // The indicators are told apart by the end of their names: each shows whole.
        ListaIndicador[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The filter drops typed characters on these lists, so an entry can only be picked.
        for (QComboBox *list : {ListaIndicador[i], ListaPuerto[i], ListaBaudios[i]})
            list->installEventFilter(this);

        optSerie[i] = opcion(QStringLiteral("optSerie_") + n, QStringLiteral("Serie"));
        optTCP[i] = opcion(QStringLiteral("optTCP_") + n, QStringLiteral("Ethernet (TCP/IP)"));
        // Ids 0 (serial) and 1 (TCP) are the stored values of Comunicacion_1 and Comunicacion_2.
        grupoLink_[i] = grupo(this, {optSerie[i], optTCP[i]});

        fraSerie[i] = marco(QStringLiteral("fraSerie_") + n, QString());
        Rejilla({{puerto, ListaPuerto[i]}, {Label1[indices[i][1]], ListaBaudios[i]}}, fraSerie[i]);
        FraTCP[i] = marco(QStringLiteral("FraTCP_") + n, QString());
        Txt_TCP_RemoteHost[i] = caja(QStringLiteral("Txt_TCP_RemoteHost_") + n);
        Txt_TCP_RemotePort[i] = caja(QStringLiteral("Txt_TCP_RemotePort_") + n);
        Rejilla({{Label1[indices[i][2]], Txt_TCP_RemoteHost[i]}, {Label1[indices[i][3]], Txt_TCP_RemotePort[i]}}, FraTCP[i]);

        QCheckBox *modbus = casilla(i == 0 ? "Chk_ModBus_1" : "Chk_ModBus_2", QStringLiteral("ModBus"));
        QLineEdit *id = caja(QStringLiteral("Txt_ModBusID_") + s);
        id->setText(i == 0 ? QStringLiteral("50") : QStringLiteral("51"));
        QLabel *lblId = etiqueta(QStringLiteral("Lbl_ID_") + s, QStringLiteral("ID:"));
        (i == 0 ? Chk_ModBus_1 : Chk_ModBus_2) = modbus;
        (i == 0 ? Txt_ModBusID_1 : Txt_ModBusID_2) = id;
        (i == 0 ? Lbl_ID_1 : Lbl_ID_2) = lblId;
        // The "..." button is added hidden and disabled below, but its click stays connected; the
        // "Pesar" entry of the indicator list calls its handler directly.
        cmd_Pesar[i] = new QPushButton(QStringLiteral("..."));
        cmd_Pesar[i]->setObjectName(QStringLiteral("cmd_Pesar_") + n);

        auto *v = new QVBoxLayout(Frm_Bza[i]);
        v->addWidget(encendida);
        v->addWidget(Label1[indices[i][0]]);
        v->addWidget(ListaIndicador[i]);
        auto *opciones = new QHBoxLayout;
        opciones->addWidget(optSerie[i]);
        opciones->addWidget(optTCP[i]);
        v->addLayout(opciones);
        v->addWidget(fraSerie[i]);
        v->addWidget(FraTCP[i]);
        for (QWidget *oculto : std::initializer_list<QWidget *>{modbus, id, lblId, cmd_Pesar[i]}) {
            v->addWidget(oculto);
            oculto->setVisible(false);
            oculto->setEnabled(false);
        }
        v->addStretch();
        fila->addWidget(Frm_Bza[i]);
    }
}

void frmOptions::construirPesaje()
{
    auto *frame = marco(QStringLiteral("Frame_Pesaje"), QStringLiteral("Ventana de pesaje"));
    Chk_TBD = casilla("Chk_TBD", QStringLiteral("Usar solo Transportistas en Bases de Datos"));
    Chk_CBD = casilla("Chk_CBD", QStringLiteral("Usar solo Clientes en Bases de Datos"));
    Chk_PBD = casilla("Chk_PBD", QStringLiteral("Usar solo Productos en Bases de Datos"));
    Chk_CLIENTEP = casilla("Chk_CLIENTEP", QStringLiteral("Usar siempre cliente principal"));
    Chk_MCUIT = casilla("Chk_MCUIT", QStringLiteral("Mostrar CUIT"));
    Chk_MCODIGOS = casilla("Chk_MCODIGOS", QStringLiteral("Mostrar Codigos"));
    Chk_cero = casilla("Chk_cero", QStringLiteral("Forzar el paso por cero de la balanza"));
    Chk_PMultiples = casilla("Chk_PMultiples", QStringLiteral("Permitir multiples pesadas (balanzas cortas o de ejes)"));
    Chk_PDETALLE = casilla("Chk_PDETALLE", QStringLiteral("Preguntar por detalle de productos"));
    Chk_BalAuto = casilla("Chk_BalAuto", QStringLiteral("Detección automática de Balanza"));
    // "&&" shows one literal "&" instead of marking a shortcut key.
    Chk_FechaHora = casilla("Chk_FechaHora", QStringLiteral("Usar Fecha como F&&H 1ª pasada y Hora como F&&H 2ª"));
    Chk_Repesada = casilla("Chk_Repesada", QStringLiteral("Permitir pesadas intermedias"));
    Chk_TaraManual =
        casilla("Chk_TaraManual", QStringLiteral("Permitir ingreso de Tara Manual (solo usuarios con Jerarquia SUPERIOR)"));
    Chk_PesoManual =
        casilla("Chk_PesoManual", QStringLiteral("Permitir ingreso de Peso Manual (solo usuarios con Jerarquia SUPERIOR)"));
    auto *v = new QVBoxLayout(frame);
    v->setSpacing(2);
    // The layout order is the order on screen. The keys these boxes load and save are paired in
    // Form_Load and guardarArchivo.
    for (QCheckBox *box : {Chk_TBD, Chk_CBD, Chk_PBD, Chk_CLIENTEP, Chk_MCUIT, Chk_MCODIGOS, Chk_cero, Chk_PMultiples,
                           Chk_PDETALLE, Chk_BalAuto, Chk_FechaHora, Chk_Repesada, Chk_TaraManual, Chk_PesoManual})
        v->addWidget(box);
    auto *panel = new QVBoxLayout(picOptions[1]);
    panel->addWidget(frame);
    panel->addStretch();
}

void frmOptions::construirTicket()
{
    auto *modo = marco(QStringLiteral("Frame_Modo"), QStringLiteral("Modo de impresion"));
    Option2[0] = opcion(QStringLiteral("Option2_0"), QStringLiteral("Administrador de impresion"));
    Option2[1] = opcion(QStringLiteral("Option2_1"), QStringLiteral("Impresion directa vía puerto COM (RS232)"));
    // Id 0 is the print manager and id 1 direct printing; Option2_Click shows one set of frames or
    // the other.
    grupoModoImp_ = grupo(this, {Option2[0], Option2[1]});
    auto *vModo = new QVBoxLayout(modo);
    vModo->addWidget(Option2[0]);
    vModo->addWidget(Option2[1]);

    Frame5 = marco(QStringLiteral("Frame5"), QStringLiteral("Puerto COM"));
    cmbPuertoImp = Nombrado(new QComboBox, "cmbPuertoImp");
    cmbPuertoImp->installEventFilter(this);
    Rejilla({{etiqueta(QStringLiteral("Label_PuertoImp"), QStringLiteral("Puerto:")), cmbPuertoImp}}, Frame5);
    Frame2 = marco(QStringLiteral("Frame2"), QStringLiteral("Configuración"));
    txtPueImpSet = caja(QStringLiteral("txtPueImpSet"));
    (new QVBoxLayout(Frame2))->addWidget(txtPueImpSet);

    FraTamPapel = marco(QStringLiteral("FraTamPapel"), QStringLiteral("Tamaño del Papel"));
    const QStringList papeles = {QStringLiteral("A4 210 x 297 mm"), QStringLiteral("A5 148 x 210 mm"),
                                 QStringLiteral("Configuración impresora")};
    FraOrientacion = marco(QStringLiteral("FraOrientacion"), QStringLiteral("Orientación"));
    const QStringList orientaciones = {QStringLiteral("Vertical"), QStringLiteral("Horizontal"),
                                       QStringLiteral("Configuración impresora")};
    auto *vPapel = new QVBoxLayout(FraTamPapel);
    auto *vOrientacion = new QVBoxLayout(FraOrientacion);
    for (int n = 0; n < 3; ++n) {
        OptTamPapel[n] = opcion(QStringLiteral("OptTamPapel_%1").arg(n), papeles[n]);
        vPapel->addWidget(OptTamPapel[n]);
        OptOrientacion[n] = opcion(QStringLiteral("OptOrientacion_%1").arg(n), orientaciones[n]);
        vOrientacion->addWidget(OptOrientacion[n]);
    }
    grupoPapel_ = grupo(this, {OptTamPapel[0], OptTamPapel[1], OptTamPapel[2]});
    grupoOrientacion_ = grupo(this, {OptOrientacion[0], OptOrientacion[1], OptOrientacion[2]});

    QGroupBox *copias[2];
    for (int i = 0; i < 2; ++i) {
        copias[i] = marco(QStringLiteral("Frame_Copias_%1").arg(i),
                          i == 0 ? QStringLiteral("Copias 1º Pasada") : QStringLiteral("Copias 2º Pasada"));
        Label_Ticket[i] = etiqueta(QStringLiteral("Label_Ticket_%1").arg(i), QString());
        Label_Ticket[i]->setAlignment(Qt::AlignCenter);
        HScroll_copias[i] = new QScrollBar(Qt::Horizontal);
        HScroll_copias[i]->setObjectName(QStringLiteral("HScroll_copias_%1").arg(i));
        // From 0 to 5 copies. The same range bounds cargarCopias, so a stored 6 is kept aside
        // instead of being clamped.
        HScroll_copias[i]->setRange(0, 5);
        HScroll_copias[i]->setPageStep(2);
        auto *v = new QVBoxLayout(copias[i]);
        v->addWidget(Label_Ticket[i]);
        v->addWidget(HScroll_copias[i]);
    }

    Frm_Ticket = marco(QStringLiteral("Frm_Ticket"), QStringLiteral("Ticket a imprimir"));
    auto *vTicket = new QVBoxLayout(Frm_Ticket);
    // The ids are 1 to 5, added directly rather than through grupo, so checkedId() is the model
    // number itself and -1 when none is chosen.
    grupoTicket_ = new QButtonGroup(this);
    for (int n = 1; n <= 5; ++n) {
        Option1[n] = opcion(QStringLiteral("Option1_%1").arg(n), Nombre_Modelo(n));
        grupoTicket_->addButton(Option1[n], n);
        vTicket->addWidget(Option1[n]);
    }
    Command1 = Nombrado(new QPushButton(QStringLiteral("Editor")), "Command1");
    Command1->setAutoDefault(false);
    vTicket->addWidget(Command1);

    auto *informacion = marco(QStringLiteral("Frame_Informacion"), QStringLiteral("Información"));
    chkConfirmar = casilla("chkConfirmar", QStringLiteral("Confirmar Impresiones"));
    ChkLogo = casilla("ChkLogo", QStringLiteral("Imprimir fondo (logo)"));
    auto *vInfo = new QVBoxLayout(informacion);
    vInfo->addWidget(chkConfirmar);
    vInfo->addWidget(ChkLogo);

    auto *grid = new QGridLayout(picOptions[2]);
    auto *izquierda = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{modo, Frame5, Frame2, FraTamPapel, FraOrientacion})
        izquierda->addWidget(w);
    izquierda->addStretch();
    auto *centro = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{copias[0], copias[1], informacion})
        centro->addWidget(w);
    centro->addStretch();
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(Frm_Ticket);
    derecha->addStretch();
    grid->addLayout(izquierda, 0, 0);
    grid->addLayout(centro, 0, 1);
    grid->addLayout(derecha, 0, 2);
}

void frmOptions::construirDatos()
{
    FrmCamposAux = marco(QStringLiteral("FrmCamposAux"), kCamposAux);
    auto *grid = new QGridLayout(FrmCamposAux);
    grid->addWidget(etiqueta(QStringLiteral("Label_Nombre"), QStringLiteral("Nombre")), 0, 1);
    grid->addWidget(etiqueta(QStringLiteral("Label_Valor"), QStringLiteral("Valor por defecto")), 0, 2);
    grid->addWidget(etiqueta(QStringLiteral("Label_VisibleBloq"), QStringLiteral("Visible   Bloq.")), 0, 3, 1, 2);
    // All nine name boxes are made here, but only rows 0 to 5 are placed in this grid.
    // construirFiscal places 6 to 8 on the fiscal tab, so it must run after this method.
    for (int i = 0; i < 9; ++i) {
        TxtAuxNombre[i] = caja(QStringLiteral("TxtAuxNombre_%1").arg(i));
        // Read-only, with their typed keys also dropped in eventFilter: the names are changed only
        // in the ticket designer and are reloaded from there.
        TxtAuxNombre[i]->setReadOnly(true);
        TxtAuxNombre[i]->setToolTip(QStringLiteral("Editar en el Ticket"));
        TxtAuxNombre[i]->installEventFilter(this);
        ChkAuxVisible[i] = casilla("", QString());
        ChkAuxVisible[i]->setObjectName(QStringLiteral("ChkAuxVisible_%1").arg(i));
    }
    // Only AUX1 to AUX6 have a default value and a lock box. AUX7 to AUX9 have only a name and
    // visibility, and valorAux writes "0" as their lock.
    for (int i = 0; i < 6; ++i) {
        TxtAuxValor[i] = caja(QStringLiteral("TxtAuxValor_%1").arg(i));
        ChkAuxLock[i] = casilla("", QString());
        ChkAuxLock[i]->setObjectName(QStringLiteral("ChkAuxLock_%1").arg(i));
        grid->addWidget(etiqueta(QStringLiteral("Label_Aux_%1").arg(i), QStringLiteral("AUX%1 ---->").arg(i + 1)), i + 1, 0);
        grid->addWidget(TxtAuxNombre[i], i + 1, 1);
        grid->addWidget(TxtAuxValor[i], i + 1, 2);
        grid->addWidget(ChkAuxVisible[i], i + 1, 3);
        grid->addWidget(ChkAuxLock[i], i + 1, 4);
    }
    // Rows 1 to 6 hold the fields; the stretch on row 7 keeps them at the top.
    grid->setRowStretch(7, 1);

    auto *fecha = marco(QStringLiteral("Frame_Fecha"), QStringLiteral("Formato de Fecha"));
    txtFecha = caja(QStringLiteral("txtFecha"));
    txtFecha->setToolTip(QStringLiteral("Utilizar DD/MM/YYYY o YYYY/MM/DD"));
    (new QVBoxLayout(fecha))->addWidget(txtFecha);
    auto *numero = marco(QStringLiteral("Frame_NTicket"), QStringLiteral("Numero de Ticket"));
    Txt_NTicket = caja(QStringLiteral("Txt_NTicket"));
    Txt_NTicket->setAlignment(Qt::AlignRight);
    Txt_NTicket->setToolTip(QStringLiteral("doble clic para modificar"));
    // The filter handles double click (unlock), focus out (lock again) and keys (Valida_Tecla) for
    // this box.
    Txt_NTicket->installEventFilter(this);
    (new QVBoxLayout(numero))->addWidget(Txt_NTicket);

    auto *fila = new QHBoxLayout(picOptions[3]);
    fila->addWidget(FrmCamposAux, 3);
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(fecha);
    derecha->addWidget(numero);
    derecha->addStretch();
    fila->addLayout(derecha, 1);
}

void frmOptions::construirSeguridad()
{
    auto *supervisor = marco(QStringLiteral("Frame_Supervisor"), QStringLiteral("Contraseña Supervisor Maestro"));
    txtPassword1 = Caja_Contrasenia("txtPassword1");
    txtPassword2 = Caja_Contrasenia("txtPassword2");
    Rejilla({{etiqueta(QStringLiteral("Label_Supervisor"), QStringLiteral("Supervisor:")), txtPassword1},
             {etiqueta(QStringLiteral("Label_Verificacion1"), QStringLiteral("Verificacion:")), txtPassword2}},
            supervisor);
    auto *operario = marco(QStringLiteral("Frame_Operario"), QStringLiteral("Contraseña Operario Maestro"));
    txtPassword3 = Caja_Contrasenia("txtPassword3");
    txtPassword4 = Caja_Contrasenia("txtPassword4");
    Rejilla({{etiqueta(QStringLiteral("Label_Operario"), QStringLiteral("Operario:")), txtPassword3},
             {etiqueta(QStringLiteral("Label_Verificacion2"), QStringLiteral("Verificacion:")), txtPassword4}},
            operario);
    auto *planta = marco(QStringLiteral("Frame_Planta"), QStringLiteral("Identificación de la Planta y Balanzas"));
    txtPlanta = caja(QStringLiteral("txtPlanta"));
    txtBalCam1 = caja(QStringLiteral("txtBalCam1"));
    txtBalCam2 = caja(QStringLiteral("txtBalCam2"));
    // Each of the three identification boxes takes at most 5 characters.
    for (QLineEdit *box : {txtPlanta, txtBalCam1, txtBalCam2})
        Fijar_Largo(box, 5);
    Rejilla({{etiqueta(QStringLiteral("Label_Planta"), QStringLiteral("Planta:")), txtPlanta},
             {etiqueta(QStringLiteral("Label_BalCam1"), QStringLiteral("Balanza 1:")), txtBalCam1},
             {etiqueta(QStringLiteral("Label_BalCam2"), QStringLiteral("Balanza 2:")), txtBalCam2}},
            planta);
    auto *v = new QVBoxLayout(picOptions[4]);
    v->addWidget(supervisor);
    v->addWidget(operario);
    v->addWidget(planta);
    v->addStretch();
}

void frmOptions::construirControl()
{
    auto *frame = marco(QStringLiteral("Frame_Control"), QStringLiteral("Ventana de pesaje"));
    chkPesoNeto = casilla("chkPesoNeto", QStringLiteral("Mostrar el Peso Neto en 2º Pasada"));
    chkIngresarPT = casilla(
        "chkIngresarPT", QStringLiteral("Verificar el peso del plan de carga (depir peso teorico y verificar 3 por mil)."));
    chkChoferes = casilla("chkChoferes", QStringLiteral("Controlar la documentación de los Choferes."));
    chkChasis = casilla("chkChasis", QStringLiteral("Controlar la documentación de los Chasis."));
    chkAcoplados = casilla("chkAcoplados", QStringLiteral("Controlar la documentación de los Acoplados."));
    auto *v = new QVBoxLayout(frame);
    for (QCheckBox *box : {chkPesoNeto, chkIngresarPT, chkChoferes, chkChasis, chkAcoplados})
        v->addWidget(box);
    Check1 = casilla("Check1", QString());
    Check2 = casilla("Check2", QString());
    Check3 = casilla("Check3", QString());
    Check9 = casilla("Check9", QString());
    Check10 = casilla("Check10", QString());
    Check11 = casilla("Check11", QString());
    Check12 = casilla("Check12", QString());
    for (QCheckBox *box : {Check1, Check2, Check3, Check9, Check10, Check11, Check12}) {
        v->addWidget(box);
        box->setVisible(false);
    }
    auto *panel = new QVBoxLayout(picOptions[5]);
    panel->addWidget(frame);
    panel->addStretch();
}

void frmOptions::construirFiscal()
{
    auto *tipo = marco(QStringLiteral("Frame_TipoBalanza"), QStringLiteral("Tipo de balanza"));
    OptBzaFiscal[0] = opcion(QStringLiteral("OptBzaFiscal_0"), QStringLiteral("Balanza de Torvanes NO FISCAL"));
    OptBzaFiscal[1] = opcion(QStringLiteral("OptBzaFiscal_1"), QStringLiteral("Balanza de Torvanes FISCAL"));
    OptBzaFiscal[2] =
        opcion(QStringLiteral("OptBzaFiscal_2"), QStringLiteral("Balanza de Plataforma FISCAL (Pesaje de PALETS)"));
    // Ids 0 to 2 match BzaFiscal. Choosing 1 or 2 forces ticket model 5 through
    // OptBzaFiscal_Click.
    grupoFiscal_ = grupo(this, {OptBzaFiscal[0], OptBzaFiscal[1], OptBzaFiscal[2]});
    auto *vTipo = new QVBoxLayout(tipo);
    for (QRadioButton *option : OptBzaFiscal)
        vTipo->addWidget(option);

    FrmCamposAux2 = marco(QStringLiteral("FrmCamposAux2"), kCamposAux);
    auto *grid = new QGridLayout(FrmCamposAux2);
    grid->addWidget(etiqueta(QStringLiteral("Label_Nombre2"), QStringLiteral("Nombre")), 0, 1);
    grid->addWidget(etiqueta(QStringLiteral("Label_Visible2"), QStringLiteral("Visible")), 0, 2);
    // Reuses the name and visibility boxes 6 to 8 made by construirDatos; adding them to this grid
    // moves them here, rows 1 to 3.
    for (int i = 6; i < 9; ++i) {
        grid->addWidget(etiqueta(QStringLiteral("Label_Aux_%1").arg(i), QStringLiteral("AUX%1 ---->").arg(i + 1)), i - 5, 0);
        grid->addWidget(TxtAuxNombre[i], i - 5, 1);
        grid->addWidget(ChkAuxVisible[i], i - 5, 2);
    }
    grid->setColumnStretch(1, 1);

    auto *pesaje = marco(QStringLiteral("Frame_Acumular"), QStringLiteral("Ventana de pesaje"));
    ChkAcumularPesadas = casilla("ChkAcumularPesadas", QStringLiteral("Acumular pesadas incluidas en el contenedor"));
    (new QVBoxLayout(pesaje))->addWidget(ChkAcumularPesadas);

    auto *v = new QVBoxLayout(picOptions[6]);
    v->addWidget(tipo);
    v->addWidget(FrmCamposAux2);
    v->addWidget(pesaje);
    v->addStretch();
}

void frmOptions::conectar()
{
    // stateChanged fires on changes made in code as well, so these rules also run while Form_Load
    // sets the boxes.
    connect(Chk_Bza_1, &QCheckBox::stateChanged, this, &frmOptions::Chk_Bza_1_Click);
    connect(Chk_Bza_2, &QCheckBox::stateChanged, this, &frmOptions::Chk_Bza_2_Click);
    for (int i = 0; i < 2; ++i) {
        // toggled fires for the button that turns off too; only the one turning on runs the rule.
        connect(optSerie[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optSerie_Click(i);
        });
        connect(optTCP[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optTCP_Click(i);
        });
        // A change of entry runs the rule; choosing the entry already shown runs it as well,
        // so "Pesar" chosen again picks another exchange file.
        connect(ListaIndicador[i], &QComboBox::currentIndexChanged, this, [this, i] {
            // When the operator picks a different entry, currentIndexChanged comes first and sets
            // the flag, so the activated that follows does not run the rule a second time. Picking
            // the shown entry emits only activated, which then runs it: "Pesar" picked again opens
            // the file dialog again. A change made in code leaves the flag set, which is why
            // Form_Load clears both at its end.
            indicadorCambiado_[i] = true;
            ListaIndicador_Click(i);
        });
        connect(ListaIndicador[i], &QComboBox::activated, this, [this, i] {
            if (!indicadorCambiado_[i])
                ListaIndicador_Click(i);
            indicadorCambiado_[i] = false;
        });
        connect(cmd_Pesar[i], &QPushButton::clicked, this, [this, i] { cmd_Pesar_Click(i); });
        connect(HScroll_copias[i], &QScrollBar::valueChanged, this, [this, i] { HScroll_copias_Change(i); });
    }
    connect(Chk_TaraManual, &QCheckBox::stateChanged, this, &frmOptions::Chk_TaraManual_Click);
    connect(ChkAcumularPesadas, &QCheckBox::stateChanged, this, &frmOptions::ChkAcumularPesadas_Click);
    for (int n = 0; n < 3; ++n)
        connect(OptBzaFiscal[n], &QRadioButton::toggled, this, [this, n](bool on) {
            if (on)
                OptBzaFiscal_Click(n);
        });
    for (int n = 1; n <= 5; ++n)
        connect(Option1[n], &QRadioButton::toggled, this, [this, n](bool on) {
            if (on)
                Option1_Click(n);
        });
    for (int n = 0; n < 2; ++n)
        connect(Option2[n], &QRadioButton::toggled, this, [this, n](bool on) {
            if (on)
                Option2_Click(n);
        });
    for (QLineEdit *box : {txtPassword1, txtPassword2, txtPassword3, txtPassword4})
        connect(box, &QLineEdit::textChanged, this, &frmOptions::txtPassword_Change);
    // currentChanged gives only the new tab, so the old one is kept in tabActual_ for SSTab1_Click
    // to disable.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        const int previous = tabActual_;
        tabActual_ = tab;
        SSTab1_Click(previous);
    });
    connect(Command1, &QPushButton::clicked, this, &frmOptions::Command1_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);

    // A control the operator or a rule changes no longer stores the value it could not show.
    const auto olvidar = [this](const QObject *control) { return [this, control] { sinEleccion_.remove(control); }; };
    // findChildren reaches every box, list and group built so far, including the auxiliary boxes
    // and cmbPuertoImp. A change of any of them drops its kept text. The scrolls are added by
    // hand.
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::stateChanged, this, olvidar(box));
    for (QComboBox *list : findChildren<QComboBox *>())
        connect(list, &QComboBox::currentIndexChanged, this, olvidar(list));
    for (QButtonGroup *group : findChildren<QButtonGroup *>())
        connect(group, &QButtonGroup::idToggled, this, olvidar(group));
    for (QScrollBar *scroll : HScroll_copias)
        connect(scroll, &QScrollBar::valueChanged, this, olvidar(scroll));
    // The auxiliary boxes keep their unshowable character in caracterAux_ instead, so their own
    // change drops that entry.
    for (int i = 0; i < 6; ++i)
        for (QCheckBox *box : {ChkAuxVisible[i], ChkAuxLock[i]})
            connect(box, &QCheckBox::stateChanged, this, [this, box] { caracterAux_.remove(box); });
    for (int i = 6; i < 9; ++i)
        connect(ChkAuxVisible[i], &QCheckBox::stateChanged, this,
                [this, box = ChkAuxVisible[i]] { caracterAux_.remove(box); });
}

// ---------------------------------------------------------------------------------------------
// Loading

void frmOptions::cargarCasilla(QCheckBox *box, const QVariant &value)
{
    // Only 0 to 2 load. Any other value, such as "5" or "si", leaves the box as it was built and
    // keeps the text, which valorCasilla writes back unchanged.
    const std::optional<int> n = entero(value);
    if (n && *n >= 0 && *n <= 2) {
        fijarVB(box, *n);
        return;
    }
    sinEleccion_.insert(box, Texto_Valor(value));
}

void frmOptions::cargarLista(QComboBox *list, const QVariant &value, int offset)
{
    const std::optional<int> n = entero(value);
    // offset maps stored numbers to indexes. The ports are stored from 1, so Comm_1 = 2 selects
    // index 1, "Com2"; the baud rates are stored from 0, so 3 selects "9600".
    const int position = n ? *n - offset : -1;
    if (n && position >= 0 && position < list->count()) {
        list->setCurrentIndex(position);
        return;
    }
    // The list is cleared first because that change emits currentIndexChanged, whose handler would
    // drop the entry if it were inserted before.
    list->setCurrentIndex(-1);
    sinEleccion_.insert(list, Texto_Valor(value));
}

void frmOptions::cargarOpcion(QButtonGroup *group, const QVariant &value)
{
    const std::optional<int> n = entero(value);
    if (n) {
        // button() returns null for an id no option has, such as a ModTicket of 7, which then
        // falls to the kept-text path.
        if (QAbstractButton *button = group->button(*n)) {
            button->setChecked(true);
            return;
        }
    }
    // Again the group is emptied before the text is kept, so the idToggled from clearing does not
    // remove it.
    sinSeleccion(group);
    sinEleccion_.insert(group, Texto_Valor(value));
}

void frmOptions::cargarCopias(int i, const QVariant &value)
{
    const std::optional<int> n = entero(value);
    // The range is the scroll's own 0 to 5; a valid value updates the label through
    // HScroll_copias_Change.
    if (n && *n >= 0 && *n <= 5) {
        HScroll_copias[i]->setValue(*n);
        return;
    }
    // The scroll keeps its place but its label shows no number.
    Label_Ticket[i]->clear();
    sinEleccion_.insert(HScroll_copias[i], Texto_Valor(value));
}

void frmOptions::cargarNombresAux(int first, int count, const QString &model)
{
    const QString section = QStringLiteral("Ticket") + model;
    for (int i = first; i < first + count; ++i) {
        // The names live in the section of the model. With model "2", AUX1 is read from section
        // "Ticket2", key "11_T". When it is missing, the first six fall back to 1 and AUX7 to AUX9
        // to "Aux7" to "Aux9".
        const QVariant defaultValue = i < 6 ? QVariant(1) : QVariant(QStringLiteral("Aux%1").arg(i + 1));
        TxtAuxNombre[i]->setText(
            Texto_Valor(Leer_Config(section, QString::number(kItemsAux[i]) + QStringLiteral("_T"), defaultValue)));
    }
}

void frmOptions::cargarNumeroTicket()
{
    try {
        // A RuntimeError leaves ticketLeido_ false and the box empty. numeroTicketCambiado is then
        // false, so Aceptar neither checks nor sets the number, and guardarNumeroTicket warns
        // again.
        ticket_ = Leer_Config(SECCION_GLOBAL, QStringLiteral("Ticket"), QStringLiteral("1"), false, true);
        ticketLeido_ = true;
        Txt_NTicket->setText(Texto_Valor(ticket_));
    } catch (const RuntimeError &) {
        ticketLeido_ = false;
        Txt_NTicket->clear();
        Referencia_Incorrecta(QStringLiteral("cargarNumeroTicket"), this);
    }
}

void frmOptions::Form_Load()
{
    // Cargando keeps cmd_Pesar_Click from opening its dialog while a stored "Pesar" indicator
    // loads.
    Cargando = true;

    for (int i = 0; i < 2; ++i) {
        // Entry 1 takes its text from the scale's own communication section. Entries 2 (training)
        // and 3 ("Pesar") have no port, which ListaIndicador_Click enforces.
        ListaIndicador[i]->addItems(
            {QStringLiteral("Orvak F1 (Kelta/Vesko FP=13, Talun/Brenn FI=1, Ulma F1=1)"),
             Texto_Valor(Leer_Config(Seccion_Comunicacion(i + 1), QStringLiteral("Nombre"),
                                     QStringLiteral("Orvak F0 (Kelta/Vesko FP=17, Talun/Brenn FI=0, Ulma F1=0)"))),
             QStringLiteral("Modo Entrenamiento (Simula ingreso de peso)"), QStringLiteral("Pesar")});
    }
    QStringList puertos;
    // Com1 to Com256, reused below for the printer port list.
    for (int n = 1; n <= 256; ++n)
        puertos.append(QStringLiteral("Com") + QString::number(n));
    for (QComboBox *list : ListaPuerto)
        list->addItems(puertos);
    for (QComboBox *list : ListaBaudios)
        list->addItems({QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600")});

    // Scale 1 is always on: its rule turns the box back on whatever is stored.
    if (const std::optional<int> n = entero(global(QStringLiteral("BzaOn_1"), 1)); n && *n >= 0 && *n <= 2)
        fijarVB(Chk_Bza_1, *n);

    for (int i = 0; i < 2; ++i) {
        const QString s = QString::number(i + 1);
        // Indicador_n is stored from 1: the default "1" selects entry 0. The index change runs
        // ListaIndicador_Click, which enables or disables the port and baud lists.
        cargarLista(ListaIndicador[i], global(QStringLiteral("Indicador_") + s, QStringLiteral("1")), 1);
        cargarLista(ListaPuerto[i], global(QStringLiteral("Comm_") + s, 2), 1);
        cargarLista(ListaBaudios[i], global(QStringLiteral("Baudios_") + s, 3), 0);
    }
    // The exchange-file paths live in the per-user store rather than the settings file, with
    // "Rx.txt" as the default.
    Archivo_Rx_1 = UserStore::read(TITULO_PROGRAMA, kOptions, QStringLiteral("Pesar_0"), QStringLiteral("Rx.txt"));
    Archivo_Rx_2 = UserStore::read(TITULO_PROGRAMA, kOptions, QStringLiteral("Pesar_1"), QStringLiteral("Rx.txt"));
    for (int i = 0; i < 2; ++i) {
        const QString s = QString::number(i + 1);
        const QVariant link = global(QStringLiteral("Comunicacion_") + s, 0);
        // Any whole number other than 0 means TCP: a stored 5 checks optTCP and is later saved as
        // 1 through Modo_Comunicacion. Only text that is not a number is kept aside, through
        // cargarOpcion.
        if (const std::optional<int> n = entero(link))
            (*n == 0 ? optSerie[i] : optTCP[i])->setChecked(true);
        else
            cargarOpcion(grupoLink_[i], link);
        Txt_TCP_RemoteHost[i]->setText(Texto_Valor(global(QStringLiteral("Host_") + s, Host_Por_Defecto(i + 1))));
        Txt_TCP_RemotePort[i]->setText(Texto_Valor(global(QStringLiteral("Port_") + s, 3000)));
    }

    // A stored 1 matches the checked state set in the constructor, so no signal fires and the
    // loaded link of scale 2 stays. A 0 or a grey 2 runs Chk_Bza_2_Click, which disables scale 2's
    // controls.
    cargarCasilla(Chk_Bza_2, global(QStringLiteral("BzaOn_2"), 1));
    // Sets the enabling that Chk_Bza_2_Click did not set when the stored value was 1. Only a
    // checked box, not a grey one, enables the controls.
    for (QWidget *w :
         std::initializer_list<QWidget *>{ListaIndicador[1], ListaPuerto[1], ListaBaudios[1], fraSerie[1], FraTCP[1]})
        w->setEnabled(marcada(Chk_Bza_2));

    const std::pair<QCheckBox *, const char *> pesaje[] = {{Chk_TBD, "TBD"},
                                                           {Chk_CBD, "CBD"},
                                                           {Chk_PBD, "PBD"},
                                                           {Chk_CLIENTEP, "CLIENTEP"},
                                                           {Chk_MCUIT, "MCUIT"},
                                                           {Chk_MCODIGOS, "MCODIGOS"},
                                                           {Chk_cero, "PasoxCero"},
                                                           {Chk_PMultiples, "PMultiples"},
                                                           {Chk_PDETALLE, "PDetalle"},
                                                           {Chk_BalAuto, "BalAuto"},
                                                           {Chk_FechaHora, "FechaHora"},
                                                           {Chk_Repesada, "Repesada"},
                                                           {Chk_TaraManual, "TaraManual"},
                                                           {Chk_PesoManual, "PesoManual"}};
    for (const auto &[box, key] : pesaje)
        cargarCasilla(box, global(QString::fromLatin1(key), QStringLiteral("0")));
    cargarCasilla(chkConfirmar, global(QStringLiteral("Imprimir"), 0));

    // The fiscal type loads before ModTicket. A type of 1 or 2 first checks model 5, and then the
    // stored model replaces that choice.
    cargarOpcion(grupoFiscal_, global(QStringLiteral("BzaFiscal"), 0));
    cargarOpcion(grupoTicket_, global(QStringLiteral("ModTicket"), QStringLiteral("1")));
    // The checked option runs Option2_Click, which hides the frames of the other mode. With
    // nothing valid stored, every frame stays shown.
    cargarOpcion(grupoModoImp_, global(QStringLiteral("ModoIDAP"), 0));

    cmbPuertoImp->addItems(puertos);
    // The printer port is stored from 1, like the scale ports.
    cargarLista(cmbPuertoImp, global(QStringLiteral("PuertoImp"), 2), 1);
    txtPueImpSet->setText(Texto_Valor(global(QStringLiteral("PueImpSet"), QStringLiteral("9600,n,8,1"))));
    cargarCasilla(ChkLogo, global(QStringLiteral("ImpLogo"), QStringLiteral("1")));
    // Both default to 1, the second option: "A5 148 x 210 mm" and "Horizontal".
    cargarOpcion(grupoPapel_, global(QStringLiteral("TamPapel"), 1));
    cargarOpcion(grupoOrientacion_, global(QStringLiteral("Orientacion"), 1));
    cargarCopias(0, global(QStringLiteral("Copias"), 1));
    cargarCopias(1, global(QStringLiteral("Copias_2"), 1));

    // A_AUXn: visibility, then lock, one character each; a digit no box can show is kept.
    auto cargarAux = [this](QCheckBox *box, const QString &stored, qsizetype at) {
        const int value = digito(stored, at);
        if (value <= 2)
            fijarVB(box, value);
        else
            caracterAux_.insert(box, stored.mid(at, 1));
    };
    for (int i = 0; i < 6; ++i) {
        const QString key = QStringLiteral("A_AUX%1").arg(i + 1);
        // The same key is read twice: visibility is its first character and the lock its last. The
        // default "10" gives a checked visible box and a clear lock. A stored "21" gives a grey
        // visible box and a checked lock. A one-character "7" is kept for both boxes, so it is
        // written back as "77".
        cargarAux(ChkAuxVisible[i], Texto_Valor(global(key, QStringLiteral("10"))), 0);
        const QString stored = Texto_Valor(global(key, QStringLiteral("10")));
        cargarAux(ChkAuxLock[i], stored, stored.size() - 1);
        // A missing default value is a single space, not an empty string.
        TxtAuxValor[i]->setText(Texto_Valor(global(QStringLiteral("D_AUX%1").arg(i + 1), QStringLiteral(" "))));
    }

    // The model is read again as stored text rather than taken from the group, so a model kept
    // aside still names the section. The tag records which model the names came from; SSTab1_Click
    // compares it with the ticket frame's tag.
    const QString modelo = Texto_Valor(global(QStringLiteral("ModTicket"), QStringLiteral("1")));
    Fijar_Tag(FrmCamposAux, modelo);
    FrmCamposAux->setTitle(kCamposAux + modelo);
    cargarNombresAux(0, 6, modelo);

    txtFecha->setText(Texto_Valor(global(QStringLiteral("Fecha_Frm"), QStringLiteral("DD/MM/YYYY"))));
    // The boxes start empty: only hashes of the master passwords are kept.
    pass1_ = global(QStringLiteral("Pass1"), QVariant());
    pass2_ = global(QStringLiteral("Pass2"), QVariant());
    // The supervisor boxes can be used only by an "Instalador".
    const bool supervisor = puedeCambiarSupervisor();
    for (QLineEdit *box : {txtPassword1, txtPassword2})
        box->setEnabled(supervisor);
    // Sets the initial state of Aceptar: with no operator hash stored and empty boxes, it stays
    // disabled until a matching pair is typed.
    txtPassword_Change();
    txtPlanta->setText(Texto_Valor(global(QStringLiteral("Planta"), QStringLiteral("1"))));
    txtBalCam1->setText(Texto_Valor(global(QStringLiteral("BalCam1"), QStringLiteral("1"))));
    txtBalCam2->setText(Texto_Valor(global(QStringLiteral("BalCam2"), QStringLiteral("2"))));

    const std::pair<QCheckBox *, const char *> control[] = {{chkPesoNeto, "PesoNeto"},
                                                            {chkIngresarPT, "EncuestarPT"},
                                                            {chkChoferes, "CtrlChofer"},
                                                            {chkChasis, "CtrlChasis"},
                                                            {chkAcoplados, "CtrlAcoplado"}};
    for (const auto &[box, key] : control)
        cargarCasilla(box, Leer_Config(SECCION_CONTROL, QString::fromLatin1(key), 1));

    for (int i = 6; i < 9; ++i)
        cargarAux(ChkAuxVisible[i], Texto_Valor(global(QStringLiteral("A_AUX%1").arg(i + 1), QStringLiteral("00"))), 0);

    const QString modelo2 = Texto_Valor(global(QStringLiteral("ModTicket"), QStringLiteral("1")));
    FrmCamposAux2->setTitle(kCamposAux + modelo2);
    cargarNombresAux(6, 3, modelo2);

    // Accumulation has no key of its own in this window: it starts checked when multiple weighings
    // are. Its rule then hides Chk_PMultiples; when it starts clear, the rule does not run and
    // Chk_PMultiples stays shown.
    if (marcada(Chk_PMultiples))
        ChkAcumularPesadas->setChecked(true);

    // The base size is 553 by 431 pixels (8295 and 6465 divided by 15), grown to the layout's size
    // hint if that is larger.
    setFixedSize(QSize(8295 / 15, 6465 / 15).expandedTo(sizeHint()));
    Centrar_Ventana(this);

    cargarNumeroTicket();

    Cargando = false;
    indicadorCambiado_ = {false, false};
    // When the tab is already 0, setCurrentIndex emits nothing, so SSTab1_Click is called by hand
    // to enable the first panel. The previous tab is passed as 0 as well, so nothing is disabled.
    SSTab1->setCurrentIndex(0);
    SSTab1_Click(0);
}

// ---------------------------------------------------------------------------------------------
// Rules while the window is open

void frmOptions::Chk_Bza_1_Click()
{
    // Unchecking sets the box back to checked. Setting the same state again emits nothing, so the
    // rule ends after one round and scale 1 cannot be turned off.
    fijarVB(Chk_Bza_1, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{fraSerie[0], FraTCP[0], optSerie[0], optTCP[0]})
        w->setEnabled(true);
}

void frmOptions::Chk_Bza_2_Click()
{
    // Turning scale 2 on always selects the serial link, so a TCP choice made earlier has to be
    // chosen again.
    if (marcada(Chk_Bza_2)) {
        for (QWidget *w : std::initializer_list<QWidget *>{fraSerie[1], FraTCP[1], optSerie[1], optTCP[1], Chk_BalAuto,
                                                           ListaIndicador[1], Label1[3]})
            w->setEnabled(true);
        optSerie[1]->setChecked(true);
        optSerie_Click(1);
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{
             fraSerie[1], FraTCP[1], optSerie[1], optTCP[1], Label1[2], Label1[3], Label1[4], Label1[5], Label3,
             ListaIndicador[1], ListaPuerto[1], ListaBaudios[1], Txt_TCP_RemoteHost[1], Txt_TCP_RemotePort[1], Chk_BalAuto})
        w->setEnabled(false);
    // Automatic scale detection is cleared and locked whenever scale 2 is off.
    Chk_BalAuto->setChecked(false);
}

void frmOptions::optSerie_Click(int i)
{
    elegirEnlace(i, true);
}

void frmOptions::optTCP_Click(int i)
{
    elegirEnlace(i, false);
}

// The serial controls of scale i on and the TCP ones off, or the reverse.
void frmOptions::elegirEnlace(int i, bool serie)
{
    // For scale 1 the serial labels are Label2 and Label1[1] and the TCP labels Label1[6] and [7].
    // For scale 2 they are Label3 and Label1[2], and Label1[5] and [4].
    const bool one = i == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{fraSerie[i], ListaPuerto[i], ListaBaudios[i], one ? Label2 : Label3,
                                                       Label1[one ? 1 : 2]})
        w->setEnabled(serie);
    for (QWidget *w : std::initializer_list<QWidget *>{FraTCP[i], Txt_TCP_RemoteHost[i], Txt_TCP_RemotePort[i],
                                                       Label1[one ? 6 : 5], Label1[one ? 7 : 4]})
        w->setEnabled(!serie);
    // The value saved as Comunicacion_n: 0 serial, 1 TCP.
    Modo_Comunicacion[i] = serie ? 0 : 1;
}

void frmOptions::ListaIndicador_Click(int i)
{
    const int index = ListaIndicador[i]->currentIndex();
    // Training (2) and "Pesar" (3) take no port or baud rate; entry 3 also asks for its exchange
    // file.
    const bool sinPuerto = index == 2 || index == 3;
    ListaPuerto[i]->setEnabled(!sinPuerto);
    ListaBaudios[i]->setEnabled(!sinPuerto);
    if (index == 3)
        cmd_Pesar_Click(i);
}

void frmOptions::cmd_Pesar_Click(int i)
{
    if (Cargando)
        return;
    // The path is edited in place. An empty one opens at the file-system root, and a cancelled
    // dialog keeps the old path. It reaches the user store only on Aceptar.
    QString &path = i == 0 ? Archivo_Rx_1 : Archivo_Rx_2;
    if (path.isEmpty())
        path = QDir::toNativeSeparators(QDir::rootPath());
    const QString chosen =
        Dialogs::instance().openFileName(QStringLiteral("Abrir"), path, QStringLiteral("Rx.txt (Rx.txt)"));
    if (!chosen.isEmpty())
        path = QDir::toNativeSeparators(chosen);
}

void frmOptions::Chk_TaraManual_Click()
{
    // Manual weight is offered only together with manual tare; clearing the tare also clears the
    // weight.
    if (marcada(Chk_TaraManual)) {
        Chk_PesoManual->setVisible(true);
        return;
    }
    Chk_PesoManual->setVisible(false);
    Chk_PesoManual->setChecked(false);
}

void frmOptions::ChkAcumularPesadas_Click()
{
    const bool acumular = marcada(ChkAcumularPesadas);
    // Multiple weighings always follow accumulation, and the box is hidden while accumulation
    // forces it on.
    Chk_PMultiples->setChecked(acumular);
    Chk_PMultiples->setVisible(!acumular);
}

void frmOptions::OptBzaFiscal_Click(int n)
{
    // Both fiscal types force ticket model 5; the non-fiscal type leaves the model as it is.
    if (n == 1 || n == 2)
        Option1[5]->setChecked(true);
}

void frmOptions::Option1_Click(int n)
{
    // The tag is the chosen model; SSTab1_Click reloads the auxiliary names when it differs from
    // the data frame's tag.
    Fijar_Tag(Frm_Ticket, QString::number(n));
}

void frmOptions::Option2_Click(int n)
{
    const bool administrador = n == 0;
    // Direct printing shows only the port and its settings string. The print manager shows the
    // paper, orientation, logo, model and editor instead.
    Frame2->setVisible(!administrador);
    Frame5->setVisible(!administrador);
    for (QWidget *w : std::initializer_list<QWidget *>{ChkLogo, FraTamPapel, FraOrientacion, Frm_Ticket, Command1})
        w->setVisible(administrador);
}

void frmOptions::HScroll_copias_Change(int i)
{
    Label_Ticket[i]->setText(QString::number(HScroll_copias[i]->value()));
}

void frmOptions::Txt_NTicket_DblClick()
{
    // The box becomes editable and light yellow; leaving it locks it again.
    Bloquear(Txt_NTicket, false);
    Fijar_Fondo(Txt_NTicket, kAmarilloClaro);
}

void frmOptions::Txt_NTicket_KeyPress(int &KeyAscii)
{
    // Valida_Tecla may set KeyAscii to 0, which eventFilter turns into dropping the key.
    Valida_Tecla(Txt_NTicket->text(), KeyAscii, 1);
}

void frmOptions::Txt_NTicket_LostFocus()
{
    Bloquear(Txt_NTicket, true);
    // Locking restores the window colour, so yellow marks exactly the time the box is editable.
    Fijar_Fondo(Txt_NTicket, Color_Ventana());
}

bool frmOptions::puedeCambiarSupervisor() const
{
    // The supervisor's master password gives the highest level: only that level changes it.
    return Nivel_Usuario == QLatin1String("Instalador");
}

void frmOptions::txtPassword_Change()
{
    // A pair left empty keeps the stored password; a missing one must be typed. A pair the
    // user may not change does not hold the window back.
    auto parLista = [](const QLineEdit *box, const QLineEdit *check, const QVariant &stored, bool editable) {
        if (box->text() != check->text())
            return false;
        return !editable || !box->text().isEmpty() || !Texto_Valor(stored).isEmpty();
    };
    // Aceptar is enabled only when both pairs pass. A pair whose boxes differ always fails. An
    // empty matching pair passes only when a hash is already stored. The supervisor pair passes
    // for a user other than "Instalador", whose boxes stay disabled and empty. For example, an
    // "Instalador" with no Pass2 stored must type the supervisor password before saving.
    cmdOK->setEnabled(parLista(txtPassword1, txtPassword2, pass2_, puedeCambiarSupervisor())
                      && parLista(txtPassword3, txtPassword4, pass1_, true));
}

void frmOptions::SSTab1_Click(int previousTab)
{
    const int tab = SSTab1->currentIndex();
    // Only the shown panel takes input; the range check covers the first call, when no tab was
    // shown before.
    picOptions[tab]->setEnabled(true);
    if (previousTab != tab && previousTab >= 0 && previousTab < int(picOptions.size()))
        picOptions[previousTab]->setEnabled(false);
    update();
    // Opening the data tab after a different model was chosen reloads the six names from that
    // model's section. Choosing model 3 gives names from "Ticket3" and a title ending in 3.
    if (tab == 3 && Tag(Frm_Ticket) != Tag(FrmCamposAux)) {
        const QString model = Tag(Frm_Ticket);
        Fijar_Tag(FrmCamposAux, model);
        FrmCamposAux->setTitle(kCamposAux + model);
        cargarNombresAux(0, 6, model);
    }
}

void frmOptions::Form_Activate()
{
    // Going 0, 1, 0 makes each change run SSTab1_Click, so it ends with only panel 0 enabled and
    // the names reloaded if needed. When the tab is already 0, the first call does nothing.
    SSTab1->setCurrentIndex(0);
    SSTab1->setCurrentIndex(1);
    SSTab1->setCurrentIndex(0);
}

void frmOptions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing runs Form_Activate.
    if (!mostrada_) {
        mostrada_ = true;
        Form_Activate();
    }
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Txt_NTicket) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Txt_NTicket_DblClick();
        } else if (event->type() == QEvent::FocusOut) {
            // Another window taking the focus is no leaving of the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Other focus-out reasons lock the box again.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                Txt_NTicket_LostFocus();
        } else if (event->type() == QEvent::KeyPress) {
            int KeyAscii = Codigo_Tecla(*static_cast<QKeyEvent *>(event));
            // Keys with no character code, such as the arrows, reach the box untouched.
            if (KeyAscii == 0)
                return false;
            Txt_NTicket_KeyPress(KeyAscii);
            // The key is eaten only when Valida_Tecla cleared it; other keys go on to the box.
            return KeyAscii == 0;
        }
        return false;
    }
    // The lists are chosen from and the auxiliary names edited in the ticket designer: typed
    // characters are dropped (keys that move keep their work).
    if (event->type() == QEvent::KeyPress && Codigo_Tecla(*static_cast<QKeyEvent *>(event)) != 0) {
        // Here the filter watches only the lists and the auxiliary name boxes. Any other watched
        // object falls through to the dialog's own filter.
        const bool lista = qobject_cast<QComboBox *>(watched) != nullptr;
        const bool nombre = std::find(TxtAuxNombre.begin(), TxtAuxNombre.end(), watched) != TxtAuxNombre.end();
        if (lista || nombre)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Editor, Cancelar

void frmOptions::Command1_Click()
{
    // The chosen model is written at once, before the designer opens, so the designer edits that
    // model. The write stays even if the window is then cancelled. With no model chosen, an empty
    // text is stored.
    const int n = grupoTicket_->checkedId();
    Guardar_Config(SECCION_GLOBAL, QStringLiteral("ModTicket"), n > 0 ? QString::number(n) : QString());
    frmTicket::Mostrar(this);
    // Coming back from the designer activates this window again.
    Form_Activate();
}

void frmOptions::cmdCancel_Click()
{
    QDialog::reject();
}

void frmOptions::reject()
{
    // Escape and the close button take the same path as Cancelar.
    cmdCancel_Click();
}

// ---------------------------------------------------------------------------------------------
// Aceptar

QString frmOptions::valorCasilla(const QCheckBox *box) const
{
    return sinEleccion_.value(box, QString::number(valorVB(box)));
}

QString frmOptions::valorLista(const QComboBox *list, int offset) const
{
    // Text kept aside wins. Otherwise a cleared list gives -1 + offset: "0" for a port list, "-1"
    // for the baud rates.
    return sinEleccion_.value(list, QString::number(list->currentIndex() + offset));
}

QString frmOptions::valorOpcion(const QButtonGroup *group) const
{
    // checkedId() is -1 when no option is chosen and no text was kept.
    return sinEleccion_.value(group, QString::number(group->checkedId()));
}

QString frmOptions::valorCopias(int i) const
{
    return sinEleccion_.value(HScroll_copias[i], QString::number(HScroll_copias[i]->value()));
}

QString frmOptions::valorAux(int i) const
{
    // Each character comes from caracterAux_ or from the box. A checked visible box with a grey
    // lock gives "12", and AUX7 to AUX9 always end in "0".
    auto caracter = [this](const QCheckBox *box) { return caracterAux_.value(box, QString::number(valorVB(box))); };
    return caracter(ChkAuxVisible[i]) + (i < 6 ? caracter(ChkAuxLock[i]) : QStringLiteral("0"));
}

bool frmOptions::numeroTicketCambiado() const
{
    // Compares with the text as read; an unread counter never counts as changed.
    return ticketLeido_ && Txt_NTicket->text() != Texto_Valor(ticket_);
}

namespace {
// A typed password that the stored hash does not already take: it is to be stored.
bool contraseniaNueva(const QLineEdit *box, const QVariant &stored)
{
    // An empty box is never new, so leaving a pair empty keeps the stored hash.
    return !box->text().isEmpty() && !Verifica_Contrasenia(box->text(), stored);
}

bool preguntar(const QString &quien)
{
    // The default button is No, so Enter does not save a changed password.
    return MsgBox(QStringLiteral("La contraseña de ") + quien
                      + QStringLiteral(" ha sido modificada. Desea guardar los cambios?"),
                  Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Atencion"))
           == Msg::Yes;
}
} // namespace

bool frmOptions::confirmarContrasenias()
{
    // The hashes are read again at Aceptar, so the comparison here and in guardarArchivo uses the
    // values stored now rather than at opening.
    pass1_ = global(QStringLiteral("Pass1"), QVariant());
    pass2_ = global(QStringLiteral("Pass2"), QVariant());
    // A No to either question leaves the window open with nothing saved.
    if (contraseniaNueva(txtPassword3, pass1_) && !preguntar(QStringLiteral("Operario")))
        return false;
    if (puedeCambiarSupervisor() && contraseniaNueva(txtPassword1, pass2_) && !preguntar(QStringLiteral("Supervisor")))
        return false;
    return true;
}

bool frmOptions::puertosEnConflicto()
{
    // With scale 2 off only one scale uses a port, so there is nothing to compare.
    if (!marcada(Chk_Bza_2))
        return false;
    for (int i = 0; i < 2; ++i) {
        // Only a scale that reads a frame from its serial port holds that port.
        const int kind = ListaIndicador[i]->currentIndex();
        // If either scale is on TCP, uses a portless indicator or has no port chosen, the two
        // cannot clash.
        if (!optSerie[i]->isChecked() || (kind != 0 && kind != 1) || ListaPuerto[i]->currentIndex() < 0)
            return false;
    }
    if (ListaPuerto[0]->currentIndex() != ListaPuerto[1]->currentIndex())
        return false;
    // The port is named from its index: index 2 gives "Com3".
    MsgBox(
        QStringLiteral("Los dos indicadores no pueden usar el mismo Puerto (Com%1)").arg(ListaPuerto[0]->currentIndex() + 1),
        Msg::OKOnly | Msg::Critical, QStringLiteral("Error"));
    return true;
}

bool frmOptions::numeroTicketValido()
{
    if (!numeroTicketCambiado())
        return true;
    // Only a changed number is checked. It must be 1 to 2147483646, one below the 32-bit limit.
    const std::optional<qint64> n = Numero_Ticket(Txt_NTicket->text());
    if (n && *n >= 1 && *n <= kMayorTicket)
        return true;
    MsgBox(QStringLiteral("El número de ticket debe ser un número entre 1 y %1.").arg(kMayorTicket),
           Msg::OKOnly | Msg::Critical, QStringLiteral("Error"));
    return false;
}

bool frmOptions::guardarArchivo()
{
    // Every global key is gathered first and written in one call per section. The && skips the
    // control section when the global write fails.
    QList<QPair<QString, QVariant>> g;
    auto add = [&g](const QString &key, const QString &value) { g.append({key, value}); };
    // Scale 1 is saved as on whatever the box shows.
    add(QStringLiteral("BzaOn_1"), QStringLiteral("1"));
    add(QStringLiteral("Indicador_1"), valorLista(ListaIndicador[0], 1));
    add(QStringLiteral("Comm_1"), valorLista(ListaPuerto[0], 1));
    add(QStringLiteral("Baudios_1"), valorLista(ListaBaudios[0], 0));
    add(QStringLiteral("BzaOn_2"), valorCasilla(Chk_Bza_2));
    add(QStringLiteral("Indicador_2"), valorLista(ListaIndicador[1], 1));
    add(QStringLiteral("Comm_2"), valorLista(ListaPuerto[1], 1));
    add(QStringLiteral("Baudios_2"), valorLista(ListaBaudios[1], 0));
    for (int i = 0; i < 2; ++i)
        add(QStringLiteral("Comunicacion_%1").arg(i + 1),
            sinEleccion_.value(grupoLink_[i], QString::number(Modo_Comunicacion[i])));
    add(QStringLiteral("Host_1"), Txt_TCP_RemoteHost[0]->text());
    add(QStringLiteral("Host_2"), Txt_TCP_RemoteHost[1]->text());
    add(QStringLiteral("Port_1"), Txt_TCP_RemotePort[0]->text());
    add(QStringLiteral("Port_2"), Txt_TCP_RemotePort[1]->text());

    const std::pair<const char *, QCheckBox *> casillas[] = {{"TBD", Chk_TBD},
                                                             {"CBD", Chk_CBD},
                                                             {"PBD", Chk_PBD},
                                                             {"CLIENTEP", Chk_CLIENTEP},
                                                             {"MCUIT", Chk_MCUIT},
                                                             {"MCODIGOS", Chk_MCODIGOS},
                                                             {"PMultiples", Chk_PMultiples},
                                                             {"PasoxCero", Chk_cero},
                                                             {"PDetalle", Chk_PDETALLE},
                                                             {"BalAuto", Chk_BalAuto},
                                                             {"FechaHora", Chk_FechaHora},
                                                             {"Repesada", Chk_Repesada},
                                                             {"TaraManual", Chk_TaraManual},
                                                             {"PesoManual", Chk_PesoManual},
                                                             {"Imprimir", chkConfirmar}};
    for (const auto &[key, box] : casillas)
        add(QString::fromLatin1(key), valorCasilla(box));
    add(QStringLiteral("ModTicket"), valorOpcion(grupoTicket_));
    add(QStringLiteral("ModoIDAP"), valorOpcion(grupoModoImp_));
    add(QStringLiteral("PuertoImp"), valorLista(cmbPuertoImp, 1));
    add(QStringLiteral("PueImpSet"), txtPueImpSet->text());
    add(QStringLiteral("ImpLogo"), valorCasilla(ChkLogo));
    add(QStringLiteral("TamPapel"), valorOpcion(grupoPapel_));
    add(QStringLiteral("Orientacion"), valorOpcion(grupoOrientacion_));
    add(QStringLiteral("Copias"), valorCopias(0));
    add(QStringLiteral("Copias_2"), valorCopias(1));
    for (int i = 0; i < 6; ++i) {
        // Each A_AUXn is two characters, visibility then lock, as Form_Load reads them.
        add(QStringLiteral("A_AUX%1").arg(i + 1), valorAux(i));
        add(QStringLiteral("D_AUX%1").arg(i + 1), TxtAuxValor[i]->text());
    }
    add(QStringLiteral("Fecha_Frm"), txtFecha->text());
    // Only a hash of a new master password is kept; an empty pair keeps the stored one.
    if (contraseniaNueva(txtPassword3, pass1_))
        add(QStringLiteral("Pass1"), Hash_Contrasenia(txtPassword3->text()));
    if (puedeCambiarSupervisor() && contraseniaNueva(txtPassword1, pass2_))
        add(QStringLiteral("Pass2"), Hash_Contrasenia(txtPassword1->text()));
    add(QStringLiteral("Planta"), txtPlanta->text());
    add(QStringLiteral("BalCam1"), txtBalCam1->text());
    add(QStringLiteral("BalCam2"), txtBalCam2->text());
    add(QStringLiteral("BzaFiscal"), valorOpcion(grupoFiscal_));
    for (int i = 6; i < 9; ++i)
        add(QStringLiteral("A_AUX%1").arg(i + 1), valorAux(i));

    QList<QPair<QString, QVariant>> c;
    const std::pair<const char *, QCheckBox *> control[] = {{"PesoNeto", chkPesoNeto},
                                                            {"EncuestarPT", chkIngresarPT},
                                                            {"CtrlChofer", chkChoferes},
                                                            {"CtrlChasis", chkChasis},
                                                            {"CtrlAcoplado", chkAcoplados}};
    for (const auto &[key, box] : control)
        c.append({QString::fromLatin1(key), valorCasilla(box)});

    // Two sections: global and control.
    return Guardar_Config_Seccion(SECCION_GLOBAL, g) && Guardar_Config_Seccion(SECCION_CONTROL, c);
}

void frmOptions::guardarNumeroTicket()
{
    // Without a value read at opening there is nothing to compare with, so the counter is not set.
    if (!ticketLeido_) {
        // The counter could not be read: it is left as it is, and the operator is told again.
        Referencia_Incorrecta(QStringLiteral("guardarNumeroTicket"), this);
        return;
    }
    if (!numeroTicketCambiado())
        return;
    try {
        QVariant actual;
        // The value read at opening and the new number go to Fijar_Contador. When it reports
        // false, the number it returns in "actual" is shown as the next ticket. numeroTicketValido
        // has already bounded the text, so the fallback of 0 is not reached after a change.
        if (!Fijar_Contador(QStringLiteral("Ticket"), ticket_, qint32(Numero_Ticket(Txt_NTicket->text()).value_or(0)),
                            actual))
            MsgBox(QStringLiteral("El número de ticket no se modificó: otro puesto tomó números mientras la ventana "
                                  "estaba abierta. El próximo número de ticket es ")
                       + Texto_Valor(actual) + QStringLiteral("."),
                   Msg::OKOnly | Msg::Exclamation, QStringLiteral("Atencion"));
    } catch (const RuntimeError &) {
        Referencia_Incorrecta(QStringLiteral("guardarNumeroTicket"), this);
    }
}

void frmOptions::cmdOK_Click()
{
    // Each check either asks or tells the operator itself; a refusal leaves the window open with
    // nothing written.
    if (!confirmarContrasenias() || puertosEnConflicto() || !numeroTicketValido())
        return;
    if (!guardarArchivo()) {
        Avisar_Fallo(QStringLiteral("cmdOK_Click"), this,
                     QStringLiteral("No se pudieron guardar las opciones en ") + ARCHIVO_CONFIG + QStringLiteral("."),
                     Msg::OKOnly | Msg::Critical, QStringLiteral("Error"));
        return;
    }
    // The exchange paths and the date format are stored only once the settings file is written.
    UserStore::write(TITULO_PROGRAMA, kOptions, QStringLiteral("Pesar_0"), Archivo_Rx_1);
    UserStore::write(TITULO_PROGRAMA, kOptions, QStringLiteral("Pesar_1"), Archivo_Rx_2);
    Fecha_Frm = txtFecha->text();
    // The counter is set last, and its failure only warns: the window still closes with the
    // options saved.
    guardarNumeroTicket();
    accept();
}
