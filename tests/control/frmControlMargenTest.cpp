#include "common/TestDatabase.h"
#include "control/frmControl.h"

#include <QLabel>
#include <QWidget>

namespace {

class ControlMargenTest : public DatabaseTest
{
};

TEST_F(ControlMargenTest, EveryFieldAndButtonKeepsTheLeftMarginFromTheRightEdge)
{
    writeFile("Vorta.ini", "[Global]\r\nModTicket=1.\r\nMCUIT=1.\r\n[Control_Vehicular]\r\nOcultarDatos=0.\r\n");
    frmControl w;
    ASSERT_TRUE(w.Form_Load());
    w.show();
    const int margen = w.Img_Vorta->x(); // the left margin of the window's first column
    ASSERT_GT(margen, 0);
    int mostrados = 0;
    for (const QWidget *control : w.findChildren<QWidget *>()) {
        // The boxes and buttons the user sees; the panels that hold them are not drawn.
        if (!control->isVisible() || !control->focusPolicy())
            continue;
        ++mostrados;
        const QRect lugar(control->mapTo(&w, QPoint(0, 0)), control->size());
        EXPECT_LE(lugar.right(), w.width() - 1 - margen) << control->objectName().toStdString();
    }
    EXPECT_GT(mostrados, 20);
}

} // namespace
