// Opening the weighing window on large master lists, what the operator waits for at every
// opening (until the window is shown and its lists, read apart, are in; closing it is not timed), against a bare side
// that reads each list once from the engine (through its own library, on a connection held
// open) and shows it through one model that every box showing the list shares. Two plants:
// 100,000 products with a few rows in every other table, and the large plant of PlantaBench.h.
// Besides both sides' times and their ratio (EnTurnos.h), the memory each
// side takes to open, in MB: its peak over what was resident before, and what stays resident
// while it is open.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/open_weighing_bench
#include "BenchBare.h"
#include "EnTurnos.h"
#include "ListasDesnudas.h"
#include "PlantaBench.h"
#include "VentanaBench.h"

#include "weighing/frmPeso.h"

#include <QApplication>
#include <QComboBox>

#include <memory>
#include <optional>

namespace {

constexpr Planta kCienMilProductos{3, 2, 3, 3, 100000, 4};

const Planta &plantaDe(benchmark::State &state)
{
    return state.range(0) == 0 ? kCienMilProductos : kPlantaGrande;
}

// The window shown, and its lists, which it reads apart, shown too: the same work as the bare
// side's.
std::unique_ptr<frmPeso> abrirVentana()
{
    auto w = std::make_unique<frmPeso>();
    w->show();
    QCoreApplication::processEvents();
    w->Esperar_Listas();
    return w;
}

void WindowOpens(benchmark::State &state)
{
    const Motor motor = state.range(1) == 0 ? Motor::SQLite : Motor::PostgreSQL;
    const Planta &planta = plantaDe(state);
    const QString cs = benchDatabase(
        motor, state.range(0) == 0 ? QStringLiteral("vorta_bench_productos") : QStringLiteral("vorta_bench_listas"),
        [&planta](Conexion &c) { Llenar_Planta(c, planta); });
    if (cs.isEmpty()) {
        state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
        return;
    }
    CarpetaPesaje carpeta(cs);
    ConexionDesnuda conexion(cs);
    // The first window of a run also pays for what the process sets up once (fonts, drivers).
    abrirVentana().reset();
    std::make_unique<VentanaListasDesnuda>(conexion).reset();

    std::unique_ptr<frmPeso> w;
    const Memoria programa = MedirMemoria([&w] { w = abrirVentana(); });
    const bool llenas = w->DBCombo_Producto->count() == planta.productos && w->DBCombo_Chofer_2->count() == planta.choferes;
    w.reset();
    if (!llenas) {
        state.SkipWithError("the lists were not filled");
        return;
    }
    std::unique_ptr<VentanaListasDesnuda> desnuda;
    const Memoria base = MedirMemoria([&] { desnuda = std::make_unique<VentanaListasDesnuda>(conexion); });
    desnuda.reset();

    // Each side is timed until its window is shown and usable, what the operator waits for;
    // closing it is not, and happens before the next turn of either side.
    const auto cerrar = [&] {
        w.reset();
        desnuda.reset();
    };
    EnTurnos(
        state, cerrar, [&] { w = abrirVentana(); }, cerrar,
        [&] { desnuda = std::make_unique<VentanaListasDesnuda>(conexion); });
    cerrar();
    state.counters["program_peak_MB"] = double(programa.picoKb) / 1024;
    state.counters["program_kept_MB"] = double(programa.quedaKb) / 1024;
    state.counters["bare_peak_MB"] = double(base.picoKb) / 1024;
    state.counters["bare_kept_MB"] = double(base.quedaKb) / 1024;
    describirBench(state, cs,
                   planta.clientes + planta.transportes + planta.choferes + planta.acoplados + planta.productos
                       + planta.combinaciones,
                   QStringLiteral("%1 clients, %2 drivers, %3 trailers, %4 products, %5 combinations")
                       .arg(planta.clientes)
                       .arg(planta.choferes)
                       .arg(planta.acoplados)
                       .arg(planta.productos)
                       .arg(planta.combinaciones)
                       .toStdString());
}

} // namespace

BENCHMARK(WindowOpens)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"plant", "postgres"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6);

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
