// Time from the print call to the end of the document for a five-copy ticket of a full model
// printed to PDF, every key read from the settings file for every copy: the operator waits for
// this after every pass. In turns with a bare printer that paints the same five pages to a PDF
// of its own through QPrinter and QPainter: the page set as the model sets it, the logo, every
// text in its font at its place and every line, the model and the logo read once beforehand.
#include "Condiciones.h"
#include "EnTurnos.h"
#include "VentanaBench.h"
#include "foundation/Settings.h"
#include "link/Conversion.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "tickets/ImprimeTicket.h"
#include "tickets/ModeloTicket.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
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
        // Qt writes no GIF; the program's reader tells the picture's format from its contents.
        logo.save(dir.filePath(QStringLiteral("Logo1.gif")), "PNG");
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

// What the bare printer paints of one item of the model, in the printer's units.
struct Trazo {
    bool linea = false;
    QPointF desde, hasta; // a line's ends; the start of a text's first line, at its base
    QFont fuente;
    QStringList lineas; // a text's lines, each below the last at the font's line spacing, from the left edge
    double salto = 0;
    bool numeroCopia = false; // "N de M" follows the caption
};

// The model's items as the bench's model prints them at a first pass: the titles their
// caption, the lines a rule across the page, the copy number and the remarks, and every other
// item its caption and its value (every value slot of the bench holds the same text).
std::vector<Trazo> trazosDelModelo(const QPrinter &printer, const ValoresTicket &valores)
{
    const auto unidades = [&printer](double twips, bool horizontal) {
        return twips * (horizontal ? printer.logicalDpiX() : printer.logicalDpiY()) / 1440.0;
    };
    const QString seccion =
        QStringLiteral("Ticket") + Leer_Config(QStringLiteral("Global"), QStringLiteral("ModTicket"), 1).toString();
    const auto dato = [&seccion](int item, const char *sufijo) {
        return Leer_Config(seccion, QString::number(item) + QLatin1String(sufijo), 1);
    };
    std::vector<Trazo> trazos;
    for (int item = 0; item < 44; ++item) {
        if (!CBool(dato(item, "_E")))
            continue;
        const double y = CDbl(dato(item, "_Y"));
        Trazo t;
        if (item >= 20 && item <= 24) {
            t.linea = true;
            t.desde = QPointF(unidades(240, true), unidades(y + 120, false));
            t.hasta = QPointF(unidades(11120, true), unidades(y + 120, false));
            trazos.push_back(t);
            continue;
        }
        const QString titulo = CBool(dato(item, "_C")) ? Texto_Valor(dato(item, "_T")) : QString();
        t.fuente.setStyleHint(QFont::TypeWriter);
        t.fuente.setFamily(Texto_Valor(dato(item, "_F")));
        t.fuente.setPointSizeF(CDbl(dato(item, "_S")));
        t.fuente.setBold(CBool(dato(item, "_B")));
        const QFontMetricsF medidas(t.fuente, &printer);
        t.desde = QPointF(unidades(CDbl(dato(item, "_X")), true), unidades(y, false) + medidas.ascent());
        t.salto = medidas.lineSpacing();
        const bool esTitulo = item <= 1 || (item >= 31 && item <= 34);
        if (item == 42) {
            t.numeroCopia = true;
            t.lineas << titulo;
        } else if (item == 43) {
            QString observaciones = valores[Casilla::Observaciones].toString();
            observaciones.replace(QLatin1String("\r\n"), QLatin1String("\n   "));
            t.lineas = (titulo + QStringLiteral("   ") + observaciones).split(QLatin1Char('\n'));
        } else {
            t.lineas << (esTitulo ? titulo : titulo + valores[Casilla::Operador].toString());
        }
        trazos.push_back(t);
    }
    return trazos;
}

// The bare printer: one document of `copias` pages.
void imprimirDesnudo(const QString &pdf, const std::vector<Trazo> &trazos, const QImage &logo, const QRectF &lugarLogo,
                     int copias)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter p(&printer);
    for (int copia = 1; copia <= copias; ++copia) {
        if (copia > 1)
            printer.newPage();
        p.drawImage(lugarLogo, logo);
        for (const Trazo &t : trazos) {
            if (t.linea) {
                p.setPen(QPen(Qt::black, 3));
                p.drawLine(t.desde, t.hasta);
                continue;
            }
            p.setFont(t.fuente);
            p.setPen(Qt::black);
            if (t.numeroCopia) {
                p.drawText(t.desde,
                           t.lineas.first() + QString::number(copia) + QStringLiteral(" de ") + QString::number(copias));
                continue;
            }
            for (qsizetype i = 0; i < t.lineas.size(); ++i)
                p.drawText(i == 0 ? t.desde : QPointF(0, t.desde.y() + double(i) * t.salto), t.lineas[i]);
        }
    }
    p.end();
}

void FiveCopyTicketToPdf(benchmark::State &state)
{
    TicketFolder folder;
    const QString pdf = folder.dir.filePath(QStringLiteral("ticket.pdf"));
    const QString pdfDesnudo = folder.dir.filePath(QStringLiteral("ticket-desnudo.pdf"));
    const Picture logo = LoadPicture(folder.dir.filePath(QStringLiteral("Logo1.gif")));
    QPrinter medida(QPrinter::HighResolution);
    const std::vector<Trazo> trazos = trazosDelModelo(medida, folder.valores);
    const double dpiX = medida.logicalDpiX() / 1440.0, dpiY = medida.logicalDpiY() / 1440.0;
    const QRectF lugarLogo(10 * dpiX, 10 * dpiY, logo.widthHimetric / 2.0 * dpiX, logo.heightHimetric / 2.0 * dpiY);
    EnTurnos(
        state, [&] { Imprime_Ticket(0, 5, folder.valores, 1); },
        [&] { imprimirDesnudo(pdfDesnudo, trazos, logo.image, lugarLogo, 5); });
    if (QFileInfo(pdf).size() == 0 || QFileInfo(pdfDesnudo).size() == 0)
        state.SkipWithError("a ticket was not printed");
    state.counters["program_kB"] = double(QFileInfo(pdf).size()) / 1024;
    state.counters["bare_kB"] = double(QFileInfo(pdfDesnudo).size()) / 1024;
    state.SetItemsProcessed(state.iterations());
    describirBench(state, folder.elementos, "items of the model, five copies");
}
BENCHMARK(FiveCopyTicketToPdf)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    return benchWidgetsMain(argc, argv);
}
