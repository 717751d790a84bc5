/*
 * Exercises the start-up routine Main() in a temporary program folder, with every modal window it
 * would open routed through a hook that records the window's name and returns the scripted OK for
 * it, and message boxes answered by the scripted dialogs. The cases cover a missing or
 * database-less settings file, the first-run window that a marker file puts before the login,
 * cancelling either window, where settings and the default date are read from, and the locale and
 * display checks. TearDown removes the hook and empties every table address, so each test starts
 * from the folder alone.
 */
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "foundation/frmLogin2.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QMainWindow>
#include <QTimer>

namespace {

// Fixture over the temporary program folder that keeps any real window from blocking: Main() sees
// only what the hook returns.
class StartupTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The hook stands in for showing the window: it logs the name and returns the OK given in
        // answers, false for any name not there, which start-up takes as cancelled.
        Fijar_Ventana_Modal([this](const QString &nombre) {
            shown << nombre;
            return answers.value(nombre, false);
        });
    }
    void TearDown() override
    {
        // An empty hook is set back so later tests, and the real-window test, show their windows;
        // then every table word's address is emptied so none carries into the next test.
        Fijar_Ventana_Modal({});
        for (const QString &palabra : Palabras_Tabla())
            Fijar_Tabla(palabra, QString(), QString());
        ProgramFolderTest::TearDown();
    }

    // Adds to the settings file of the working directory the address of a database, as every
    // installation's file names its tables' databases.
    static void nombrarBase()
    {
        // The final true argument is the same one the other tests pass for the BaseDeDatos keys.
        Guardar_Config("BaseDeDatos", "DataCSClientes", "Provider=SQLite;Data Source=data.db", true);
        Guardar_Config("BaseDeDatos", "DataTbClientes", "Clientes", true);
    }

    QStringList shown;            // the modal windows start-up showed, in order
    QHash<QString, bool> answers; // the OK each window closes with
};

TEST_F(StartupTest, WithoutSettingsFileInProgramFolderShowsMessageAndEnds)
{
    writeFile("Vorta.ini", "[global]\nFecha_Chr=#.\n"); // in the working directory only
    QTemporaryDir otherProgramFolder;
    // The program folder is moved to an empty temporary folder, so a settings file in the working
    // directory alone is not enough and start-up stops with the critical message.
    Paths::setProgramFolder(otherProgramFolder.path());
    // Were the login reached it would succeed; the empty shown list then proves it never was.
    answers["frmLogin1"] = true;
    scripted().answer(Msg::OK);

    EXPECT_FALSE(Main());
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].text, "No se encuentra vorta.ini o la ruta de trabajo no es correcta.\n\n");
    EXPECT_EQ(scripted().messages()[0].title, "Error");
    EXPECT_EQ(scripted().messages()[0].style, Msg::Critical | Msg::OKOnly);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(frmMainInstance.isNull()); // discarded, never shown
}

// A settings file that names no database leads to a login that cannot succeed: it is taken for
// the missing file, whose message names the file and the working folder, and nothing opens.
TEST_F(StartupTest, ASettingsFileThatNamesNoDatabaseIsTakenForTheMissingOne)
{
    // Reproducible noise: a fixed seed and a fixed recurrence give the same 4096 bytes on every
    // run, each taken from bits 16 and up of the state.
    QByteArray ruido(4096, '\0');
    quint32 semilla = 7;
    for (char &c : ruido)
        c = char((semilla = semilla * 1103515245u + 12345u) >> 16);
    const struct {
        const char *caso;
        QByteArray contenido; // of the working folder's file; null: the working folder holds none
        bool nombraBase;
    } cases[] = {
        {"empty, as after a power cut", "", false},
        {"random bytes", ruido, false},
        {"other settings only", "[Global]\nModTicket=1.\nUsuario=PLANTA.\n", false},
        {"started from another working folder", QByteArray(), false},
        {"a database named", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir trabajo;
        // Every case but the null one runs with the program folder as working folder; the null one
        // starts from a fresh temporary folder that holds no settings file.
        Paths::setCurrentDir(c.contenido.isNull() ? trabajo.path() : folder.path());
        writeFile("Vorta.ini", c.contenido);
        if (c.nombraBase)
            nombrarBase();
        if (c.contenido.isNull()) {
            // The program folder's own file names the database; the working folder's is read.
            Paths::setCurrentDir(folder.path());
            nombrarBase();
            // Back to the empty working folder before Main(), so the read finds no file there even
            // though the program folder's file names a database.
            Paths::setCurrentDir(trabajo.path());
        }
        shown.clear();
        scripted().clear();
        // Only the failing cases show the error box, so only they get an OK queued; the case with
        // a database must reach the login without any message.
        if (!c.nombraBase)
            scripted().answer(Msg::OK);
        EXPECT_FALSE(Main());
        // With a database named, the login shows and, absent from answers, returns false, so
        // Main() still ends without a main window.
        if (c.nombraBase) {
            EXPECT_EQ(shown, QStringList({"frmLogin1"}));
            EXPECT_TRUE(scripted().messages().isEmpty());
            continue;
        }
        EXPECT_TRUE(shown.isEmpty());
        ASSERT_EQ(scripted().messages().size(), 1);
        EXPECT_EQ(scripted().messages()[0].text, "No se encuentra vorta.ini o la ruta de trabajo no es correcta.\n\n");
        EXPECT_EQ(scripted().messages()[0].style, Msg::Critical | Msg::OKOnly);
        EXPECT_TRUE(frmMainInstance.isNull());
    }
    // Leaves the working folder at the program folder whichever case ran last, as the temporary
    // one is deleted at the end of its iteration.
    Paths::setCurrentDir(folder.path());
}

TEST_F(StartupTest, FirstRunWindowComesBeforeLoginAndItsMarkerGoesWhenCompleted)
{
    writeFile("vorta.ini", "[Global]\nModTicket=1.\n");
    nombrarBase();
    // An empty marker file is enough to ask for the first-run window; this test spells it in lower
    // case and the next in upper case, and both are found.
    writeFile("vorta.inf", "");
    answers = {{"frmLogin2", true}, {"frmLogin1", true}};

    std::unique_ptr<frmMain> principal = Main();
    ASSERT_TRUE(principal);
    EXPECT_EQ(shown, QStringList({"frmLogin2", "frmLogin1"}));
    // Completing the first-run window deletes the marker, which is why the second start below goes
    // straight to the login.
    EXPECT_FALSE(QFile::exists(path("vorta.inf")));
    // frmMainInstance is a guarded pointer to the window Main() handed over; it must be that same
    // object, already shown.
    ASSERT_EQ(frmMainInstance.data(), principal.get());
    EXPECT_TRUE(frmMainInstance->isVisible());

    // The next start goes straight to the login.
    principal.reset();
    EXPECT_TRUE(frmMainInstance.isNull()) << "the caller's window is the one main window";
    shown.clear();
    principal = Main();
    ASSERT_TRUE(principal);
    EXPECT_EQ(shown, QStringList({"frmLogin1"}));
}

TEST_F(StartupTest, CancellingEndsTheProgramWithoutMessage)
{
    writeFile("Vorta.ini", "[Global]\nModTicket=1.\n");
    nombrarBase();
    // answers stays empty in this test, so both windows report cancelled.
    writeFile("VORTA.INF", "");

    // First-run window cancelled: no login, the marker stays for the next start.
    EXPECT_FALSE(Main());
    EXPECT_EQ(shown, QStringList({"frmLogin2"}));
    EXPECT_TRUE(QFile::exists(path("VORTA.INF")));
    EXPECT_TRUE(frmMainInstance.isNull());
    shown.clear();
    // Started again, the first-run window shows again because the marker was kept.
    EXPECT_FALSE(Main());
    EXPECT_EQ(shown, QStringList({"frmLogin2"}));

    // Login cancelled.
    QFile::remove(path("VORTA.INF"));
    shown.clear();
    EXPECT_FALSE(Main());
    EXPECT_EQ(shown, QStringList({"frmLogin1"}));
    EXPECT_TRUE(frmMainInstance.isNull());
    EXPECT_TRUE(scripted().messages().isEmpty());
}

TEST_F(StartupTest, SettingsComeFromTheWorkingDirectory)
{
    // The fixture's working folder is its program folder, so this one empty file is filled key by
    // key and read by Main().
    writeFile("vorta.ini", "");
    Guardar_Config("BaseDeDatos", "DataCSClientes", "Provider=SQLite;Data Source=data.db", true);
    Guardar_Config("BaseDeDatos", "DataTbClientes", "Clientes", true);
    Guardar_Config("Global", "Fecha_Chr", "'");
    Guardar_Config("Global", "Fec_Defecto", "01/01/1900");
    // Main() fails at the unanswered login, but the settings are read before it and stay in the
    // globals.
    EXPECT_FALSE(Main());
    EXPECT_EQ(DataCS("Clientes"), "Provider=SQLite;Data Source=data.db");
    EXPECT_EQ(DataTb("Clientes"), "Clientes");
    // A table word with no address of its own reads as empty.
    EXPECT_EQ(DataCS("Global"), "");
    EXPECT_EQ(Fecha_Chr, "'");
    EXPECT_EQ(Fec_Defecto, QDate(1900, 1, 1));

    // The settings file in the program folder, a working directory without one: empty
    // addresses and the default date settings, which name no database (see below).
    QTemporaryDir otherWorkingDir;
    Paths::setCurrentDir(otherWorkingDir.path());
    shown.clear();
    // The error box needs its OK; values from the previous read must not survive into this one.
    scripted().answer(Msg::OK);
    EXPECT_FALSE(Main());
    // No login is shown: the missing database name ends start-up before it.
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(DataCS("Clientes"), "");
    EXPECT_EQ(DataTb("Clientes"), "");
    EXPECT_EQ(Fecha_Frm, "DD/MM/YYYY");
    EXPECT_EQ(Fecha_Chr, "#");
    EXPECT_EQ(Fecha_Msk, "##/##/####");
    EXPECT_EQ(Fec_Defecto, QDate(1810, 5, 25));
}

TEST_F(StartupTest, DefaultDateSettingReadUnderTheLocale)
{
    struct Case {
        const char *locale;
        const char *text; // nullptr: no key
        QDate expected;
    };
    // The default locale's short order is tried first, so en_US 1/2/2003 gives January 2 and es_AR
    // 1/2/03 gives February 1, 2003; the other order and the ISO form are also accepted, while
    // text that is no valid date, such as 31/02/2000, and a missing key both give 25 May 1810.
    const QList<Case> cases = {
        {"es_AR", nullptr, QDate(1810, 5, 25)},       {"es_AR", "31/12/1999", QDate(1999, 12, 31)},
        {"es_AR", "1/2/03", QDate(2003, 2, 1)},       {"en_US", "1/2/2003", QDate(2003, 1, 2)},
        {"en_US", "25/05/1810", QDate(1810, 5, 25)}, // no month 25: read the other way round
        {"es_AR", "1999-12-31", QDate(1999, 12, 31)}, {"es_AR", "no es fecha", QDate(1810, 5, 25)},
        {"es_AR", "31/02/2000", QDate(1810, 5, 25)},
    };
    // The default locale is process-wide; it is saved here and restored after the loop so later
    // tests keep theirs.
    const QLocale before;
    for (const Case &c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        // Each case starts with no settings file, so a case without text reads the key as missing.
        QFile::remove(path("Vorta.ini"));
        if (c.text)
            Guardar_Config("global", "Fec_Defecto", QString::fromLatin1(c.text));
        // Reset so a value left by the previous case cannot pass for this one's result.
        Fec_Defecto = QDate();
        Leer_Direcciones();
        EXPECT_EQ(Fec_Defecto, c.expected) << c.locale << " " << (c.text ? c.text : "(none)");
    }
    QLocale::setDefault(before);
}

// The real first-run window, closed unsuccessfully, ends start-up and keeps the marker.
TEST_F(StartupTest, RealFirstRunWindowIsShownModally)
{
    // With the hook cleared, Main() shows the real first-run dialog modally, which blocks until
    // something closes it.
    Fijar_Ventana_Modal({});
    writeFile("vorta.ini", "");
    nombrarBase();
    writeFile("vorta.inf", "");
    QString seen;
    QTimer poll;
    // The 10 ms timer keeps firing inside the dialog's modal loop; once the active modal widget is
    // the first-run dialog it notes the name, sets OK false and rejects it, the unsuccessful
    // close.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<frmLogin2 *>(QApplication::activeModalWidget())) {
            seen = dialog->objectName();
            dialog->OK = false;
            dialog->done(QDialog::Rejected);
        }
    });
    poll.start(10);
    EXPECT_FALSE(Main());
    EXPECT_EQ(seen, "frmLogin2");
    // Rejected, so the marker is kept for the next start.
    EXPECT_TRUE(QFile::exists(path("vorta.inf")));
}

// The program folder the run command prepares starts the program on its own database.
using PreparedFolderTest = ProgramFolderTest;

TEST_F(PreparedFolderTest, StartsOnItsOwnDatabase)
{
    QProcess prepare;
    // Runs the folder-preparing script from the source tree on the fixture folder; a nonzero exit
    // stops the test with the script's error output.
    prepare.start(QStringLiteral(VORTA_SOURCE_DIR "/scripts/prepare-folder"), {folder.path()});
    ASSERT_TRUE(prepare.waitForFinished(60000));
    ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAllStandardError().toStdString();

    QStringList shown;
    // Only the first-run window succeeds, so start-up completes it and then ends at the cancelled
    // login.
    Fijar_Ventana_Modal([&](const QString &nombre) {
        shown << nombre;
        return nombre == QLatin1String("frmLogin2");
    });
    EXPECT_FALSE(Main()); // first run completed, login cancelled
    Fijar_Ventana_Modal({});
    EXPECT_EQ(shown, QStringList({"frmLogin2", "frmLogin1"}));
    EXPECT_FALSE(QFile::exists(path("vorta.inf")));
    // The script gives every table word the same SQLite address and a table named after the word,
    // except Global, whose table is Tabla_Global.
    for (const QString &palabra : Palabras_Tabla()) {
        EXPECT_EQ(DataCS(palabra), "Provider=SQLite;Data Source=data.db") << palabra.toStdString();
        EXPECT_EQ(DataTb(palabra), palabra == "Global" ? "Tabla_Global" : palabra);
    }
    EXPECT_EQ(Fecha_Frm, "DD/MM/YYYY");
    EXPECT_EQ(Fec_Defecto, QDate(1810, 5, 25));
    // After ticket number 1 is taken, the stored counter reads 2.
    EXPECT_EQ(Tomar_Numero("Ticket"), 1);
    EXPECT_EQ(Leer_Config("Global", "Ticket", "1", false, true), QVariant("2"));
    // The backslash-separated picture name must still resolve to a loadable image in the prepared
    // folder.
    EXPECT_FALSE(QImage(Paths::inProgramFolder("Gif\\CAM01.gif")).isNull());
    // This fixture has no TearDown that empties the table addresses start-up filled, so the test
    // empties them itself.
    for (const QString &palabra : Palabras_Tabla())
        Fijar_Tabla(palabra, QString(), QString());
}

// The table addresses the folder script scrambles read back whole, whatever Latin-1 they hold.
TEST_F(PreparedFolderTest, ScrambledAddressesReadBackWhole)
{
    const QString address = QStringLiteral("Provider=SQLite;Data Source=d\u00e4tos\u00a8\u00af\u00ac\u00f2.db");
    QProcess prepare;
    // The second argument gives the script the address it stores, scrambled, for every table.
    prepare.start(QStringLiteral(VORTA_SOURCE_DIR "/scripts/prepare-folder"), {folder.path(), address});
    ASSERT_TRUE(prepare.waitForFinished(60000));
    ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAllStandardError().toStdString();
    for (const QString &palabra : Palabras_Tabla()) {
        // Each address must come back as the exact string, every non-ASCII character intact.
        EXPECT_EQ(Leer_Config("BaseDeDatos", "DataCS" + palabra, "", true), address) << palabra.toStdString();
        EXPECT_EQ(Leer_Config("BaseDeDatos", "DataTb" + palabra, "", true), palabra == "Global" ? "Tabla_Global" : palabra);
    }
}

TEST(StartupLocale, SpanishWhereTheSystemNamesNoLocale)
{
    // The C and POSIX locales name no language, so the program's locale falls back to es_AR; a
    // real system locale is kept as it is.
    const std::pair<QLocale, QString> cases[] = {
        {QLocale::c(), QStringLiteral("es_AR")},
        {QLocale(QStringLiteral("POSIX")), QStringLiteral("es_AR")},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("en_US")},
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("de_DE")},
        {QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("es_ES")},
    };
    for (const auto &[sistema, programa] : cases)
        EXPECT_EQ(Idioma_Programa(sistema).name(), programa) << sistema.name().toStdString();
    // Under that fallback a short date is day, month and two-digit year.
    EXPECT_EQ(Idioma_Programa(QLocale::c()).toString(QDate(2026, 12, 14), QLocale::ShortFormat), QStringLiteral("14/12/26"));
}

TEST(StartupDisplay, ThePlatformQtWouldUseNeedsItsDisplay)
{
    struct Case {
        const char *name;
        QStringList arguments;
        QList<std::pair<QString, QString>> environment;
        bool missing;
    };
    // QT_QPA_PLATFORM picks the platform and a -platform argument overrides it; a semicolon list
    // may fall back, so wayland;xcb with only DISPLAY set has a display, and offscreen needs none.
    // With no platform named, either DISPLAY or WAYLAND_DISPLAY is enough.
    const QList<Case> cases = {
        {"nothing at all", {}, {}, true},
        {"an X display", {}, {{"DISPLAY", ":0"}}, false},
        {"a Wayland display", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"X asked, none there", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {"a list falls back", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}}, false},
        {"no display needed", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"argument before the environment", {"vorta", "-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
    };
    for (const Case &c : cases) {
        QProcessEnvironment environment;
        for (const auto &[key, value] : c.environment)
            environment.insert(key, value);
        // A nonempty text from Falta_Sesion_Grafica means the display is missing; the environment
        // holds only the case's variables.
        EXPECT_EQ(!Falta_Sesion_Grafica(c.arguments, environment).isEmpty(), c.missing) << c.name;
    }
}

// Started where there is no display, the program says so and ends with a failure code of its own.
TEST(StartupDisplay, WithoutADisplayTheProgramSaysSoAndFails)
{
    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The three variables that could name a display or a platform are removed from an otherwise
    // ordinary environment.
    for (const char *key : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(key));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    // The built program starts with no arguments in an empty folder.
    program.start(QStringLiteral(VORTA_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "no abort";
    EXPECT_EQ(program.exitCode(), 1);
    // The error text must mention the graphical session in Spanish.
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError()).contains(QStringLiteral("sesión gráfica")));
}

} // namespace
