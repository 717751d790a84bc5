/*
 * Tests the password change window frmCContrasenias against a test table holding the account JUAN,
 * whose stored hash is of "Vieja". The window changes the account named by Usuario_Actual.
 * scripted() queues the answers to message boxes and records each message shown. The login helper
 * drives frmLogin1 to find which passwords work after a change. Together the tests show that the
 * old and new passwords are accepted in any case, while the two new entries must match exactly,
 * blanks included.
 */
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "foundation/Contrasenias.h"
#include "foundation/Globals.h"
#include "foundation/frmCContrasenias.h"
#include "foundation/frmLogin1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class PasswordChangeTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Fewer hash iterations keep each hash quick. TearDown restores ITERACIONES_CONTRASENIA so
        // that later tests hash with the program's own count.
        Fijar_Iteraciones_Contrasenia(1000);
        base->ejecutar(QStringLiteral("INSERT INTO %1 (OPERADOR, PASSWORD, JERARQUIA) VALUES (?, ?, ?)").arg(table()),
                       {QStringLiteral("JUAN"), Hash_Contrasenia(QStringLiteral("Vieja")), QStringLiteral("Operador")});
        Usuario_Actual = QStringLiteral("JUAN");
    }
    void TearDown() override
    {
        Fijar_Iteraciones_Contrasenia(ITERACIONES_CONTRASENIA);
        DatabaseTest::TearDown();
    }

    static QString table() { return TestDatabase::tablaDe(QStringLiteral("Operarios")); }
    QVariant stored() const
    {
        // This reads the hash of the uppercase account only, so a lowercase "juan" row never
        // affects it.
        return base->valor(QStringLiteral("SELECT PASSWORD FROM %1 WHERE OPERADOR = 'JUAN'").arg(table()));
    }
    static void type(frmCContrasenias &window, const QString &old, const QString &fresh, const QString &again)
    {
        for (auto [box, text] : {std::pair{window.txtCAnterior, old}, std::pair{window.txtCNueva, fresh},
                                 std::pair{window.txtCCNueva, again}}) {
            // Each box is cleared before typing, so repeated calls on one window replace the text
            // instead of appending to it.
            box->clear();
            QTest::keyClicks(box, text);
        }
    }
    // A login of JUAN with `password`: true when admitted.
    static bool login(const QString &password)
    {
        frmLogin1 window;
        window.show();
        window.DBCombo_Operarrio->setCurrentIndex(window.DBCombo_Operarrio->findText(QStringLiteral("JUAN")));
        QTest::keyClicks(window.txtPassword, password);
        // If the login is refused, its message consumes this answer. If the login is admitted, the
        // answer stays pending, which the check below relies on.
        scripted().answer(Msg::OK); // taken by the refusal, if one comes
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
        const bool admitted = window.OK;
        EXPECT_EQ(scripted().pending(), admitted ? 1 : 0);
        // This drops a leftover answer so that it cannot feed a later message.
        scripted().clear();
        return admitted;
    }
};

TEST_F(PasswordChangeTest, ChecksStopAtTheFirstFailure)
{
    frmCContrasenias window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Cambiar Contraseña del Usuario: JUAN"));
    // The window offers no close button; see CancelAndEscapeChangeNothing for how it can be
    // closed.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    const QVariant before = stored();
    struct Case {
        const char *name;
        QString old, fresh, again, message;
    };
    // The order of the cases follows the order of the checks. The old password is checked first,
    // even when the new ones are empty, and it is accepted in any case. Next, blanks-only or empty
    // entries count as missing. Last, the two new entries are compared exactly, so case and a
    // trailing blank both make them differ.
    const QList<Case> cases = {
        {"wrong old password, empty new ones", "Nueva", "", "", "La clave anterior no es valida."},
        {"empty old password", "", "Otra", "Otra", "La clave anterior no es valida."},
        {"blanks only", "VIEJA", "   ", "   ", "No ha ingresado nuevas claves."},
        {"confirmation empty", "vieja", "Otra", "", "No ha ingresado nuevas claves."},
        {"differ only in case", "vieja", "Otra", "OTRA", "Las claves nuevas son diferentes."},
        {"differ in a blank", "vieja", "Otra", "Otra ", "Las claves nuevas son diferentes."},
    };
    for (const Case &c : cases) {
        scripted().clear();
        // Each case expects exactly one error message, so one OK is queued for it.
        scripted().answer(Msg::OK);
        type(window, c.old, c.fresh, c.again);
        QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
        ASSERT_EQ(scripted().messages().size(), 1) << c.name;
        EXPECT_EQ(scripted().messages().first().text, c.message) << c.name;
        EXPECT_EQ(scripted().messages().first().style, Msg::Critical) << c.name;
        EXPECT_EQ(scripted().messages().first().title, QStringLiteral("ERROR")) << c.name;
        EXPECT_TRUE(window.isVisible()) << c.name;
        EXPECT_EQ(window.txtCNueva->text(), c.fresh) << "texts stay as typed";
    }
    // No failing case wrote anything.
    EXPECT_EQ(stored(), before);
}

TEST_F(PasswordChangeTest, NewPasswordCountsFromTheNextLogin)
{
    frmCContrasenias window;
    window.show();
    // The leading blank is kept as part of the new password. Return in the confirmation box
    // submits the change just as the button does.
    type(window, QStringLiteral("VIEJA"), QStringLiteral(" Nueva"), QStringLiteral(" Nueva"));
    scripted().answer(Msg::OK);
    QTest::keyClick(window.txtCCNueva, Qt::Key_Return);
    EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("La contraseña se ha cambiado exitosamente.")});
    EXPECT_EQ(scripted().messages().first().style, Msg::Information);
    EXPECT_EQ(scripted().messages().first().title, QStringLiteral("Contraseña"));
    EXPECT_FALSE(window.isVisible());
    // The stored value holds a hash, not the password in any case.
    EXPECT_FALSE(stored().toString().contains(QStringLiteral("Nueva"), Qt::CaseInsensitive));
    scripted().clear();

    EXPECT_TRUE(login(QStringLiteral(" NUEVA"))) << "the new password in any case, with its blank";
    EXPECT_FALSE(login(QStringLiteral("Nueva"))) << "the blank is part of it";
    EXPECT_FALSE(login(QStringLiteral("Vieja"))) << "the old password no longer works";
}

TEST_F(PasswordChangeTest, ChangesOnlyTheAccountOfExactlyThatName)
{
    // A second account differing only in case checks that the update targets the exact name.
    base->ejecutar(QStringLiteral("INSERT INTO %1 (OPERADOR, PASSWORD, JERARQUIA) VALUES (?, ?, ?)").arg(table()),
                   {QStringLiteral("juan"), Hash_Contrasenia(QStringLiteral("Suya")), QStringLiteral("Operador")});
    const QVariant mayusculas = stored();
    Usuario_Actual = QStringLiteral("juan");
    frmCContrasenias window;
    window.show();
    type(window, QStringLiteral("suya"), QStringLiteral("Otra"), QStringLiteral("Otra"));
    scripted().answer(Msg::OK);
    QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("La contraseña se ha cambiado exitosamente.")});
    EXPECT_EQ(stored(), mayusculas) << "JUAN keeps his password";
    // The new password "Otra" is verified with "otra", so verification ignores case.
    EXPECT_TRUE(
        Verifica_Contrasenia(QStringLiteral("otra"),
                             base->valor(QStringLiteral("SELECT PASSWORD FROM %1 WHERE OPERADOR = 'juan'").arg(table()))));
}

TEST_F(PasswordChangeTest, CancelAndEscapeChangeNothing)
{
    const QVariant before = stored();
    frmCContrasenias window;
    window.show();
    type(window, QStringLiteral("Vieja"), QStringLiteral("Otra"), QStringLiteral("Otra"));
    // Neither Escape nor close() hides the window; only cmdCancelar does.
    QTest::keyClick(window.txtCAnterior, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible()) << "only its buttons close it";
    window.close();
    EXPECT_TRUE(window.isVisible());
    QTest::mouseClick(window.cmdCancelar, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(stored(), before);
}

TEST_F(PasswordChangeTest, AccountThatCannotBeReadChangesNothing)
{
    Usuario_Actual = QStringLiteral("NADIE");
    {
        frmCContrasenias window;
        window.show();
        // For an account that does not exist, both an empty and the correct old password are
        // refused, with one message per attempt.
        for (const QString &old : {QString(), QStringLiteral("Vieja")}) {
            scripted().answer(Msg::OK);
            type(window, old, QStringLiteral("Otra"), QStringLiteral("Otra"));
            QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
        }
        EXPECT_EQ(scripted().texts(), QStringList(2, QStringLiteral("La clave anterior no es valida.")));
    }

    scripted().clear();
    Usuario_Actual = QStringLiteral("JUAN");
    const QVariant before = stored();
    const QString goodAddress = DataCS(QStringLiteral("Operarios"));
    // Operarios is pointed at a missing file, so constructing the window shows the connection
    // error at once, before show().
    Fijar_Tabla(QStringLiteral("Operarios"), QStringLiteral("Provider=SQLite;Data Source=") + path("falta/data.db"),
                QStringLiteral("Operarios"));
    scripted().answer(Msg::OK);
    frmCContrasenias window;
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages().first().text, QStringLiteral("No hay conexión con la bases de datos"));
    EXPECT_EQ(scripted().messages().first().title, QStringLiteral("ERROR"));
    // The table is restored only after construction. The window still refuses the correct old
    // password afterwards, so it keeps what it failed to read when built.
    Fijar_Tabla(QStringLiteral("Operarios"), goodAddress, table());
    window.show();
    scripted().answer(Msg::OK);
    type(window, QStringLiteral("Vieja"), QStringLiteral("Otra"), QStringLiteral("Otra"));
    QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(scripted().messages().last().text, QStringLiteral("La clave anterior no es valida."));
    EXPECT_EQ(stored(), before);
}

TEST_F(PasswordChangeTest, AccountGoneAtSaveTimeIsReported)
{
    frmCContrasenias window;
    window.show();
    // The account is deleted after the window opened. The old password still passes its check, so
    // the failure shows only at save, and the window stays open.
    base->ejecutar(QStringLiteral("DELETE FROM %1").arg(table()));
    type(window, QStringLiteral("Vieja"), QStringLiteral("Otra"), QStringLiteral("Otra"));
    scripted().answer(Msg::OK);
    QTest::mouseClick(window.cmdAceptar, Qt::LeftButton);
    EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("No se pudo cambiar la contraseña")});
    EXPECT_EQ(scripted().messages().first().title, QStringLiteral("ERROR"));
    EXPECT_TRUE(window.isVisible());
}

} // namespace
