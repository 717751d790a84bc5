/*
 * Checks the report side of a weighing. Pure helpers are driven by tables of cases: the tolerance
 * band of a load plan, reading a typed plan, gross, tare and net for a second pass or a typed
 * tare, and the client, direction and balance of a pass. Campos_Reporte turns a Datos_Reporte from
 * ejemplo() into groups of column/value pairs, each with a trace line, and Guardar_Reporte stores
 * them and deletes the pass's pending row as one unit. Engine cases cover duplicate tickets,
 * vehicle and driver registration, shared numbering and the ticket counter, and SQLite traces
 * count the statements of one pass.
 */
#include "common/EngineDatabase.h"
#include "common/OtraHerramienta.h"
#include "common/TestDatabase.h"
#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "platform/RuntimeError.h"
#include "weighing/RegistroReporte.h"
#include "weighing/RegistroVehiculos.h"

#include <QDir>
#include <QLocale>
#include <QSqlDriver>
#include <sqlite3.h>

#include <algorithm>
#include <numeric>

namespace {

TEST(PlanDeCarga, BandOfAPlanWithItsBounds)
{
    struct Case {
        qint32 plan;
        double neto;
        bool dentro;
    };
    // Bounds are excluded: plan 10000 gives ±30 kg, so 9971 to 10029 are inside. Under 20 kg the
    // 0.3 % gets 20 kg added: 5000 gives 15 + 20 = 35 (4966 to 5034); 6666 gives 19.998 + 20, so
    // 6700 is inside, but 6667 gives 20.001 alone and 6700 is out; plan 0 gives ±20.
    const Case cases[] = {
        {10000, 9970, false},
        {10000, 9971, true},
        {10000, 10029, true},
        {10000, 10030, false},
        // 0.3 % under 20 kg: widened by 20 kg each side.
        {5000, 4965, false},
        {5000, 4966, true},
        {5000, 5034, true},
        {5000, 5035, false},
        {6666, 6700, true},
        {6667, 6700, false},
        {0, 19, true},
        {0, 20, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Banda_Plan_Carga(c.plan).contiene(c.neto), c.dentro) << c.plan << " " << c.neto;
}

TEST(PlanDeCarga, TypedPlanWeight)
{
    struct Case {
        const char *respuesta;
        std::optional<qint32> plan;
    };
    // A blank answer means no plan, yet text with no digits reads as 0. Spaces are skipped and
    // trailing letters dropped (" 1 0 000kg" is 10000), and halves go to the even neighbour: 2.5
    // to 2, 3.5 to 4.
    const Case cases[] = {
        {"", std::nullopt}, {"   ", std::nullopt},
        {"10000", 10000},   {" 1 0 000kg", 10000},
        {"2.5", 2},         {"3.5", 4},
        {"abc", 0},         {"0", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Plan_Tecleado(QString::fromLatin1(c.respuesta)), c.plan) << c.respuesta;
}

TEST(Pesos, GrossIsTheLargerWeightOfASecondPass)
{
    struct Case {
        double capturado, primera, bruto, tara, neto;
    };
    const Case cases[] = {{42000, 15000, 42000, 15000, 27000},
                          {12000, 42000, 42000, 12000, 30000},
                          {9000, 9000, 9000, 9000, 0},
                          {42345.6, 12345.3, 42345.6, 12345.3, 30000.3},
                          {0.1, 0.3, 0.3, 0.1, 0.2}};
    // The larger weight is the gross and the smaller the tare, whichever pass captured it.
    // Comparison is exact and 0.3 - 0.1 in doubles is 0.19999999999999998, so these cases require
    // the net to come out rounded to match 0.2 and 30000.3.
    for (const Case &c : cases) {
        const Pesos_Pasada p = Pesos_Segunda(c.capturado, c.primera);
        EXPECT_EQ(p.bruto, c.bruto);
        EXPECT_EQ(p.tara, c.tara);
        EXPECT_EQ(p.neto, c.neto);
    }
}

TEST(Pesos, SinglePassAgainstATypedTare)
{
    struct Case {
        const char *nombre;
        double bruto, tara;
        int fiscal;
        bool contenedor;
        double aux8;
        Pesos_Pasada esperado;
        std::optional<double> aux9;
    };
    // A typed tare above the capture swaps roles: 14000 gross, 12000 tare. On the fiscal platform
    // (2) gross = tare + capture + AUX8 = 10000 + 800 + 50 = 10850, a container adds AUX8 to the
    // tare (10050) leaving net 800, and AUX9 is 850 either way. On the fiscal scale (1) weights
    // stay and AUX9 is the net, plus AUX8 with a container (18050). Fiscal 0 sets no AUX9.
    const Case cases[] = {
        {"tare above the capture", 12000, 14000, 0, false, 0, {14000, 12000, 2000}, std::nullopt},
        {"typed gross", 30000, 12000, 0, false, 0, {30000, 12000, 18000}, std::nullopt},
        {"fiscal platform, container", 800, 10000, 2, true, 50, {10850, 10050, 800}, 850.f},
        {"fiscal platform", 800, 10000, 2, false, 50, {10850, 10000, 850}, 850.f},
        {"fiscal scale, container", 30000, 12000, 1, true, 50, {30000, 12000, 18000}, 18050.f},
        {"fiscal scale", 30000, 12000, 1, false, 50, {30000, 12000, 18000}, 18000.f},
        {"fractions", 42345.6, 12345.3, 0, false, 0, {42345.6, 12345.3, 30000.3}, std::nullopt},
        {"fiscal platform, fractions", 800.1, 10000.6, 2, false, 0.1, {10800.8, 10000.6, 800.2}, 800.2},
        {"fiscal scale, container, fractions", 30000.3, 12000.1, 1, true, 0.6, {30000.3, 12000.1, 18000.2}, 18000.8},
    };
    for (const Case &c : cases) {
        const Pesos_Manual r = Pesos_Tara_Manual(c.bruto, c.tara, c.fiscal, c.contenedor, c.aux8);
        EXPECT_EQ(r.pesos.bruto, c.esperado.bruto) << c.nombre;
        EXPECT_EQ(r.pesos.tara, c.esperado.tara) << c.nombre;
        EXPECT_EQ(r.pesos.neto, c.esperado.neto) << c.nombre;
        EXPECT_EQ(r.aux9, c.aux9) << c.nombre;
    }
}

TEST(Cliente, DirectionAndBalance)
{
    EXPECT_EQ(Direccion_Pesada(true, 1, 7, 1), QStringLiteral("E"));
    EXPECT_EQ(Direccion_Pesada(true, 7, 1, 1), QStringLiteral("I"));
    EXPECT_EQ(Direccion_Pesada(true, 1, 1, 1), QString());
    EXPECT_EQ(Direccion_Pesada(true, 5, 7, 1), QString());
    EXPECT_EQ(Direccion_Pesada(false, 1, 7, 1), QString()) << "a party typed by hand gives no direction";

    const QString destinatario(35, QLatin1Char('D'));
    // On an exit the destination is the client, the net is egress and the balance negative; on an
    // entry the sender is the client and the balance positive.
    const Cliente_Reporte salida = Cliente_Balance(QStringLiteral("E"), QStringLiteral("PLANTA"), QStringLiteral("1"),
                                                   destinatario, QStringLiteral("7"), 12000);
    EXPECT_EQ(salida.nombre, destinatario) << "the client's name is kept whole";
    EXPECT_EQ(salida.codigo, 7);
    EXPECT_EQ(salida.egreso, 12000);
    EXPECT_EQ(salida.ingreso, 0);
    EXPECT_EQ(salida.balance, -12000);
    const Cliente_Reporte entrada = Cliente_Balance(QStringLiteral("I"), QStringLiteral("CAMPO"), QStringLiteral("9"),
                                                    QStringLiteral("PLANTA"), QStringLiteral("1"), 12000);
    EXPECT_EQ(entrada.nombre, QStringLiteral("CAMPO"));
    EXPECT_EQ(entrada.codigo, 9);
    EXPECT_EQ(entrada.ingreso, 12000);
    EXPECT_EQ(entrada.egreso, 0);
    EXPECT_EQ(entrada.balance, 12000);
    // Any other direction, lower case included, books nobody, and the codes are not read, so the
    // empty one does not throw.
    for (const char *otra : {"", "e", "-"}) {
        const Cliente_Reporte nadie = Cliente_Balance(QString::fromLatin1(otra), QStringLiteral("A"), QStringLiteral("x"),
                                                      QStringLiteral("B"), QString(), 12000);
        EXPECT_TRUE(nadie.nombre.isEmpty()) << otra;
        EXPECT_EQ(nadie.codigo + nadie.egreso + nadie.ingreso + nadie.balance, 0) << otra;
    }
    // The booked client's code must be a number: the empty box is no 0.
    for (const char *codigo : {"", "12AB"}) {
        // The client's code is read strictly: empty or "12AB" throws error 13, where
        // Numero_Registro would give 0 and 12.
        try {
            Cliente_Balance(QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("B"),
                            QString::fromLatin1(codigo), 1);
            ADD_FAILURE() << codigo;
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), 13);
        }
    }
}

// A second pass, or with false a manual-tare pass, of one truck: 35-character destination, PM,
// control and container set, two bad passes, net 27000 inside a 27000 plan, and the client derived
// from the exit direction.
Datos_Reporte ejemplo(bool segunda)
{
    Datos_Reporte d;
    d.segunda = segunda;
    d.tab.Patente = QStringLiteral("ABC1234567");
    d.tab.Transportista = QStringLiteral("TRANSPORTES SUR");
    d.tab.T_Codigo = QStringLiteral("4");
    d.tab.Destinatario = QString(35, QLatin1Char('D'));
    d.tab.D_Codigo = QStringLiteral("7");
    d.tab.Remitente = QStringLiteral("PLANTA");
    d.tab.R_Codigo = QStringLiteral("1");
    d.tab.Producto = QStringLiteral("MAIZ");
    d.tab.Ing_Egr = QStringLiteral("E");
    d.tab.DNI = QStringLiteral("1234567890");
    d.tab.Acoplado = QStringLiteral("ACO123456");
    d.tab.Memo = QStringLiteral("NOTA");
    d.tab.PM = true;
    d.tab.ControlV = true;
    d.tab.Contenedor = true;
    d.fecha1 = QDate(2026, 12, 13);
    d.hora1 = QTime(8, 0, 1);
    d.balpas1 = QStringLiteral("B1");
    d.pasadasMalas = 2;
    d.lecturaMala = 10100;
    d.planta = QStringLiteral("P1");
    d.balpas2 = QStringLiteral("B2");
    d.fecha2 = QDate(2026, 12, 14);
    d.hora2 = QTime(9, 5, 7);
    d.ticket = 41;
    d.pesoManual = true;
    d.pesos = {42000, 15000, 27000};
    d.operador = QStringLiteral("ANA");
    d.cliente =
        Cliente_Balance(QStringLiteral("E"), d.tab.Remitente, d.tab.R_Codigo, d.tab.Destinatario, d.tab.D_Codigo, 27000);
    d.intermedia = true;
    d.plan = 27000;
    d.dentroPlan = true;
    d.ctrlPesoMax = true;
    return d;
}

// Flattens the groups into one map, a repeated name keeping its last value; orden gets every name
// in order, repeats included, so it can outnumber the map.
QMap<QString, QVariant> columnas(const QList<Grupo_Reporte> &grupos, QStringList *orden = nullptr)
{
    QMap<QString, QVariant> m;
    for (const Grupo_Reporte &g : grupos)
        for (const CampoValor &c : g.campos) {
            m.insert(c.first, c.second);
            if (orden)
                *orden << c.first;
        }
    return m;
}

TEST(CamposReporte, ColumnsOfBothWriters)
{
    QStringList orden;
    const QMap<QString, QVariant> s = columnas(Campos_Reporte(ejemplo(true)), &orden);
    EXPECT_EQ(orden.size(), 56);
    EXPECT_EQ(orden.first(), QStringLiteral("PATENTE"));
    EXPECT_EQ(orden.last(), QStringLiteral("OPCION2"));
    EXPECT_EQ(s.value("PATENTE").toString(), QStringLiteral("ABC12345"));
    // D_NOMBRE is cut to 30 characters but C_NOMBRE keeps all 35; the exit books the net as
    // egress, hence -27000, and the unset driver is stored as "-".
    EXPECT_EQ(s.value("D_NOMBRE").toString(), QString(30, QLatin1Char('D')));
    EXPECT_EQ(s.value("C_NOMBRE").toString(), QString(35, QLatin1Char('D')));
    EXPECT_EQ(s.value("BALANCE").toDouble(), -27000);
    EXPECT_EQ(s.value("ING_EGR").toString(), QStringLiteral("E"));
    EXPECT_EQ(s.value("DNI").toDouble(), 123456789);
    EXPECT_EQ(s.value("ACOPLADO").toString(), QStringLiteral("ACO12345"));
    EXPECT_EQ(s.value("CHOFER").toString(), QStringLiteral("-"));
    EXPECT_FALSE(s.value("TM").toBool());
    EXPECT_FALSE(s.value("OPCION1").toBool()) << "a second pass never has a typed gross";
    EXPECT_EQ(s.value("VALOR1").toDouble(), 0);
    EXPECT_EQ(s.value("OPCION2").toInt(), 1);
    EXPECT_EQ(s.value("CANTPASADASMALAS").toInt(), 2);
    EXPECT_EQ(s.value("ULTIMALECTURAMALA").toInt(), 10100);
    EXPECT_TRUE(s.value("PI").toBool());

    // The manual pass has 51 distinct columns; TM and OPCION1 mark its typed weight and the empty
    // direction becomes "-".
    Datos_Reporte d = ejemplo(false);
    d.tab.Ing_Egr.clear();
    const QMap<QString, QVariant> m = columnas(Campos_Reporte(d));
    EXPECT_EQ(m.size(), 51);
    for (const char *fuera : {"CANTPASADASMALAS", "ULTIMALECTURAMALA", "PI", "VALOR1", "OPCION2"})
        EXPECT_FALSE(m.contains(QString::fromLatin1(fuera))) << fuera;
    EXPECT_TRUE(m.value("TM").toBool());
    EXPECT_TRUE(m.value("OPCION1").toBool());
    EXPECT_EQ(m.value("ING_EGR").toString(), QStringLiteral("-"));
}

TEST(CamposReporte, TraceLinesOfEachWriter)
{
    const QList<Grupo_Reporte> s = Campos_Reporte(ejemplo(true));
    // lineaDespues is true for the first second-pass group and false for the manual one, whose
    // last group holds only the update line.
    EXPECT_EQ(s.first().linea, QStringLiteral("Cargo patente."));
    EXPECT_TRUE(s.first().lineaDespues);
    EXPECT_EQ(s.last().linea, QStringLiteral("Actualizo el recorset."));
    const QList<Grupo_Reporte> m = Campos_Reporte(ejemplo(false));
    EXPECT_EQ(m.first().linea, QStringLiteral("Guardar la patente."));
    EXPECT_FALSE(m.first().lineaDespues);
    EXPECT_EQ(m.last().linea, QStringLiteral("actualiso el recorset de la tara manual."));
    EXPECT_TRUE(m.last().campos.isEmpty());
}

// ---- On both engines ----

class ReporteTest : public BothEnginesTest
{
protected:
    // Writes a pending row straight into the table with a 15000 first weight and the first-pass
    // date and time of ejemplo().
    void pendiente(qint32 ticket, const QString &patente = QStringLiteral("ABC12345"))
    {
        base->ejecutar(QStringLiteral("INSERT INTO Pendientes (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) "
                                      "VALUES (?, 15000, ?, ?, ?, 'B1', ?)"),
                       {patente, QDate(2026, 12, 13), QTime(8, 0, 1), ticket, true});
    }
    qint64 idPendiente(qint32 ticket)
    {
        return base->valor(QStringLiteral("SELECT ID FROM Pendientes WHERE TICKET = ?"), {ticket}).toLongLong();
    }
    qint64 cuenta(const char *tabla)
    {
        return base->valor(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toLongLong();
    }
};

TEST_P(ReporteTest, StoresTheRowAndRemovesItsPendingRowTogether)
{
    pendiente(41);
    pendiente(52); // the same plate weighed again later: it stays
    // The pending row is named by key and ticket, so only 41 goes while 52, the same plate, stays.
    const Pendiente_Cargado p{idPendiente(41), 41};
    // mensaje ends on the deletion's text and traza is replaced by the deletion's heading and
    // steps, matched to the byte, the double space in "registro  pendiente" included.
    QString mensaje = QStringLiteral("No se pudo guardar el reporte.");
    QString traza = QStringLiteral("Rutina: SaveReporte - Ticket : 41");
    Guardar_Reporte(ejemplo(true), &p, mensaje, traza);
    EXPECT_EQ(cuenta("Reporte"), 1);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT TICKET FROM Pendientes")).toInt(), 52);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT NETO FROM Reporte WHERE TICKET = 41")).toDouble(), 27000);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT C_NOMBRE FROM Reporte")).toString(), QString(35, QLatin1Char('D')));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT FECHA_2 FROM Reporte")).toDate(), QDate(2026, 12, 14));
    EXPECT_EQ(mensaje, QStringLiteral("No se pude eliminar el vehiculo de la tabla de pendientes."));
    EXPECT_EQ(traza,
              QStringLiteral("Rutina: SaveReporte (Eliminado Pendiente)\r\nAbro la base para eliminar pendientes.\r\n"
                             "Abro el registro para eliminar pendientes.\r\nVerifico que el registro no este vacio.\r\n"
                             "Elimino el registro  pendiente.\r\nCierro el registro de pendientes.\r\nCierro la base de "
                             "pendientes."));

    // A manual-tare row leaves its five columns empty.
    Datos_Reporte m = ejemplo(false);
    // nullptr means no pending row to delete.
    m.ticket = 60;
    traza.clear();
    Guardar_Reporte(m, nullptr, mensaje, traza);
    EXPECT_TRUE(base->valor(QStringLiteral("SELECT CANTPASADASMALAS FROM Reporte WHERE TICKET = 60")).isNull());
    EXPECT_TRUE(
        traza.endsWith(QStringLiteral("Guardar el acoplado.\r\nGuardar si paso el control del peso maximo.\r\n"
                                      "actualiso el recorset de la tara manual.\r\nCierro el recorset de la tara manual.\r\n"
                                      "Cierro la base de la tara manual.")))
        << traza.toStdString();
}

TEST_P(ReporteTest, ADuplicateTicketStoresNothingAndKeepsThePendingRow)
{
    pendiente(41);
    Datos_Reporte otro = ejemplo(true);
    otro.tab.Patente = QStringLiteral("OTRO");
    QString mensaje, traza;
    // Ticket 41 is first stored for another plate with no pending row.
    Guardar_Reporte(otro, nullptr, mensaje, traza);
    const Pendiente_Cargado p{idPendiente(41), 41};
    // Found by the check, and by the insert's own look when another workstation stored the
    // ticket after the check.
    for (auto escribir : {&Guardar_Reporte, &Insertar_Reporte}) {
        mensaje = QStringLiteral("No se pudo guardar el reporte.");
        EXPECT_THROW(escribir(ejemplo(true), &p, mensaje, traza), RuntimeError);
        EXPECT_EQ(mensaje, QStringLiteral("Ya existe el Ticket 41 en la tabla Reporte."));
        EXPECT_EQ(cuenta("Reporte"), 1);
        EXPECT_EQ(base->valor(QStringLiteral("SELECT PATENTE FROM Reporte")).toString(), QStringLiteral("OTRO"));
        EXPECT_EQ(cuenta("Pendientes"), 1);
    }
}

TEST_P(ReporteTest, AFailedDeletionLeavesNoReportRow)
{
    pendiente(41);
    const Pendiente_Cargado p{idPendiente(41), 41};
    // The deletion fails on a table that does not exist, after the report row was added.
    Fijar_Tabla(QStringLiteral("Pendientes"), base->cadena(), QStringLiteral("NoHay"));
    QString mensaje, traza;
    EXPECT_THROW(Guardar_Reporte(ejemplo(true), &p, mensaje, traza), RuntimeError);
    EXPECT_EQ(mensaje, QStringLiteral("No se pude eliminar el vehiculo de la tabla de pendientes."));
    EXPECT_EQ(cuenta("Reporte"), 0) << "the report row goes back with the deletion";
    EXPECT_EQ(cuenta("Pendientes"), 1);
}

TEST_P(ReporteTest, ACombinationIsRegisteredOnceAndItsDriverWithIt)
{
    // Transport, plate, trailer, document number and driver; the lower-case plate matches the
    // first row, so one vehicle numbered 1 remains.
    Registrar_Vehiculo(4, QStringLiteral("AB123"), QString(), 0, QStringLiteral("JUAN"));
    Registrar_Vehiculo(4, QStringLiteral("ab123"), QString(), 0, QStringLiteral("JUAN"));
    EXPECT_EQ(cuenta("Vehiculos"), 1);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT FICHA FROM Vehiculos")).toInt(), 1);
    EXPECT_EQ(cuenta("Choferes"), 0) << "a document number 0 is no driver";

    // A row the vehicles window saved with empty trailer and driver is the same combination.
    base->ejecutar(QStringLiteral("INSERT INTO Vehiculos (FICHA, PATENTE, TRANSPORTE) VALUES (32767, 'CD456', 4)"));
    Registrar_Vehiculo(4, QStringLiteral("CD456"), QString(), 0, QString());
    EXPECT_EQ(cuenta("Vehiculos"), 2);
    // Past 32767 the number goes on.
    Registrar_Vehiculo(4, QStringLiteral("CD456"), QStringLiteral("ACO1"), 12345, QStringLiteral("JUAN"));
    // The new combination gets one past the highest FICHA, 32767 + 1, and its driver the default
    // Fec_Defecto date.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT FICHA FROM Vehiculos WHERE ACOPLADO = 'ACO1'")).toInt(), 32768);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT NOMBRE FROM Choferes WHERE DNI = 12345")).toString(),
              QStringLiteral("JUAN"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT CARNET FROM Choferes")).toDate(), Fec_Defecto);
    // The same document number under another name keeps its one driver.
    Registrar_Vehiculo(5, QStringLiteral("CD456"), QStringLiteral("ACO1"), 12345, QStringLiteral("PEDRO"));
    // Another transport adds a fourth vehicle, while DNI 12345 keeps a single driver row.
    EXPECT_EQ(cuenta("Vehiculos"), 4);
    EXPECT_EQ(cuenta("Choferes"), 1);
}

TEST_P(ReporteTest, WorkstationsAddingAtOnceDrawDistinctNumbers)
{
    constexpr int kEstaciones = 4;
    constexpr int kFilas = 25;
    // 4 stations add 25 rows each, numbered on FICHA by Agregar_Con_Codigo; all must succeed with
    // 100 distinct numbers whose largest is 100.
    const std::vector<QString> errores = En_Estaciones(kEstaciones, [](int e) {
        for (int i = 0; i < kFilas; ++i)
            Agregar_Con_Codigo(QStringLiteral("Detalles"), QStringLiteral("FICHA"),
                               {{QStringLiteral("TICKET"), e}, {QStringLiteral("NETO"), QString::number(i)}});
    });
    for (const QString &error : errores)
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(cuenta("Detalles"), kEstaciones * kFilas);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(DISTINCT FICHA) FROM Detalles")).toInt(), kEstaciones * kFilas);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT MAX(FICHA) FROM Detalles")).toInt(), kEstaciones * kFilas);
}

TEST_P(ReporteTest, ATicketNumberAlreadyStoredIsSkipped)
{
    // The counter set back below tickets stored in both tables, one by another tool.
    base->ejecutar(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '41', '-')"));
    // From counter 41, reports 41, 42, 45 and pending 46 are skipped, 47 taken, and the counter
    // left at 48.
    for (int ticket : {41, 42, 45})
        base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (?, 'VIEJO')"), {ticket});
    pendiente(46);
    EXPECT_EQ(Tomar_Ticket_Libre(), 47);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT VALOR FROM Tabla_Global WHERE VARIABLE = 'Ticket'")).toString(),
              QStringLiteral("48"));
    pendiente(47);
    // A free number is taken as it comes, a gap below the stored tickets included.
    base->ejecutar(QStringLiteral("UPDATE Tabla_Global SET VALOR = '43' WHERE VARIABLE = 'Ticket'"));
    // From 43: 43 and 44 are free, then 45, 46 and 47 are held, so the third take is 48.
    EXPECT_EQ(Tomar_Ticket_Libre(), 43);
    EXPECT_EQ(Tomar_Ticket_Libre(), 44);
    EXPECT_EQ(Tomar_Ticket_Libre(), 48);
}

// The counter in a database of its own, set back onto a ticket another tool stored in the report:
// the number taken is the next free one, with the pending table beside the report or apart.
TEST_P(ReporteTest, ACounterInADatabaseOfItsOwnSkipsAStoredTicket)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("global")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("pendientes")));
    // Two more databases of the same engine: one for the counter, one for a separate pending
    // table.
    const TestDatabase global(GetParam(), path(QStringLiteral("global")));
    const TestDatabase aparte(GetParam(), path(QStringLiteral("pendientes")));
    ASSERT_TRUE(global.ok() && aparte.ok()) << global.error().toStdString() << aparte.error().toStdString();
    Fijar_Tabla(QStringLiteral("Global"), global.cadena(), TestDatabase::tablaDe(QStringLiteral("Global")));
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (41, 'VIEJO')"));
    // Each round resets the counter to 41 through another tool; 41 is held by the report, so 42 is
    // taken and 43 stored.
    for (const TestDatabase *pendientes : {static_cast<const TestDatabase *>(base.get()), &aparte}) {
        SCOPED_TRACE(pendientes == base.get() ? "pending table beside the report" : "pending table apart");
        Fijar_Tabla(QStringLiteral("Pendientes"), pendientes->cadena(), QStringLiteral("Pendientes"));
        global.ejecutar(QStringLiteral("DELETE FROM Tabla_Global"));
        Otra_Herramienta(global, QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) "
                                                "VALUES ('Ticket', '41', '-')"));
        EXPECT_EQ(Tomar_Ticket_Libre(), 42);
        EXPECT_EQ(global.valor(QStringLiteral("SELECT VALOR FROM Tabla_Global WHERE VARIABLE = 'Ticket'")).toString(),
                  QStringLiteral("43"));
    }
}

// A pass takes its ticket number and checks it against both tables, one database here, on the
// connection the pool keeps: the check stays prepared there instead of being prepared anew for
// every pass. The first take adds the missing counter and checks on its own; the next one
// checks within the take (both statements kept once).
TEST_P(ReporteTest, TheChecksOfATicketNumberStayPreparedOnThePooledConnection)
{
    pendiente(2);
    EXPECT_EQ(Tomar_Ticket_Libre(), 1);
    EXPECT_EQ(Tomar_Ticket_Libre(), 3);
    Conexion c;
    c.Open(DataCS(QStringLiteral("Reporte")));
    EXPECT_EQ(Preparadas(c, QStringLiteral("MAX(TICKET)")), 2);
}

// With the counter in the database of both tables, a free number costs one statement: the take
// itself tells whether a report or pending row holds the number. One that is held (here the
// pending row 2 written by another tool) is still skipped, the counter moved on past it.
TEST_P(ReporteTest, ATicketNumberIsTakenAndCheckedByOneStatement)
{
    base->ejecutar(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '1', '-')"));
    pendiente(2);
    // Corridas counts from here: the takes give 3, skipping pending 2, and 4, leaving the counter
    // at 5.
    EXPECT_EQ(Tomar_Ticket_Libre(), 1);
    const Corridas corridas(DataCS(QStringLiteral("Reporte")));
    EXPECT_EQ(Tomar_Ticket_Libre(), 3);
    EXPECT_EQ(Tomar_Ticket_Libre(), 4);
    // SQLite's own pragmas reach no server.
    EXPECT_EQ(corridas.de(QString()) - corridas.de(QStringLiteral("PRAGMA")), 3 + 1)
        << "three takes and the counter moved on past 2";
    EXPECT_EQ(base->valor(QStringLiteral("SELECT VALOR FROM Tabla_Global WHERE VARIABLE = 'Ticket'")).toString(),
              QStringLiteral("5"));
}

// SQLite tells what a connection runs (so these cases run there only); the pool lends the same
// connection to every step of a pass.
class ReporteEnSQLite : public ReporteTest
{
protected:
    // The statements Guardar_Reporte runs for a second pass of the pending row of ticket 41,
    // each as often as it runs.
    QList<QByteArray> Sentencias_Segunda_Pasada()
    {
        // Static because the callback must convert to a plain function pointer (+anotar) and so
        // captures nothing; cleared before the traced pass.
        static QList<QByteArray> corridas;
        auto anotar = [](unsigned, void *, void *sentencia, void *) {
            // For SQLITE_TRACE_STMT the third argument is the statement; its text is recorded once
            // per run.
            if (const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(sentencia)))
                corridas << QByteArray(sql);
            return 0;
        };
        auto rastrear = [&](bool si) {
            Conexion c;
            c.Open(DataCS(QStringLiteral("Reporte")));
            // The Qt SQLite driver's handle holds the sqlite3 pointer; mask 0 with no callback
            // removes the trace.
            sqlite3 *h = *static_cast<sqlite3 *const *>(c.db().driver()->handle().data());
            sqlite3_trace_v2(h, si ? SQLITE_TRACE_STMT : 0, si ? +anotar : nullptr, nullptr);
        };
        pendiente(41);
        const Pendiente_Cargado p{idPendiente(41), 41};
        QString mensaje, traza;
        rastrear(true);
        corridas.clear();
        Guardar_Reporte(ejemplo(true), &p, mensaje, traza);
        rastrear(false);
        EXPECT_EQ(cuenta("Reporte"), 1);
        EXPECT_EQ(cuenta("Pendientes"), 0);
        return corridas;
    }
    static qsizetype Cuantas(const QList<QByteArray> &sentencias, const char *parte)
    {
        // Counts statements containing the fragment, one run twice counting twice.
        return std::count_if(sentencias.cbegin(), sentencias.cend(),
                             [parte](const QByteArray &sql) { return sql.contains(parte); });
    }
};

// The check that a ticket is free and the insert read the ticket's rows once between them.
TEST_P(ReporteEnSQLite, AReportRowIsStoredAfterOneReadOfItsTicket)
{
    // Exactly one statement reads the report by ticket during the pass.
    EXPECT_EQ(Cuantas(Sentencias_Segunda_Pasada(), "SELECT * FROM \"reporte\" WHERE TICKET ="), 1);
}

// The pending row is found by its row key and ticket and deleted by one statement.
TEST_P(ReporteEnSQLite, ThePendingRowIsFoundAndDeletedByOneStatement)
{
    // Exactly one statement reaches the pending table by ID.
    EXPECT_EQ(Cuantas(Sentencias_Segunda_Pasada(), "FROM \"pendientes\" WHERE ID ="), 1);
}

VORTA_ON_BOTH_ENGINES(ReporteTest);
INSTANTIATE_TEST_SUITE_P(Engines, ReporteEnSQLite, ::testing::Values(Motor::SQLite), nombreMotor);

} // namespace
