// A truck registered at the control station leaves the controlled list with its first pass.

#include "weighing/PasadaTest.h"

#include "control/frmControl.h"

#include <QPushButton>

namespace {

using pasadas::PasadaTest;

class ControladoPasadaTest : public PasadaTest
{
};

TEST_F(ControladoPasadaTest, TheFirstPassOfARegisteredPlateRemovesItsRecord)
{
    abrirConLectura(12000);
    frmControl estacion;
    ASSERT_TRUE(estacion.Form_Load());
    estacion.Animar = false;
    estacion.Controlado(true);
    estacion.DBCombo_Patente->setEditText(QStringLiteral("abc123"));
    // The queued Yes answers the message box the update shows; a message with no queued answer
    // fails the test.
    dialogos.answer(Msg::Yes);
    estacion.cmdActualizar1_Click();
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM ") + tabla("Controlados");
    ASSERT_EQ(valor(cuenta).toInt(), 1);

    // The plate was registered in lower case and is given here in upper case; the count falling to
    // 0 below shows the pass matched it all the same.
    describir(QStringLiteral("ABC123"));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    EXPECT_EQ(pendientes(), 1);
    EXPECT_EQ(valor(cuenta).toInt(), 0);
}

} // namespace
