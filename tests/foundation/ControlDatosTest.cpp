/*
 * Checks how ControlDatos shows a caption that is too long for its room. The label keeps the
 * caption's start, ends with an ellipsis and fits its width, while Caption() and the label's
 * tooltip keep the whole text. Once the window is wider and laid out again, the whole caption
 * shows and the tooltip is empty.
 */
#include "foundation/ControlDatos.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

TEST(ControlDatosCaption, ACaptionTooLongForItsRoomKeepsItsStartAndShowsWholeWhereItFits)
{
    QWidget ventana;
    ventana.resize(500, 100);
    ControlDatos control(QStringLiteral("Data1"), &ventana);
    control.Al_Pie();
    ventana.show();
    const QString largo = QStringLiteral("Reporte: 12/340  (Patente = AB*) y (Remitente = COOPERATIVA AGRICOLA*) y "
                                         "(F&H 1º pasada entre 01/11/2026 y 30/11/2026)");
    control.setCaption(largo);
    EXPECT_EQ(control.Caption(), largo);
    const QLabel *etiqueta = control.lblCaption;
    EXPECT_TRUE(etiqueta->text().startsWith(QStringLiteral("Reporte: 12/340  (Patente"))) << etiqueta->text().toStdString();
    EXPECT_TRUE(etiqueta->text().endsWith(QChar(0x2026))) << etiqueta->text().toStdString();
    EXPECT_LE(etiqueta->fontMetrics().horizontalAdvance(etiqueta->text()), etiqueta->contentsRect().width());
    EXPECT_EQ(etiqueta->toolTip(), largo);

    // Given the room, the same caption shows whole.
    ventana.resize(1400, 100);
    // The caption is fitted again only when Al_Pie lays the control out, after the resize.
    control.Al_Pie();
    EXPECT_EQ(etiqueta->text(), largo);
    EXPECT_TRUE(etiqueta->toolTip().isEmpty());
}

} // namespace
