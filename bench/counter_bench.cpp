// Counter numbers taken per second (Tomar_Numero) from one database, by one workstation and by
// eight at once, on SQLite and on PostgreSQL, beside a bare UPDATE ... RETURNING of the same
// counter as the baseline. Each workstation is a thread; its connection is kept open ("held")
// or opened and closed around every take as the program does ("fresh").
// PostgreSQL runs need a server: scripts/with-postgres build/bench/counter_bench
#include "BenchDatabase.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

// The least a take can be: one statement, no checks.
void bareTake(Conexion &c)
{
    QSqlQuery q(c.db());
    const QString sql = c.motor() == Motor::SQLite
                            ? QStringLiteral("UPDATE tabla_global SET VALOR = CAST(CAST(VALOR AS INTEGER) + 1 AS TEXT) "
                                             "WHERE VARIABLE = 'Base' RETURNING VALOR")
                            : QStringLiteral("UPDATE tabla_global SET VALOR = CAST(CAST(VALOR AS BIGINT) + 1 AS TEXT) "
                                             "WHERE VARIABLE = 'Base' RETURNING VALOR");
    if (!q.exec(sql) || !q.next())
        throw RuntimeError(TextoError(q.lastError()));
    benchmark::DoNotOptimize(q.value(0));
    while (q.next()) {
    }
}

// range(0): engine (0 SQLite, 1 PostgreSQL); range(1): 0 held, 1 fresh; range(2): 0 Tomar_Numero, 1 bare.
void TakeNumbers(benchmark::State &state)
{
    const bool fresh = state.range(1) != 0;
    const bool bare = state.range(2) != 0;
    const QString cs = baseDelBench(state, motorDelBench(state), QStringLiteral("vorta_bench_counter"), [](Conexion &c) {
        c.Execute(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Base', '1', '-')"));
    });
    if (cs.isEmpty())
        return;
    // The other threads read the address only inside the timed loop, which they all enter together.
    if (state.thread_index() == 0)
        Fijar_Tabla(QStringLiteral("Global"), cs, QStringLiteral("Tabla_Global"));
    try {
        Conexion held;
        if (!fresh)
            held.Open(cs);
        for (auto _ : state) {
            if (bare) {
                if (fresh) {
                    Conexion c;
                    c.Open(cs);
                    bareTake(c);
                } else {
                    bareTake(held);
                }
            } else if (fresh) {
                benchmark::DoNotOptimize(Tomar_Numero(QStringLiteral("Ticket")));
            } else {
                benchmark::DoNotOptimize(Tomar_Numero(held, QStringLiteral("Ticket")));
            }
        }
    } catch (const RuntimeError &e) {
        state.SkipWithError(qPrintable(e.description()));
    }
    state.SetItemsProcessed(state.iterations());
    // One counter row, taken over and over.
    if (state.thread_index() == 0)
        describirBench(state, cs, 1, std::string(fresh ? "fresh" : "held") + (bare ? " bare" : ""));
}
BENCHMARK(TakeNumbers)->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})->Threads(1)->Threads(8)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv);
}
