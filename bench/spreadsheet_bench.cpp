// Filling a copy of the pending-list template with 100,000 and 300,000 rows of nine columns
// (numbers, texts, dates, times) and saving it; reports the process's peak memory.
#include "Condiciones.h"
#include "platform/Spreadsheet.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

void FillAndSave(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString plantilla = QStringLiteral(VORTA_SOURCE_DIR "/assets/PENDIENTES.xlsx");
    const int filas = int(state.range(0));
    for (auto _ : state) {
        Spreadsheet libro(plantilla, QStringLiteral("REPORTE"));
        for (int r = 0; r < filas; ++r) {
            const int fila = r + 8;
            libro.setNumber(fila, 1, r + 1);
            libro.setText(fila, 2, QStringLiteral("AB%1").arg(r % 1000, 3, 10, QLatin1Char('0')));
            libro.setDate(fila, 3, QDate(2024, 1, 1).addDays(r % 365));
            libro.setTime(fila, 4, QTime(6, 0).addSecs(r % 40000));
            libro.setText(fila, 5, QStringLiteral("TRANSPORTES DEL SUR"));
            libro.setText(fila, 6, QStringLiteral("ACOPIO NORTE SA"));
            libro.setText(fila, 7, QStringLiteral("PLANTA CENTRAL"));
            libro.setText(fila, 8, QStringLiteral("MAIZ"));
            libro.setNumber(fila, 9, 12000 + r % 30000);
        }
        libro.save(folder.filePath(QStringLiteral("salida.xlsx")));
    }
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["peak_MB"] = double(uso.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations() * filas);
    describirBench(state, filas);
}
BENCHMARK(FillAndSave)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
