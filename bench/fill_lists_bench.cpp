// The weighing window's lookup lists at the size of a large plant: 20,000 clients, 2,000
// transport companies, 100,000 drivers, 50,000 trailers, 5,000 products and 100,000 vehicle
// combinations of 50,000 trucks. WindowShows times what the operator waits for every time he
// opens the weighing: the window made, loaded (lists, pending plates, captions) and shown;
// FillLists times the list fill alone (Llena_Listas), as a caption double-click runs parts of it.
// Each in turns with the bare lists of ListasDesnudas.h: opening reads every list once into
// one model per column shared by its boxes; a refill reads the same lists again and resets
// only a model whose rows changed.
// PostgreSQL runs need a server: scripts/with-postgres build/bench/fill_lists_bench
#include "BenchDatabase.h"
#include "EnTurnos.h"
#include "ListasDesnudas.h"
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
    ConexionDesnuda conexion(c.cs);
    // The first window of a run also pays for what the process sets up once (fonts, drivers).
    std::make_unique<frmPeso>()->show();
    QCoreApplication::processEvents();
    std::unique_ptr<frmPeso> w;
    std::unique_ptr<VentanaListasDesnuda> desnuda;
    // Each window is closed before the next turn, outside both times.
    EnTurnos(
        state, [&] { w.reset(); },
        [&] {
            w = std::make_unique<frmPeso>();
            w->show();
            QCoreApplication::processEvents();
            // Its lists, read apart, in as well: the work the bare side does.
            w->Esperar_Listas();
        },
        [&] { desnuda.reset(); }, [&] { desnuda = std::make_unique<VentanaListasDesnuda>(conexion); });
    const bool llenas =
        w->DBCombo_Chofer->count() == kPlantaGrande.choferes && desnuda->cuantas("Choferes", 1) == kPlantaGrande.choferes;
    if (!llenas)
        state.SkipWithError("the lists were not filled");
    describirBench(state, c.cs, kFilasPlanta, "large plant");
}

void FillLists(benchmark::State &state)
{
    Carpeta c;
    if (!c.preparar(state))
        return;
    ConexionDesnuda conexion(c.cs);
    frmPeso w;
    w.show();
    QCoreApplication::processEvents();
    w.DBCombo_DNI->setEditText(QStringLiteral("20000020"));
    VentanaListasDesnuda desnuda(conexion);
    const QStringList tablas{QStringLiteral("Vehiculos"), QStringLiteral("Clientes"), QStringLiteral("Transportes"),
                             QStringLiteral("Acoplados"), QStringLiteral("Choferes"), QStringLiteral("Productos")};
    EnTurnos(
        state, [&] { w.Llena_Listas(); }, [&] { desnuda.rellenar(tablas); });
    describirBench(state, c.cs, kFilasPlanta, "large plant");
}

} // namespace

BENCHMARK(WindowShows)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(FillLists)->Arg(0)->Arg(1)->ArgName("postgres")->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
