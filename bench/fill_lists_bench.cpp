// The weighing window's lookup lists at the size of a large plant: 20,000 clients, 2,000
// transport companies, 100,000 drivers, 50,000 trailers, 5,000 products and 100,000 vehicle
// combinations of 50,000 trucks. WindowShows times what the operator waits for every time he
// opens the weighing: the window made, loaded (lists, pending plates, captions) and shown;
// FillLists times the list fill alone (Llena_Listas), as a caption double-click runs parts of it.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/fill_lists_bench
#include "BenchDatabase.h"
#include "PlantaBench.h"
#include "VentanaBench.h"

#include "foundation/Globals.h"
#include "weighing/frmPeso.h"

#include <QApplication>
#include <QComboBox>

#include <optional>

namespace {

// The rows of the lists the window fills: every master table of the plant.
constexpr int kFilasPlanta = kPlantaGrande.clientes + kPlantaGrande.transportes + kPlantaGrande.choferes
                             + kPlantaGrande.acoplados + kPlantaGrande.productos + kPlantaGrande.combinaciones;

// A program folder whose tables all lie in the database of the engine in range(0).
struct Carpeta {
    std::optional<CarpetaPesaje> carpeta;
    QString cs;

    bool preparar(benchmark::State &state)
    {
        cs = baseDelBench(state, motorDelBench(state), QStringLiteral("vorta_bench_listas"),
                          [](Conexion &c) { Llenar_Planta(c, kPlantaGrande); });
        if (cs.isEmpty())
            return false;
        carpeta.emplace(cs);
        return true;
    }
};

void WindowShows(benchmark::State &state)
{
    Carpeta c;
    if (!c.preparar(state))
        return;
    // The first window of a run also pays for what the process sets up once (fonts, drivers).
    std::make_unique<frmPeso>()->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        auto w = std::make_unique<frmPeso>();
        w->show();
        QCoreApplication::processEvents();
        if (w->DBCombo_Chofer->count() != kPlantaGrande.choferes) {
            state.SkipWithError("the lists were not filled");
            break;
        }
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    describirBench(state, c.cs, kFilasPlanta, "large plant");
}

void FillLists(benchmark::State &state)
{
    Carpeta c;
    if (!c.preparar(state))
        return;
    frmPeso w;
    w.show();
    QCoreApplication::processEvents();
    w.DBCombo_DNI->setEditText(QStringLiteral("20000020"));
    for (auto _ : state)
        w.Llena_Listas();
    describirBench(state, c.cs, kFilasPlanta, "large plant");
}

} // namespace

BENCHMARK(WindowShows)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FillLists)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
