/*
 * Drives the first-run window frmLogin2 through its two steps. The first Aceptar saves a name and
 * an organisation. Then two pairs of passwords are hashed into the settings once the question is
 * answered Yes. The fixture works in a program folder holding Torvanes.html, shows one window per
 * test and lowers the hash iterations; scripted() supplies and records answers, and
 * RecordingDesktop collects what the window opens. Tests check which widgets each step enables,
 * when cmdOK is enabled, what is stored, that plain passwords never reach Vorta.ini, and how
 * Enter, Escape and an unwritable settings file end the window.
 */
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Contrasenias.h"
#include "foundation/Settings.h"
#include "foundation/RecordingDesktop.h"
#include "foundation/frmLogin2.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class FirstRunTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Lower iterations keep hashing fast; TearDown puts the normal count back.
        Fijar_Iteraciones_Contrasenia(1000);
        // The help page the window opens after passwords are saved.
        writeFile("Torvanes.html", "<html></html>");
        // Shown here so every test starts from a visible window and its isVisible checks mean
        // something.
        window.show();
    }
    void TearDown() override
    {
        Fijar_Iteraciones_Contrasenia(ITERACIONES_CONTRASENIA);
        ProgramFolderTest::TearDown();
    }

    QString setting(const char *key) { return Leer_Config("Global", key, "<none>").toString(); }

    // Step 1 with a name and organisation, then the four password boxes typed as a user would.
    void passwords(const QString &p1, const QString &p2, const QString &p3, const QString &p4)
    {
        // Each box is cleared and then typed into key by key, so repeated calls replace earlier
        // text and cmdOK's enabled state is updated after each keystroke.
        for (auto [box, text] : {std::pair{window.txtPassword1, p1}, std::pair{window.txtPassword2, p2},
                                 std::pair{window.txtPassword3, p3}, std::pair{window.txtPassword4, p4}}) {
            box->clear();
            QTest::keyClicks(box, text);
        }
    }
    void stepOne()
    {
        QTest::keyClicks(window.txtUserName, QStringLiteral("Ana"));
        // In step one, txtPassword holds the organisation; the tests read it back as
        // "Organización".
        QTest::keyClicks(window.txtPassword, QStringLiteral("Planta Sur"));
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    }

    void activate()
    {
        window.activateWindow();
        // Lets the activation take effect before the focus-based checks rely on it.
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }

    // desktop is declared before window, so it is built first and destroyed last, outliving the
    // window that uses it.
    RecordingDesktop desktop;
    frmLogin2 window;
};

TEST_F(FirstRunTest, OpensOnNameAndOrganisationOnly)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Primera vez"));
    EXPECT_EQ(window.Label2->text(), QStringLiteral("Bienvenido a Vorta"));
    // Only step one's widgets start enabled. Since no button is the default, Return in a text box
    // does nothing.
    for (QWidget *w : std::initializer_list<QWidget *>{window.Frame1, window.txtUserName, window.txtPassword, window.Label1,
                                                       window.cmdOK, window.cmdCancel})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget *w :
         std::initializer_list<QWidget *>{window.Label2, window.Label3, window.Frame2, window.Frame3, window.lblLabels_2,
                                          window.lblLabels_5, window.txtPassword1, window.txtPassword4})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(window.txtPassword3->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(window.cmdOK->isDefault() || window.cmdOK->autoDefault()) << "no button is the default";
}

TEST_F(FirstRunTest, TheBoxesOfTheThreeFramesStandOneUnderAnother)
{
    auto lugar = [this](const QLineEdit *box) {
        // The box's rectangle in window coordinates, so boxes inside different frames can be
        // compared.
        const QRect r(box->mapTo(&window, QPoint(0, 0)), box->size());
        return std::pair{r.left(), r.right()};
    };
    for (const QLineEdit *box : {window.txtPassword, window.txtPassword1, window.txtPassword2, window.txtPassword3,
                                 window.txtPassword4})
        EXPECT_EQ(lugar(box), lugar(window.txtUserName)) << box->objectName().toStdString();
}

TEST_F(FirstRunTest, StepOneStoresEvenEmptyTextsAndLocksThem)
{
    // Even with both boxes empty, step one writes empty Usuario and Organización, writes no
    // password, locks its own widgets and enables step two's.
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    EXPECT_EQ(setting("Usuario"), QString());
    EXPECT_EQ(setting("Organización"), QString());
    EXPECT_EQ(setting("Pass1"), QStringLiteral("<none>"));
    for (QWidget *w : std::initializer_list<QWidget *>{window.txtUserName, window.txtPassword, window.Frame1, window.Label1,
                                                       window.cmdOK})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget *w :
         std::initializer_list<QWidget *>{window.Label2, window.Label3, window.Frame2, window.Frame3, window.txtPassword1,
                                          window.txtPassword2, window.txtPassword3, window.txtPassword4})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(FirstRunTest, ContinueNeedsBothPairsEqualAndFilled)
{
    stepOne();
    EXPECT_EQ(setting("Usuario"), QStringLiteral("Ana"));
    EXPECT_EQ(setting("Organización"), QStringLiteral("Planta Sur"));
    struct Case {
        const char *name;
        QString p1, p2, p3, p4;
        bool enabled;
    };
    // cmdOK needs both pairs filled and equal, compared with case; one password may serve both
    // roles.
    const QList<Case> cases = {
        {"both pairs match", "Sup", "Sup", "Ope", "Ope", true},
        {"supervisor pair differs in case", "Sup", "SUP", "Ope", "Ope", false},
        {"operator pair differs in case", "Sup", "Sup", "ope", "Ope", false},
        {"supervisor pair empty", "", "", "Ope", "Ope", false},
        {"operator pair empty", "Sup", "Sup", "", "", false},
        {"one password for both", "Misma", "Misma", "Misma", "Misma", true},
        {"trailing blank in a verification", "Sup", "Sup ", "Ope", "Ope", false},
    };
    for (const Case &c : cases) {
        passwords(c.p1, c.p2, c.p3, c.p4);
        EXPECT_EQ(window.cmdOK->isEnabled(), c.enabled) << c.name;
    }

    passwords("Sup", "Sup", "Ope", "Ope");
    ASSERT_TRUE(window.cmdOK->isEnabled());
    // One extra key in a verification box is enough to disable cmdOK again.
    QTest::keyClick(window.txtPassword4, Qt::Key_X);
    EXPECT_FALSE(window.cmdOK->isEnabled()) << "a changed verification disables at once";
}

TEST_F(FirstRunTest, NoKeepsStepTwoAndYesStoresOnlyHashes)
{
    stepOne();
    passwords("Supervisor", "Supervisor", "Operario", "Operario");
    scripted().answer(Msg::No);
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    ASSERT_EQ(scripted().messages().size(), 1);
    const auto &question = scripted().messages().first();
    EXPECT_EQ(question.text, QStringLiteral("La contraseña le sera solicitada cada vez que ejecute el programa.\n Es "
                                            "importante que recuerde las contraseñas. Desea guardar estas contraseñas?"));
    EXPECT_EQ(question.title, QStringLiteral("Atencion"));
    // Yes/No with an information icon, and No (the second button) as the default.
    EXPECT_EQ(question.style, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
    // After No, nothing is saved, the window stays open and nothing is opened, so the user can
    // answer again.
    EXPECT_EQ(setting("Pass1"), QStringLiteral("<none>"));
    EXPECT_EQ(setting("Pass2"), QStringLiteral("<none>"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.OK);
    EXPECT_TRUE(desktop.opened.isEmpty());

    scripted().answer(Msg::Yes);
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(window.OK);
    EXPECT_FALSE(window.isVisible());
    const QString pass1 = setting("Pass1");
    const QString pass2 = setting("Pass2");
    // Pass1 comes from the operator pair (boxes 3 and 4) and Pass2 from the supervisor pair (boxes
    // 1 and 2); verification ignores case.
    EXPECT_TRUE(Verifica_Contrasenia(QStringLiteral("OPERARIO"), pass1)) << "Pass1 is the operator's";
    EXPECT_FALSE(Verifica_Contrasenia(QStringLiteral("Supervisor"), pass1));
    EXPECT_TRUE(Verifica_Contrasenia(QStringLiteral("supervisor"), pass2)) << "Pass2 is the supervisor's";
    EXPECT_FALSE(Verifica_Contrasenia(QStringLiteral("Operario"), pass2));
    const QByteArray file = readFile("Vorta.ini");
    // Vorta.ini holds only hashes, never the typed passwords.
    EXPECT_FALSE(file.contains("Operario") || file.contains("Supervisor")) << file.toStdString();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.first(), path("Torvanes.html")) << "the help contents";
}

// A settings file its user cannot write (a folder of another user's; here, as the tests may run
// with every permission, a working folder that became a file) is told with why, and the program
// ends as without one: nothing typed is lost without a word, and the window comes again.
TEST_F(FirstRunTest, ASettingsFileThatCannotBeWrittenIsToldAndEndsTheProgram)
{
    const QString trabajo = path("trabajo");
    // Creates the working folder, moves into it, removes it and puts a file of the same name in
    // its place, so the folder meant for Vorta.ini is no longer a directory.
    auto sinCarpeta = [&] {
        ASSERT_TRUE(QDir().mkdir(trabajo));
        ASSERT_TRUE(Paths::setCurrentDir(trabajo));
        ASSERT_TRUE(QDir().rmdir(trabajo));
        writeFile("trabajo", "un archivo");
    };
    const QString aviso = QStringLiteral("No se pudo guardar la configuración en ")
                          + QDir::toNativeSeparators(trabajo + QStringLiteral("/Vorta.ini"))
                          + QStringLiteral(": su carpeta no existe.\n\nEl programa se cerrará.");
    const struct {
        const char *paso;
        bool antesDelPaso1;
        int respuestas;
    } casos[] = {{"name and organisation", true, 1}, {"passwords", false, 2}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.paso);
        frmLogin2 ventana;
        ventana.show();
        // Cleared after show() so each case counts only its own messages.
        scripted().clear();
        if (caso.antesDelPaso1)
            sinCarpeta();
        QTest::keyClicks(ventana.txtUserName, QStringLiteral("Ana"));
        if (caso.antesDelPaso1)
            scripted().answer(Msg::OK);
        QTest::mouseClick(ventana.cmdOK, Qt::LeftButton);
        if (!caso.antesDelPaso1) {
            ASSERT_TRUE(ventana.txtPassword1->isEnabled());
            sinCarpeta();
            for (QLineEdit *caja : {ventana.txtPassword1, ventana.txtPassword2, ventana.txtPassword3, ventana.txtPassword4})
                QTest::keyClicks(caja, QStringLiteral("Clave"));
            scripted().answer(Msg::Yes);
            scripted().answer(Msg::OK);
            QTest::mouseClick(ventana.cmdOK, Qt::LeftButton);
        }
        ASSERT_EQ(scripted().messages().size(), caso.respuestas);
        // Either way, the last message is the critical error naming the settings path.
        const auto &mensaje = scripted().messages().last();
        EXPECT_EQ(mensaje.text, aviso);
        EXPECT_EQ(mensaje.title, QStringLiteral("Error"));
        EXPECT_EQ(mensaje.style, Msg::Critical | Msg::OKOnly);
        EXPECT_FALSE(ventana.OK) << "the program ends";
        EXPECT_FALSE(ventana.isVisible());
        EXPECT_TRUE(desktop.opened.isEmpty());
        // Removes the blocking file and goes back to the fixture's folder, so the next case starts
        // from a working folder.
        QFile::remove(trabajo);
        Paths::setCurrentDir(folder.path());
    }
}

// Return and the keypad's Enter on the focused button do what a click does; in a text box neither
// continues, as no button is the default.
TEST_F(FirstRunTest, EnterOnTheFocusedContinueButtonContinues)
{
    activate();
    QTest::keyClicks(window.txtUserName, QStringLiteral("Ana"));
    window.txtUserName->setFocus();
    // txtUserName has the focus, and since no button is the default, Return there writes no
    // setting.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(setting("Usuario"), QStringLiteral("<none>")) << "Return in a text box continues nothing";

    window.cmdOK->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window.cmdOK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(setting("Usuario"), QStringLiteral("Ana")) << "step one ran";
    EXPECT_TRUE(window.txtPassword1->isEnabled());

    passwords("Sup", "Sup", "Ope", "Ope");
    window.cmdOK->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window.cmdOK);
    scripted().answer(Msg::Yes);
    // The keypad's Enter, sent with KeypadModifier, works like Return on the focused button: one
    // question is asked, and Yes completes the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(scripted().messages().size(), 1);
    EXPECT_TRUE(window.OK);
}

TEST_F(FirstRunTest, EnterOnTheFocusedLeaveButtonLeaves)
{
    activate();
    window.cmdCancel->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window.cmdCancel);
    // Return on the focused cmdCancel closes the window without success.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(window.OK);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(FirstRunTest, LeavingInStepTwoKeepsNameButWritesNoPassword)
{
    stepOne();
    passwords("Sup", "Sup", "Ope", "Ope");
    // Escape in step two keeps the name step one saved but writes neither password.
    QTest::keyClick(window.txtPassword1, Qt::Key_Escape);
    EXPECT_FALSE(window.OK);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(setting("Usuario"), QStringLiteral("Ana"));
    EXPECT_EQ(setting("Pass1"), QStringLiteral("<none>"));
    EXPECT_EQ(setting("Pass2"), QStringLiteral("<none>"));

    frmLogin2 again;
    again.show();
    // cmdCancel on a fresh window at step one also closes it without success.
    QTest::mouseClick(again.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(again.OK);
    EXPECT_FALSE(again.isVisible());
}

} // namespace
