// A pasted text holding a NUL character cannot be stored on PostgreSQL: the pass says why and
// stores nothing, on either engine, so that the operator mends the box and weighs again.

#include "weighing/PasadaTest.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
using namespace pasadas;

class TextoNuloTest : public PasadaTest, public ::testing::WithParamInterface<Motor>
{
protected:
    // Hands the test parameter to the base fixture, so each instantiation runs against its own
    // engine.
    Motor motorDePrueba() const override { return GetParam(); }
    void SetUp() override
    {
        PasadaTest::SetUp();
        ajuste(QStringLiteral("TaraManual"), 1);
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
    }
};

// Refused before the pass takes its ticket number: the number goes to the mended weighing.
TEST_P(TextoNuloTest, APassWithANulInATextSaysWhyAndTakesNoTicketNumber)
{
    abrirConLectura(12000.3);
    const QString nulo = QStringLiteral("CARGA") + QChar(0) + QStringLiteral("SECA");
    // Each case names the box to fill, the validation message expected before the NUL note, and
    // the table the mended pass writes to: a remark on a first pass goes to Pendientes, an aux
    // value on a pass with the tare box ticked goes to Reporte.
    const struct {
        const char *pasada;
        bool tara;
        const char *error;
        std::function<void(const QString &)> escribir;
        std::function<QString()> leer;
        const char *tabla;
    } cases[] = {
        {"a first pass, its remark", false, "Error de validacion Nº 110.\rNo se pudo guardar el pendiente.",
         [this](const QString &t) { w->Text_memo->setPlainText(t); }, [this] { return w->Text_memo->toPlainText(); },
         "Pendientes"},
        {"a single pass, an aux field", true,
         "Error de validacion Nº 120.\rNo se pudo guardar el reporte de la tara manual.",
         [this](const QString &t) { w->Text_Aux1->setText(t); }, [this] { return w->Text_Aux1->text(); }, "Reporte"},
    };
    // Counts the rows the mended passes have stored so far. The second case expects one row, left
    // by the first case, after its own refused pass, and expects ticket 2 once it is mended.
    int ticket = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasada);
        dialogos.clear();
        describir(QStringLiteral("AB123"));
        w->Check_tara->setChecked(c.tara);
        w->Text_Tara->setText(QStringLiteral("4000"));
        c.escribir(nulo);
        leer(12000.3);
        // Two answers are queued because the pass first asks to confirm the weight and then
        // reports the failure; the assertion below expects exactly these two texts.
        dialogos.answer(Msg::Yes); // the weight
        dialogos.answer(Msg::OK);  // the failure
        w->cmdActualizar1->click();
        ASSERT_EQ(dialogos.texts().size(), 2);
        EXPECT_EQ(dialogos.texts().last(),
                  QString::fromUtf8(c.error)
                      + QStringLiteral("\rEl texto contiene un carácter nulo, que la base de datos no admite. Quítelo e "
                                       "intente de nuevo."));
        // The refused pass stored nothing, so the rows number only the tickets of earlier mended
        // passes.
        EXPECT_EQ(pendientes() + reportes(), ticket);
        EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("AB123"));
        EXPECT_EQ(c.leer(), nulo) << "the typed text stays to be mended";

        // With the NUL gone the same pass goes through and takes the next number, so the refusal
        // consumed no ticket.
        c.escribir(QStringLiteral("CARGA SECA"));
        leer(12000.3);
        dialogos.answer(Msg::Yes);
        w->cmdActualizar1->click();
        ++ticket;
        // tabla turns the logical table name into the one the current engine uses.
        EXPECT_EQ(valor(QStringLiteral("SELECT TICKET FROM ") + tabla(c.tabla)).toInt(), ticket);
    }
}

VORTA_ON_BOTH_ENGINES(TextoNuloTest);

} // namespace
