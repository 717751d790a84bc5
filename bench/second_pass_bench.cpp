// The second pass with 100,000 weighings already in the report table and 1,000 trucks pending:
// SecondPass times a whole pass from the plate typed into the second-pass tab (the pending record
// loaded, the vehicle's maximum weight) to the report row stored with its pending row removed,
// the tab reset and both lists refilled, with a settled settings file. Beside it, in turns
// within every iteration, a bare pass through the engine's own library that does what the pass
// requires in as few exchanges as it can take: when the plate is typed the pending row whole,
// the plate's chassis and the row's trailer read by one statement; after the answer, in one
// exchange (one pipeline), the transaction, the insert of the report row with every column the
// window stores (its ticket unique), the pending row's delete by its row
// and ticket, the commit and both lists read. The counters give both times, their ratio, the
// program's exchanges with the server in one pass (counted apart from the timing), the bare
// pass's, the durability, the engine, the rows and the load. PlateLoad times the plate alone.
// Every question is answered Yes but the one to print the ticket (ticket_bench times the print
// apart). A new truck joins the pending table after each pass (outside the timing), so it keeps
// its 1,000 rows.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/second_pass_bench
// (VORTA_PG_FSYNC=on for commits that wait for the disk).
#include "AltasDesnudas.h"
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "VentanaBench.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Tramas.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/Recordset.h"
#include "platform/TextoSql.h"
#include "vehicles/Combinaciones.h"
#include "weighing/frmPeso.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTabWidget>

#include <map>
#include <optional>

namespace {

constexpr int kReportes = 100000;
constexpr int kPendientes = 1000;
constexpr int kTicketsDesnudos = 100000000;

QString patente(int n)
{
    return QStringLiteral("P%1").arg(n, 6, 10, QLatin1Char('0'));
}

void pendiente(Conexion &c, int n)
{
    c.Execute(QStringLiteral(
                  "INSERT INTO Pendientes (PATENTE, T_NOMBRE, P_NOMBRE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) "
                  "VALUES (?, 'TRANSPORTES SUR', 'MAIZ', 15000, ?, ?, ?, 'B1', ?)"),
              {patente(n), QDate(2026, 12, 13), QTime(8, 0), 200000 + n, true});
}

void Sembrar(Conexion &c)
{
    c.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO Reporte (TICKET, PATENTE, P_NOMBRE, BRUTO, TARA, NETO, FECHA_1, FECHA_2, TM) "
                             "SELECT i, 'R' || i, 'MAIZ', 42000, 15000, 27000, '2026-01-01', '2026-01-01', FALSE FROM n")
                  .arg(kReportes));
    c.BeginTrans();
    for (int n = 1; n <= kPendientes; ++n)
        pendiente(c, n);
    c.CommitTrans();
}


Motor motorDe(const benchmark::State &state)
{
    return state.range(0) == 0 ? Motor::SQLite : Motor::PostgreSQL;
}

// A database of that engine kept between runs, with what a gate holds at a time.
std::function<QString(const QString &)> puestoDe(const benchmark::State &state, const char *nombre)
{
    const Motor motor = motorDe(state);
    return [motor, nombre](const QString &) { return benchDatabase(motor, QString::fromLatin1(nombre), Sembrar); };
}

void SecondPass(benchmark::State &state)
{
    PuestoPesaje puesto(puestoDe(state, "vorta_bench_segunda"));
    if (puesto.cs.isEmpty()) {
        state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
        return;
    }
    frmPeso &w = *puesto.w;
    w.tbsOptions->setCurrentIndex(1);
    Conexion altas;
    altas.Open(puesto.cs);
    // The database lives for the whole run: each pass takes the oldest truck still pending.
    static std::map<Motor, int> atendidos;
    int &atendido = atendidos[motorDe(state)];
    int n = 0;
    const Motor motor = motorDe(state);
    const QString pendientes = Tabla_SQL(QStringLiteral("Pendientes"));
    ConexionDesnuda desnuda(puesto.cs);
    const QString pendienteDesnudo =
        QStringLiteral("INSERT INTO %1 (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) "
                       "VALUES (?, 15000, '2026-12-13', '08:00:00', 0, 'B1', '0') RETURNING ID")
            .arg(pendientes);
    Datos_Pendiente tab;
    tab.Transportista = QStringLiteral("TRANSPORTES SUR");
    tab.T_Codigo = QStringLiteral("12");
    tab.Producto = QStringLiteral("MAIZ");
    tab.P_Codigo = QStringLiteral("3");
    tab.Chofer = QStringLiteral("JUAN PEREZ");
    tab.DNI = QStringLiteral("20123456");
    const AltaDesnuda alta =
        altaDesnuda(QStringLiteral("Reporte"), camposReporteDesnudo(tab), {QStringLiteral("PATENTE"), QStringLiteral("TICKET")});
    const QString baja = QStringLiteral("DELETE FROM %1 WHERE ID = ? AND TICKET = ?").arg(pendientes);
    // The pending row whole, as the tab shows it, with the plate's chassis and the row's trailer,
    // as the window reads them; the row key and ticket come first, as one text. SQLite has no
    // lateral join: each unit is a look-up of its own there.
    const QString chasisDe = Consulta_Unidad(QStringLiteral("Chasis")) + QStringLiteral(" LIMIT 1");
    const QString acopladoDe = Consulta_Unidad(QStringLiteral("Acoplados"), QStringLiteral("p.ACOPLADO"))
                               + QStringLiteral(" LIMIT 1");
    const QString carga =
        motor == Motor::PostgreSQL
            ? QStringLiteral("SELECT CAST(p.ID AS TEXT) || ' ' || CAST(p.TICKET AS TEXT), p.*, chasis.TARA, chasis.TIPO, "
                             "acoplado.TARA, acoplado.TIPO FROM %1 AS p LEFT JOIN (%2) AS chasis ON TRUE LEFT JOIN "
                             "LATERAL (%3) AS acoplado ON TRUE WHERE %4 ORDER BY p.ID LIMIT 1")
                  .arg(pendientes, chasisDe, acopladoDe, Igual_Sin_Caso(QStringLiteral("p.PATENTE")))
            : QStringLiteral("SELECT CAST(p.ID AS TEXT) || ' ' || CAST(p.TICKET AS TEXT), p.*, (%2), (%3) FROM %1 AS p "
                             "WHERE %4 ORDER BY p.ID LIMIT 1")
                  .arg(pendientes, QString(chasisDe).replace(QStringLiteral("TARA, TIPO"), QStringLiteral("TARA || ' ' || TIPO")),
                       QString(acopladoDe).replace(QStringLiteral("TARA, TIPO"), QStringLiteral("TARA || ' ' || TIPO")),
                       Igual_Sin_Caso(QStringLiteral("p.PATENTE")));
    const QString listas = QStringLiteral("SELECT 0, PATENTE FROM %1 UNION ALL SELECT 1, PATENTE FROM "
                                          "(SELECT DISTINCT PATENTE FROM %2) AS patentes")
                               .arg(pendientes, Tabla_SQL(QStringLiteral("Vehiculos")));
    auto pasada = [&](int truck) {
        w.Lectura_Balanza(1, Lectura{QStringLiteral("42000.6"), true, 42000.6});
        w.DBCombo_Patente_2->setEditText(patente(truck));
        w.cmdActualizar2_Click();
    };
    // The program's exchanges in one settled pass, counted apart from the timed ones.
    pendiente(altas, kPendientes + ++atendido);
    pasada(atendido);
    pendiente(altas, kPendientes + ++atendido);
    Conexion::Contar_Vueltas(true);
    const qint64 inicio = Conexion::Vueltas_Del_Hilo();
    pasada(atendido);
    state.counters["exchanges"] = double(Conexion::Vueltas_Del_Hilo() - inicio);
    Conexion::Contar_Vueltas(false);
    state.counters["bare_exchanges"] = motor == Motor::SQLite ? 0 : 2;
    Turnos turnos;
    bool bien = true;
    for (auto _ : state) {
        ++atendido;
        pendiente(altas, kPendientes + atendido);
        const QByteArray placa = "D" + QByteArray::number(atendido);
        desnuda.ejecutar(pendienteDesnudo, {placa});
        turnos.programa(state, [&] { pasada(atendido); });
        turnos.desnudo([&] {
            const auto [cargadas, cargada] = desnuda.primeraFila(carga, {placa, placa});
            const QByteArrayList fila = cargadas.value(0).split(' ');
            // The bare part's ticket numbers lie far above the program's.
            const QByteArray ticket = QByteArray::number(kTicketsDesnudos + atendido);
            const auto [primeras, juntas] = desnuda.juntas(
                {{empiezaEscrituraDesnuda(motor), {}},
                 {alta.sql, alta.valores + QList<QByteArray>{placa, ticket}},
                 {baja, {fila.value(0), fila.value(1)}},
                 {QStringLiteral("COMMIT"), {}},
                 {listas, {}}});
            bien = bien && cargada && fila.size() == 2 && juntas;
        });
        ++n;
    }
    if (!bien)
        state.SkipWithError("a bare statement failed");
    turnos.informar(state);
    describirBench(state, puesto.cs, kReportes + kPendientes);
    state.counters["pasadas"] = n;
    // Every pass must have stored its weighing, or the figure times failures.
    Recordset cuenta;
    cuenta.Open(QStringLiteral("SELECT COUNT(*) AS N FROM Reporte WHERE TICKET < %1").arg(kTicketsDesnudos), altas);
    if (cuenta.Fields(QStringLiteral("N")).toInt() != kReportes + atendido)
        state.SkipWithError("a pass did not store its weighing");
}

void PlateLoad(benchmark::State &state)
{
    PuestoPesaje puesto(puestoDe(state, "vorta_bench_carga"));
    if (puesto.cs.isEmpty()) {
        state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
        return;
    }
    frmPeso &w = *puesto.w;
    w.tbsOptions->setCurrentIndex(1);
    int n = 0;
    for (auto _ : state)
        w.DBCombo_Patente_2->setEditText(patente(1 + n++ % kPendientes));
    if (w.ID_Pendiente == 0)
        state.SkipWithError("the plate did not load");
}

} // namespace

BENCHMARK(SecondPass)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(PlateLoad)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
