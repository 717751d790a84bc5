// One lookup as the entry fields make it: open a connection, one query on an indexed column,
// close; on SQLite and on PostgreSQL. Beside it the same query on a connection kept open (the
// baseline) and the lookup with every connection opened anew (no idle connection to take).
// PostgreSQL runs need a server: scripts/with-postgres build/bench/lookup_bench
#include "BenchDatabase.h"
#include "foundation/CDatos.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kClientes = 2000;

QString database(Motor motor)
{
    return benchDatabase(motor, QStringLiteral("vorta_bench_lookup"), [](Conexion &c) {
        c.BeginTrans();
        for (int i = 1; i <= kClientes; ++i)
            c.Execute(QStringLiteral("INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (?, ?)"),
                      {i, QStringLiteral("CLIENTE %1").arg(i)});
        c.CommitTrans();
    });
}

const QString kConsulta = QStringLiteral("SELECT * FROM Clientes WHERE CODIGO = ?");

// range(0): engine (0 SQLite, 1 PostgreSQL); range(1): 0 connection kept open, 1 open-query-close,
// 2 open-query-close with no idle connection to take.
void Lookup(benchmark::State &state)
{
    const Motor motor = state.range(0) == 0 ? Motor::SQLite : Motor::PostgreSQL;
    const int modo = int(state.range(1));
    const QString cs = database(motor);
    if (cs.isEmpty()) {
        state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
        return;
    }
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
            CDatos datos;
            datos.AbrirBase(cs);
            datos.AbreRegistro(kConsulta, {codigo});
            if (datos.Existe_Registro())
                nombre = datos.registro.Fields(QStringLiteral("NOMBRE")).toString();
            datos.CierraRegistro();
            datos.CerrarBase();
            if (modo == 2)
                Conexion::CerrarInactivas(std::chrono::milliseconds(0));
        }
        benchmark::DoNotOptimize(nombre);
    }
    if (nombre != QStringLiteral("CLIENTE %1").arg(codigo))
        state.SkipWithError("the lookup found the wrong row");
    state.SetItemsProcessed(state.iterations());
    static const char *const modos[] = {" kept open", " open-query-close", " new connection each"};
    state.SetLabel(std::string(nombreMotor(motor)) + modos[modo]);
}
BENCHMARK(Lookup)->ArgsProduct({{0, 1}, {0, 1, 2}})->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv);
}
