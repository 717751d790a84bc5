/*
 * Checks how a weighing's pending record is built and written. A Datos_Pendiente, usually from
 * ejemplo() with texts longer than their columns, goes through Campos_Pendiente into an ordered
 * list of column/value pairs, and Guardar_Pendiente stores such a list, refusing a first pass for
 * a plate already pending. Eliminar_Controlado removes a controlled row and appends each step to a
 * trace. The number readers, the audit line and the capture log are tested on their own. The
 * database cases run on each engine, including workstations on separate threads that store one
 * plate at once.
 */
#include "common/ProgramFolder.h"
#include "common/TestDatabase.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Conexion.h"
#include "platform/RuntimeError.h"
#include "weighing/LineaAuditoria.h"
#include "weighing/RegistroPendiente.h"

#include <QFile>
#include <QSqlQuery>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Returns the value of the first pair with that name, or an invalid QVariant when none has it; a
// name appended twice is read from its first pair only, though a writer given the list receives
// both.
QVariant campo(const QList<CampoValor> &campos, const QString &nombre)
{
    for (const CampoValor &c : campos)
        if (c.first == nombre)
            return c.second;
    return {};
}

// A column Campos_Pendiente left out yields campo's invalid QVariant.
bool tiene(const QList<CampoValor> &campos, const QString &nombre)
{
    return campo(campos, nombre).isValid();
}

// At 9:05:07 the minute of the day is 9 × 60 + 5 = 545, the VALOR3 expected below; the seconds are
// dropped.
const QDateTime kMomento(QDate(2026, 12, 14), QTime(9, 5, 7));

TEST(NumeroRegistro, ReadsTheLeadingNumberAsTheRecordsStoreIt)
{
    struct Case {
        const char *text;
        double conCero;
        double conSigno;
    };
    // The readers differ only on a sign: Numero_Registro gives 0 for "-5" and "+4" where
    // Numero_Con_Signo gives -5 and 4. Both skip spaces (" 1 2 " is 12), drop leading zeros, stop
    // where a number cannot go on ("1.2.3" is 1.2, "3.75kg" is 3.75), and give 0 for empty text or
    // a leading letter.
    const Case cases[] = {
        {"", 0, 0},        {"12AB", 12, 12},       {"0012345", 12345, 12345}, {"-5", 0, -5},
        {" 1 2 ", 12, 12}, {"3.75kg", 3.75, 3.75}, {"1.2.3", 1.2, 1.2},       {"AB12", 0, 0},
        {"7.", 7, 7},      {"+4", 0, 4},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(Numero_Registro(QString::fromLatin1(c.text)), c.conCero) << c.text;
        EXPECT_DOUBLE_EQ(Numero_Con_Signo(QString::fromLatin1(c.text)), c.conSigno) << c.text;
    }
}

// Texts exceed their columns so truncation shows: the 10-character plate and 9-character trailer
// are stored as 8, the 35-character carrier as 30, the 16-character tax id as 15, the 31-character
// AUX1 as 30, while the 255-character memo stays whole.
Datos_Pendiente ejemplo()
{
    Datos_Pendiente d;
    d.Patente = QStringLiteral("ABC1234567");
    d.Acoplado = QStringLiteral("ACO123456");
    d.Transportista = QString(35, QLatin1Char('T'));
    d.T_Codigo = QStringLiteral("12AB");
    d.T_Cuit = QStringLiteral("20-12345678-9XYZ");
    d.Remitente = QStringLiteral("REMITENTE");
    d.R_Codigo = QString();
    d.D_Codigo = QStringLiteral("-3");
    d.P_Codigo = QStringLiteral("7");
    d.Aux[0] = QString(31, QLatin1Char('A'));
    d.Aux[5] = QStringLiteral("-2.5 tn");
    d.Memo = QString(255, QLatin1Char('m'));
    d.Chofer = QStringLiteral("JUAN");
    d.DNI = QStringLiteral("1234567890");
    return d;
}

TEST(CamposPendiente, ConvertEveryColumn)
{
    Datos_Pendiente d = ejemplo();
    d.Ing_Egr = QStringLiteral("E");
    d.PM = true;
    d.ControlV = true;
    d.Contenedor = true;
    const QList<CampoValor> c = Campos_Pendiente(d, 12340.5f, 77, QStringLiteral("B1"), QStringLiteral("ANA"), kMomento);
    struct Expected {
        const char *column;
        QVariant value;
    };
    // VALOR1 is AUX6 read with its sign (-2.5 from "-2.5 tn") while D_CODIGO "-3" reads as 0, and
    // DNI "1234567890" becomes 123456789, only its first nine characters read.
    const Expected expected[] = {
        {"PATENTE", QStringLiteral("ABC12345")},
        {"T_NOMBRE", QString(30, QLatin1Char('T'))},
        {"T_CODIGO", 12.0},
        {"T_CUIT", QStringLiteral("20-12345678-9XY")},
        {"R_NOMBRE", QStringLiteral("REMITENTE")},
        {"R_CODIGO", 0.0},
        {"R_CUIT", QStringLiteral("")},
        {"D_CODIGO", 0.0},
        {"P_CODIGO", 7.0},
        {"AUX1", QString(30, QLatin1Char('A'))},
        {"AUX6", QStringLiteral("-2.5 tn")},
        {"VALOR1", -2.5},
        {"PESO", 12340.5},
        {"ING_EGR", QStringLiteral("E")},
        {"FECHA_1", QDate(2026, 12, 14)},
        {"HORA_1", QTime(9, 5, 7)},
        {"VALOR3", 545},
        {"TICKET", 77},
        {"INFO", QString(255, QLatin1Char('m'))},
        {"BALPAS1", QStringLiteral("B1")},
        {"OPERADOR", QStringLiteral("ANA")},
        {"ACOPLADO", QStringLiteral("ACO12345")},
        {"CHOFER", QStringLiteral("JUAN")},
        {"DNI", 123456789.0},
        {"PM", true},
        {"CONTROLV", true},
        {"OPCION2", 1},
    };
    for (const Expected &e : expected) {
        const QVariant got = campo(c, QString::fromLatin1(e.column));
        // Doubles are compared with a tolerance; every other value, dates, times, booleans and
        // integers included, is compared as its text.
        if (e.value.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(got.toDouble(), e.value.toDouble()) << e.column;
        else
            EXPECT_EQ(got.toString(), e.value.toString()) << e.column;
    }
    EXPECT_EQ(c.first().first, QStringLiteral("PATENTE"));
    // 37 pairs in all: the 27 checked above plus columns left unchecked, PATENTE first.
    EXPECT_EQ(c.size(), 37);
    EXPECT_FALSE(campo(c, QStringLiteral("R_CUIT")).toString().isNull()) << "an empty box stores the empty text";
}

TEST(CamposPendiente, DirectionMinuteOfDayAndIntermediateWeighing)
{
    Datos_Pendiente d = ejemplo();
    // The direction keeps its first letter ("IE" stores "I") and an empty box stores "-".
    for (const auto &[caption, stored] : {std::pair{"", "-"}, {"I", "I"}, {"E", "E"}, {"IE", "I"}}) {
        d.Ing_Egr = QString::fromLatin1(caption);
        EXPECT_EQ(campo(Campos_Pendiente(d, 1, 1, {}, {}, kMomento), QStringLiteral("ING_EGR")).toString(),
                  QString::fromLatin1(stored));
    }
    // Seconds never round up: 0:00:59 is minute 0 and 23:59:59 is 1439; 12:30 is 12 × 60 + 30 =
    // 750.
    for (const auto &[hora, minutos] : {std::pair{QTime(0, 0, 59), 0}, {QTime(23, 59, 59), 1439}, {QTime(12, 30), 750}})
        EXPECT_EQ(
            campo(Campos_Pendiente(d, 1, 1, {}, {}, QDateTime(QDate(2026, 1, 2), hora)), QStringLiteral("VALOR3")).toInt(),
            minutos);
    // An empty DNI stores 0; a pass that is not the first leaves out VALOR1 and OPCION2 even with
    // a container, while plain ejemplo() still writes OPCION2 as 0.
    d.DNI.clear();
    d.Primera = false;
    d.Contenedor = true;
    const QList<CampoValor> c = Campos_Pendiente(d, 1, 1, {}, {}, kMomento);
    EXPECT_DOUBLE_EQ(campo(c, QStringLiteral("DNI")).toDouble(), 0);
    EXPECT_FALSE(tiene(c, QStringLiteral("VALOR1")));
    EXPECT_FALSE(tiene(c, QStringLiteral("OPCION2")));
    EXPECT_EQ(campo(c, QStringLiteral("OPCION2")), QVariant());
    EXPECT_EQ(campo(Campos_Pendiente(ejemplo(), 1, 1, {}, {}, kMomento), QStringLiteral("OPCION2")).toInt(), 0);
}

// The DNI is written as a whole number: "0012345" is 12345, an empty box 0, "12AB" 12, and all ten
// digits of "1234567890" stay, unlike the pending record. The plate is cut to 8 characters, the
// 9-character trailer stays whole, booleans print as Verdadero/Falso, the date as M/D/YY and the
// time with AM/PM.
TEST(LineaAuditoria, TenFieldsJoinedByCommas)
{
    struct Case {
        const char *dni;
        const char *written;
    };
    const Case cases[] = {{"0012345", "12345"}, {"", "0"}, {"12AB", "12"}, {"1234567890", "1234567890"}};
    for (const Case &c : cases) {
        Datos_Auditoria d;
        d.Ticket = QStringLiteral("41");
        d.Patente = QStringLiteral("ABC1234567");
        d.Acoplado = QStringLiteral("ACO123456");
        d.DNI = QString::fromLatin1(c.dni);
        d.Chofer = QStringLiteral("JUAN PEREZ");
        d.Controlado = true;
        d.Momento = kMomento;
        d.Usuario = QStringLiteral("ANA");
        EXPECT_EQ(Linea_Auditoria(d), QStringLiteral("41, ABC12345, ACO123456, %1, JUAN PEREZ, Verdadero, Falso, "
                                                     "12/14/26, 9:05:07 AM, ANA")
                                          .arg(QString::fromLatin1(c.written)));
    }
}

using CapturaTest = ProgramFolderTest;

// Each line ends in CRLF and Ñ is written as the single byte 0xD1, one byte per character.
TEST_F(CapturaTest, LinesGoToTheLogWhateverTheCaseOfItsNameOrToANewOne)
{
    Escribir_Captura(QStringLiteral("1, A"));
    Escribir_Captura(QStringLiteral("2, \u00d1"));
    EXPECT_EQ(readFile(QStringLiteral("Vorta.log")), QByteArray("1, A\r\n2, \xd1\r\n"));

    // Once the log exists only as VORTA.LOG, lines are appended there and no lower-case file
    // appears beside it.
    QFile::rename(path(QStringLiteral("Vorta.log")), path(QStringLiteral("VORTA.LOG")));
    Escribir_Captura(QStringLiteral("3, B"));
    EXPECT_EQ(readFile(QStringLiteral("VORTA.LOG")), QByteArray("1, A\r\n2, \xd1\r\n3, B\r\n"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Vorta.log"))));
}

// The writers on each engine.
class PendienteEnMotor : public BothEnginesTest
{
protected:
    QString tabla(const char *palabra) const { return TestDatabase::tablaDe(QString::fromLatin1(palabra)); }
    // Counts the table's rows that match an SQL condition pasted in as text, all rows by default.
    qint64 filas(const char *palabra, const QString &condicion = QStringLiteral("1 = 1")) const
    {
        return base->valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla(palabra) + QStringLiteral(" WHERE ") + condicion)
            .toLongLong();
    }
};

TEST_P(PendienteEnMotor, StoresTheRowAsBuilt)
{
    Datos_Pendiente d = ejemplo();
    d.Ing_Egr = QStringLiteral("I");
    d.PM = true;
    // true marks a first pass, the kind Guardar_Pendiente refuses for a plate already pending.
    Guardar_Pendiente(Campos_Pendiente(d, 32000.f, 9, QStringLiteral("BALANZA 1"), QStringLiteral("ANA"), kMomento), true);

    // Read back on a separate connection after Guardar_Pendiente has returned.
    Conexion c;
    c.Open(base->cadena());
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT PATENTE, T_CODIGO, R_CUIT, VALOR1, PESO, ING_EGR, FECHA_1, HORA_1, VALOR3, "
                                      "TICKET, BALPAS1, DNI, PM, CONTROLV, OPCION2, CANTPASADASMALAS FROM ")
                       + tabla("Pendientes")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("ABC12345"));
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 12);
    EXPECT_FALSE(q.value(2).isNull()) << "an empty box is the empty text, not Null";
    EXPECT_EQ(q.value(2).toString(), QString());
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), -2.5);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 32000);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("I"));
    EXPECT_EQ(q.value(6).toDate(), QDate(2026, 12, 14));
    EXPECT_EQ(q.value(7).toTime(), QTime(9, 5, 7));
    EXPECT_EQ(q.value(8).toInt(), 545);
    EXPECT_EQ(q.value(9).toInt(), 9);
    EXPECT_EQ(q.value(10).toString(), QStringLiteral("BALANZA 1"));
    EXPECT_DOUBLE_EQ(q.value(11).toDouble(), 123456789);
    EXPECT_TRUE(q.value(12).toBool());
    // ControlV and Contenedor were left unset, so CONTROLV reads false and OPCION2 0.
    EXPECT_FALSE(q.value(13).toBool());
    EXPECT_EQ(q.value(14).toInt(), 0);
    EXPECT_TRUE(q.value(15).isNull()) << "the load-plan columns keep their default";
    EXPECT_FALSE(q.next());
}

TEST_P(PendienteEnMotor, ARefusedColumnLeavesNoRow)
{
    QList<CampoValor> campos = Campos_Pendiente(ejemplo(), 1, 5, QStringLiteral("B"), {}, kMomento);
    // A second TICKET pair the column cannot take: the insert fails and no row remains.
    campos.append({QStringLiteral("TICKET"), QStringLiteral("no number")});
    EXPECT_THROW(Guardar_Pendiente(campos, true), RuntimeError);
    EXPECT_EQ(filas("Pendientes"), 0);
    // A required column left out is refused by the database itself.
    campos = Campos_Pendiente(ejemplo(), 1, 5, QStringLiteral("B"), {}, kMomento);
    campos.removeIf([](const CampoValor &c) { return c.first == QLatin1String("BALPAS1"); });
    EXPECT_THROW(Guardar_Pendiente(campos, true), RuntimeError);
    EXPECT_EQ(filas("Pendientes"), 0);
}

TEST_P(PendienteEnMotor, RemovesTheFirstControlledRowOfThePlateWithItsTrace)
{
    // A database from before the one-record-per-plate index may hold a plate twice.
    base->ejecutar(QStringLiteral("DROP INDEX ux_controlados_patente"));
    // Both spellings of the plate and another one; afterwards only the upper-case row is gone, so
    // one call removes one row.
    for (const char *plate : {"ABC12345", "abc12345", "OTRO"})
        base->ejecutar(QStringLiteral("INSERT INTO ") + tabla("Controlados")
                           + QStringLiteral(" (PATENTE, TICKET, CONTROLV) VALUES (?, 1, ?)"),
                       {QString::fromLatin1(plate), true});
    // Each step appends CRLF and its line to the trace passed in, after the caller's heading.
    const QString cabeza = QStringLiteral("Rutina: SavePendiente (Eliminando Controlado)");
    const QString completa =
        cabeza
        + QStringLiteral("\r\nAbro la base para eliminar controlado.\r\nAbro el registro para eliminar "
                         "controlado.\r\nVerifico que el registro no este vacio.\r\nElimino el registro "
                         "controlado.\r\nCierro el registro de controlados.\r\nCierro la base de "
                         "controlados.");
    QString traza = cabeza;
    Eliminar_Controlado(QStringLiteral("ABC12345"), traza);
    EXPECT_EQ(traza, completa);
    EXPECT_EQ(filas("Controlados"), 2);
    EXPECT_EQ(filas("Controlados", QStringLiteral("PATENTE = 'ABC12345'")), 0) << "the first row found goes";

    traza = cabeza;
    Eliminar_Controlado(QStringLiteral("NADA"), traza);
    // A plate with no row runs every step except the deletion and changes nothing.
    EXPECT_EQ(traza, QString(completa).remove(QStringLiteral("\r\nElimino el registro controlado.")));
    EXPECT_EQ(filas("Controlados"), 2);

    // A table that cannot be opened fails at the test for rows, with the trace that far.
    Fijar_Tabla(QStringLiteral("Controlados"), base->cadena(), QStringLiteral("NoHay"));
    // With Controlados pointed at a table that does not exist, the call throws after the row-test
    // line, so the trace shows how far it got.
    traza = cabeza;
    EXPECT_THROW(Eliminar_Controlado(QStringLiteral("OTRO"), traza), RuntimeError);
    EXPECT_TRUE(traza.endsWith(QStringLiteral("\r\nVerifico que el registro no este vacio."))) << traza.toStdString();
}

TEST_P(PendienteEnMotor, AFirstPassIsRefusedForAPlatePendingAnIntermediateWeighingIsNot)
{
    // A row another tool wrote, in lower case.
    base->ejecutar(
        QStringLiteral("INSERT INTO ") + tabla("Pendientes")
            + QStringLiteral(
                " (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) VALUES ('abc12345', 1, ?, ?, 3, 'B', ?)"),
        {QDate(2026, 12, 13), QTime(8, 0, 1), true});
    // The lower-case pending row still blocks the upper-case plate on a first pass, so the lookup
    // ignores case.
    const QList<CampoValor> campos = Campos_Pendiente(ejemplo(), 12000.6f, 9, QStringLiteral("B"), {}, kMomento);
    EXPECT_THROW(Guardar_Pendiente(campos, true), Patente_Pendiente);
    EXPECT_EQ(filas("Pendientes"), 1);
    // false, an intermediate weighing, stores a second row for the same plate.
    Guardar_Pendiente(campos, false);
    EXPECT_EQ(filas("Pendientes"), 2) << "an intermediate weighing keeps the truck pending under a new ticket";
}

TEST_P(PendienteEnMotor, AWorkstationStoringAPlateWaitsForAnotherStoringItAndIsRefused)
{
    const QList<CampoValor> campos = Campos_Pendiente(ejemplo(), 12000.6f, 9, QStringLiteral("B"), {}, kMomento);
    // Station A has looked for the plate and added its row, not yet committed.
    Conexion a;
    a.Open(base->cadena());
    // B's store must be held until A commits so that B finds A's row and is refused.
    a.BeginTransEscritura(tabla("Pendientes"));
    a.Execute(
        QStringLiteral("INSERT INTO ") + tabla("Pendientes")
            + QStringLiteral(
                " (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) VALUES ('ABC12345', 1, ?, ?, 8, 'B', ?)"),
        {QDate(2026, 12, 14), QTime(9, 0, 0), true});
    // Station B stores the same plate meanwhile.
    QString refusal;
    std::thread b([&] {
        try {
            Guardar_Pendiente(campos, true);
        } catch (const RuntimeError &e) {
            // The suffix is added only for a Patente_Pendiente, so the final check covers both the
            // text and that subtype.
            refusal =
                e.description() + (dynamic_cast<const Patente_Pendiente *>(&e) ? QStringLiteral(" (pendiente)") : QString());
        }
    });
    if (base->motor() == Motor::PostgreSQL) {
        // PostgreSQL shows B waiting for A's lock; SQLite's B waits for the database in its
        // busy handler, or starts after A's commit: either way it must find A's row.
        bool espera = false;
        // Polls pg_locks up to 3000 times with 1 ms sleeps, about three seconds, until some lock
        // in this database is waiting.
        for (int i = 0; i < 3000 && !espera; ++i) {
            espera = base->valor(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND database = "
                                                "(SELECT oid FROM pg_database WHERE datname = current_database())"))
                         .toInt()
                     > 0;
            if (!espera)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(espera) << "B does not wait for A";
    }
    a.CommitTrans();
    a.Close();
    b.join();
    EXPECT_EQ(refusal, QStringLiteral("¡Este vehiculo se encuentra pendiente! (pendiente)"));
    EXPECT_EQ(filas("Pendientes"), 1);
}

TEST_P(PendienteEnMotor, WorkstationsStoringOnePlateAtOnceLeaveOneRow)
{
    constexpr int kEstaciones = 4;
    // Four stations store one plate under tickets 20 to 23; En_Estaciones gives one error text per
    // station, empty for the one that succeeded.
    const std::vector<QString> errores = En_Estaciones(kEstaciones, [](int e) {
        Guardar_Pendiente(Campos_Pendiente(ejemplo(), 12000.6f, 20 + e, QStringLiteral("B"), {}, kMomento), true);
    });
    EXPECT_EQ(std::count(errores.begin(), errores.end(), QString()), 1);
    EXPECT_EQ(std::count(errores.begin(), errores.end(), QStringLiteral("¡Este vehiculo se encuentra pendiente!")),
              kEstaciones - 1);
    EXPECT_EQ(filas("Pendientes"), 1);
}

VORTA_ON_BOTH_ENGINES(PendienteEnMotor);

} // namespace
