/*
 * Tests the main window frmMain: which menu entries and toolbar buttons each user level and
 * settings show, which window each entry opens and how, the scale-profile pickers, help, the
 * database copy, and where the window places itself on screen. A factory hook makes frmMain create
 * Sustituta dialogs instead of its real windows, so each opening is logged in aperturas with its
 * name, modality, owner and the list flag at that moment; the fallar, cerrarAlMostrar and
 * cerrarAlCargar lists make chosen windows throw, close on show or close before showing. Globals
 * such as Nivel_Usuario and Fecha_Chr are set in SetUp and changed per case, and message boxes and
 * file choices come from the scripted dialogs. Cargar() builds and loads the window before a test
 * touches main.
 */
#include "common/ModalDialogs.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/frmAbout.h"
#include "app/frmMain.h"
#include "foundation/frmMenu.h"
#include "foundation/RecordingDesktop.h"
#include "platform/Paths.h"
#include "platform/UserStore.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUuid>
#include <set>
#include <stdexcept>

namespace {

// What the main window opened: which window, whether modally, its owner, and the list flag
// at that moment.
struct Apertura {
    QString nombre;
    bool modal = false;
    QWidget *dueno = nullptr;
    // Read from the global at the moment of opening, so a later change does not alter the record.
    bool listaAbierta = false;
};

// A stand-in for the windows the main window opens: it records how it was opened and, shown
// modally, returns at once.
class Sustituta : public QDialog
{
public:
    // cerrarAlMostrar closes it from its show event after it is logged; cerrarAlCargar refuses the
    // show altogether, so nothing is logged for it.
    Sustituta(const QString &nombre, QWidget *dueno, QList<Apertura> &registro, bool cerrarAlMostrar, bool cerrarAlCargar)
        : QDialog(dueno), registro_(registro), cerrarAlMostrar_(cerrarAlMostrar), cerrarAlCargar_(cerrarAlCargar)
    {
        setObjectName(nombre);
    }
    // Logged as modal with the current owner and flag, then returns Rejected at once without any
    // event loop, so the caller carries on.
    int exec() override
    {
        registro_.append({objectName(), true, parentWidget(), Lista_Abierta});
        return Rejected;
    }
    // As the weighing window does when its load fails: it closes itself before it is ever shown.
    void setVisible(bool visible) override
    {
        // Closing instead of showing: the window never becomes visible and its show event never
        // runs.
        if (visible && cerrarAlCargar_) {
            close();
            return;
        }
        QDialog::setVisible(visible);
    }

protected:
    // Reached only by a non-modal show, since exec() never shows the dialog.
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        registro_.append({objectName(), false, parentWidget(), Lista_Abierta});
        // Closing from inside the show event stands for a window whose load fails after it
        // appeared.
        if (cerrarAlMostrar_)
            close();
    }

private:
    QList<Apertura> &registro_;
    bool cerrarAlMostrar_;
    bool cerrarAlCargar_;
};

// Runs the deletions queued with deleteLater now, so a window scheduled for deletion is gone
// before the next check.
void Borrar_Pendientes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts top-level frmMain widgets, to show that bringing the main window back never creates a
// second one.
int Ventanas_Principales()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmMain *>(w))
            ++count;
    return count;
}

class MainWindowTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Defaults most tests run under; the level and settings tests override them.
        Nivel_Usuario = QStringLiteral("Instalador");
        Usuario_Actual = QStringLiteral("ANA");
        Fecha_Chr = QStringLiteral("#");
        Lista_Abierta = false;
        // Each test starts from a settings file holding only an empty Global section.
        writeFile(QStringLiteral("Vorta.ini"), "[Global]\r\n");
        frmMain::Fabrica_Ventanas() = [this](const QString &nombre, QWidget *dueno) -> QWidget * {
            if (fallar.contains(nombre))
                throw std::runtime_error("no abre");
            return new Sustituta(nombre, dueno, aperturas, cerrarAlMostrar.contains(nombre),
                                 cerrarAlCargar.contains(nombre));
        };
    }
    void TearDown() override
    {
        // main is null when a test never loaded a window, and deleting null does nothing.
        delete main;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (dynamic_cast<Sustituta *>(w))
                delete w;
        Borrar_Pendientes();
        // The factory captured this fixture; it is cleared so no later test calls into a destroyed
        // one.
        frmMain::Fabrica_Ventanas() = nullptr;
        ProgramFolderTest::TearDown();
    }

    frmMain *Cargar()
    {
        main = new frmMain;
        // Form_Load is called by hand, giving a loaded window without running start-up.
        main->Form_Load();
        aperturas.clear(); // the tip of the day at load is tested on its own
        return main;
    }

    QList<Apertura> aperturas;
    QStringList fallar;
    QStringList cerrarAlMostrar;
    QStringList cerrarAlCargar;
    frmMain *main = nullptr;
    // The help and toolbar tests read from opened the files the window asked the desktop to open,
    // and set openSucceeds to make opening fail.
    RecordingDesktop desktop;
};

// ---- Entries by level and settings -------------------------------------------------------

struct CasoEntradas {
    const char *nivel;
    const char *mostrarPeso; // nullptr: not in the settings file
    const char *mostrarCV;
    // True sets Fecha_Chr to the quote character, which the window takes as a networked
    // workstation; false uses #.
    bool enRed;
    // Toolbar buttons that must be hidden, by the 1-based position passed to Boton().
    std::set<int> botonesOcultos;
    // Names of menu actions that must be hidden; every other name in TODAS_LAS_ENTRADAS must show.
    std::set<QString> entradasOcultas;
};

// Every entry the level test checks, by object name; each must exist on the loaded window.
const QStringList TODAS_LAS_ENTRADAS = {
    QStringLiteral("mnuCopiarBase"),       QStringLiteral("mnuFilePageSetup"),
    QStringLiteral("mnuFileExit"),         QStringLiteral("pesar"),
    QStringLiteral("mnuControlV"),         QStringLiteral("clientes"),
    QStringLiteral("Productos"),           QStringLiteral("transportistas"),
    QStringLiteral("operarios"),           QStringLiteral("mnuContrasenias"),
    QStringLiteral("mnuViewDataPLANILLA"), QStringLiteral("mnuViewDataPENDFILE"),
    QStringLiteral("mnuViewDataTotCli"),   QStringLiteral("mnuViewDataTotPro"),
    QStringLiteral("mnuViewToolbar"),      QStringLiteral("mnuViewStatusBar"),
    QStringLiteral("mnuViewOptions"),      QStringLiteral("mnuHelpContents"),
    QStringLiteral("mnuHelpSearch"),       QStringLiteral("mnuHelpAbout"),
};

// The ctest name of a case: level, both settings ("None" when missing) and the network date delimiter.
std::string nombreCasoEntradas(const ::testing::TestParamInfo<CasoEntradas> &info)
{
    const CasoEntradas &caso = info.param;
    // For example the Superior case with MostrarPeso 2 and MostrarCV 1 on the network is named
    // Superior_Peso2_CV1_Red; parameterised test names must differ between cases.
    return std::string(caso.nivel) + "_Peso" + (caso.mostrarPeso ? caso.mostrarPeso : "None") + "_CV"
           + (caso.mostrarCV ? caso.mostrarCV : "None") + (caso.enRed ? "_Red" : "_Local");
}

class EntriesTest : public MainWindowTest, public ::testing::WithParamInterface<CasoEntradas>
{
};

TEST_P(EntriesTest, ShowsExactlyTheEntriesAndButtonsTheLevelAndSettingsAllow)
{
    const CasoEntradas &caso = GetParam();
    Nivel_Usuario = QString::fromUtf8(caso.nivel);
    Fecha_Chr = caso.enRed ? QStringLiteral("'") : QStringLiteral("#");
    // A null setting leaves the key out of the file, so the window's default for it is tested.
    if (caso.mostrarPeso)
        Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("MostrarPeso"),
                       QString::fromUtf8(caso.mostrarPeso));
    if (caso.mostrarCV)
        Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("MostrarCV"), QString::fromUtf8(caso.mostrarCV));
    Cargar();

    // Hidden buttons take the separators that would stand with nothing after them.
    for (int boton = 1; boton <= 18; ++boton)
        EXPECT_EQ(main->Boton(boton)->isVisible(), !caso.botonesOcultos.count(boton)) << "button " << boton;
    // Walks the visible toolbar items in order: no visible separator may follow another, and the
    // last visible item may not be one.
    bool separadorAntes = false;
    for (QAction *item : main->tbToolBar->actions()) {
        if (!item->isVisible())
            continue;
        EXPECT_FALSE(separadorAntes && item->isSeparator())
            << "two separators in a row at " << item->objectName().toStdString();
        separadorAntes = item->isSeparator();
    }
    EXPECT_FALSE(separadorAntes) << "the toolbar ends in a separator";
    for (const QString &name : TODAS_LAS_ENTRADAS) {
        auto *entry = main->findChild<QAction *>(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        EXPECT_EQ(entry->isVisible(), !caso.entradasOcultas.count(name)) << name.toStdString();
    }
}

// Across these cases pesar and buttons 11 and 12 hide for Gerencia or MostrarPeso 0 (2 keeps
// them); mnuControlV shows only for MostrarCV 1; buttons 15 and 16 hide on the network and for
// Operador and Superior; 13 and 14 hide for every known level but Instalador, as does the options
// entry; 8 to 10, the copy and the totals entries hide for Operador and Superior, operarios for
// Operador alone.
INSTANTIATE_TEST_SUITE_P(
    Table, EntriesTest,
    ::testing::Values(
        CasoEntradas{
            "Operador",
            "1",
            nullptr,
            false,
            {8, 9, 10, 13, 14, 15, 16},
            {"mnuViewDataTotCli", "mnuViewDataTotPro", "mnuViewOptions", "mnuCopiarBase", "operarios", "mnuControlV"}},
        CasoEntradas{"Superior",
                     "1",
                     "0",
                     false,
                     {8, 9, 10, 13, 14, 15, 16},
                     {"mnuViewDataTotCli", "mnuViewDataTotPro", "mnuViewOptions", "mnuCopiarBase", "mnuControlV"}},
        CasoEntradas{"Gerencia", nullptr, "1", false, {11, 12, 13, 14}, {"pesar", "mnuViewOptions"}},
        CasoEntradas{"Gerencia", "0", "0", true, {11, 12, 13, 14, 15, 16}, {"pesar", "mnuViewOptions", "mnuControlV"}},
        CasoEntradas{"Instalador", "1", "1", true, {15, 16}, {}},
        CasoEntradas{"Instalador", "0", nullptr, false, {11, 12}, {"pesar", "mnuControlV"}},
        CasoEntradas{"Operador",
                     "0",
                     "1",
                     true,
                     {8, 9, 10, 11, 12, 13, 14, 15, 16},
                     {"mnuViewDataTotCli", "mnuViewDataTotPro", "mnuViewOptions", "mnuCopiarBase", "operarios", "pesar"}},
        CasoEntradas{"Superior",
                     "2",
                     "1",
                     true,
                     {8, 9, 10, 13, 14, 15, 16},
                     {"mnuViewDataTotCli", "mnuViewDataTotPro", "mnuViewOptions", "mnuCopiarBase"}},
        // A level the program does not know hides nothing; the level is compared exactly.
        CasoEntradas{"operador", "1", nullptr, false, {}, {"mnuControlV"}}),
    nombreCasoEntradas);

TEST_F(MainWindowTest, ScaleMenuFollowsTheStoredProfileChoices)
{
    struct Caso {
        const char *comuBal1;
        const char *comuBal2;
        bool balanza;
        bool balanza2;
    };
    // ComuBal1 alone decides whether the scale menu shows and ComuBal2 only its second entry: a
    // row number of 0 or more shows them, while a missing key or -1 hides them.
    const Caso casos[] = {
        {nullptr, nullptr, false, false}, {"0", nullptr, true, false},
        {"3", "1", true, true},           {nullptr, "2", false, true}, // "Balanza 2" is then inside a hidden menu
        {"-1", "-1", false, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.comuBal1 ? caso.comuBal1 : "missing");
        // A fresh file each case, so no key from the previous case remains.
        writeFile(QStringLiteral("Vorta.ini"), "[Global]\r\n");
        if (caso.comuBal1)
            Guardar_Config(QStringLiteral("Global"), QStringLiteral("ComuBal1"), QString::fromUtf8(caso.comuBal1));
        if (caso.comuBal2)
            Guardar_Config(QStringLiteral("Global"), QStringLiteral("ComuBal2"), QString::fromUtf8(caso.comuBal2));
        // The choices are read at load, so each case needs a newly loaded window.
        delete main;
        Cargar();
        EXPECT_EQ(main->mnuBalanza->menuAction()->isVisible(), caso.balanza);
        EXPECT_TRUE(main->mnuBalanza1->isVisible());
        EXPECT_EQ(main->mnuBalanza2->isVisible(), caso.balanza2);
    }
}

TEST_F(MainWindowTest, StatusBarShowsLevelAndUser)
{
    Nivel_Usuario = QStringLiteral("Superior");
    Usuario_Actual = QStringLiteral("JUAN PEREZ");
    Cargar();
    EXPECT_EQ(main->sbStatusBar_Panel1->text(), QStringLiteral("Nivel: Superior (JUAN PEREZ)"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Vorta"));
}

TEST_F(MainWindowTest, SmallScreenTakesTheSmallPictures)
{
    Cargar();
    // The boundary lies between 640 and 641: at 640 the toolbar takes 16-pixel icons from
    // ImageList2, at 641 24-pixel ones from imlIcons; cacheKey identifies the very icon object,
    // not an equal-looking picture.
    main->Ajustar_Imagenes(640);
    EXPECT_EQ(main->tbToolBar->iconSize(), QSize(16, 16));
    EXPECT_EQ(main->Boton(18)->icon().cacheKey(), main->ImageList2.at(10).cacheKey());
    EXPECT_EQ(main->Boton(2)->icon().cacheKey(), main->ImageList2.at(0).cacheKey());
    main->Ajustar_Imagenes(641);
    EXPECT_EQ(main->tbToolBar->iconSize(), QSize(24, 24));
    EXPECT_EQ(main->Boton(12)->icon().cacheKey(), main->imlIcons.at(7).cacheKey());
    // Every picture in both lists must load, or its button would be blank.
    for (const QIcon &icon : main->imlIcons + main->ImageList2)
        EXPECT_FALSE(icon.pixmap(16, 16).isNull()) << "a toolbar picture is missing from the resources";
}

// ---- What each entry opens ---------------------------------------------------------------

struct CasoHandler {
    const char *entrada;
    // The handler is called directly rather than through its action, so an entry hidden for the
    // level is still invoked and the level check inside the handler is what gets tested.
    void (frmMain::*handler)();
    const char *ventana;
    bool modal;
    // True when the opened window's parent must be the main window; false, it has no parent.
    bool duenoMain;
    // Levels for which the handler must open nothing and leave the main window shown.
    std::set<QString> rechazado;
};

TEST_F(MainWindowTest, EachEntryOpensItsWindowOnlyForTheLevelsAllowed)
{
    const CasoHandler casos[] = {
        {"clientes", &frmMain::clientes_Click, "frmCLIENTES", true, false, {}},
        {"Productos", &frmMain::Productos_Click, "frmPRODUCTO", true, false, {}},
        {"transportistas", &frmMain::transportistas_Click, "frmTRANSPOR", true, false, {}},
        {"operarios", &frmMain::operarios_Click, "frmOperarios", true, false, {"Operador"}},
        {"mnuContrasenias", &frmMain::mnuContrasenias_Click, "frmCContrasenias", true, false, {}},
        {"mnuViewDataTotCli", &frmMain::mnuViewDataTotCli_Click, "frmTOTCLI", true, false, {"Operador", "Superior"}},
        {"mnuViewDataTotPro", &frmMain::mnuViewDataTotPro_Click, "frmTotProducto", true, false, {"Operador", "Superior"}},
        {"mnuViewOptions", &frmMain::mnuViewOptions_Click, "frmOptions", true, true, {"Gerencia", "Operador"}},
        {"mnuHelpAbout", &frmMain::mnuHelpAbout_Click, "frmAbout", true, true, {}},
        {"pesar", &frmMain::pesar_Click, "frmPeso", false, false, {"Gerencia"}},
        {"mnuControlV", &frmMain::mnuControlV_Click, "frmControl", false, false, {"Gerencia"}},
    };
    Cargar();
    // One loaded window serves every level, since the handlers read Nivel_Usuario when they run.
    for (const QString nivel : {"Operador", "Superior", "Gerencia", "Instalador"}) {
        Nivel_Usuario = nivel;
        for (const CasoHandler &caso : casos) {
            SCOPED_TRACE((nivel + QStringLiteral(" ") + QString::fromUtf8(caso.entrada)).toStdString());
            aperturas.clear();
            // Shown again before each call, because a non-modal opening hides it.
            main->show();
            // Through a local: GCC 12's undefined-behaviour checks take the fixture for null
            // in main->*handler, and read through it (scripts/test-sanitized).
            frmMain *ventana = main;
            (ventana->*caso.handler)();
            if (caso.rechazado.count(nivel)) {
                EXPECT_TRUE(aperturas.isEmpty());
                EXPECT_TRUE(main->isVisible());
                continue;
            }
            ASSERT_EQ(aperturas.size(), 1);
            EXPECT_EQ(aperturas[0].nombre, QString::fromUtf8(caso.ventana));
            EXPECT_EQ(aperturas[0].modal, caso.modal);
            EXPECT_EQ(aperturas[0].dueno, caso.duenoMain ? static_cast<QWidget *>(main) : nullptr);
            // The weighing window and the control station take the main window's place.
            EXPECT_EQ(main->isVisible(), caso.modal);
            // The non-modal window is found among the top-level widgets and closed; closing it
            // must bring the main window back.
            if (!caso.modal) {
                QWidget *abierta = nullptr;
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QString::fromUtf8(caso.ventana) && w->isVisible())
                        abierta = w;
                ASSERT_NE(abierta, nullptr);
                abierta->close();
                Borrar_Pendientes();
                EXPECT_TRUE(main->isVisible());
            }
        }
    }
}

TEST_F(MainWindowTest, BrowsersAreOpenedWithTheListFlagSet)
{
    Cargar();
    main->mnuViewDataPLANILLA_Click();
    // Reset between the two calls so the second record proves its own handler set the flag.
    Lista_Abierta = false;
    main->mnuViewDataPENDFILE_Click();
    ASSERT_EQ(aperturas.size(), 2);
    EXPECT_EQ(aperturas[0].nombre, QStringLiteral("frmPLANILLA"));
    EXPECT_EQ(aperturas[1].nombre, QStringLiteral("frmPENDFILE"));
    EXPECT_TRUE(aperturas[0].listaAbierta && aperturas[1].listaAbierta);
    EXPECT_TRUE(aperturas[0].modal && aperturas[1].modal);
    EXPECT_EQ(aperturas[0].dueno, nullptr);
}

TEST_F(MainWindowTest, MasterUserIsSentToTheOptionsForHisPassword)
{
    // For the user named Maestro the password entry opens no window and shows an information box
    // instead.
    Usuario_Actual = QStringLiteral("Maestro");
    Cargar();
    scripted().answer(Msg::OK);
    main->mnuContrasenias_Click();
    EXPECT_TRUE(aperturas.isEmpty());
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].text,
              QStringLiteral("  Para cambiar la contraseña debe ir a la\nventana opciones en la solapa Seguridad."));
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Orvak"));
    EXPECT_EQ(Msg::icon(scripted().messages()[0].style), Msg::Information);
}

TEST_F(MainWindowTest, ToolbarButtonsDispatchByTheirExactKey)
{
    // A help file must exist so the help key reaches the desktop rather than a missing-file
    // message.
    writeFile(QStringLiteral("Torvanes.html"), "<html></html>");
    Cargar();
    // Button 3 opens the products window and the key tclientes the customer totals; the other two
    // keys match nothing.
    main->Boton(3)->trigger();
    main->tbToolBar_ButtonClick(QStringLiteral("tclientes"));
    main->tbToolBar_ButtonClick(QStringLiteral("Clientes")); // letter case counts: nothing
    main->tbToolBar_ButtonClick(QStringLiteral("nada"));
    ASSERT_EQ(aperturas.size(), 2);
    EXPECT_EQ(aperturas[0].nombre, QStringLiteral("frmPRODUCTO"));
    EXPECT_EQ(aperturas[1].nombre, QStringLiteral("frmTOTCLI"));

    // "acerca" is the help contents, not the about box.
    main->tbToolBar_ButtonClick(QStringLiteral("acerca"));
    EXPECT_EQ(aperturas.size(), 2);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened[0].endsWith(QStringLiteral("/Torvanes.html")));

    // The lower-case pesar is no key and leaves the window shown; Pesar opens the weighing window,
    // which hides it.
    main->tbToolBar_ButtonClick(QStringLiteral("pesar"));
    EXPECT_TRUE(main->isVisible());
    main->tbToolBar_ButtonClick(QStringLiteral("Pesar"));
    EXPECT_FALSE(main->isVisible());
}

TEST_F(MainWindowTest, ToolbarAndStatusBarEntriesToggle)
{
    Cargar();
    // Called directly the handler hides the bar and clears the check mark; trigger() also toggles
    // the checkable action itself, and the two must still agree afterwards.
    main->mnuViewToolbar_Click();
    EXPECT_FALSE(main->tbToolBar->isVisible());
    EXPECT_FALSE(main->mnuViewToolbar->isChecked());
    main->mnuViewToolbar->trigger(); // as chosen from the menu
    EXPECT_TRUE(main->tbToolBar->isVisible());
    EXPECT_TRUE(main->mnuViewToolbar->isChecked());
    main->mnuViewStatusBar_Click();
    EXPECT_FALSE(main->sbStatusBar->isVisible());
    EXPECT_FALSE(main->mnuViewStatusBar->isChecked());
}

// ---- Weighing window and control station -------------------------------------------------

TEST_F(MainWindowTest, WeighingWindowTwiceLeavesOneMainWindowLoadedOnce)
{
    Nivel_Usuario = QStringLiteral("Operador");
    // Built by hand rather than with Cargar so the tip-of-the-day opening at load stays in
    // aperturas.
    main = new frmMain;
    main->Form_Load();
    ASSERT_EQ(aperturas.size(), 1);
    EXPECT_EQ(aperturas[0].nombre, QStringLiteral("frmTip"));
    EXPECT_EQ(aperturas[0].dueno, main);
    EXPECT_TRUE(aperturas[0].modal);
    // Remembered to show the main window keeps this place when it comes back, instead of taking
    // the stored one.
    const QPoint lugar = main->pos();

    // What a second load would change.
    Usuario_Actual = QStringLiteral("OTRO");
    Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("MostrarCV"), QStringLiteral("1"));
    UserStore::write(QStringLiteral("Vorta"), QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                     QStringLiteral("9000"));

    // Twice, because the second return from the weighing window must not reload the main window
    // either.
    for (int vez = 0; vez < 2; ++vez) {
        aperturas.clear();
        main->pesar_Click();
        EXPECT_FALSE(main->isVisible());
        ASSERT_EQ(aperturas.size(), 1);
        QWidget *peso = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmPeso") && w->isVisible())
                peso = w;
        ASSERT_NE(peso, nullptr);
        peso->close();
        // Visible at once: a moment without any visible window would end the program.
        EXPECT_TRUE(main->isVisible());
        Borrar_Pendientes();
    }
    // None of the changes made after load shows: the status text, the control entry, button 9 and
    // the position are still the first load's, and the tip never opens again.
    EXPECT_EQ(Ventanas_Principales(), 1);
    EXPECT_EQ(main->sbStatusBar_Panel1->text(), QStringLiteral("Nivel: Operador (ANA)"));
    EXPECT_FALSE(main->mnuControlV->isVisible());
    EXPECT_FALSE(main->Boton(9)->isVisible());
    EXPECT_EQ(main->pos(), lugar);
    for (const Apertura &a : aperturas)
        EXPECT_NE(a.nombre, QStringLiteral("frmTip"));
}

TEST_F(MainWindowTest, MainWindowComesBackWhenTheWeighingWindowOrStationCannotOpen)
{
    Cargar();
    // Fails while it is made.
    fallar = {QStringLiteral("frmPeso")};
    main->pesar_Click();
    EXPECT_TRUE(main->isVisible());

    // Closes itself while it loads.
    fallar.clear();
    cerrarAlMostrar = {QStringLiteral("frmControl")};
    main->mnuControlV_Click();
    Borrar_Pendientes();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(Ventanas_Principales(), 1);

    // Closes itself before it was ever shown.
    cerrarAlCargar = {QStringLiteral("frmPeso")};
    main->pesar_Click();
    Borrar_Pendientes();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(Ventanas_Principales(), 1);
}

TEST_F(MainWindowTest, FailuresWhileOpeningModalWindowsAreIgnored)
{
    // The tip at load, the customers window and the options window all throw from the factory.
    fallar = {QStringLiteral("frmTip"), QStringLiteral("frmCLIENTES"), QStringLiteral("frmOptions")};
    main = new frmMain;
    main->Form_Load();
    EXPECT_TRUE(main->isVisible()) << "a tip window that fails at load leaves the main window loaded";
    EXPECT_EQ(main->sbStatusBar_Panel1->text(), QStringLiteral("Nivel: Instalador (ANA)"));
    main->clientes_Click();
    main->mnuViewOptions_Click();
    // The failures are swallowed with no message box and without hiding the main window.
    EXPECT_TRUE(aperturas.isEmpty());
    EXPECT_TRUE(scripted().messages().isEmpty());
    EXPECT_TRUE(main->isVisible());

    main->Productos_Click();
    ASSERT_EQ(aperturas.size(), 1) << "the other entries keep working";
    EXPECT_EQ(aperturas[0].nombre, QStringLiteral("frmPRODUCTO"));
}

// ---- Position ----------------------------------------------------------------------------

TEST_F(MainWindowTest, RemembersItsPlace)
{
    Cargar();
    // With nothing stored the window opens at 66, 66, that is 1000 / 15 in integer division, as
    // stored values are pixels times 15.
    EXPECT_EQ(main->pos(), QPoint(1000 / 15, 1000 / 15));
    main->move(120, 45);
    // Closing stores the position and the frame size, each times 15: 120 becomes 1800 and 45
    // becomes 675.
    main->close();
    auto stored = [](const char *key) {
        return UserStore::read(QStringLiteral("Vorta"), QStringLiteral("Settings"), QString::fromUtf8(key), QString());
    };
    EXPECT_EQ(stored("MainLeft"), QStringLiteral("1800"));
    EXPECT_EQ(stored("MainTop"), QStringLiteral("675"));
    EXPECT_EQ(stored("MainWidth"), QString::number(main->frameGeometry().width() * 15));
    EXPECT_EQ(stored("MainHeight"), QString::number(main->frameGeometry().height() * 15));

    delete main;
    // A fresh window reads the stored place back: 1800 / 15 = 120.
    Cargar();
    EXPECT_EQ(main->pos(), QPoint(120, 45));
}

TEST_F(MainWindowTest, APlaceOffTheScreenOpensCentred)
{
    // Stored on a larger screen: the window would show a corner of its title bar at most.
    UserStore::write(QStringLiteral("Vorta"), QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                     QStringLiteral("%1").arg(QGuiApplication::primaryScreen()->availableGeometry().right() * 15));
    Cargar();
    const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(pantalla.contains(main->frameGeometry()));
    // Centred as the window's size is known before the frame is drawn around it.
    EXPECT_LE((main->frameGeometry().center() - pantalla.center()).manhattanLength(), 8);
}

TEST(LugarVisible, KeepsAPlaceOnTheScreensElseCentresOnThePrimary)
{
    const QList<QRect> dos = {QRect(0, 0, 1024, 768), QRect(1024, 0, 1920, 1080)};
    // Centred on the first screen: (1024 − 498) / 2 = 263 and (768 − 112) / 2 = 328.
    const QRect centrado(263, 328, 498, 112); // on the first screen
    struct Caso {
        QRect guardado;
        QList<QRect> pantallas;
        QRect lugar;
    };
    // A place is kept when the screens together cover it whole, even across the seam between two;
    // any part outside them centres it on the first screen, and with no screens known the place
    // comes back unchanged.
    const Caso casos[] = {
        {{66, 66, 498, 112}, dos, {66, 66, 498, 112}},
        {{0, 656, 498, 112}, dos, {0, 656, 498, 112}},     // at the foot of the first screen
        {{2400, 900, 498, 112}, dos, {2400, 900, 498, 112}}, // on the second
        {{800, 300, 498, 112}, dos, {800, 300, 498, 112}},   // across both
        {{0, 700, 498, 112}, dos, centrado},                // partly below the first screen
        {{2600, 900, 498, 112}, dos, centrado},             // partly right of the second
        {{1200, 900, 498, 112}, {dos[0]}, centrado},        // the second screen is gone
        {{-200, 66, 498, 112}, dos, centrado},
        {{5000, 5000, 498, 112}, {}, {5000, 5000, 498, 112}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Lugar_Visible(c.guardado, c.pantallas), c.lugar) << c.guardado.x() << ", " << c.guardado.y();
}

TEST_F(MainWindowTest, MinimisedWindowLeavesItsStoredPlace)
{
    // A stored left of 3000 is 200 pixels; the other values are not stored and take their
    // defaults.
    UserStore::write(QStringLiteral("Vorta"), QStringLiteral("Settings"), QStringLiteral("MainLeft"),
                     QStringLiteral("3000"));
    Cargar();
    EXPECT_EQ(main->x(), 200);
    main->move(10, 10);
    main->showMinimized();
    // Closing while minimised must not store a position, whatever it was moved to, so the earlier
    // value stays.
    main->close();
    EXPECT_EQ(UserStore::read(QStringLiteral("Vorta"), QStringLiteral("Settings"), QStringLiteral("MainLeft"), QString()),
              QStringLiteral("3000"));
}

TEST_F(MainWindowTest, ClosingUnloadsTheWeighingWindow)
{
    Cargar();
    main->pesar_Click();
    QPointer<QWidget> peso;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPeso") && w->isVisible())
            peso = w;
    ASSERT_FALSE(peso.isNull());
    // Unloading the main window also closes the weighing window, which is deleted once deferred
    // deletions run and so clears the guarded pointer.
    main->Form_Unload();
    Borrar_Pendientes();
    EXPECT_TRUE(peso.isNull());
    EXPECT_FALSE(main->isVisible());
}

TEST_F(MainWindowTest, RestoresTheToolbarArrangement)
{
    Cargar();
    main->addToolBar(Qt::BottomToolBarArea, main->tbToolBar);
    // Guardar_Barra stores the toolbar arrangement; the next load restores it, here the bottom
    // area.
    main->Guardar_Barra();
    delete main;
    Cargar();
    EXPECT_EQ(main->toolBarArea(main->tbToolBar), Qt::BottomToolBarArea);
}

// ---- Database copy -----------------------------------------------------------------------

class DatabaseCopyTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Every copy test starts with a 500-row SQLite database data.db in the program folder.
        Crear_Base(path(QStringLiteral("data.db")), 500);
    }

    static void Crear_Base(const QString &file, int filas)
    {
        // A fresh UUID as connection name keeps this connection apart from every other in Qt's
        // registry; the inner scope drops all handles before removeDatabase.
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Reporte (ID INTEGER PRIMARY KEY, PATENTE TEXT)")));
            // One transaction around all the inserts keeps building 500 rows quick.
            db.transaction();
            q.prepare(QStringLiteral("INSERT INTO Reporte (PATENTE) VALUES (?)"));
            for (int i = 0; i < filas; ++i) {
                q.addBindValue(QStringLiteral("AB%1").arg(i));
                ASSERT_TRUE(q.exec());
            }
            db.commit();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Rows of Reporte in `file`, -1 when it is no sound database.
    static int Filas(const QString &file)
    {
        const QString name = QUuid::createUuid().toString();
        int filas = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            // Read-only, so checking a copy never creates or alters the file; a missing file fails
            // to open and gives -1.
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                // The integrity check must answer ok before the count is trusted, so a damaged
                // copy reads as -1 rather than as a row count.
                if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == "ok"
                    && q.exec(QStringLiteral("SELECT COUNT(*) FROM Reporte")) && q.next())
                    filas = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return filas;
    }
};

TEST_F(DatabaseCopyTest, CopiesADatabaseInUseCompletely)
{
    // Another workstation's connection is in the middle of writing when the copy runs.
    const QString name = QStringLiteral("escritor");
    {
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        writer.setDatabaseName(path(QStringLiteral("data.db")));
        ASSERT_TRUE(writer.open());
        QSqlQuery q(writer);
        // BEGIN IMMEDIATE takes the write lock and the insert stays uncommitted, so the copy must
        // hold the 500 committed rows and not the pending one.
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Reporte (PATENTE) VALUES ('SIN CONFIRMAR')")));

        QDir().mkpath(path(QStringLiteral("copias")));
        // An old file at the destination must be replaced, not kept beside the new copy.
        writeFile(QStringLiteral("copias/respaldo.db"), "una copia vieja");
        Cargar();
        // Queues the path the save dialog will return.
        scripted().choose(path(QStringLiteral("copias/respaldo.db")));
        main->mnuCopiarBase_Click();
        EXPECT_TRUE(scripted().texts().filter(QStringLiteral("No se pudo")).isEmpty());
        EXPECT_EQ(Filas(path(QStringLiteral("copias/respaldo.db"))), 500);

        // Committed only after the copy, so the database ends with 501 rows while the copy keeps
        // 500.
        ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
    }
    QSqlDatabase::removeDatabase(name);
    EXPECT_EQ(Filas(path(QStringLiteral("data.db"))), 501);
    // The copy leaves no side files in its folder, only the destination.
    EXPECT_EQ(QDir(path(QStringLiteral("copias"))).entryList(QDir::Files), QStringList{QStringLiteral("respaldo.db")});
    EXPECT_TRUE(main->isVisible());
}

TEST_F(DatabaseCopyTest, AFailedCopyIsReportedAndLeavesTheOldCopy)
{
    Cargar();
    // A destination folder that does not exist.
    scripted().choose(path(QStringLiteral("no/existe/respaldo.db")));
    scripted().answer(Msg::OK);
    main->mnuCopiarBase_Click();
    // Two messages: the file dialog is logged as the first and the error box is the second.
    ASSERT_EQ(scripted().messages().size(), 2);
    EXPECT_TRUE(scripted().messages()[1].text.startsWith(QStringLiteral("No se pudo copiar la base de datos.")));
    EXPECT_EQ(scripted().messages()[1].title, QStringLiteral("Error"));
    EXPECT_EQ(Msg::icon(scripted().messages()[1].style), Msg::Critical);

    // The database itself chosen as destination: refused, the database stays whole.
    scripted().clear();
    scripted().choose(path(QStringLiteral("data.db")));
    scripted().answer(Msg::OK);
    main->mnuCopiarBase_Click();
    EXPECT_EQ(scripted().texts().filter(QStringLiteral("No se pudo copiar")).size(), 1);
    EXPECT_EQ(Filas(path(QStringLiteral("data.db"))), 500);

    // No database to copy: the old copy is kept.
    scripted().clear();
    writeFile(QStringLiteral("respaldo.db"), "copia anterior");
    QFile::remove(path(QStringLiteral("data.db")));
    scripted().choose(path(QStringLiteral("respaldo.db")));
    scripted().answer(Msg::OK);
    main->mnuCopiarBase_Click();
    EXPECT_EQ(scripted().texts().filter(QStringLiteral("No se pudo copiar")).size(), 1);
    EXPECT_EQ(readFile(QStringLiteral("respaldo.db")), QByteArray("copia anterior"));
    EXPECT_TRUE(main->isVisible());
}

// What stopped the copy is said in the program's language, never in the engine's English.
TEST_F(DatabaseCopyTest, AFailedCopySaysWhyInSpanish)
{
    Cargar();
    // A directory named respaldo.db makes the second destination a folder that cannot be replaced.
    QDir().mkpath(path(QStringLiteral("respaldo.db")));
    const QString no = QStringLiteral("No se pudo copiar la base de datos.\n");
    const struct {
        const char *destino;
        bool enUso; // another program is writing the database all along
        QString mensaje;
    } casos[] = {
        {"no/existe/respaldo.db", false,
         no + QStringLiteral("No se puede abrir la base de datos o crear el archivo de la copia.")},
        {"respaldo.db", false,
         no + QStringLiteral("No se puede reemplazar ") + QDir::toNativeSeparators(path(QStringLiteral("respaldo.db")))
             + QStringLiteral(": es una carpeta.")},
        {"copia.db", true,
         no
             + QStringLiteral("Otro programa está escribiendo en la base de datos y la tiene bloqueada. Intente de nuevo "
                              "en unos momentos.")},
    };
    for (const auto &c : casos) {
        const QString name = QStringLiteral("escritor");
        {
            QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            writer.setDatabaseName(path(QStringLiteral("data.db")));
            ASSERT_TRUE(writer.open());
            QSqlQuery q(writer);
            if (c.enUso) {
                // An exclusive transaction held through the copy stands for another program
                // writing the database.
                ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            }
            scripted().clear();
            scripted().choose(path(QString::fromLatin1(c.destino)));
            scripted().answer(Msg::OK);
            main->mnuCopiarBase_Click();
            // Text 0 is the file dialog; text 1 is the error box, whose words must match exactly.
            EXPECT_EQ(scripted().texts().value(1), c.mensaje) << scripted().texts().value(1).toStdString();
            if (c.enUso) {
                ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    // The locked case leaves no partial copy.db behind.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("copia.db"))));
}

TEST_F(DatabaseCopyTest, RefusedToTheLevelsItsEntryIsHiddenFrom)
{
    Cargar();
    writeFile(QStringLiteral("respaldo.db"), "copia anterior");
    for (const char *nivel : {"Operador", "Superior"}) {
        Nivel_Usuario = QString::fromLatin1(nivel);
        scripted().clear();
        scripted().answer(Msg::OK);
        main->mnuCopiarBase_Click(); // no file dialog is queued: none may open
        ASSERT_EQ(scripted().messages().size(), 1) << nivel;
        EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Su Jerarquia no le permite copiar la base de datos."));
        EXPECT_EQ(Msg::icon(scripted().messages()[0].style), Msg::Critical);
    }
    // The refused copies never touched the old file.
    EXPECT_EQ(readFile(QStringLiteral("respaldo.db")), QByteArray("copia anterior"));
}

TEST_F(DatabaseCopyTest, RefusedOnANetworkedWorkstationAndSilentOnCancel)
{
    Cargar();
    // The quote delimiter marks a networked workstation, where the copy is refused before any
    // dialog.
    Fecha_Chr = QStringLiteral("'");
    scripted().answer(Msg::OK);
    main->mnuCopiarBase_Click(); // no file dialog is queued: none may open
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("La utilidad no está disponible para una terminal en red."));
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Atención!"));
    EXPECT_EQ(Msg::icon(scripted().messages()[0].style), Msg::Information);

    Fecha_Chr = QStringLiteral("#");
    scripted().clear();
    // An empty choice is the save dialog cancelled: no message follows and no second database file
    // appears.
    scripted().choose(QString());
    // The toolbar key copiarbase reaches the same handler.
    main->tbToolBar_ButtonClick(QStringLiteral("copiarbase"));
    EXPECT_EQ(scripted().messages().size(), 1); // the dialog alone
    EXPECT_EQ(QDir(path(QString())).entryList({QStringLiteral("*.db")}, QDir::Files),
              QStringList{QStringLiteral("data.db")});
}

TEST_F(DatabaseCopyTest, CopiesThenEndsWhenStartedFromAnotherFolder)
{
    Cargar();
    QDir().mkpath(path(QStringLiteral("otra")));
    // The working folder moves away from the program folder after load.
    Paths::setCurrentDir(path(QStringLiteral("otra")));
    scripted().choose(path(QStringLiteral("respaldo.db")));
    scripted().answer(Msg::OK);
    main->mnuCopiarBase_Click();
    EXPECT_EQ(Filas(path(QStringLiteral("respaldo.db"))), 500);
    // The copy is made, then a second message says data.db is not found, naming the working folder
    // in upper case, and the main window is hidden.
    ASSERT_EQ(scripted().messages().size(), 2);
    EXPECT_TRUE(scripted().messages()[1].text.startsWith(
        QStringLiteral("No se encuentra data.db o la ruta de trabajo no es correcta.\n")));
    EXPECT_TRUE(scripted().messages()[1].text.contains(path(QStringLiteral("otra")).toUpper()));
    EXPECT_FALSE(main->isVisible());
}

// ---- Scale profiles ----------------------------------------------------------------------

// What the profile picker showed, and what the operator did in it.
struct Picker {
    QString titulo;
    QStringList entradas;
    QString seleccion;
};

// Answers the next profile picker: chooses entry `elegir` (by position), or cancels with -1.
void Responder_Picker(Picker &visto, int elegir)
{
    // Queued with a zero timer so it runs inside the picker's modal loop once the handler has
    // shown it; visto is captured by reference and must outlive the handler call.
    QTimer::singleShot(0, [&visto, elegir] {
        auto *picker = qobject_cast<frmMenu *>(QApplication::activeModalWidget());
        if (!picker)
            return;
        visto.titulo = picker->windowTitle();
        for (int i = 0; i < picker->Lista->count(); ++i)
            visto.entradas << picker->Lista->item(i)->text();
        // Read before choosing, so seleccion is the row the picker opened on.
        if (picker->Lista->currentItem())
            visto.seleccion = picker->Lista->currentItem()->text();
        if (elegir < 0) {
            picker->CmdCancelDato->click();
            return;
        }
        picker->Lista->setCurrentRow(elegir);
        picker->CmdOkDato->click();
    });
}

TEST_F(MainWindowTest, ProfilePickerListsTheNamedRowsAndStoresTheChosenOne)
{
    Guardar_Config(QStringLiteral("Comunicacion"), QStringLiteral("Nombre"), QStringLiteral("Alfa 100"));
    Guardar_Config(QStringLiteral("Comunicacion3"), QStringLiteral("Nombre"), QStringLiteral("Beta"));
    // Comunicacion2 has only a port and no name, so it is left out of the list.
    Guardar_Config(QStringLiteral("Comunicacion2"), QStringLiteral("Puerto"), QStringLiteral("1"));
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("ComuBal1"), QStringLiteral("0"));
    Cargar();

    Picker visto;
    // Entry 2 is Beta, the section Comunicacion3, so 3 is stored; the list's first entry is the
    // one that stands for row 0.
    Responder_Picker(visto, 2);
    main->mnuBalanza1_Click();
    EXPECT_EQ(visto.titulo, QStringLiteral("Balanza 1"));
    EXPECT_EQ(visto.entradas,
              (QStringList{QStringLiteral("Kelta\\Vesko"), QStringLiteral("Alfa 100"), QStringLiteral("Beta")}));
    EXPECT_EQ(visto.seleccion, QStringLiteral("Kelta\\Vesko"));
    EXPECT_EQ(Leer_Config(QStringLiteral("Global"), QStringLiteral("ComuBal1"), QString()).toString(), QStringLiteral("3"));

    // The next time it opens on the stored row; "Cancelar" keeps it.
    Picker otra;
    Responder_Picker(otra, -1);
    main->mnuBalanza1_Click();
    // Reopened on Beta, the row stored last; cancelling leaves 3.
    EXPECT_EQ(otra.seleccion, QStringLiteral("Beta"));
    EXPECT_EQ(Leer_Config(QStringLiteral("Global"), QStringLiteral("ComuBal1"), QString()).toString(), QStringLiteral("3"));
}

TEST_F(MainWindowTest, ProfileOfARepeatedNameIsItsHighestRow)
{
    Guardar_Config(QStringLiteral("Comunicacion2"), QStringLiteral("Nombre"), QStringLiteral("Igual"));
    Guardar_Config(QStringLiteral("Comunicacion7"), QStringLiteral("Nombre"), QStringLiteral("Igual"));
    Cargar();
    Picker visto;
    Responder_Picker(visto, 1);
    // Two sections named Igual make one list entry, three entries in all, and choosing it stores
    // 7, the higher section number.
    main->mnuBalanza2_Click();
    EXPECT_EQ(visto.titulo, QStringLiteral("Balanza 2"));
    EXPECT_EQ(visto.entradas.size(), 3);
    EXPECT_EQ(visto.seleccion, QStringLiteral("Kelta\\Vesko")); // ComuBal2 missing reads as row 0
    EXPECT_EQ(Leer_Config(QStringLiteral("Global"), QStringLiteral("ComuBal2"), QString()).toString(), QStringLiteral("7"));
    // Choosing for the second scale writes ComuBal2 alone; ComuBal1 stays absent.
    EXPECT_FALSE(Leer_Config(QStringLiteral("Global"), QStringLiteral("ComuBal1"), QVariant()).isValid());
}

// ---- Help --------------------------------------------------------------------------------

TEST_F(MainWindowTest, PageSetupIsAPageSetupDialogOnTheDefaultPrinter)
{
    Cargar();
    // The scripted dialogs log the page setup as one message titled page setup.
    scripted().choose(QString());
    main->mnuFilePageSetup->trigger();
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("page setup"));

    // The real dialog.
    ScreenDialogs screen;
    // The screen dialogs show real Qt dialogs; the handler rejects whichever dialog appears and
    // records its class, and the scripted dialogs are put back after.
    Dialogs::install(&screen);
    QString shown;
    whenModal<QDialog>([&shown](QDialog &dialog) {
        shown = QString::fromLatin1(dialog.metaObject()->className()) + QLatin1Char(' ')
                + (qobject_cast<QPageSetupDialog *>(&dialog) ? QStringLiteral("page setup") : QStringLiteral("other"));
        dialog.reject();
    });
    main->mnuFilePageSetup_Click();
    Dialogs::install(&scripted());
    EXPECT_TRUE(shown.endsWith(QStringLiteral("page setup"))) << shown.toStdString();
}

TEST_F(MainWindowTest, HelpOpensTheHelpFileOrSaysItIsMissing)
{
    Cargar();
    scripted().answer(Msg::OK);
    // No help file in the folder: nothing goes to the desktop and the message names the missing
    // file.
    main->mnuHelpContents_Click();
    EXPECT_TRUE(desktop.opened.isEmpty());
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_TRUE(scripted().messages()[0].text.contains(QStringLiteral("Torvanes.html")));

    // A desktop without a viewer: the program says the help is not available.
    writeFile(QStringLiteral("Torvanes.html"), "<html></html>");
    desktop.openSucceeds = false;
    scripted().clear();
    scripted().answer(Msg::OK);
    main->mnuHelpSearch_Click();
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_TRUE(scripted().messages()[0].text.startsWith(QStringLiteral("La ayuda no está disponible")));
    EXPECT_EQ(scripted().messages()[0].style, Msg::Exclamation);
    QFile::remove(path(QStringLiteral("Torvanes.html")));
    desktop.opened.clear();
    desktop.openSucceeds = true;

    // The help file is found whatever the letter case of its name, and both help entries open the
    // same file.
    writeFile(QStringLiteral("torvanes.HTML"), "<html></html>");
    main->mnuHelpContents_Click();
    main->mnuHelpSearch_Click();
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[0], path(QStringLiteral("torvanes.HTML")));
    EXPECT_EQ(desktop.opened[1], desktop.opened[0]);
}

// The about window itself, not a stand-in, opens modally with the main window as its owner.
using MainWindowAboutTest = ProgramFolderTest;

TEST_F(MainWindowAboutTest, OpensTheAboutWindowModallyAsItsOwner)
{
    writeFile(QStringLiteral("Vorta.ini"), "[Global]\r\n");
    // A real frmMain, not loaded, with no factory set, so the about box is the real one.
    frmMain main;
    QWidget *dueno = nullptr;
    // Closes the about box once it is shown modally, after noting its parent.
    whenModal<frmAbout>([&dueno](frmAbout &about) {
        dueno = about.parentWidget();
        about.close();
    });
    main.mnuHelpAbout_Click();
    EXPECT_EQ(dueno, &main);
}

} // namespace
