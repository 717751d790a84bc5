// Time from the print call to the end of the document for a five-copy ticket of a full model
// printed to PDF, every key read from the settings file for every copy: the operator waits for
// this after every pass.
#include "Condiciones.h"
#include "VentanaBench.h"
#include "foundation/Settings.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "tickets/ImprimeTicket.h"
#include "tickets/ModeloTicket.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct TicketFolder {
    TicketFolder()
    {
        Paths::setCurrentDir(dir.path());
        Paths::setProgramFolder(dir.path());
        // Every item on the page, one row each.
        ModeloTicket modelo;
        int row = 0;
        for (EtiquetaModelo &e : modelo.textos) {
            e.texto = QStringLiteral("Campo:");
            e.left = 240;
            e.top = 200 * row++ % 16800;
        }
        for (EtiquetaModelo &e : modelo.lineas)
            e.top = 200 * row++ % 16800;
        elementos = row;
        modelo.guardar(1);
        QImage logo(300, 150, QImage::Format_Indexed8);
        logo.setColorCount(2);
        logo.setColor(0, qRgb(0, 0, 0));
        logo.setColor(1, qRgb(200, 200, 200));
        logo.fill(1);
        logo.save(dir.filePath(QStringLiteral("Logo1.gif")), "GIF");
        for (int s = 0; s < 46; ++s)
            valores[s] = QStringLiteral("XXXXXXXXXXXXXXXXXXXXXXXXX");
        valores[34] = QStringLiteral("Primera linea\r\nSegunda linea\r\nTercera linea");
        const QString pdf = dir.filePath(QStringLiteral("ticket.pdf"));
        Printer::instalar([pdf] { return Printer::Pdf(pdf); });
    }
    ~TicketFolder() { Printer::instalar({}); }

    QTemporaryDir dir;
    ValoresTicket valores;
    int elementos = 0; // texts and lines of the model, each on a row of its own
};

void FiveCopyTicketToPdf(benchmark::State &state)
{
    TicketFolder folder;
    for (auto _ : state)
        Imprime_Ticket(0, 5, folder.valores, 1);
    state.SetItemsProcessed(state.iterations());
    describirBench(state, folder.elementos, "items of the model, five copies");
}
BENCHMARK(FiveCopyTicketToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
