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

QString baseGrande(Motor motor)
{
    return benchDatabase(motor, QStringLiteral("vorta_bench_listas"), [](Conexion &c) { Llenar_Planta(c, kPlantaGrande); });
}

// A program folder whose tables all lie in the database of the engine in range(0).
struct Carpeta {
    std::optional<CarpetaPesaje> carpeta;

    bool preparar(benchmark::State &state)
    {
        const Motor motor = state.range(0) == 0 ? Motor::SQLite : Motor::PostgreSQL;
        const QString cs = baseGrande(motor);
        if (cs.isEmpty()) {
            state.SkipWithError("no database (PostgreSQL needs VORTA_TEST_PG)");
            return false;
        }
        carpeta.emplace(cs);
        state.SetLabel(nombreMotor(motor));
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
}

} // namespace

BENCHMARK(WindowShows)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FillLists)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
