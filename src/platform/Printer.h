#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;

// A picture as the printer draws it: its pixels and its size in hundredths of a millimetre,
// taken at the screen's 96 dots an inch as picture files without a resolution are.
struct Picture {
    QImage image;
    int widthHimetric = 0;
    int heightHimetric = 0;
};

// Loads a picture file; throws RuntimeError when it cannot be read.
Picture LoadPicture(const QString &path);

// The printer that the program's documents go to, as its print routines use a printer: one
// document from the first output to EndDoc, positions in twips from the top left of the
// printable area, a font in points, text printed at the current position, lines, page breaks.
// Positions are converted by the device's resolution; the painter is never scaled, so fonts
// keep their size in points.
//
// Every failure (no printer, a device that refuses to paint) throws RuntimeError.
class Printer
{
public:
    // Prints on `device` (not owned); `newPage` starts a new page of it and tells whether it could.
    Printer(QPaintDevice *device, std::function<bool()> newPage);
    // Prints on a printer or a PDF writer (not owned).
    explicit Printer(QPagedPaintDevice *device);
    virtual ~Printer();
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    // The system's default printer in its current paper and orientation, without a dialog; or
    // what a test installed in its place. Throws when there is no printer that can be used.
    static std::unique_ptr<Printer> Predeterminada();
    // A PDF file at `path`, in place of a printer.
    static std::unique_ptr<Printer> Pdf(const QString &path);
    using Fabrica = std::function<std::unique_ptr<Printer>()>;
    // Makes Predeterminada give what `fabrica` makes; an empty one gives the system's printer back.
    static void instalar(Fabrica fabrica);

    QString FontName() const { return font_.family(); }
    void setFontName(const QString &name);
    double FontSize() const { return font_.pointSizeF(); }
    void setFontSize(double points);
    bool FontBold() const { return font_.bold(); }
    void setFontBold(bool bold);
    bool FontUnderline() const { return font_.underline(); }
    void setFontUnderline(bool underline);
    // Width of drawn lines in printer pixels.
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels);

    // The current position, twips from the top left of the printable area.
    double CurrentX = 0;
    double CurrentY = 0;

    // Size of the printable area and of a text in the current font, in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;
    double TextWidth(const QString &text) const;
    double TextHeight() const;

    // Prints `text` at the current position, which then stands right after it on the same line;
    // a line break in the text goes on at the left edge one line lower.
    void Print(const QString &text);
    // Ends the current line: the left edge, one line lower.
    void EndLine();
    // A straight black line between two points in twips.
    void Line(double x1, double y1, double x2, double y2);
    // A picture drawn scaled into a rectangle given in twips.
    void PaintPicture(const Picture &picture, double x, double y, double width, double height);
    // Paper by its Windows code (9 A4, 11 A5) and orientation (1 portrait, 2 landscape) of the
    // page about to be printed; false when the printer refuses the setting.
    bool setPaperSize(int code);
    bool setOrientation(int code);
    // The next output goes on a new page; a break right before EndDoc adds no empty page.
    void NewPage();
    // Ends the document and sends it to the printer.
    void EndDoc();
    // Drops the document: nothing more is printed.
    void KillDoc();

protected:
    // Page set-up and abort as the device offers them: a paged device takes A4, A5 and both
    // orientations; any other device refuses them.
    virtual bool devicePaperSize(int code);
    virtual bool deviceOrientation(int code);
    virtual void deviceAbort();

private:
    QPainter &painter();
    double aTwips(double units, bool horizontal) const;
    double aUnidades(double twips, bool horizontal) const;

    QPaintDevice *device_;
    std::function<bool()> newPage_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    int drawWidth_ = 1;
    bool pageBreakPending_ = false;
    bool ended_ = false;
};
