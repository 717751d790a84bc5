#include "vehicles/EstadoControl.h"

#include "foundation/Globals.h"

#include <QPainter>
#include <QPainterPath>

std::array<QDate, 9> Vencimientos{};
bool Bocina_OK = false;
bool Chofer_Nuevo = false, Chasis_Nuevo = false, Acoplado_Nuevo = false;
// Vehiculo_Nuevo is defined with the process-wide values in foundation/Globals.cpp, where the
// control station reaches it too.
std::array<QString, 4> Advertencia_Datos{};
QString Descripcion_Vehiculo;
qint32 Peso_Maximo = 0;

QPixmap Imagen_Control(bool ok)
{
    // A green disc with a tick for a pass, a red disc with a cross for a failure.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(ok ? QColor(0, 160, 0) : QColor(200, 0, 0));
    painter.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (ok) {
        QPainterPath tick;
        tick.moveTo(9, 16.5);
        tick.lineTo(14, 22);
        tick.lineTo(23, 10);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
        painter.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
    }
    return pixmap;
}

bool Fecha_Vigente(const QDate &vencimiento, const QDate &hoy)
{
    return vencimiento.isValid() && vencimiento != Fec_Defecto && vencimiento >= hoy;
}
