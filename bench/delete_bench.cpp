// Deleting the oldest 100,000 of 1,000,000 weighings, with their detail rows, from the report
// browser: every tenth weighing has three detail rows (300,000 in all). In turns with a bare
// side that runs the program's transaction through the engine's own library on a held
// connection (BEGIN, the two DELETEs, a durable COMMIT); each turn deletes the next 100,000.
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "EnTurnos.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "records/BorradoReportes.h"

#include <QSqlQuery>

namespace {

// Reports carry tickets 1 to 1,000,000 in seeding order, so the oldest are the lowest tickets.
constexpr int kReportes = 1000000;
// Each turn raises the deletion bound by this much, so the table holds ten such slices in all.
constexpr int kBorrados = 100000;

// Seeds both tables with one set-based INSERT each: the series comes from a recursive CTE on
// SQLite and from generate_series on PostgreSQL.
void Sembrar(Conexion &c)
{
    const QString reportes = QStringLiteral("INSERT INTO reporte (TICKET, PATENTE, BRUTO, TARA, NETO, INFO) ");
    const QString detalles = QStringLiteral("INSERT INTO detalles (FICHA, TICKET, P_NOMBRE, P_CODIGO, REMITO, NETO) ");
    if (c.motor() == Motor::SQLite) {
        const QString serie =
            QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) ");
        c.Execute(reportes + serie.arg(kReportes)
                  + QStringLiteral("SELECT x, 'P' || (x % 5000), 45000, 15000, 30000, 'observaciones' FROM n"));
        // 300,000 detail rows; ((x - 1) / 3 + 1) * 10 maps x = 1, 2, 3 to ticket 10 and x = 4, 5,
        // 6 to ticket 20, so every tenth ticket has three rows, up to ticket 1,000,000 at x =
        // 300,000.
        c.Execute(detalles + serie.arg(kReportes / 10 * 3)
                  + QStringLiteral("SELECT x, ((x - 1) / 3 + 1) * 10, 'PRODUCTO', 'C1', 'R-1', '10000' FROM n"));
    } else {
        c.Execute(reportes
                  + QStringLiteral("SELECT g, 'P' || (g % 5000), 45000, 15000, 30000, 'observaciones' "
                                   "FROM generate_series(1, %1) g")
                        .arg(kReportes));
        c.Execute(detalles
                  + QStringLiteral("SELECT g, ((g - 1) / 3 + 1) * 10, 'PRODUCTO', 'C1', 'R-1', '10000' "
                                   "FROM generate_series(1, %1) g")
                        .arg(kReportes / 10 * 3));
        // Gives the planner statistics on the freshly filled tables before the timed deletes.
        c.Execute(QStringLiteral("ANALYZE reporte"));
        c.Execute(QStringLiteral("ANALYZE detalles"));
    }
}

void BM_BorrarLosMasAntiguos(benchmark::State &state)
{
    const QString cs = baseDelBench(state, motorDelBench(state), QStringLiteral("bench_borrado"), Sembrar);
    if (cs.isEmpty())
        return;
    // Points the table words at the lowercase tables, so that Eliminar_Reportes_Hasta and
    // Tabla_SQL both name them.
    Fijar_Tabla(QStringLiteral("Reporte"), cs, QStringLiteral("reporte"));
    Fijar_Tabla(QStringLiteral("Detalles"), cs, QStringLiteral("detalles"));
    const QString reporte = Tabla_SQL(QStringLiteral("Reporte"));
    // The detail rows are found through the report tickets still present, so this must run before
    // the reports' DELETE.
    const QString borraDetalles = QStringLiteral("DELETE FROM ") + Tabla_SQL(QStringLiteral("Detalles"))
                                  + QStringLiteral(" WHERE TICKET IN (SELECT TICKET FROM ") + reporte
                                  + QStringLiteral(" WHERE TICKET <= ?)");
    const QString borraReportes = QStringLiteral("DELETE FROM ") + reporte + QStringLiteral(" WHERE TICKET <= ?");
    ConexionDesnuda desnuda(cs);
    // Both sides share this bound and each turn raises it first, so they take successive slices in
    // alternation: 1..100,000, then up to 200,000, and so on.
    qint64 hasta = 0;
    bool bien = true;
    EnTurnos(
        state, [&] { Eliminar_Reportes_Hasta(hasta += kBorrados); },
        [&] {
            const QByteArray tope = QByteArray::number(hasta += kBorrados);
            // The call comes before `&& bien`, so every statement runs, COMMIT included, even
            // after an earlier one failed.
            bien = desnuda.ejecutar(QStringLiteral("BEGIN")).second && bien;
            bien = desnuda.ejecutar(borraDetalles, {tope}).second && bien;
            bien = desnuda.ejecutar(borraReportes, {tope}).second && bien;
            bien = desnuda.ejecutar(QStringLiteral("COMMIT")).second && bien;
        });
    if (!bien)
        state.SkipWithError("the bare deletion failed");
    // Counts the reports left after all turns on a connection of its own.
    Conexion c;
    c.Open(cs);
    QSqlQuery q(c.db());
    Consultar(q, QStringLiteral("SELECT COUNT(*) FROM reporte"), {});
    q.next();
    state.counters["reportes_restantes"] = q.value(0).toDouble();
    describirBench(state, cs, kReportes, std::to_string(kBorrados) + " deleted a turn");
}

} // namespace

// A fixed iteration count keeps the turns within the seeded tickets, since each turn consumes
// rows.
BENCHMARK(BM_BorrarLosMasAntiguos)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("postgres")
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

int main(int argc, char **argv)
{
    return benchMain(argc, argv);
}
