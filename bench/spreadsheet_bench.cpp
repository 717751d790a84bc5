// Filling a copy of the pending-list template with 100,000 and 300,000 rows of nine columns
// (numbers, texts, dates, times) and saving it, in turns with a bare writer of the same cells
// (the sheet's XML deflated at the program's level, HojaDesnuda.h); reports the process's
// peak memory. range(1): 0 the cells set as any caller sets them (kept, spilled to temporary
// files and merged at the save), 1 the rows streamed into the packed sheet as the exports do.
#include "Condiciones.h"
#include "EnTurnos.h"
#include "HojaDesnuda.h"
#include "platform/Spreadsheet.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// The cells of row `r` of the list, handed to a writer that sets numbers, texts, dates and times.
template <typename Escritor>
void Fila(Escritor &&e, int r)
{
    e.numero(1, r + 1);
    e.texto(2, QStringLiteral("AB%1").arg(r % 1000, 3, 10, QLatin1Char('0')));
    e.fecha(3, QDate(2024, 1, 1).addDays(r % 365));
    e.hora(4, QTime(6, 0).addSecs(r % 40000));
    e.texto(5, QStringLiteral("TRANSPORTES DEL SUR"));
    e.texto(6, QStringLiteral("ACOPIO NORTE SA"));
    e.texto(7, QStringLiteral("PLANTA CENTRAL"));
    e.texto(8, QStringLiteral("MAIZ"));
    e.numero(9, 12000 + r % 30000);
}

// The program's workbook as such a writer: the row of the list is row + 8 of the sheet.
struct EnLibro {
    Spreadsheet &libro;
    int fila;
    void numero(int c, double v) { libro.setNumber(fila, c, v); }
    void texto(int c, const QString &v) { libro.setText(fila, c, v); }
    void fecha(int c, const QDate &v) { libro.setDate(fila, c, v); }
    void hora(int c, const QTime &v) { libro.setTime(fila, c, v); }
};

void FillAndSave(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString plantilla = QStringLiteral(VORTA_SOURCE_DIR "/assets/PENDIENTES.xlsx");
    const int filas = int(state.range(0));
    const bool enFlujo = state.range(1) != 0;
    EnTurnos(
        state,
        [&] {
            Spreadsheet libro(plantilla, QStringLiteral("REPORTE"));
            if (enFlujo && !libro.streamRowsFrom(8))
                throw std::runtime_error("the template has rows below row 8");
            for (int r = 0; r < filas; ++r)
                Fila(EnLibro{libro, r + 8}, r);
            libro.save(folder.filePath(QStringLiteral("salida.xlsx")));
        },
        [&] {
            HojaDesnuda hoja(folder.filePath(QStringLiteral("desnuda.xml.deflate")));
            for (int r = 0; r < filas; ++r) {
                hoja.fila(r + 8);
                Fila(hoja, r);
            }
            hoja.cerrar();
        });
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    state.counters["peak_MB"] = double(uso.ru_maxrss) / 1024.0;
    state.SetItemsProcessed(state.iterations() * filas);
    describirBench(state, filas, enFlujo ? "nine columns, streamed" : "nine columns, kept and merged");
}
BENCHMARK(FillAndSave)->ArgsProduct({{100000, 300000}, {0, 1}})->ArgNames({"", "streamed"})->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
