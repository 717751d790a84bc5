/*
 * Sizes a line edit around a text by asking the box's own style, so frame and padding follow the
 * platform in use.
 */
#include "platform/AnchoCaja.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

int Ancho_Caja_Para(const QLineEdit *box, const QString &texto)
{
    QStyleOptionFrame opcion;
    opcion.initFrom(box);
    opcion.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, box);
    const QSize contenido(box->fontMetrics().horizontalAdvance(texto) + 2 * 2 + 1, box->height());
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &opcion, contenido, box).width();
}
