#include "common/PesoVentana.h"
#include "common/RevisionDisenio.h"
#include "common/Rotulos.h"
#include "common/TestDatabase.h"
#include "control/frmControl.h"

#include <QComboBox>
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

TEST_F(ControlMargenTest, ThePlateRowHoldsTwoWholePlatesAndItsHeadings)
{
    writeFile("Vorta.ini", "[Global]\r\nModTicket=1.\r\nMCUIT=1.\r\nMCODIGOS=1.\r\n");
    frmControl w;
    ASSERT_TRUE(w.Form_Load());
    for (QComboBox *caja : {w.DBCombo_Patente, w.DBCombo_Acoplado})
        for (const char *patente : {"WWWWWWWW", "WW888WW"})
            EXPECT_TRUE(Muestra_Entero(caja, QString::fromLatin1(patente)))
                << caja->objectName().toStdString() << " " << patente;
    EXPECT_EQ(Encimados({w.DBCombo_Patente, w.Label_1[1], w.DBCombo_Acoplado, w.cmdCtrlVec, w.Label_1[29], w.Label_1[9]}),
              QString());
}

// With every column in view, the longest name, code and tax number the records keep show whole,
// and every column stands inside the window.
TEST_F(ControlMargenTest, TheLongestNamesCodesAndTaxNumbersShowWholeWithEveryColumnInView)
{
    writeFile("Vorta.ini", "[Global]\r\nModTicket=1.\r\nMCUIT=1.\r\nMCODIGOS=1.\r\n[Control_Vehicular]\r\nOcultarDatos=0.\r\n");
    frmControl w;
    ASSERT_TRUE(w.Form_Load());
    w.show();
    Llenar_Con_Lo_Mas_Largo(w);
    EXPECT_EQ(Faltas_De_Disenio(&w), QStringList());
}

} // namespace
