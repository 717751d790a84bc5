// One lookup as the entry fields make it: open a connection, one query on an indexed column,
// close; on SQLite and on PostgreSQL. Beside it the same query on a connection kept open (the
// baseline) and the lookup with every connection opened anew (no idle connection to take).
// FirstLookup is the first look-up after a pause, as the gate makes it: with no idle connection
// left to take (the first of a run on that database, or after a long pause) the program
// connects anew; after a pause of a few minutes it may still find one. Either way its baseline
// is the least a look-up on a new connection can be: connect through the engine's own library,
// prepare and run the same statement, disconnect.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/lookup_bench
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "Condiciones.h"
#include "EnTurnos.h"
#include "foundation/CDatos.h"
#include "platform/Clock.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kClientes = 2000;

QString database(benchmark::State &state)
{
    return baseDelBench(state, motorDelBench(state), QStringLiteral("vorta_bench_lookup"),
                        [](Conexion &c) { llenarClientes(c, kClientes); });
}

const QString kConsulta = QStringLiteral("SELECT * FROM Clientes WHERE CODIGO = ?");

// The look-up as the entry fields make it: a connection of its own, the query, close; the name
// found (empty when none).
QString nombreDe(const QString &cs, int codigo)
{
    CDatos datos;
    datos.AbrirBase(cs);
    datos.AbreRegistro(kConsulta, {codigo});
    QString nombre;
    if (datos.Existe_Registro())
        nombre = datos.registro.Fields(QStringLiteral("NOMBRE")).toString();
    datos.CierraRegistro();
    datos.CerrarBase();
    return nombre;
}

// range(0): engine (0 SQLite, 1 PostgreSQL); range(1): 0 connection kept open, 1 open-query-close,
// 2 open-query-close with no idle connection to take.
void Lookup(benchmark::State &state)
{
    const int modo = int(state.range(1));
    const QString cs = database(state);
    if (cs.isEmpty())
        return;
    Conexion held;
    held.Open(cs);
    int codigo = 0;
    QString nombre;
    for (auto _ : state) {
        codigo = codigo % kClientes + 1;
        if (modo == 0) {
            Recordset r;
            r.Open(kConsulta, held, {codigo});
            nombre = r.Fields(QStringLiteral("NOMBRE")).toString();
        } else {
            nombre = nombreDe(cs, codigo);
            if (modo == 2)
                Conexion::CerrarInactivas(std::chrono::milliseconds(0));
        }
        benchmark::DoNotOptimize(nombre);
    }
    if (nombre != QStringLiteral("CLIENTE %1").arg(codigo))
        state.SkipWithError("the lookup found the wrong row");
    state.SetItemsProcessed(state.iterations());
    static const char *const modos[] = {"kept open", "open-query-close", "new connection each"};
    describirBench(state, cs, kClientes, modos[modo]);
}
BENCHMARK(Lookup)->ArgsProduct({{0, 1}, {0, 1, 2}})->UseRealTime()->MinTime(2.0);

// range(0): engine (0 SQLite, 1 PostgreSQL); range(1): 0 no idle connection to take, 1 five
// minutes since the last look-up.
void FirstLookup(benchmark::State &state)
{
    const bool pausa = state.range(1) != 0;
    const QString cs = database(state);
    if (cs.isEmpty())
        return;
    // The pause passes on the program's clock, not in the benchmark's time.
    qint64 reloj = Clock::elapsedMs();
    Clock::setElapsed([&reloj] { return reloj; });
    int codigo = 0;
    QString nombre;
    QByteArray nombreDesnudo;
    try {
        Conexion::CerrarInactivas(std::chrono::milliseconds(0));
        EnTurnos(
            state,
            [&] {
                codigo = codigo % kClientes + 1;
                if (pausa)
                    reloj += 5 * 60 * 1000;
                nombre = nombreDe(cs, codigo);
                if (!pausa)
                    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
            },
            [&] {
                ConexionDesnuda desnuda(cs);
                // NOMBRE is the third column of the program's row; the bare side asks for it first.
                nombreDesnudo = desnuda
                                    .ejecutar(QStringLiteral("SELECT NOMBRE, * FROM Clientes WHERE CODIGO = ?"),
                                              {QByteArray::number(codigo % kClientes + 1)})
                                    .first;
            });
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
    Clock::setElapsed({});
    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    if (nombre != QStringLiteral("CLIENTE %1").arg(codigo) || nombreDesnudo.isEmpty())
        state.SkipWithError("a look-up found the wrong row");
    describirBench(state, cs, kClientes, pausa ? "after 5 minutes" : "no idle connection");
}
BENCHMARK(FirstLookup)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv);
}
