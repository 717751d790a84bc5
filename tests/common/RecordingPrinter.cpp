/*
 * A paint device that records painting instead of printing, for tests of print output.
 * MotorGrabador is its paint engine: each drawn text, line, pixmap and image goes into the
 * device's lists, tagged with the device's current page count. ImpresoraGrabadora is the Printer
 * the device hands out. It logs each paper and orientation request and turns each new page into an
 * increment of that count, up to a limit. The query helpers then group the recorded texts by page
 * and baseline and turn x positions into character columns.
 */
#include "common/RecordingPrinter.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QTextItem>
#include <algorithm>
#include <cmath>

namespace {

class MotorGrabador : public QPaintEngine
{
public:
    explicit MotorGrabador(RecordingDevice *device) : QPaintEngine(QPaintEngine::AllFeatures), device_(device) { }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // Only the pen is tracked, for the widths of lines; other state changes are ignored.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            pen_ = state.pen();
    }
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
    {
        // Only the page and target rectangle are kept, not the picture itself.
        device_->imagenes << RecordingDevice::Imagen{device_->paginas, r};
    }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        device_->imagenes << RecordingDevice::Imagen{device_->paginas, r};
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        device_->textos << RecordingDevice::Texto{device_->paginas, p, item.text(), item.font()};
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            device_->rayas << RecordingDevice::Raya{device_->paginas, lines[i], pen_.widthF()};
    }
    Type type() const override { return QPaintEngine::User; }

private:
    RecordingDevice *device_;
    QPen pen_;
};

// A printer on the recording device that records its page set-up and refuses what the device
// says it refuses.
class ImpresoraGrabadora : public Printer
{
public:
    ImpresoraGrabadora(RecordingDevice *device, std::function<bool()> newPage)
        : Printer(device, std::move(newPage)), device_(device)
    {
    }

protected:
    // The 0 and 1 are the kinds Ajuste::que records: paper and orientation.
    bool devicePaperSize(int code) override { return ajuste(0, code, device_->papelesRechazados); }
    bool deviceOrientation(int code) override { return ajuste(1, code, device_->orientacionesRechazadas); }
    void deviceAbort() override { device_->abortado = true; }

private:
    bool ajuste(int que, int code, const QList<int> &rechazados)
    {
        // Every request is logged in the order asked, whether it is refused or not.
        const bool tomado = !rechazados.contains(code);
        device_->ajustes << RecordingDevice::Ajuste{que, code, tomado};
        return tomado;
    }

    RecordingDevice *device_;
};

} // namespace

RecordingDevice::RecordingDevice(int ancho, int alto)
    : ancho_(ancho), alto_(alto), motor_(std::make_unique<MotorGrabador>(this))
{
}

RecordingDevice::~RecordingDevice()
{
    // Clears the default printer only if this device installed itself there.
    if (instalado_)
        Printer::instalar({});
}

QPaintEngine *RecordingDevice::paintEngine() const
{
    return motor_.get();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return ancho_;
    case PdmHeight:
        return alto_;
    case PdmWidthMM:
        // Device units are twips, 1440 per inch and 25.4 mm per inch: the default 11000 twips wide
        // gives int(194.03) = 194 mm.
        return int(ancho_ * 25.4 / 1440);
    case PdmHeightMM:
        return int(alto_ * 25.4 / 1440);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 1440;
    case PdmNumColors:
        return 2;
    case PdmDepth:
        return 1;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}

std::unique_ptr<Printer> RecordingDevice::impresora(int paginasPosibles)
{
    // Each new page request raises paginas until it reaches paginasPosibles. Since paginas starts
    // at 1, impresora(3) allows two new pages, three in all, and refuses the next.
    return std::make_unique<ImpresoraGrabadora>(this, [this, paginasPosibles] {
        if (paginas >= paginasPosibles)
            return false;
        ++paginas;
        return true;
    });
}

void RecordingDevice::instalar()
{
    instalado_ = true;
    // Each call of the factory gives a fresh printer with the default page limit.
    Printer::instalar([this] { return impresora(); });
}

double RecordingDevice::anchoCelda(const QFont &fuente) const
{
    // The advance of '0' serves as the font's cell width.
    return QFontMetricsF(fuente, this).horizontalAdvance(QLatin1Char('0'));
}

int RecordingDevice::columna(const Texto &texto) const
{
    // Columns count from 1: a text at 2.6 cells rounds to 3 and reads as column 4.
    return int(std::lround(texto.lugar.x() / anchoCelda(texto.fuente))) + 1;
}

QList<RecordingDevice::Texto> RecordingDevice::linea(int pagina, qreal baseline) const
{
    QList<Texto> enLinea;
    for (const Texto &t : textos)
        if (t.pagina == pagina && std::abs(t.lugar.y() - baseline) < 1)
            enLinea << t;
    std::sort(enLinea.begin(), enLinea.end(), [](const Texto &a, const Texto &b) { return a.lugar.x() < b.lugar.x(); });
    return enLinea;
}

QList<QPair<int, qreal>> RecordingDevice::baselines() const
{
    QList<QPair<int, qreal>> lineas;
    for (const Texto &t : textos) {
        const QPair<int, qreal> clave{t.pagina, t.lugar.y()};
        // Exact y values are compared here, without linea's 1-twip tolerance.
        if (!lineas.contains(clave))
            lineas << clave;
    }
    // QPair sorts by page, then by y, which gives pages in order and each top to bottom.
    std::sort(lineas.begin(), lineas.end());
    return lineas;
}
