// The entry fields' look-ups of a client by code and by name among 20,000 clients, as the
// weighing window makes them (the table's address read from the settings, a connection taken
// from the pool, the query, the connection given back), each beside the bare statement it
// implies on a connection held open through the engine's own library (sqlite3, libpq). Both
// run in turns within every iteration, so a loaded machine weighs on both alike; the ratio
// program / bare is printed with the load average of the run.
// PostgreSQL runs need a server: scripts/with-postgres build-bench/bench/busqueda_bench
#include "BenchDatabase.h"
#include "BenchBare.h"

#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Paths.h"
#include "platform/TextoSql.h"
#include "vehicles/Busquedas.h"

#include <QTemporaryDir>

namespace {

constexpr int kClientes = 20000;

// range(0): engine (0 SQLite, 1 PostgreSQL); range(1): 0 by code, 1 by name.
void Busqueda(benchmark::State &state)
{
    const bool porNombre = state.range(1) == 1;
    const QString cs = baseDelBench(state, motorDelBench(state), QStringLiteral("vorta_bench_busqueda"),
                                    [](Conexion &c) { llenarClientes(c, kClientes, 100000); });
    if (cs.isEmpty())
        return;
    const CarpetaBench carpeta;
    Fijar_Tabla(QStringLiteral("Clientes"), cs, QStringLiteral("Clientes"));

    // The statement the program runs, so that both read through the same index.
    const QString sql = QStringLiteral("SELECT CODIGO, NOMBRE, CUIT FROM Clientes WHERE ")
                        + (porNombre ? Igual_Sin_Caso(QStringLiteral("NOMBRE")) : QStringLiteral("CODIGO = ?"))
                        + QStringLiteral(" ORDER BY ID");
    ConexionDesnuda desnuda(cs);
    Turnos turnos;
    int n = 0;
    bool bien = true;
    for (auto _ : state) {
        n = n % kClientes + 1;
        const QString nombre = QStringLiteral("CLIENTE %1").arg(100000 + n);
        const QByteArray valor = porNombre ? nombre.toLower().toUtf8() : QByteArray::number(n);
        turnos.programa(state, [&] {
            const std::optional<Fila_Maestra> fila = porNombre
                                                         ? Buscar_Por_Nombre(QStringLiteral("Clientes"), nombre.toLower())
                                                         : Buscar_Por_Codigo(QStringLiteral("Clientes"), n);
            bien = bien && fila && fila->Nombre.toString() == nombre;
        });
        turnos.desnudo([&] { bien = bien && desnuda.ejecutar(sql, {valor}).first == QByteArray::number(n); });
    }
    if (!bien)
        state.SkipWithError("a look-up found the wrong row");
    turnos.informar(state);
    describirBench(state, cs, kClientes, porNombre ? "by name" : "by code");
}
BENCHMARK(Busqueda)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"postgres", "name"})->UseManualTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return benchMain(argc, argv);
}
