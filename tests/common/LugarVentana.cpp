/*
 * Checks a shown window's frame against its screen's free area and, when given, a rectangle it
 * should be centred on, returning one readable line per fault and an empty list when it stands
 * right.
 */
#include "common/LugarVentana.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

QString Lugar(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

QStringList Faltas_De_Lugar(const QWidget *ventana, const std::optional<QRect> &centro)
{
    QStringList faltas;
    // A window without an object name is named by its class in the messages.
    const QString titulo = ventana->objectName().isEmpty() ? QString::fromLatin1(ventana->metaObject()->className())
                                                           : ventana->objectName();
    const QRect marco = ventana->frameGeometry();
    const QRect libre = ventana->screen()->availableGeometry();
    if (!libre.contains(marco))
        faltas << QStringLiteral("%1: its frame %2 stands out of the screen %3").arg(titulo, Lugar(marco), Lugar(libre));
    if (!centro)
        return faltas;
    // Clamps a wanted position so the frame fits the free area: with an area from 0, 1000 wide,
    // and a frame 400 wide, a wanted 700 becomes 600 and a wanted -50 becomes 0.
    const auto dentro = [](int lugar, int desde, int largo, int largoLibre) {
        return std::max(desde, std::min(lugar, desde + largoLibre - largo));
    };
    // A centro of 0,0 1920x1080 and a frame of 800x600 give 560,240 before clamping.
    const QPoint esperado(dentro(centro->x() + (centro->width() - marco.width()) / 2, libre.x(), marco.width(), libre.width()),
                          dentro(centro->y() + (centro->height() - marco.height()) / 2, libre.y(), marco.height(),
                                 libre.height()));
    // Within a pixel: an odd difference of sizes halves either way.
    if (std::abs(marco.x() - esperado.x()) > 1 || std::abs(marco.y() - esperado.y()) > 1)
        faltas << QStringLiteral("%1: its frame %2 stands off its place, centred on %3: %4,%5")
                      .arg(titulo, Lugar(marco), Lugar(*centro))
                      .arg(esperado.x())
                      .arg(esperado.y());
    return faltas;
}
