#include "common/ProgramFolder.h"
#include "common/ScriptedDialogs.h"
#include "foundation/DatosLog.h"
#include "platform/Clock.h"

#include <QFile>

namespace {

using DatosLogTest = ProgramFolderTest;

// The block each failure appends, byte for byte as the log has always had it (Latin-1, CR LF),
// and the box the operator sees; both windows that report failures share them.
TEST_F(DatosLogTest, EachFailureAppendsItsBlockAndTheOperatorSeesItsStepAndMessage)
{
    Clock::setNow(QDateTime(QDate(2026, 12, 14), QTime(16, 5, 7)));
    writeFile("Datos.log", "antes\r\n");
    DatosLog log;
    log.Paso_Error = 110;
    log.Msg_Error = QStringLiteral("No se pudo guardar el controlado: conexión perdida.");
    log.Rutina_Error = QStringLiteral("Rutina: cmdActualizar1_Click (Formulario frmControl)");
    log.Anotar_Error();
    log.Paso_Error = 7;
    log.Msg_Error.clear();
    log.Anotar_Error();

    const QByteArray cabecera = "******************* Nuevo Error *******************\r\nVersion " VORTA_VERSION "\r\n";
    EXPECT_EQ(
        readFile("Datos.log"),
        "antes\r\n" + cabecera + "110\r\nFecha y Hora: 12/14/26 4:05:07 PM\r\n"
            + "No se pudo guardar el controlado: conexi\xF3n perdida.\r\n"
            + "Rutina: cmdActualizar1_Click (Formulario frmControl)\r\n\r\n" + cabecera
            + "7\r\nFecha y Hora: 12/14/26 4:05:07 PM\r\n\r\nRutina: cmdActualizar1_Click (Formulario frmControl)\r\n\r\n");

    scripted().answer(Msg::OK);
    log.Mostrar_Error(Msg::Exclamation);
    expectLastMessage(QStringLiteral("Error de validacion Nº 7.\r"), Msg::OKOnly | Msg::Exclamation,
                      QStringLiteral("Error!!!"));
}

} // namespace
