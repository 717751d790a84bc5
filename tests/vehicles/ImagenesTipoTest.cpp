// The type pictures the program ships face left, as the windows place them: the trailer's
// picture stands to the right of the chassis's, behind it, so the chassis's cab and the
// trailer's coupling must be at the left of their pictures.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

QImage Imagen(const QString &nombre)
{
    return QImage(QStringLiteral(VORTA_SOURCE_DIR "/assets/Gif/") + nombre).convertToFormat(QImage::Format_RGB32);
}

// The pixels of `imagen` that `es` picks and that join one another side by side or corner to
// corner, one list per patch.
QList<QList<QPoint>> Manchas(const QImage &imagen, const std::function<bool(QPoint)> &es)
{
    QList<QList<QPoint>> manchas;
    QList<bool> visto(imagen.width() * imagen.height(), false);
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x) {
            if (visto[y * imagen.width() + x] || !es({x, y}))
                continue;
            QList<QPoint> mancha;
            QList<QPoint> pendientes{{x, y}};
            visto[y * imagen.width() + x] = true;
            while (!pendientes.isEmpty()) {
                const QPoint p = pendientes.takeLast();
                mancha << p;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q = p + QPoint(dx, dy);
                        if (!imagen.rect().contains(q) || visto[q.y() * imagen.width() + q.x()] || !es(q))
                            continue;
                        visto[q.y() * imagen.width() + q.x()] = true;
                        pendientes << q;
                    }
            }
            manchas << mancha;
        }
    return manchas;
}

double Centro_X(const QList<QPoint> &puntos)
{
    double suma = 0;
    for (const QPoint &p : puntos)
        suma += p.x();
    return suma / double(puntos.size());
}

// The cab's window: the background the cab's drawing closes in, out of reach of the picture's
// edges.
QList<QPoint> Ventanilla(const QImage &imagen)
{
    const QRgb fondo = imagen.pixel(0, 0);
    QList<QPoint> encerrado;
    for (const QList<QPoint> &mancha : Manchas(imagen, [&](QPoint p) { return imagen.pixel(p) == fondo; })) {
        const bool alBorde = std::any_of(mancha.cbegin(), mancha.cend(), [&](QPoint p) {
            return p.x() == 0 || p.y() == 0 || p.x() == imagen.width() - 1 || p.y() == imagen.height() - 1;
        });
        if (!alBorde)
            encerrado << mancha;
    }
    return encerrado;
}

// The trailer's coupling: the drawbar or the landing leg, the thin dark bars of the drawing (its
// wheels are dark rings as wide as high).
QList<QPoint> Enganche(const QImage &imagen)
{
    const QRgb fondo = imagen.pixel(0, 0);
    QRgb oscuro = fondo;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (qGray(imagen.pixel(x, y)) < qGray(oscuro))
                oscuro = imagen.pixel(x, y);
    QList<QPoint> barras;
    for (const QList<QPoint> &mancha : Manchas(imagen, [&](QPoint p) { return imagen.pixel(p) == oscuro; })) {
        QRect caja;
        for (const QPoint &p : mancha)
            caja |= QRect(p, QSize(1, 1));
        if (caja.width() >= 2 * caja.height() || caja.height() >= 2 * caja.width())
            barras << mancha;
    }
    return barras;
}

TEST(ImagenesTipo, EveryTractorAndTrailerFacesLeftAsTheWindowsPlaceThem)
{
    for (int tipo = 1; tipo <= 6; ++tipo) {
        const QImage chasis = Imagen(QStringLiteral("CAM0%1.gif").arg(tipo));
        ASSERT_FALSE(chasis.isNull()) << tipo;
        const QList<QPoint> ventanilla = Ventanilla(chasis);
        ASSERT_FALSE(ventanilla.isEmpty()) << "the chassis of type " << tipo << " shows no cab";
        EXPECT_LT(Centro_X(ventanilla), chasis.width() / 2.0) << "the cab of type " << tipo << " stands at the right";

        const QImage acoplado = Imagen(QStringLiteral("ACO0%1.gif").arg(tipo));
        ASSERT_FALSE(acoplado.isNull()) << tipo;
        const QList<QPoint> enganche = Enganche(acoplado);
        ASSERT_FALSE(enganche.isEmpty()) << "the trailer of type " << tipo << " shows no coupling";
        EXPECT_LT(Centro_X(enganche), acoplado.width() / 2.0)
            << "the coupling of the trailer of type " << tipo << " stands at the right";
    }
}

} // namespace
