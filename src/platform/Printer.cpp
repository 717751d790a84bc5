/*
 * Draws a document on a Qt paint device, taking positions and sizes in twips and converting them
 * to device units by the device's logical resolution at every call. The painter is begun at the
 * first output, and a page break asked for earlier is applied then. Predeterminada uses an
 * installed factory, or else the system's default printer. Pdf writes a file instead. Both give an
 * ImpresoraSistema that owns its QPrinter. After EndDoc or KillDoc, any further output throws.
 */
#include "platform/Printer.h"

#include "platform/RuntimeError.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The error number that every failure raised through fallar carries.
constexpr int kErrorImpresora = 482;
// With a device's dots per inch this converts both ways between twips and device units.
constexpr double kTwipsPorPulgada = 1440.0;

[[noreturn]] void fallar(const QString &texto)
{
    throw RuntimeError(texto, kErrorImpresora);
}

// Empty until instalar sets it, so Predeterminada falls back to the system printer.
Printer::Fabrica &fabricaInstalada()
{
    static Printer::Fabrica fabrica;
    return fabrica;
}

// A printer of the system that the Printer object owns along with the document.
class ImpresoraSistema : public Printer
{
public:
    // The base takes printer.get() before printer_ takes ownership, while printer still holds the
    // pointer.
    explicit ImpresoraSistema(std::unique_ptr<QPrinter> printer) : Printer(printer.get()), printer_(std::move(printer)) { }

private:
    std::unique_ptr<QPrinter> printer_;
};

} // namespace

Picture LoadPicture(const QString &path)
{
    QImage image = QImageReader(path).read();
    // A missing file, an unknown format and a corrupt image all come back as a null image.
    if (image.isNull())
        throw RuntimeError(QStringLiteral("Imagen no válida: ") + path, 481);
    // Hundredths of a millimetre at 96 dots an inch: 2540 / 96 for every pixel.
    const int width = qRound(image.width() * 2540.0 / 96.0);
    // For example, a 480-pixel-tall picture gives 480 * 2540 / 96 = 12700.
    const int height = qRound(image.height() * 2540.0 / 96.0);
    return {std::move(image), width, height};
}

Printer::Printer(QPaintDevice *device, std::function<bool()> newPage) : device_(device), newPage_(std::move(newPage))
{
    // Starts fixed-pitch, the same hint setFontName gives a Courier face.
    font_.setStyleHint(QFont::TypeWriter);
}

Printer::Printer(QPagedPaintDevice *device) : Printer(device, [device] { return device->newPage(); }) { }

Printer::~Printer()
{
    // A document still open at destruction is ended normally, not aborted.
    if (painter_ && painter_->isActive())
        painter_->end();
}

std::unique_ptr<Printer> Printer::Predeterminada()
{
    if (const Fabrica &fabrica = fabricaInstalada())
        return fabrica();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        fallar(QStringLiteral("No hay una impresora predeterminada."));
    // The printer's full resolution is what aTwips and aUnidades divide by.
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid())
        fallar(QStringLiteral("La impresora predeterminada no se puede usar."));
    return std::make_unique<ImpresoraSistema>(std::move(printer));
}

std::unique_ptr<Printer> Printer::Pdf(const QString &path)
{
    // No path is checked here; a file that cannot be written shows up in painter() as a refused
    // document.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return std::make_unique<ImpresoraSistema>(std::move(printer));
}

void Printer::instalar(Fabrica fabrica)
{
    fabricaInstalada() = std::move(fabrica);
}

void Printer::setFontName(const QString &name)
{
    font_.setFamily(name);
    // Lists in Courier count character columns: where the face is missing, a fixed-pitch one stands in.
    font_.setStyleHint(name.startsWith(QLatin1String("Courier"), Qt::CaseInsensitive) ? QFont::TypeWriter : QFont::AnyStyle);
}

void Printer::setFontSize(double points)
{
    // Zero and negative sizes throw and leave the font unchanged.
    if (points <= 0)
        fallar(QStringLiteral("Tamaño de fuente no válido."));
    font_.setPointSizeF(points);
}

void Printer::setFontBold(bool bold)
{
    font_.setBold(bold);
}

void Printer::setFontUnderline(bool underline)
{
    font_.setUnderline(underline);
}

void Printer::setDrawWidth(int pixels)
{
    // Zero or negative widths become 1.
    drawWidth_ = std::max(1, pixels);
}

double Printer::aTwips(double units, bool horizontal) const
{
    const int dpi = horizontal ? device_->logicalDpiX() : device_->logicalDpiY();
    // For example, 720 units at 600 dpi give 720 * 1440 / 600 = 1728 twips.
    return units * kTwipsPorPulgada / dpi;
}

double Printer::aUnidades(double twips, bool horizontal) const
{
    const int dpi = horizontal ? device_->logicalDpiX() : device_->logicalDpiY();
    // The inverse: 1440 twips at 600 dpi give 600 units, one inch.
    return twips * dpi / kTwipsPorPulgada;
}

double Printer::ScaleWidth() const
{
    return aTwips(device_->width(), true);
}

double Printer::ScaleHeight() const
{
    return aTwips(device_->height(), false);
}

double Printer::TextWidth(const QString &text) const
{
    return aTwips(QFontMetricsF(font_, device_).horizontalAdvance(text), true);
}

double Printer::TextHeight() const
{
    return aTwips(QFontMetricsF(font_, device_).lineSpacing(), false);
}

QPainter &Printer::painter()
{
    // An ended document cannot be reused; a new Printer is needed.
    if (ended_)
        fallar(QStringLiteral("El documento ya terminó."));
    // Paper and orientation set before the first output therefore apply to the first page.
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(device_))
            fallar(QStringLiteral("La impresora no acepta el documento."));
    }
    if (pageBreakPending_) {
        pageBreakPending_ = false;
        // The break waits until output follows, so NewPage followed directly by EndDoc leaves no
        // blank page.
        if (!newPage_())
            fallar(QStringLiteral("La impresora no acepta una página nueva."));
    }
    return *painter_;
}

void Printer::Print(const QString &text)
{
    QPainter &p = painter();
    p.setFont(font_);
    p.setPen(QPen(Qt::black));
    const QFontMetricsF metrics(font_, device_);
    QString normalized = text;
    // CRLF is replaced first so it counts as one break; a lone CR is then treated as a break too.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // For "a\nb", "a" is drawn, the line ends, and "b" is drawn at the left edge; a trailing
        // break leaves the position at the start of an empty line.
        if (i > 0)
            EndLine();
        const QString &line = lines[i];
        // drawText takes a baseline, so adding the ascent makes CurrentY the top of the line.
        if (!line.isEmpty())
            p.drawText(QPointF(aUnidades(CurrentX, true), aUnidades(CurrentY, false) + metrics.ascent()), line);
        CurrentX += TextWidth(line);
    }
}

void Printer::EndLine()
{
    CurrentX = 0;
    CurrentY += TextHeight();
}

void Printer::Line(double x1, double y1, double x2, double y2)
{
    QPainter &p = painter();
    // The pen width is in device pixels and is not converted from twips.
    p.setPen(QPen(Qt::black, drawWidth_));
    p.drawLine(QPointF(aUnidades(x1, true), aUnidades(y1, false)), QPointF(aUnidades(x2, true), aUnidades(y2, false)));
}

void Printer::PaintPicture(const Picture &picture, double x, double y, double width, double height)
{
    // The picture is stretched to the rectangle; its himetric size plays no part here.
    painter().drawImage(QRectF(aUnidades(x, true), aUnidades(y, false), aUnidades(width, true), aUnidades(height, false)),
                        picture.image);
}

bool Printer::setPaperSize(int code)
{
    return devicePaperSize(code);
}

bool Printer::setOrientation(int code)
{
    return deviceOrientation(code);
}

bool Printer::devicePaperSize(int code)
{
    auto *paged = dynamic_cast<QPagedPaintDevice *>(device_);
    // Any code other than 9 or 11, or a device without pages, is refused.
    if (!paged || (code != 9 && code != 11))
        return false;
    return paged->setPageSize(QPageSize(code == 9 ? QPageSize::A4 : QPageSize::A5));
}

bool Printer::deviceOrientation(int code)
{
    auto *paged = dynamic_cast<QPagedPaintDevice *>(device_);
    if (!paged || (code != 1 && code != 2))
        return false;
    return paged->setPageOrientation(code == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
}

void Printer::deviceAbort()
{
    // Devices other than QPrinter abort nothing.
    if (auto *printer = dynamic_cast<QPrinter *>(device_)) {
        printer->abort();
        // A PDF writer cannot take its file back: remove what it wrote.
        if (painter_ && painter_->isActive())
            painter_->end();
        // A printer sending to the system has no output file name, so nothing is removed.
        if (!printer->outputFileName().isEmpty())
            QFile::remove(printer->outputFileName());
    }
}

void Printer::NewPage()
{
    pageBreakPending_ = true;
    // The position resets at once, although the new page starts only at the next output.
    CurrentX = 0;
    CurrentY = 0;
}

void Printer::EndDoc()
{
    // When end fails, the throw comes before ended_ is set and painter_ is reset.
    if (painter_ && painter_->isActive() && !painter_->end())
        fallar(QStringLiteral("La impresora no terminó el documento."));
    painter_.reset();
    pageBreakPending_ = false;
    ended_ = true;
}

void Printer::KillDoc()
{
    // Virtual, so a subclass decides what aborting means on its device.
    deviceAbort();
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    ended_ = true;
}
