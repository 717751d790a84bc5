// A pasted text holding a NUL character cannot be stored on PostgreSQL: the pass says why and
// stores nothing, on either engine, so that the operator mends the box and weighs again.

#include "weighing/PasadaTest.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {
using namespace pasadas;

class TextoNuloTest : public PasadaTest, public ::testing::WithParamInterface<Motor>
{
protected:
    Motor motorDePrueba() const override { return GetParam(); }
    void SetUp() override
    {
        PasadaTest::SetUp();
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
    }
};

TEST_P(TextoNuloTest, AFirstPassWithANulInARemarkSaysWhyAndStoresNothing)
{
    abrirConLectura(12000.3);
    describir(QStringLiteral("AB123"));
    const QString nota = QStringLiteral("CARGA") + QChar(0) + QStringLiteral("SECA");
    w->Text_memo->setPlainText(nota);
    dialogos.answer(Msg::Yes); // the weight
    dialogos.answer(Msg::OK);  // the failure
    w->cmdActualizar1->click();
    ASSERT_FALSE(dialogos.texts().isEmpty());
    EXPECT_TRUE(dialogos.texts().last().endsWith(
        QStringLiteral("El texto contiene un carácter nulo, que la base de datos no admite. Quítelo e intente de nuevo.")))
        << dialogos.texts().last().toStdString();
    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("AB123"));
    EXPECT_EQ(w->Text_memo->toPlainText(), nota) << "the typed remark stays to be mended";

    w->Text_memo->setPlainText(QStringLiteral("CARGA SECA"));
    leer(12000.3);
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    EXPECT_EQ(pendientes(), 1);
}

VORTA_ON_BOTH_ENGINES(TextoNuloTest);

} // namespace
