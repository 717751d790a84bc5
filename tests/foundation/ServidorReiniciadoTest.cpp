#include "common/ProgramFolder.h"
#include "common/ScriptedDialogs.h"
#include "common/ServidorPostgres.h"
#include "common/TestDatabase.h"
#include "foundation/Globals.h"
#include "foundation/frmLogin1.h"

#include <QComboBox>

namespace {

// Works on a server of its own: stopping the shared test server would fail the tests
// running beside it.
class ServidorReiniciadoTest : public ProgramFolderTest
{
protected:
    void TearDown() override
    {
        Fijar_Tabla(QStringLiteral("Operarios"), QString(), QString());
        ProgramFolderTest::TearDown();
    }
    // Opens the login window, which lists the accounts as it loads; gives how many it listed.
    static int cuentasListadas()
    {
        frmLogin1 ventana;
        return ventana.DBCombo_Operarrio->count();
    }
};

TEST_F(ServidorReiniciadoTest, AServerStoppedAndStartedAgainGivesTheMessageOnlyWhileAwayThenWorks)
{
    ServidorPostgres servidor;
    ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
    const QString cadena = servidor.cadena(QStringLiteral("vorta"));
    {
        Conexion admin;
        admin.Open(servidor.cadena());
        admin.Execute(QStringLiteral("CREATE DATABASE vorta"));
        Conexion c;
        c.Open(cadena);
        c.ExecuteScript(TestDatabase::archivoEsquema(Motor::PostgreSQL));
        c.Execute(QStringLiteral("INSERT INTO Operarios (OPERADOR, JERARQUIA) VALUES ('ANA', 'Operador')"));
    }
    Fijar_Tabla(QStringLiteral("Operarios"), cadena, QStringLiteral("Operarios"));
    EXPECT_EQ(cuentasListadas(), 1);

    // Stopped and started between two operations: the connection left idle is gone, a new one serves.
    ASSERT_TRUE(servidor.detener()) << servidor.error().toStdString();
    ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
    EXPECT_EQ(cuentasListadas(), 1);
    EXPECT_TRUE(scripted().messages().isEmpty());

    // Away during an operation: that operation shows the message, and the next one, with the
    // server back, works.
    ASSERT_TRUE(servidor.detener()) << servidor.error().toStdString();
    scripted().answer(Msg::OK);
    EXPECT_EQ(cuentasListadas(), 0);
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("No hay conexión con la bases de datos"));
    ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
    EXPECT_EQ(cuentasListadas(), 1);
    EXPECT_EQ(scripted().messages().size(), 1);
}

} // namespace
