/*
 * Runs the main window. Its constructor builds the menus, a toolbar of eighteen slots and a status
 * bar at a fixed size. Form_Load, which must come after construction, then places the window on a
 * visible screen, restores the toolbar's arrangement, picks the icon size by screen width and
 * hides whatever the user's level (Nivel_Usuario) and the configuration do not allow. Menu entries
 * and toolbar buttons reach the same click handlers, the toolbar through each button's Key
 * property. The handlers open other windows by name, either modally (Abrir_Modal) or in place of
 * the main window, which stays hidden until they are gone (Abrir_En_Lugar); a non-empty
 * Fabrica_Ventanas makes those windows instead of the built-in list. Closing runs Form_Unload
 * once, which stores the position in twips and ends the event loop.
 */
#include "app/frmMain.h"

#include "control/frmControl.h"
#include "foundation/Ayuda.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "foundation/frmAbout.h"
#include "foundation/frmCContrasenias.h"
#include "foundation/frmTip.h"
#include "weighing/frmPeso.h"
#include "master/frmCLIENTES.h"
#include "master/frmOperarios.h"
#include "master/frmPRODUCTO.h"
#include "master/frmTRANSPOR.h"
#include "options/frmOptions.h"
#include "platform/Dialogs.h"
#include "platform/UserStore.h"
#include "records/frmPENDFILE.h"
#include "records/frmPLANILLA.h"
#include "records/frmTOTCLI.h"
#include "records/frmTotProducto.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPrinter>
#include <QRegion>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

// The toolbar pictures live in the program's resources, compiled into the static library.
static void Iniciar_Recursos()
{
    // The constructor calls this before it sets the window icon, the first picture it loads from
    // ":/iconos/".
    Q_INIT_RESOURCE(vorta);
}

namespace {
// These are the user levels as Nivel_Usuario holds them, and every comparison is exact. A level
// spelled any other way has nothing hidden by Ocultar_Por_Nivel and is refused by no handler,
// while Puede_Copiar_Base still lets it copy the base.
const QString OPERADOR = QStringLiteral("Operador");
const QString SUPERIOR = QStringLiteral("Superior");
const QString GERENCIA = QStringLiteral("Gerencia");
const QString INSTALADOR = QStringLiteral("Instalador");

// These are sections of the per-user store: the window's place is kept under "Settings" and the
// toolbar's saved arrangement under "Barras".
const QString SECCION_POSICION = QStringLiteral("Settings");
const QString SECCION_BARRA = QStringLiteral("Barras");
const QString CLAVE_BARRA = QStringLiteral("tbToolBar");

// Sizes are kept in twips, 15 to a pixel. The window is 7470 / 15 = 498 pixels wide, and 1680 / 15
// = 112 pixels, less 20, gives its least height of 92.
constexpr int TWIPS_POR_PIXEL = 15;
constexpr int ANCHO_TWIPS = 7470;
constexpr int ALTO_TWIPS = 1680;

// The buttons that carry a picture, in the order of the pictures of both image lists.
constexpr int BOTONES_CON_IMAGEN[] = {2, 3, 4, 6, 7, 9, 10, 12, 14, 16, 18};

// A position in twips read back from the per-user store, as the user's locale wrote it.
int Twips_Guardados(const QString &key)
{
    // A missing key and a text Numero_Ajuste cannot read both give 1000 twips, which Form_Load
    // turns into 1000 / 15 = 66 pixels. A stored 10665.4 rounds to 10665.
    const QString text = UserStore::read(TITULO_PROGRAMA, SECCION_POSICION, key, QStringLiteral("1000"));
    const std::optional<double> value = Numero_Ajuste(text);
    return value ? int(std::nearbyint(*value)) : 1000;
}

// The value is written in the user's locale with no grouping mark between its thousands, so 10665
// is stored as one bare number.
QString Texto_Twips(int twips)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(twips);
}

// Gives true when the current level equals one of `niveles`. Handlers use it to refuse a level
// whose entry is hidden, because the same handler can also be reached from the toolbar.
bool Nivel_Es(std::initializer_list<QString> niveles)
{
    for (const QString &nivel : niveles)
        if (Nivel_Usuario == nivel)
            return true;
    return false;
}

// Maps a window's name to a new instance owned by `dueno` (no parent when `dueno` is null). An
// unknown name gives null, which both openers treat as nothing to show.
QWidget *Ventana_Del_Programa(const QString &nombre, QWidget *dueno)
{
    if (nombre == QLatin1String("frmCLIENTES"))
        return new frmCLIENTES(dueno);
    if (nombre == QLatin1String("frmPRODUCTO"))
        return new frmPRODUCTO(dueno);
    if (nombre == QLatin1String("frmTRANSPOR"))
        return new frmTRANSPOR(dueno);
    if (nombre == QLatin1String("frmOperarios"))
        return new frmOperarios(dueno);
    if (nombre == QLatin1String("frmCContrasenias"))
        return new frmCContrasenias(dueno);
    if (nombre == QLatin1String("frmPLANILLA"))
        return new frmPLANILLA(dueno);
    if (nombre == QLatin1String("frmPENDFILE"))
        return new frmPENDFILE(dueno);
    if (nombre == QLatin1String("frmTOTCLI"))
        return new frmTOTCLI(dueno);
    if (nombre == QLatin1String("frmTotProducto"))
        return new frmTotProducto(dueno);
    if (nombre == QLatin1String("frmOptions"))
        return new frmOptions(dueno);
    if (nombre == QLatin1String("frmAbout"))
        return new frmAbout(dueno);
    if (nombre == QLatin1String("frmTip"))
        return new frmTip(dueno);
    if (nombre == QLatin1String("frmPeso"))
        return new frmPeso(dueno);
    if (nombre == QLatin1String("frmControl"))
        return new frmControl(dueno);
    return nullptr;
}
} // namespace

// There is one function object for the whole run. While it is empty, the built-in list above makes
// the windows; once it is set, it makes every window both openers ask for, and any null it gives
// counts as no window.
frmMain::Fabrica &frmMain::Fabrica_Ventanas()
{
    static Fabrica fabrica;
    return fabrica;
}

// Keeps a saved window rectangle when all of it lies on the union of the screens; otherwise it
// centres the rectangle on the first screen given, and Form_Load puts the primary screen first.
// With one 1920 x 1040 screen at 0,0 and a 498 x 112 window saved at 2000,100, part lies outside,
// so it moves to 711,464. With no screens at all, the rectangle stays where it was.
QRect Lugar_Visible(const QRect &guardado, const QList<QRect> &pantallas)
{
    QRegion escritorio;
    for (const QRect &pantalla : pantallas)
        escritorio += pantalla;
    if (pantallas.isEmpty() || QRegion(guardado).subtracted(escritorio).isEmpty())
        return guardado;
    QRect centrado = guardado;
    centrado.moveCenter(pantallas.first().center());
    return centrado;
}

// Builds the window without reading the store. Its place, toolbar arrangement and per-level hiding
// wait for Form_Load.
frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    Iniciar_Recursos();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(TITULO_PROGRAMA);
    setWindowIcon(QIcon(QStringLiteral(":/iconos/vorta.png")));
    // A fixed border that can be minimised but not maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The toolbar's visibility follows the menu entry's tick alone.
    setContextMenuPolicy(Qt::NoContextMenu);

    // The menus and toolbar are built before the status bar and the size below, so sizeHint counts
    // all of them.
    Crear_Menus();
    Crear_Barra();

    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setSizeGripEnabled(false);
    sbStatusBar_Panel1 = new QLabel(sbStatusBar);
    sbStatusBar_Panel1->setObjectName(QStringLiteral("sbStatusBar_Panel1"));
    sbStatusBar->addWidget(sbStatusBar_Panel1, 1);
    setStatusBar(sbStatusBar);

    setCentralWidget(new QWidget(this));
    // The height is the larger of 92 pixels and what the menus, toolbar and status bar need, so a
    // larger font does not squeeze them. The width stays 498.
    const int alto = qMax(ALTO_TWIPS / TWIPS_POR_PIXEL - 20, sizeHint().height());
    setFixedSize(ANCHO_TWIPS / TWIPS_POR_PIXEL, alto);
}

frmMain::~frmMain() = default;

// `entry` adds a named action that calls a member handler. `menu` gives the same name to the menu
// and to the action that shows it on its parent, so either can be found by that name.
void frmMain::Crear_Menus()
{
    auto entry = [this](QMenu *menu, const QString &name, const QString &text, void (frmMain::*handler)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto menu = [](QWidget *parent, const QString &name, const QString &text) {
        auto *m = new QMenu(text, parent);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };

    QMenuBar *bar = menuBar();
    mnuFile = menu(bar, QStringLiteral("mnuFile"), QStringLiteral("&Archivo"));
    bar->addMenu(mnuFile);
    mnuCopiarBase = entry(mnuFile, QStringLiteral("mnuCopiarBase"), QStringLiteral("Copiar Base de Datos"),
                          &frmMain::mnuCopiarBase_Click);
    mnuFile->addSeparator();
    mnuFilePageSetup = entry(mnuFile, QStringLiteral("mnuFilePageSetup"), QStringLiteral("Co&nfigurar página..."),
                             &frmMain::mnuFilePageSetup_Click);
    mnuFile->addSeparator();
    mnuFileExit = entry(mnuFile, QStringLiteral("mnuFileExit"), QStringLiteral("&Salir"), &frmMain::mnuFileExit_Click);

    // Pesar and Control Vehicular are plain actions on the menu bar, not menus, so a click there
    // runs their handler at once.
    pesar = bar->addAction(QStringLiteral("&Pesar"));
    pesar->setObjectName(QStringLiteral("pesar"));
    connect(pesar, &QAction::triggered, this, &frmMain::pesar_Click);
    mnuControlV = bar->addAction(QStringLiteral("&Control Vehicular"));
    mnuControlV->setObjectName(QStringLiteral("mnuControlV"));
    connect(mnuControlV, &QAction::triggered, this, &frmMain::mnuControlV_Click);

    mnuView = menu(bar, QStringLiteral("mnuView"), QStringLiteral("&Ver"));
    bar->addMenu(mnuView);
    clientes = entry(mnuView, QStringLiteral("clientes"), QStringLiteral("Clientes"), &frmMain::clientes_Click);
    Productos = entry(mnuView, QStringLiteral("Productos"), QStringLiteral("Productos"), &frmMain::Productos_Click);
    transportistas =
        entry(mnuView, QStringLiteral("transportistas"), QStringLiteral("Transportistas"), &frmMain::transportistas_Click);
    mnuView->addSeparator();
    mnuUsuarios = menu(mnuView, QStringLiteral("mnuUsuarios"), QStringLiteral("Usuarios"));
    mnuView->addMenu(mnuUsuarios);
    operarios = entry(mnuUsuarios, QStringLiteral("operarios"), QStringLiteral("Operarios"), &frmMain::operarios_Click);
    mnuContrasenias = entry(mnuUsuarios, QStringLiteral("mnuContrasenias"), QStringLiteral("Contraseñas"),
                            &frmMain::mnuContrasenias_Click);
    mnuView->addSeparator();
    mnuViewDataPLANILLA = entry(mnuView, QStringLiteral("mnuViewDataPLANILLA"), QStringLiteral("Reporte"),
                                &frmMain::mnuViewDataPLANILLA_Click);
    mnuViewDataPENDFILE = entry(mnuView, QStringLiteral("mnuViewDataPENDFILE"), QStringLiteral("Pendientes"),
                                &frmMain::mnuViewDataPENDFILE_Click);
    mnuView->addSeparator();
    mnuViewDataTotCli = entry(mnuView, QStringLiteral("mnuViewDataTotCli"), QStringLiteral("Tot. por Cliente"),
                              &frmMain::mnuViewDataTotCli_Click);
    mnuViewDataTotPro = entry(mnuView, QStringLiteral("mnuViewDataTotPro"), QStringLiteral("Tot. por Producto"),
                              &frmMain::mnuViewDataTotPro_Click);
    mnuView->addSeparator();
    // Qt ticks a checkable entry before it reports the click; the tick then tells what to show.
    mnuViewToolbar = mnuView->addAction(QStringLiteral("&Barra de herramientas"));
    mnuViewToolbar->setObjectName(QStringLiteral("mnuViewToolbar"));
    mnuViewToolbar->setCheckable(true);
    mnuViewToolbar->setChecked(true);
    connect(mnuViewToolbar, &QAction::triggered, this, [this] { tbToolBar->setVisible(mnuViewToolbar->isChecked()); });
    mnuViewStatusBar = mnuView->addAction(QStringLiteral("Ba&rra de estado"));
    mnuViewStatusBar->setObjectName(QStringLiteral("mnuViewStatusBar"));
    mnuViewStatusBar->setCheckable(true);
    mnuViewStatusBar->setChecked(true);
    connect(mnuViewStatusBar, &QAction::triggered, this, [this] { sbStatusBar->setVisible(mnuViewStatusBar->isChecked()); });
    mnuView->addSeparator();
    mnuViewOptions =
        entry(mnuView, QStringLiteral("mnuViewOptions"), QStringLiteral("&Opciones..."), &frmMain::mnuViewOptions_Click);

    // The Balanza menu and its second entry start hidden. Form_Load shows them only where ComuBal1
    // and ComuBal2 are set.
    mnuBalanza = menu(bar, QStringLiteral("mnuBalanza"), QStringLiteral("Balanza"));
    bar->addMenu(mnuBalanza);
    mnuBalanza->menuAction()->setVisible(false);
    mnuBalanza1 = entry(mnuBalanza, QStringLiteral("mnuBalanza1"), QStringLiteral("Balanza 1"), &frmMain::mnuBalanza1_Click);
    mnuBalanza2 = entry(mnuBalanza, QStringLiteral("mnuBalanza2"), QStringLiteral("Balanza 2"), &frmMain::mnuBalanza2_Click);
    mnuBalanza2->setVisible(false);

    mnuHelp = menu(bar, QStringLiteral("mnuHelp"), QStringLiteral("Ay&uda"));
    bar->addMenu(mnuHelp);
    mnuHelpContents =
        entry(mnuHelp, QStringLiteral("mnuHelpContents"), QStringLiteral("&Contenido"), &frmMain::mnuHelpContents_Click);
    mnuHelpSearch = entry(mnuHelp, QStringLiteral("mnuHelpSearch"), QStringLiteral("&Buscar Ayuda acerca de..."),
                          &frmMain::mnuHelpSearch_Click);
    mnuHelp->addSeparator();
    mnuHelpAbout =
        entry(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("&Acerca de ..."), &frmMain::mnuHelpAbout_Click);
}

// Builds the toolbar as eighteen slots: each index listed in `botones` gets a button, and every
// other index gets a separator.
void frmMain::Crear_Barra()
{
    tbToolBar = new QToolBar(this);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setWindowTitle(QStringLiteral("Barra de herramientas"));
    tbToolBar->setFloatable(false);
    tbToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    tbToolBar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, tbToolBar);

    // Eleven pictures come in two sizes, loaded in the same order into imlIcons (grande) and
    // ImageList2 (chico), so picture n of either list belongs to the same button.
    static const char *const grandes[] = {"01_clientes",   "02_productos",  "03_transportistas", "04_reporte",
                                          "05_pendientes", "06_tclientes",  "07_tproductos",     "08_pesar",
                                          "09_opciones",   "10_copiarbase", "11_ayuda"};
    for (const char *name : grandes) {
        imlIcons << QIcon(QStringLiteral(":/iconos/grande_%1.png").arg(QLatin1String(name)));
        ImageList2 << QIcon(QStringLiteral(":/iconos/chico_%1.png").arg(QLatin1String(name)));
    }

    struct Boton {
        int index;
        const char *key;
        const char *tip;
    };
    static const Boton botones[] = {
        {2, "clientes", "Clientes"},
        {3, "productos", "Productos"},
        {4, "transportistas", "Transportistas"},
        {6, "reporte", "Reporte"},
        {7, "pendientes", "Pendientes"},
        {9, "tclientes", "Totales por Cliente"},
        {10, "tproductos", "Totales por Producto"},
        {12, "Pesar", "Pesar"},
        {14, "opciones", "Opciones"},
        {16, "copiarbase", "Copiar Base de Datos"},
        {18, "acerca", "Ayuda"},
    };
    // The loop walks indexes 1 to 18, so buttons take pictures in ascending index order, the order
    // BOTONES_CON_IMAGEN repeats, whatever the order of the table. Slots 1, 5, 8, 11, 13, 15 and
    // 17 become separators.
    int picture = 0;
    for (int index = 1; index <= 18; ++index) {
        const Boton *boton = nullptr;
        for (const Boton &b : botones)
            if (b.index == index)
                boton = &b;
        QAction *action = nullptr;
        if (boton) {
            action = tbToolBar->addAction(imlIcons.value(picture++), QString::fromUtf8(boton->tip));
            action->setToolTip(QString::fromUtf8(boton->tip));
            action->setProperty("Key", QString::fromUtf8(boton->key));
        } else {
            action = tbToolBar->addSeparator();
        }
        // Every slot, separators included, is appended to botones_ and named by its index, so
        // Boton(n) finds slot n.
        action->setObjectName(QStringLiteral("tbToolBar_%1").arg(index));
        botones_ << action;
    }
    // A clicked button's Key chooses its handler. The menus call the same handlers, so a button
    // and its menu entry act alike.
    connect(tbToolBar, &QToolBar::actionTriggered, this,
            [this](QAction *action) { tbToolBar_ButtonClick(action->property("Key").toString()); });

    // The toolbar's arrangement is kept whenever the user changes it.
    connect(tbToolBar, &QToolBar::topLevelChanged, this, [this] { Guardar_Barra(); });
    connect(tbToolBar, &QToolBar::orientationChanged, this, [this] { Guardar_Barra(); });
    tbToolBar->installEventFilter(this);
}

// Slot numbers count from 1. Any number outside 1 to 18 gives null.
QAction *frmMain::Boton(int index) const
{
    return botones_.value(index - 1);
}

// Must run after construction. It reads the store and the configuration and decides what this user
// may see and use.
void frmMain::Form_Load()
{
    setWindowTitle(TITULO_PROGRAMA);
    // A place stored on a larger screen, or on one no longer there, would leave the window out
    // of reach.
    const QPoint guardado(Twips_Guardados(QStringLiteral("MainLeft")) / TWIPS_POR_PIXEL,
                          Twips_Guardados(QStringLiteral("MainTop")) / TWIPS_POR_PIXEL);
    // The primary screen goes first, so Lugar_Visible centres a misplaced window on it.
    QList<QRect> pantallas;
    const QScreen *primaria = QGuiApplication::primaryScreen();
    if (primaria)
        pantallas << primaria->availableGeometry();
    for (const QScreen *pantalla : QGuiApplication::screens())
        if (pantalla != primaria)
            pantallas << pantalla->availableGeometry();
    // The stored top-left corner is checked together with the frame's present size.
    move(Lugar_Visible(QRect(guardado, frameGeometry().size()), pantallas).topLeft());
    show();

    // The arrangement is restored only after the window shows. An empty value leaves the toolbar
    // where Crear_Barra put it, at the top.
    const QString barra = UserStore::read(TITULO_PROGRAMA, SECCION_BARRA, CLAVE_BARRA, QString());
    if (!barra.isEmpty())
        restoreState(QByteArray::fromBase64(barra.toLatin1()));

    // A screen exactly 640 pixels wide gets the small 16-pixel pictures; every other width keeps
    // the 24-pixel ones.
    if (QScreen *pantalla = screen())
        Ajustar_Imagenes(pantalla->geometry().width());

    // Hiding by level comes first and by configuration after it. So a networked terminal or a
    // MostrarPeso of 0 still hides its button for the installer, whose level had shown every slot.
    Ocultar_Por_Nivel();
    if (Terminal_En_Red())
        Boton(16)->setVisible(false);
    const QString global = SECCION_GLOBAL;
    const QString control = SECCION_CONTROL;
    // When the key is absent, MostrarPeso defaults to 1 (shown) and MostrarCV to 0 (hidden). Only
    // a value that reads as 0 hides them.
    if (Numero_Texto(Leer_Config(control, QStringLiteral("MostrarPeso"), 1).toString()) == 0) {
        Boton(12)->setVisible(false);
        pesar->setVisible(false);
    }
    if (Numero_Texto(Leer_Config(control, QStringLiteral("MostrarCV"), 0).toString()) == 0)
        mnuControlV->setVisible(false);
    // This is the last hiding step, so the separators follow the buttons' final visibility.
    Ajustar_Separadores();

    sbStatusBar_Panel1->setText(QStringLiteral("Nivel: ") + Nivel_Usuario + QStringLiteral(" (") + Usuario_Actual
                                + QStringLiteral(")"));

    // -1 is the default when the key is unset. Any other value for ComuBal1 shows the scale menu,
    // and any other value for ComuBal2 shows its second entry too.
    if (Numero_Texto(Leer_Config(global, QStringLiteral("ComuBal1"), QStringLiteral("-1")).toString()) != -1)
        mnuBalanza->menuAction()->setVisible(true);
    if (Numero_Texto(Leer_Config(global, QStringLiteral("ComuBal2"), QStringLiteral("-1")).toString()) != -1)
        mnuBalanza2->setVisible(true);
    // Guardar_Barra writes only from here on. The restoreState above moves the toolbar, and that
    // move is not the user's.
    cargada_ = true;

    // The tip window opens last, modally, over the finished main window.
    Abrir_Modal(QStringLiteral("frmTip"), this);
}

// Every level except Operador and Superior may copy the base.
bool frmMain::Puede_Copiar_Base()
{
    return Nivel_Usuario != OPERADOR && Nivel_Usuario != SUPERIOR;
}

// Hides the toolbar buttons and menu entries a level may not use. Operador loses the totals,
// options and copy-base buttons (9, 10, 14, 16) and the Operarios entry; Superior loses the same
// buttons but keeps Operarios; Gerencia loses weighing and options; Instalador gets every slot
// shown again.
void frmMain::Ocultar_Por_Nivel()
{
    auto ocultar = [this](std::initializer_list<int> botones, std::initializer_list<QAction *> entradas) {
        for (int boton : botones)
            Boton(boton)->setVisible(false);
        for (QAction *entrada : entradas)
            entrada->setVisible(false);
    };
    if (Nivel_Usuario == OPERADOR) {
        ocultar({9, 10, 14, 16}, {mnuViewDataTotCli, mnuViewDataTotPro, mnuViewOptions, operarios});
    } else if (Nivel_Usuario == SUPERIOR) {
        ocultar({9, 10, 14, 16}, {mnuViewDataTotCli, mnuViewDataTotPro, mnuViewOptions});
    } else if (Nivel_Usuario == GERENCIA) {
        ocultar({12, 14}, {pesar, mnuViewOptions});
    } else if (Nivel_Usuario == INSTALADOR) {
        for (QAction *boton : std::as_const(botones_))
            boton->setVisible(true);
    }
    if (!Puede_Copiar_Base())
        mnuCopiarBase->setVisible(false);
}

// For Operador, hiding buttons 9 and 10 leaves separator 8 with no visible button, so it hides.
// Buttons 14 and 16 take separators 13 and 15 with them, while separator 11 stays as long as
// button 12 shows.
void frmMain::Ajustar_Separadores()
{
    // A separator stands before a visible button: one whose buttons up to the next separator
    // are all hidden goes with them, so hidden groups leave no run of separators behind.
    for (qsizetype i = 0; i < botones_.size(); ++i) {
        QAction *separador = botones_.at(i);
        if (!separador->isSeparator())
            continue;
        bool antesDeBoton = false;
        for (qsizetype j = i + 1; j < botones_.size() && !botones_.at(j)->isSeparator(); ++j)
            antesDeBoton = antesDeBoton || botones_.at(j)->isVisible();
        separador->setVisible(antesDeBoton);
    }
}

// Gives each slot in BOTONES_CON_IMAGEN the next picture of the chosen list, in the order
// Crear_Barra used. It then sets the toolbar's icon size to match.
void frmMain::Ajustar_Imagenes(int anchoPantalla)
{
    const bool chica = anchoPantalla == 640;
    const QList<QIcon> &imagenes = chica ? ImageList2 : imlIcons;
    int picture = 0;
    for (int index : BOTONES_CON_IMAGEN)
        Boton(index)->setIcon(imagenes.value(picture++));
    tbToolBar->setIconSize(chica ? QSize(16, 16) : QSize(24, 24));
}

// Stores QMainWindow::saveState as Base64 text, which Form_Load decodes and restores on the next
// run.
void frmMain::Guardar_Barra()
{
    if (!cargada_)
        return;
    UserStore::write(TITULO_PROGRAMA, SECCION_BARRA, CLAVE_BARRA, QString::fromLatin1(saveState().toBase64()));
}

// Moves of the toolbar made before loading ends, or while the window closes, are not stored.
bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Moving the toolbar to the other edge of the window reports no signal of its own.
    if (watched == tbToolBar && event->type() == QEvent::Move && cargada_ && !cerrando_)
        Guardar_Barra();
    // Minimising sends a spontaneous hide; closing a plain one.
    if (watched == ventanaEnLugar_ && event->type() == QEvent::Hide && !event->spontaneous())
        Ventana_Cerrada();
    return QMainWindow::eventFilter(watched, event);
}

// Every close, from the menu or the close box, goes through Form_Unload and is accepted; nothing
// here can refuse it.
void frmMain::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

// cerrando_ is set first. It makes a second call do nothing, and it stops Ventana_Cerrada from
// showing the main window again when the in-place window is deleted below.
void frmMain::Form_Unload()
{
    if (cerrando_)
        return;
    cerrando_ = true;
    // A minimised window's frame is not stored, so the place written last time is kept.
    if (!isMinimized()) {
        const QRect frame = frameGeometry();
        auto guardar = [](const char *key, int pixels) {
            // Pixels are stored as twips: a frame at x 711 is written as 10665, which Form_Load
            // divides back to 711.
            UserStore::write(TITULO_PROGRAMA, SECCION_POSICION, QLatin1String(key), Texto_Twips(pixels * TWIPS_POR_PIXEL));
        };
        guardar("MainLeft", frame.x());
        guardar("MainTop", frame.y());
        guardar("MainWidth", frame.width());
        guardar("MainHeight", frame.height());
    }
    delete ventanaEnLugar_.data();
    // Ends the event loop of the run, and with it the program.
    QCoreApplication::quit();
}

// Makes the named window and runs it modally only when it is a QDialog; any other widget is made
// and deleted without being shown. The QPointer turns null if the window deletes itself while it
// runs, and deleting null does nothing. An exception while making or running the window is
// swallowed, and the window is still deleted.
void frmMain::Abrir_Modal(const QString &nombre, QWidget *dueno)
{
    QPointer<QWidget> ventana;
    try {
        const Fabrica &fabrica = Fabrica_Ventanas();
        ventana = fabrica ? fabrica(nombre, dueno) : Ventana_Del_Programa(nombre, dueno);
        if (auto *dialogo = qobject_cast<QDialog *>(ventana.data()))
            dialogo->exec();
    } catch (...) {
        // A window that fails while opening leaves the main window as it was.
    }
    delete ventana.data();
}

// Hides the main window and shows the named one in its place, as a window with no parent that
// deletes itself when it closes.
void frmMain::Abrir_En_Lugar(const QString &nombre)
{
    hide();
    QWidget *ventana = nullptr;
    try {
        const Fabrica &fabrica = Fabrica_Ventanas();
        ventana = fabrica ? fabrica(nombre, nullptr) : Ventana_Del_Programa(nombre, nullptr);
        if (ventana) {
            ventana->setAttribute(Qt::WA_DeleteOnClose);
            ventanaEnLugar_ = ventana;
            // The window shows the main window again when it closes; should it go without doing so
            // (or fail while loading), the main window comes back all the same, before Qt finds
            // no visible window left and ends the program.
            ventana->installEventFilter(this);
            connect(ventana, &QObject::destroyed, this, &frmMain::Ventana_Cerrada);
            ventana->show();
        }
    } catch (...) {
        // A window that threw while showing is deleted here; when none is left, the test below
        // shows the main window again.
        delete ventanaEnLugar_.data();
    }
    if (!ventanaEnLugar_)
        show();
}

// Runs on the in-place window's plain hide and again when that window is destroyed. The isVisible
// test makes the second call do nothing, and cerrando_ keeps a closing program from showing the
// main window again.
void frmMain::Ventana_Cerrada()
{
    if (!cerrando_ && !isVisible())
        show();
}

void frmMain::clientes_Click()
{
    Abrir_Modal(QStringLiteral("frmCLIENTES"), nullptr);
}

void frmMain::Productos_Click()
{
    Abrir_Modal(QStringLiteral("frmPRODUCTO"), nullptr);
}

void frmMain::transportistas_Click()
{
    Abrir_Modal(QStringLiteral("frmTRANSPOR"), nullptr);
}

void frmMain::operarios_Click()
{
    // Ocultar_Por_Nivel hides this entry for Operador; this check refuses that level however the
    // handler is reached.
    if (Nivel_Es({OPERADOR}))
        return;
    Abrir_Modal(QStringLiteral("frmOperarios"), nullptr);
}

void frmMain::mnuContrasenias_Click()
{
    // The user named Maestro is told to change the password in the options window; anyone else
    // gets frmCContrasenias.
    if (Usuario_Actual == QLatin1String("Maestro")) {
        MsgBox(QStringLiteral("  Para cambiar la contraseña debe ir a la\nventana opciones en la solapa Seguridad."),
               Msg::Information, QStringLiteral("Orvak"));
        return;
    }
    Abrir_Modal(QStringLiteral("frmCContrasenias"), nullptr);
}

void frmMain::mnuViewDataPLANILLA_Click()
{
    Lista_Abierta = true;
    Abrir_Modal(QStringLiteral("frmPLANILLA"), nullptr);
}

void frmMain::mnuViewDataPENDFILE_Click()
{
    Lista_Abierta = true;
    Abrir_Modal(QStringLiteral("frmPENDFILE"), nullptr);
}

void frmMain::mnuViewDataTotCli_Click()
{
    // Operador and Superior are refused the totals by customer; Ocultar_Por_Nivel has already
    // hidden their menu entry and button 9.
    if (Nivel_Es({OPERADOR, SUPERIOR}))
        return;
    Abrir_Modal(QStringLiteral("frmTOTCLI"), nullptr);
}

void frmMain::mnuViewDataTotPro_Click()
{
    if (Nivel_Es({OPERADOR, SUPERIOR}))
        return;
    Abrir_Modal(QStringLiteral("frmTotProducto"), nullptr);
}

void frmMain::mnuViewOptions_Click()
{
    // Gerencia and Operador are refused. For everyone else the options window opens with the main
    // window as its owner.
    if (Nivel_Es({GERENCIA, OPERADOR}))
        return;
    Abrir_Modal(QStringLiteral("frmOptions"), this);
}

void frmMain::pesar_Click()
{
    // Weighing and vehicle control take the main window's place while they run, and Gerencia is
    // refused both.
    if (Nivel_Es({GERENCIA}))
        return;
    Abrir_En_Lugar(QStringLiteral("frmPeso"));
}

void frmMain::mnuControlV_Click()
{
    if (Nivel_Es({GERENCIA}))
        return;
    Abrir_En_Lugar(QStringLiteral("frmControl"));
}

void frmMain::mnuHelpAbout_Click()
{
    Abrir_Modal(QStringLiteral("frmAbout"), this);
}

void frmMain::mnuFilePageSetup_Click()
{
    // One printer is made on first use and kept for the run, so the page-setup dialog is handed
    // the same printer each time.
    if (!impresora_)
        impresora_ = std::make_unique<QPrinter>();
    Dialogs::instance().pageSetup(*impresora_);
}

void frmMain::mnuFileExit_Click()
{
    // close() reaches closeEvent, which saves the place and ends the program.
    close();
}

void frmMain::mnuViewToolbar_Click()
{
    // trigger() flips the tick and then emits triggered, so the lambda from Crear_Menus applies
    // the new tick just as a click on the entry does.
    mnuViewToolbar->trigger();
}

void frmMain::mnuViewStatusBar_Click()
{
    mnuViewStatusBar->trigger();
}

void frmMain::mnuHelpContents_Click()
{
    Ayuda_Contenido();
}

void frmMain::mnuHelpSearch_Click()
{
    Ayuda_Buscar();
}

void frmMain::tbToolBar_ButtonClick(const QString &key)
{
    // Maps each button's Key to its handler; a key with no entry does nothing. The "acerca" button
    // opens the help contents.
    static const QList<QPair<QString, void (frmMain::*)()>> handlers = {
        {QStringLiteral("clientes"), &frmMain::clientes_Click},
        {QStringLiteral("productos"), &frmMain::Productos_Click},
        {QStringLiteral("transportistas"), &frmMain::transportistas_Click},
        {QStringLiteral("reporte"), &frmMain::mnuViewDataPLANILLA_Click},
        {QStringLiteral("pendientes"), &frmMain::mnuViewDataPENDFILE_Click},
        {QStringLiteral("tclientes"), &frmMain::mnuViewDataTotCli_Click},
        {QStringLiteral("tproductos"), &frmMain::mnuViewDataTotPro_Click},
        {QStringLiteral("Pesar"), &frmMain::pesar_Click},
        {QStringLiteral("opciones"), &frmMain::mnuViewOptions_Click},
        {QStringLiteral("copiarbase"), &frmMain::mnuCopiarBase_Click},
        {QStringLiteral("acerca"), &frmMain::mnuHelpContents_Click},
    };
    for (const auto &[handlerKey, handler] : handlers)
        if (handlerKey == key) {
            (this->*handler)();
            return;
        }
}
