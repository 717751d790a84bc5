/*
 * Drives the login window frmLogin1 with QTest clicks and keys against a test database. Each test
 * checks which name and password pairs it admits, what it puts in Usuario_Actual, Nivel_Usuario
 * and the remembered "User" setting, and which message it shows. LoginTest inserts rows into the
 * Operarios table and stores hashed master passwords as Pass1 and Pass2. Before any step expected
 * to raise a message, scripted() is given its answer, and the messages it recorded are read back
 * afterwards. Other tests cover masters written by the first-run window frmLogin2, the name list's
 * keyboard rules, and connection failures that are both shown and written to Datos.log.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "common/Teclado.h"
#include "foundation/Contrasenias.h"
#include "foundation/Globals.h"
#include "foundation/RecordingDesktop.h"
#include "foundation/Settings.h"
#include "foundation/frmLogin1.h"
#include "foundation/frmLogin2.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Every refused attempt is expected to show kRefused; any failure to reach the accounts table,
// whether the window is being built or Aceptar is pressed, shows kNoDatabase.
const QString kRefused = QStringLiteral("Contraseña incorrecta. Vuelva a intentarlo");
const QString kNoDatabase = QStringLiteral("No hay conexión con la bases de datos");

class LoginTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Every account(), masters() and verification hashes, so 1000 iterations keep the suite
        // quick; TearDown puts ITERACIONES_CONTRASENIA back so later tests see the normal count.
        Fijar_Iteraciones_Contrasenia(1000);
        // Cleared so a value left by an earlier test cannot make a refused attempt pass the
        // Usuario_Actual and Nivel_Usuario checks.
        Usuario_Actual.clear();
        Nivel_Usuario.clear();
    }
    void TearDown() override
    {
        Fijar_Iteraciones_Contrasenia(ITERACIONES_CONTRASENIA);
        DatabaseTest::TearDown();
    }

    // An account whose PASSWORD holds the hash of `password`, or `stored` as it is.
    void account(const QString &name, const QString &password, const QVariant &level)
    {
        // Stores the hash, the same form masters() writes, so the window's own verification
        // decides each case.
        accountStoring(name, Hash_Contrasenia(password), level);
    }
    void accountStoring(const QString &name, const QVariant &stored, const QVariant &level)
    {
        // The raw value lets tests store a null PASSWORD (PEDRO) or an empty one (ROSA); tablaDe
        // resolves the table's real name in the test database.
        base->ejecutar(QStringLiteral("INSERT INTO %1 (OPERADOR, PASSWORD, JERARQUIA) VALUES (?, ?, ?)")
                           .arg(TestDatabase::tablaDe(QStringLiteral("Operarios"))),
                       {name, stored, level});
    }
    // The case table shows Pass1 ("Oper1") logging in as Operador and Pass2 ("Super2") as
    // Instalador.
    static void masters(const QString &pass1, const QString &pass2)
    {
        Guardar_Config("Global", "Pass1", Hash_Contrasenia(pass1));
        Guardar_Config("Global", "Pass2", Hash_Contrasenia(pass2));
    }
    // Picks a name from the list (or none) and types a password as a user would, then presses
    // "Aceptar".
    static void attempt(frmLogin1 &window, const QString &name, const QString &password)
    {
        // Case-sensitive, because one test lists both "ANA" and "ana"; without MatchCaseSensitive,
        // findText could pick the wrong row.
        const int index = window.DBCombo_Operarrio->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // An empty name selects nothing (index -1); a name missing from the list fails at once
        // instead of quietly logging in with no name.
        ASSERT_TRUE(name.isEmpty() || index >= 0) << name.toStdString() << " is not in the list";
        window.DBCombo_Operarrio->setCurrentIndex(name.isEmpty() ? -1 : index);
        // Tests reuse one window for several tries, so the box is emptied first; otherwise the new
        // text would be appended to the previous one.
        window.txtPassword->clear();
        QTest::keyClicks(window.txtPassword, password);
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    }
    static QString rememberedUser() { return Leer_Config("Global", "User", "<none>").toString(); }
};

TEST_F(LoginTest, AdmitsAccountsAndMasterPasswordsAsTheRulesSay)
{
    masters(QStringLiteral("Oper1"), QStringLiteral("Super2"));
    account(QStringLiteral("JUAN"), QStringLiteral("Clave"), QStringLiteral("Superior"));
    // Neither a null nor an empty stored password lets anyone in, not even with an empty password
    // box.
    accountStoring(QStringLiteral("PEDRO"), QVariant(), QStringLiteral("Operador"));
    accountStoring(QStringLiteral("ROSA"), QString(""), QStringLiteral("Gerencia"));
    struct Case {
        const char *name;
        QString user;
        QString password;
        bool admitted;
        QString usuario; // Usuario_Actual and Nivel_Usuario after an admitted attempt
        QString nivel;
    };
    // Master passwords match in any case but only with no name chosen. An account's password also
    // ignores case ("cLAVE" admits JUAN), but a trailing blank is refused and a master does not
    // open an account.
    const QList<Case> cases = {
        {"operator master in other case", "", "OPER1", true, "Maestro", "Operador"},
        {"installer master", "", "super2", true, "Maestro", "Instalador"},
        {"account with its own password in other case", "JUAN", "cLAVE", true, "JUAN", "Superior"},
        {"account with a master password", "JUAN", "Oper1", false, "", ""},
        {"account with a wrong password", "JUAN", "Clave ", false, "", ""},
        {"both boxes empty", "", "", false, "", ""},
        {"account with an empty password box", "JUAN", "", false, "", ""},
        {"account without a stored password", "PEDRO", "", false, "", ""},
        {"account whose stored password is empty", "ROSA", "", false, "", ""},
        {"an account's password without its name", "", "Clave", false, "", ""},
    };
    for (const Case &c : cases) {
        scripted().clear();
        // Reset on each round so the remembered-user checks see only this attempt's effect.
        Guardar_Config("Global", "User", "<none>");
        frmLogin1 window;
        window.show();
        // A refusal raises exactly one message, so its answer is queued before the click.
        if (!c.admitted)
            scripted().answer(Msg::OK);
        attempt(window, c.user, c.password);
        EXPECT_EQ(window.OK, c.admitted) << c.name;
        // An admitted window hides itself; a refused one stays open for another try.
        EXPECT_EQ(window.isVisible(), !c.admitted) << c.name;
        if (c.admitted) {
            EXPECT_TRUE(scripted().messages().isEmpty()) << c.name;
            EXPECT_EQ(Usuario_Actual, c.usuario) << c.name;
            EXPECT_EQ(Nivel_Usuario, c.nivel) << c.name;
            // A master login stores the empty name it was given; an account login stores the
            // account's name.
            EXPECT_EQ(rememberedUser(), c.user) << c.name;
        } else {
            ASSERT_EQ(scripted().messages().size(), 1) << c.name;
            EXPECT_EQ(scripted().messages().first().text, kRefused) << c.name;
            EXPECT_EQ(scripted().messages().first().title, QStringLiteral("Inicio de sesión"));
            EXPECT_EQ(scripted().messages().first().style, Msg::OKOnly);
            EXPECT_EQ(rememberedUser(), QStringLiteral("<none>")) << c.name;
        }
    }
}

// Two accounts whose names differ only in case must each be checked against their own row's
// password and level.
TEST_F(LoginTest, AccountsThatDifferOnlyInCaseKeepTheirOwnPasswords)
{
    account(QStringLiteral("ana"), QStringLiteral("uno"), QStringLiteral("Operador"));
    account(QStringLiteral("ANA"), QStringLiteral("dos"), QStringLiteral("Instalador"));
    struct Case {
        QString user, password;
        bool admitted;
        QString nivel;
    };
    const QList<Case> cases = {
        {"ANA", "dos", true, "Instalador"},
        {"ana", "uno", true, "Operador"},
        {"ANA", "uno", false, ""},
        {"ana", "dos", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.user + QLatin1Char(' ') + c.password).toStdString());
        frmLogin1 window;
        window.show();
        if (!c.admitted)
            scripted().answer(Msg::OK);
        attempt(window, c.user, c.password);
        EXPECT_EQ(window.OK, c.admitted);
        if (c.admitted) {
            EXPECT_EQ(Usuario_Actual, c.user);
            EXPECT_EQ(Nivel_Usuario, c.nivel);
        }
    }
}

// The first click on cmdOK completes the name step; the second saves the four identical passwords
// once Yes is answered. "MISMA" then matches both masters, and the expected level Instalador shows
// the installer master wins.
TEST_F(LoginTest, EqualMastersFromTheFirstRunGiveInstaller)
{
    RecordingDesktop desktop;
    // The first-run window opens this help page after saving.
    writeFile("Torvanes.html", "<html></html>");
    {
        // The scope closes firstRun before the login window is built.
        frmLogin2 firstRun;
        firstRun.show();
        QTest::mouseClick(firstRun.cmdOK, Qt::LeftButton);
        for (QLineEdit *box : {firstRun.txtPassword1, firstRun.txtPassword2, firstRun.txtPassword3, firstRun.txtPassword4})
            QTest::keyClicks(box, QStringLiteral("Misma"));
        scripted().answer(Msg::Yes);
        QTest::mouseClick(firstRun.cmdOK, Qt::LeftButton);
        ASSERT_TRUE(firstRun.OK);
    }
    frmLogin1 window;
    window.show();
    attempt(window, QString(), QStringLiteral("MISMA"));
    EXPECT_TRUE(window.OK);
    EXPECT_EQ(Usuario_Actual, QStringLiteral("Maestro"));
    EXPECT_EQ(Nivel_Usuario, QStringLiteral("Instalador"));
}

// With no masters stored, an empty box, an account's password without its name, and any other text
// are all refused on the same window, which still admits JUAN afterwards.
TEST_F(LoginTest, WithoutMasterPasswordsOnlyAccountsGetIn)
{
    account(QStringLiteral("JUAN"), QStringLiteral("Clave"), QStringLiteral("Operador"));
    frmLogin1 window;
    window.show();
    for (const QString &typed : {QString(), QStringLiteral("Clave"), QStringLiteral("x")}) {
        scripted().answer(Msg::OK);
        attempt(window, QString(), typed);
        EXPECT_FALSE(window.OK) << typed.toStdString();
    }
    attempt(window, QStringLiteral("JUAN"), QStringLiteral("clave"));
    EXPECT_TRUE(window.OK);
}

// Three refusals do not lock the window. Each one puts the focus back on the password box with its
// text selected, so typing replaces it.
TEST_F(LoginTest, FourthAttemptSucceedsAfterThreeRefusals)
{
    masters(QStringLiteral("Oper1"), QStringLiteral("Super2"));
    frmLogin1 window;
    window.show();
    for (int i = 0; i < 3; ++i) {
        scripted().answer(Msg::OK);
        attempt(window, QString(), QStringLiteral("mala%1").arg(i));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.focusWidget(), window.txtPassword) << "the password box takes the focus";
        EXPECT_EQ(window.txtPassword->selectedText(), QStringLiteral("mala%1").arg(i)) << "with its text selected";
    }
    EXPECT_EQ(scripted().texts(), QStringList(3, kRefused));
    attempt(window, QString(), QStringLiteral("super2"));
    EXPECT_TRUE(window.OK);
    EXPECT_EQ(Usuario_Actual, QStringLiteral("Maestro"));
    EXPECT_EQ(Nivel_Usuario, QStringLiteral("Instalador"));
}

TEST_F(LoginTest, ListsAccountsAndRemembersTheLastOne)
{
    // ZOE is inserted before ANA, yet the list shows ANA first, so the list is sorted by name.
    masters(QStringLiteral("Oper1"), QStringLiteral("Super2"));
    account(QStringLiteral("ZOE"), QStringLiteral("z"), QStringLiteral("Operador"));
    account(QStringLiteral("ANA"), QStringLiteral("a"), QStringLiteral("Gerencia"));
    {
        frmLogin1 window;
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Inicio de sesión"));
        ASSERT_EQ(window.DBCombo_Operarrio->count(), 2);
        EXPECT_EQ(window.DBCombo_Operarrio->itemText(0), QStringLiteral("ANA"));
        EXPECT_EQ(window.DBCombo_Operarrio->itemText(1), QStringLiteral("ZOE"));
        EXPECT_EQ(window.DBCombo_Operarrio->currentText(), QString()) << "nothing remembered yet";
        window.show();
        // Index 1 is ZOE because of the sorting; "Z" against the stored "z" is admitted since
        // account passwords ignore case.
        window.DBCombo_Operarrio->setCurrentIndex(1);
        QTest::keyClicks(window.txtPassword, QStringLiteral("Z"));
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
        ASSERT_TRUE(window.OK);
    }
    {
        frmLogin1 window;
        EXPECT_EQ(window.DBCombo_Operarrio->currentText(), QStringLiteral("ZOE"));
        window.show();
        // A master login after an account login overwrites the remembered name with an empty one,
        // as the third window shows.
        attempt(window, QString(), QStringLiteral("oper1"));
        ASSERT_TRUE(window.OK);
    }
    {
        frmLogin1 window;
        EXPECT_EQ(window.DBCombo_Operarrio->currentText(), QString()) << "a master login leaves no name";
    }
    // A remembered name with no matching account leaves the list with no selection.
    Guardar_Config("Global", "User", "NADIE");
    frmLogin1 window;
    EXPECT_EQ(window.DBCombo_Operarrio->currentIndex(), -1) << "a remembered name without an account";
    EXPECT_EQ(window.DBCombo_Operarrio->currentText(), QString());
}

// With a remembered name shown the user types the password at once; without one the window
// starts on the name list, where Delete and the list's own keys work.
TEST_F(LoginTest, APasswordTypedAtOnceLogsTheShownNameIn)
{
    masters(QStringLiteral("Oper1"), QStringLiteral("Super2"));
    account(QStringLiteral("ANA"), QStringLiteral("Clave"), QStringLiteral("Gerencia"));
    struct Case {
        QString remembered;
        bool passwordFirst;
    };
    // Only a remembered name that exists as an account puts the focus on the password box; an
    // empty or unknown name starts on the list.
    const QList<Case> cases = {{"ANA", true}, {"", false}, {"NADIE", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remembered.toStdString());
        Guardar_Config("Global", "User", c.remembered);
        frmLogin1 window;
        window.show();
        // Both calls are needed for QApplication::focusWidget to report this window's focus.
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QWidget *const first = c.passwordFirst ? static_cast<QWidget *>(window.txtPassword) : window.DBCombo_Operarrio;
        EXPECT_EQ(QApplication::focusWidget(), first);
        if (c.passwordFirst) {
            // Return in the password box logs ANA in, even though "clave" was typed in lowercase.
            Teclear_Foco(QStringLiteral("clave"));
            Pulsar_Foco(Qt::Key_Return);
            EXPECT_TRUE(window.OK);
            EXPECT_EQ(Usuario_Actual, QStringLiteral("ANA"));
            EXPECT_EQ(Nivel_Usuario, QStringLiteral("Gerencia"));
        }
    }
}

TEST_F(LoginTest, NameBoxTakesNoTypingNorPastingButEnterAndEscapeWork)
{
    masters(QStringLiteral("Oper1"), QStringLiteral("Super2"));
    account(QStringLiteral("ANA"), QStringLiteral("a"), QStringLiteral("Gerencia"));
    account(QStringLiteral("ZOE"), QStringLiteral("z"), QStringLiteral("Operador"));
    Guardar_Config("Global", "User", "ANA");
    frmLogin1 window;
    window.show();
    QComboBox *name = window.DBCombo_Operarrio;
    // A non-editable combo box has no line edit, so typed or pasted text has nowhere to go.
    ASSERT_FALSE(name->isEditable()) << "a list, with no text of its own";
    EXPECT_EQ(name->lineEdit(), nullptr);
    name->setFocus();
    // Both the clipboard and the X11 selection hold "ZOE", so Ctrl+V, Shift+Insert or a middle
    // click would change the name if any paste path got through.
    QApplication::clipboard()->setText(QStringLiteral("ZOE"));
    QApplication::clipboard()->setText(QStringLiteral("ZOE"), QClipboard::Selection);
    // Keys as the keyboard delivers them: to the box that has the focus.
    QTest::keyClicks(name, QStringLiteral("Zx1 "));
    QTest::keyClick(name, Qt::Key_Backspace);
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(name, Qt::MiddleButton);
    EXPECT_EQ(name->currentText(), QStringLiteral("ANA"));
    EXPECT_EQ(name->count(), 2);

    // Delete is the one key that clears the choice, leaving the empty name a master login needs.
    QTest::keyClick(name, Qt::Key_Delete);
    EXPECT_EQ(name->currentText(), QString()) << "the name can be removed";
    QTest::keyClicks(window.txtPassword, QStringLiteral("OPER1"));
    // Return on the list presses Aceptar; with no name and "OPER1" this is the operator master.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(window.OK) << "Enter presses Aceptar";
    EXPECT_EQ(Usuario_Actual, QStringLiteral("Maestro"));

    frmLogin1 cancelled;
    cancelled.show();
    // Escape and cmdCancel both close the window without admitting anyone.
    QTest::keyClick(cancelled.txtPassword, Qt::Key_Escape);
    EXPECT_FALSE(cancelled.OK);
    EXPECT_FALSE(cancelled.isVisible());
    frmLogin1 closed;
    closed.show();
    QTest::mouseClick(closed.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(closed.OK);
    EXPECT_FALSE(closed.isVisible());
}

TEST_F(LoginTest, UnreachableAccountsStillAllowAMasterLogin)
{
    masters(QStringLiteral("Oper1"), QStringLiteral("Super2"));
    Guardar_Config("Global", "User", "ANA");
    // Points the Operarios table at a file in a folder that does not exist, so reading the account
    // list fails while the window is being built.
    Fijar_Tabla(QStringLiteral("Operarios"), QStringLiteral("Provider=SQLite;Data Source=") + path("falta/data.db"),
                QStringLiteral("Operarios"));
    scripted().answer(Msg::OK);
    frmLogin1 window;
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages().first().text, kNoDatabase);
    EXPECT_EQ(scripted().messages().first().style, Msg::Exclamation);
    // The message has an empty title, the exclamation style and no name selected; a master login
    // still works without the accounts.
    EXPECT_EQ(scripted().messages().first().title, QString()) << "the program's title shows";
    EXPECT_EQ(window.DBCombo_Operarrio->currentText(), QString());
    window.show();
    attempt(window, QString(), QStringLiteral("oper1"));
    EXPECT_TRUE(window.OK);
}

// The operator reads only that there is no connection; whoever sets the workstation up finds
// the engine's own reason in "Datos.log": a missing file, a server that is not there, a role
// the server does not know.
TEST_F(LoginTest, TheCauseOfAFailedConnectionGoesToTheLog)
{
    // The PostgreSQL cases need a live server, whose host and port come from VORTA_TEST_PG.
    const QString server = CadenaConexion::pares(qEnvironmentVariable("VORTA_TEST_PG")).value(QStringLiteral("server"));
    ASSERT_FALSE(server.isEmpty()) << "VORTA_TEST_PG names no server";
    const QString port = CadenaConexion::pares(qEnvironmentVariable("VORTA_TEST_PG")).value(QStringLiteral("port"));
    struct Case {
        const char *name;
        QString address;
        QString cause; // a part of the engine's message that names the fault
    };
    // Each cause is text the log must hold: a missing SQLite file, a socket folder with no server
    // behind port 5999, and a role the server does not know.
    const QList<Case> cases = {
        {"missing file", QStringLiteral("Provider=SQLite;Data Source=") + path("falta/data.db"), path("falta/data.db")},
        {"no server at that socket",
         QStringLiteral("Provider=PostgreSQL;Server=%1;Port=5999;Database=vorta;User Id=balanza").arg(path("sin-servidor")),
         path("sin-servidor")},
        {"unknown role",
         QStringLiteral("Provider=PostgreSQL;Server=%1;Port=%2;Database=postgres;User Id=nadie_aqui").arg(server, port),
         QStringLiteral("nadie_aqui")},
    };
    for (const Case &c : cases) {
        // Deleting the log first means each check reads only this case's entry.
        QFile::remove(path("Datos.log"));
        scripted().clear();
        Fijar_Tabla(QStringLiteral("Operarios"), c.address, QStringLiteral("Operarios"));
        scripted().answer(Msg::OK);
        frmLogin1 window;
        // The user sees only kNoDatabase; the engine's reason appears only in the log.
        EXPECT_EQ(scripted().texts(), QStringList{kNoDatabase}) << c.name;
        const QString log = QString::fromLatin1(readFile("Datos.log"));
        EXPECT_TRUE(log.contains(kNoDatabase)) << c.name;
        EXPECT_TRUE(log.contains(c.cause)) << c.name << ": " << log.toStdString();
    }

    // The same at "Aceptar", once the list was read.
    account(QStringLiteral("ANA"), QStringLiteral("a"), QStringLiteral("Gerencia"));
    // The window is built with a working address so it lists ANA; the address is broken
    // afterwards, so the failure happens at Aceptar.
    Fijar_Tabla(QStringLiteral("Operarios"), base->cadena(), TestDatabase::tablaDe(QStringLiteral("Operarios")));
    frmLogin1 window;
    window.show();
    QFile::remove(path("Datos.log"));
    Fijar_Tabla(QStringLiteral("Operarios"), cases[0].address, QStringLiteral("Operarios"));
    scripted().answer(Msg::OK);
    attempt(window, QStringLiteral("ANA"), QStringLiteral("a"));
    EXPECT_TRUE(QString::fromLatin1(readFile("Datos.log")).contains(cases[0].cause));
}

TEST_F(LoginTest, FailedAccountLookupKeepsTheWindowOpen)
{
    account(QStringLiteral("ANA"), QStringLiteral("a"), QStringLiteral("Gerencia"));
    account(QStringLiteral("SINNIVEL"), QStringLiteral("s"), QVariant());
    frmLogin1 window;
    window.show();
    // The working address is saved so the table can be pointed back at it after the failed lookup.
    const QString goodAddress = DataCS(QStringLiteral("Operarios"));
    Fijar_Tabla(QStringLiteral("Operarios"), QStringLiteral("Provider=SQLite;Data Source=") + path("falta/data.db"),
                QStringLiteral("Operarios"));
    scripted().answer(Msg::OK);
    attempt(window, QStringLiteral("ANA"), QStringLiteral("a"));
    // A lookup failure at Aceptar shows kNoDatabase, admits nobody and leaves the window open.
    EXPECT_EQ(scripted().texts(), QStringList{kNoDatabase});
    EXPECT_FALSE(window.OK);
    EXPECT_TRUE(window.isVisible());

    Fijar_Tabla(QStringLiteral("Operarios"), goodAddress, TestDatabase::tablaDe(QStringLiteral("Operarios")));
    scripted().answer(Msg::OK);
    attempt(window, QStringLiteral("SINNIVEL"), QStringLiteral("s"));
    // An account with a null level is handled like an unreachable table: same message, window
    // still open.
    EXPECT_EQ(scripted().texts(), (QStringList{kNoDatabase, kNoDatabase})) << "an account without a level";
    EXPECT_FALSE(window.OK);
    EXPECT_TRUE(window.isVisible());

    // Once the address is restored, the same window admits ANA with "A" against the stored "a".
    attempt(window, QStringLiteral("ANA"), QStringLiteral("A"));
    EXPECT_TRUE(window.OK);
    EXPECT_EQ(Nivel_Usuario, QStringLiteral("Gerencia"));
}

} // namespace
