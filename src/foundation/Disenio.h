#pragma once

#include <QFrame>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QPixmap;
class QPushButton;
class QSize;
class QWidget;

// The windows are designed in twips, 15 to the pixel. The record lists, the master-data windows
// and their dialogs cut every measure down to whole pixels; the weighing window, the control
// station and the warning dialog round it to the nearest. A window takes its way with
// `using namespace Disenio::Truncado` or `Disenio::Redondeado`, so its design reads px() and tw().
namespace Disenio {

constexpr int kTwipsPorPixel = 15;

namespace Truncado {
constexpr int px(int twips)
{
    return twips / kTwipsPorPixel;
}
inline QRect px(const QRect &twips)
{
    return QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
}
inline QRect tw(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}
} // namespace Truncado

namespace Redondeado {
constexpr int px(int twips)
{
    return (twips + kTwipsPorPixel / 2) / kTwipsPorPixel;
}
inline QRect tw(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}
} // namespace Redondeado

// A control of kind W named `name` on `parent` at `place` (pixels).
template <typename W>
W *make(QWidget *parent, const QString &name, const QRect &place)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(place);
    return w;
}

} // namespace Disenio

// Controls of the record windows placed in twips, cut down to whole pixels.
// A plain-text label sized to its text, its top two pixels below `twips` to sit on a value row.
QLabel *Texto_Fijo(QWidget *parent, const QString &name, const QString &text, QPoint twips);
// A button that Enter in a box never presses.
QPushButton *Boton(QWidget *parent, const char *name, const QString &caption, const QString &tip, QRect twips);
// Places a button; its font shrinks when its caption would not fit whole.
void Ubicar_Boton(QPushButton *boton, QRect twips);
// The one width (pixels) the buttons of a row share: the design's `ancho` (twips) or more when a
// caption needs it whole, so that they share one font too.
int Ancho_Fila_Botones(const QList<QPushButton *> &fila, int ancho);
// Places a row of buttons that ends at `derecha` (twips), each `separacion` apart, in the width
// of Ancho_Fila_Botones.
void Ubicar_Fila_Botones(const QList<QPushButton *> &fila, int ancho, int derecha, int arriba, int alto, int separacion);
// A sunken line across or down the window.
QFrame *Regla(QWidget *parent, QRect twips, QFrame::Shape forma);

// The product logo, drawn, so that the windows showing it need no picture files.
QPixmap Logo_Vorta(const QSize &size);
