#include "common/ComoAccion.h"
#include "common/EngineDatabase.h"
#include "common/OtraHerramienta.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogs.h"
#include "common/ServidorCaido.h"
#include "foundation/CDatos.h"
#include "foundation/DatosLog.h"
#include "platform/Clock.h"
#include "platform/RuntimeError.h"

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

// A database object that cannot connect during the operator's action, to a server that refuses
// connections, is one failure with what the action then tells: the block the action logs gives
// the engine's reason, and no block of the opening's stands beside it. An action that logs
// nothing of it leaves the opening's block once it ends; one that fails for another reason
// leaves both. The steps of the action that find the database out of reach after it told its
// failure add none.
TEST_F(DatosLogTest, ARefusedConnectionWithinAnActionIsOneBlockGivingTheEnginesReason)
{
    const QString cadena = Cadena_Rehusada();
    const QString apertura = QStringLiteral("No hay conexión con la bases de datos: ");
    struct Case {
        const char *name;
        std::function<void(CDatos &)> despues; // what the action does after the opening failed
        QStringList rutinas;                   // of the blocks, in order
    };
    // A later step of the action: a connection of its own on the same server, and its read.
    const auto leerDeNuevo = [cadena] {
        CDatos otra;
        otra.AbrirBase(cadena);
        try {
            otra.conexion.Execute(QStringLiteral("SELECT 1"));
        } catch (const std::exception &) {
            DatosLog{QStringLiteral("No se pudo leer."), QStringLiteral("Rutina: Leer")}.Anotar_Error();
        }
    };
    const Case cases[] = {
        {"the action logs its failure with no cause of its own",
         [](CDatos &) { DatosLog{QStringLiteral("No se pudo leer."), QStringLiteral("Rutina: Leer")}.Anotar_Error(); },
         {QStringLiteral("Rutina: Leer")}},
        {"the action logs the failure of the closed connection",
         [](CDatos &datos) {
             try {
                 datos.conexion.Execute(QStringLiteral("SELECT 1"));
             } catch (const std::exception &) {
                 DatosLog{QStringLiteral("No se pudo leer."), QStringLiteral("Rutina: Leer")}.Anotar_Error();
             }
         },
         {QStringLiteral("Rutina: Leer")}},
        {"later steps of the action meet the same outage",
         [cadena](CDatos &datos) {
             for (const char *rutina : {"Rutina: Leer", "Rutina: Buscar"}) {
                 CDatos otra; // tried again: the action's steps each open their own
                 otra.AbrirBase(cadena);
                 try {
                     datos.conexion.Execute(QStringLiteral("SELECT 1"));
                 } catch (const std::exception &) {
                     DatosLog{QStringLiteral("No se pudo leer."), QString::fromLatin1(rutina)}.Anotar_Error();
                 }
             }
         },
         {QStringLiteral("Rutina: Leer")}},
        {"the action told a failure of the database, then finds it out of reach",
         [leerDeNuevo](CDatos &) {
             try {
                 throw RuntimeError(QStringLiteral("server closed the connection unexpectedly"), ErrorDatos::Operacion);
             } catch (const std::exception &) {
                 DatosLog{QStringLiteral("No se pudo borrar."), QStringLiteral("Rutina: Borrar")}.Anotar_Error();
             }
             leerDeNuevo(); // the list read again after it
         },
         {QStringLiteral("Rutina: Borrar"), QStringLiteral("Rutina: AbrirBase")}},
        {"the action told another failure, then finds the database out of reach",
         [leerDeNuevo](CDatos &) {
             try {
                 throw RuntimeError(QStringLiteral("La impresora no responde."), 482);
             } catch (const std::exception &) {
                 DatosLog{QStringLiteral("No se pudo imprimir."), QStringLiteral("Rutina: Imprimir")}.Anotar_Error();
             }
             leerDeNuevo();
         },
         {QStringLiteral("Rutina: Imprimir"), QStringLiteral("Rutina: Leer")}},
        {"the action logs nothing", [](CDatos &) {}, {QStringLiteral("Rutina: AbrirBase")}},
        {"the action fails for another reason",
         [](CDatos &) {
             try {
                 throw RuntimeError(QStringLiteral("No queda espacio en el disco."));
             } catch (const std::exception &) {
                 DatosLog{QStringLiteral("No se pudo escribir."), QStringLiteral("Rutina: Escribir")}.Anotar_Error();
             }
         },
         {QStringLiteral("Rutina: Escribir"), QStringLiteral("Rutina: AbrirBase")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path(QStringLiteral("Datos.log")));
        comoAccion([&] {
            CDatos datos;
            datos.AbrirBase(cadena);
            ASSERT_FALSE(datos.conexion.IsOpen());
            c.despues(datos);
        });
        const QString log = QString::fromLatin1(readFile(QStringLiteral("Datos.log")));
        EXPECT_EQ(rutinasLog(), c.rutinas) << log.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("Connection refused")), 1) << "the engine's reason, once: " << log.toStdString();
        EXPECT_EQ(log.count(apertura), c.rutinas.contains(QStringLiteral("Rutina: AbrirBase")) ? 1 : 0) << log.toStdString();
    }
}

using AvisosBaseTest = OnBothEngines<EngineDatabaseTest>;

// Whoever looks after a database made before names were unique without regard to case learns
// from the log which table to clean up.
TEST_P(AvisosBaseTest, ANameIndexThatCannotBeUniqueIsToldInTheLog)
{
    Otra_Herramienta(*base, QStringLiteral("DROP INDEX ux_productos_nombre_ci"));
    Otra_Herramienta(*base, QStringLiteral("CREATE INDEX ix_productos_nombre_ci ON Productos (UPPER(NOMBRE))"));
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (1, 'Maíz'), (2, 'MAÍZ')"));
    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    Conexion::OlvidarIndicesAlineados(); // as a new run of the program
    CDatos datos;
    datos.AbrirBase(base->cadena());
    datos.CerrarBase();

    const QString log = QString::fromLatin1(readFile(QStringLiteral("Datos.log")));
    EXPECT_TRUE(log.contains(QStringLiteral("Productos tiene nombres repetidos sin distinguir mayúsculas: el índice "
                                            "ix_productos_nombre_ci no puede ser único.\r\nRutina: Alinear_Indices\r\n"),
                             Qt::CaseInsensitive))
        << log.toStdString();
}

VORTA_ON_BOTH_ENGINES(AvisosBaseTest);

// A file of random bytes in the place of the database: the log tells why in the engine's words.
TEST_F(DatosLogTest, ADamagedDatabaseFileIsToldInTheEnginesWords)
{
    QByteArray basura(64 * 1024, '\0');
    quint32 x = 7;
    for (char &c : basura) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 16);
    }
    writeFile(QStringLiteral("data.db"), basura);
    Conexion::OlvidarIndicesAlineados(); // as a new run of the program
    CDatos datos;
    datos.AbrirBase(QStringLiteral("Provider=SQLite;Data Source=data.db"));
    datos.AbreRegistro(QStringLiteral("SELECT OPERADOR FROM Operarios"));
    EXPECT_THROW(datos.registro.Eof(), RuntimeError);
    datos.CerrarBase();

    const QString log = QString::fromLatin1(readFile(QStringLiteral("Datos.log")));
    EXPECT_TRUE(log.contains(QStringLiteral(": file is not a database\r\nRutina: Alinear_Indices\r\n"))) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Nuevo Error")), 1) << log.toStdString();
}

} // namespace
