// Weights no weighing can have are refused before anything is stored, on either engine.

#include "weighing/PasadaTest.h"

#include "foundation/Controles.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {
using namespace pasadas;

class PesosImposiblesTest : public PasadaTest, public ::testing::WithParamInterface<Motor>
{
protected:
    // Gives the base fixture the engine from the test's parameter, so every test in this suite
    // runs against whichever engine its instance was made for.
    Motor motorDePrueba() const override { return GetParam(); }
    void SetUp() override
    {
        PasadaTest::SetUp();
        // Manual tare and manual gross are switched on so the typed-tare and typed-gross refusals
        // can be reached at all; the counter is seeded at 41 so contador can prove that a refused
        // press drew no ticket number.
        ajuste(QStringLiteral("TaraManual"), 1);
        ajuste(QStringLiteral("PesoManual"), 1);
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
        sql(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '41', '-')"));
    }
    // Read back as text and compared with "41": any number drawn by a refused press would show up
    // as a changed value.
    QString contador()
    {
        return valor(QStringLiteral("SELECT VALOR FROM Tabla_Global WHERE VARIABLE = 'Ticket'")).toString();
    }
    // The press changed nothing: no row, no number taken, the tab as typed and ready, the link on.
    void nadaGuardado(const QString &patente, qint64 pendientesAntes = 0)
    {
        // pendientesAntes is the count of pending rows the test seeded itself; tests that insert
        // the CDE456 row pass 1, so only a row written by the press would fail this check.
        EXPECT_EQ(reportes(), 0);
        EXPECT_EQ(pendientes(), pendientesAntes);
        EXPECT_EQ(contador(), QStringLiteral("41"));
        EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
        EXPECT_TRUE(w->tbsOptions->isTabVisible(0));
        EXPECT_TRUE(w->tbsOptions->isTabVisible(1));
        EXPECT_TRUE(Habilitado(w->cmdActualizar1));
        EXPECT_TRUE(Habilitado(w->cmdActualizar2));
        EXPECT_EQ(w->DBCombo_Patente->currentText(), patente);
    }
};

TEST_P(PesosImposiblesTest, ACaptureAtOrBelowZeroIsRefused)
{
    const QString mensaje = QStringLiteral("¡El peso capturado debe ser mayor a cero!");
    // Seeds a pending truck with first weight 52000.6 and ticket 7, so the second-pass tab has a
    // plate to load in each round.
    sql(QStringLiteral("INSERT INTO ") + tabla("Pendientes")
            + QStringLiteral(
                " (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) VALUES ('CDE456', 52000.6, ?, ?, 7, 'B', ?)"),
        {QDate(2026, 12, 13), QTime(8, 0, 1), true});
    abrirConLectura(12000);
    // Both a negative reading and exactly zero must hit the same refusal.
    for (double peso : {-150.3, 0.0}) {
        SCOPED_TRACE(peso);
        // A first pass, also with a typed tare.
        for (bool tara : {false, true}) {
            dialogos.clear();
            describir(QStringLiteral("AB123"));
            w->Check_tara->setChecked(tara);
            w->Text_Tara->setText(QStringLiteral("4000"));
            leer(peso);
            dialogos.answer(Msg::OK);
            w->cmdActualizar1->click();
            // The refusal being the only dialog proves the accept question was never shown.
            ASSERT_EQ(dialogos.texts(), QStringList{mensaje}) << "refused before the weight is offered";
            EXPECT_EQ(dialogos.messages().at(0).style, Msg::OKOnly | Msg::Exclamation);
            EXPECT_EQ(dialogos.messages().at(0).title, TITULO_PROGRAMA);
            nadaGuardado(QStringLiteral("AB123"), 1);
        }
        // A second pass.
        w->Check_tara->setChecked(false);
        dialogos.clear();
        w->tbsOptions->setCurrentIndex(1);
        w->Llena_Lista_Pendientes();
        w->DBCombo_Patente_2->setEditText(QStringLiteral("CDE456"));
        // Confirms the pending truck actually loaded before the press; without it a refusal could
        // come from an empty tab instead of the weight.
        ASSERT_EQ(w->Label_ticket_2->text(), QStringLiteral("7"));
        leer(peso);
        dialogos.answer(Msg::OK);
        w->cmdActualizar2->click();
        ASSERT_EQ(dialogos.texts(), QStringList{mensaje});
        nadaGuardado(QStringLiteral("AB123"), 1);
        EXPECT_EQ(w->Label_ticket_2->text(), QStringLiteral("7")) << "the truck stays loaded for a good reading";
        // Back to the first tab so the next weight's first-pass round starts from the same place.
        w->tbsOptions->setCurrentIndex(0);
    }

    // A gross typed by hand is the weight of the pass: the reading does not count.
    w->Check_tara->setChecked(true);
    w->Check_PesoManual->setChecked(true);
    w->Text_Tara->setText(QStringLiteral("4000"));
    dialogos.clear();
    // The reading here is a good 12000.6, so refusing an empty or zero typed gross shows that only
    // the typed field is checked.
    for (const char *tecleado : {"", "0"}) {
        w->Text_PesoManual->setText(QString::fromLatin1(tecleado));
        leer(12000.6);
        dialogos.answer(Msg::OK);
        w->cmdActualizar1->click();
    }
    // dialogos is cleared once before the loop, so both refusals pile up into two equal texts.
    EXPECT_EQ(dialogos.texts(), QStringList(2, QStringLiteral("¡El peso manual debe ser mayor a cero!")));
    nadaGuardado(QStringLiteral("AB123"), 1);
    w->Text_PesoManual->setText(QStringLiteral("30000"));
    // A negative reading with a typed gross of 30000 is still stored, with BRUTO 30000 and TARA
    // 4000, because the typed gross replaces the reading.
    leer(-150.3);
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Acepta Peso Manual: 30000 kg"));
    EXPECT_EQ(valor(QStringLiteral("SELECT BRUTO FROM ") + tabla("Reporte")).toDouble(), 30000);
    EXPECT_EQ(valor(QStringLiteral("SELECT TARA FROM ") + tabla("Reporte")).toDouble(), 4000);
}

TEST_P(PesosImposiblesTest, AManualTareMustBeTypedAndBelowTheGross)
{
    abrirConLectura(12000);
    struct Case {
        const char *tara;
        double lectura;
        const char *bruto; // typed gross; nullptr: the reading
        const char *mensaje;
        bool preguntaPeso; // refused after the weight was accepted
    };
    // Empty, "0" and "00" tares are refused before the weight question. Equal or larger tares are
    // refused after it: 12000 against a reading of 12000, 12000 against 11999.6, and 30000 or
    // 31000 against a typed gross of 30000 even though the reading 500.3 is lower.
    const Case cases[] = {
        {"", 12000.6, nullptr, "¡La tara manual debe ser mayor a cero!", false},
        {"0", 12000.6, nullptr, "¡La tara manual debe ser mayor a cero!", false},
        {"00", 12000.6, nullptr, "¡La tara manual debe ser mayor a cero!", false},
        {"12000", 12000, nullptr, "¡La tara manual debe ser menor que el peso bruto!", true},
        {"12000", 11999.6, nullptr, "¡La tara manual debe ser menor que el peso bruto!", true},
        {"30000", 500.3, "30000", "¡La tara manual debe ser menor que el peso bruto!", true},
        {"31000", 500.3, "30000", "¡La tara manual debe ser menor que el peso bruto!", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tara) + " " + std::to_string(c.lectura));
        dialogos.clear();
        describir(QStringLiteral("AB123"));
        w->Check_tara->setChecked(true);
        w->Text_Tara->setText(QString::fromLatin1(c.tara));
        w->Check_PesoManual->setChecked(c.bruto != nullptr);
        w->Text_PesoManual->setText(c.bruto ? QString::fromLatin1(c.bruto) : QString());
        leer(c.lectura);
        // Cases refused after the accept question need a Yes queued for it before the OK that
        // closes the refusal; the count check below then fixes that order.
        if (c.preguntaPeso)
            dialogos.answer(Msg::Yes);
        dialogos.answer(Msg::OK);
        w->cmdActualizar1->click();
        ASSERT_EQ(dialogos.texts().size(), c.preguntaPeso ? 2 : 1) << dialogos.texts().join(" | ").toStdString();
        EXPECT_EQ(dialogos.texts().last(), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos.messages().last().style, Msg::OKOnly | Msg::Exclamation);
        nadaGuardado(QStringLiteral("AB123"));
        // The typed tare, its checkbox and the capture button are all left as they were so the
        // operator can correct the tare and press again.
        EXPECT_EQ(w->Text_Tara->text(), QString::fromLatin1(c.tara)) << "the typed tare stays to be mended";
        EXPECT_TRUE(w->Check_tara->isChecked());
        EXPECT_TRUE(Habilitado(w->picPrimera[0]));
    }

    // A tare just below the gross is a weighing.
    w->Check_PesoManual->setChecked(false);
    // A tare of 12000 under a reading of 12000.6 is stored, with a net of 0.6, which is greater
    // than zero.
    w->Text_Tara->setText(QStringLiteral("12000"));
    leer(12000.6);
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    EXPECT_EQ(reportes(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT TARA FROM ") + tabla("Reporte")).toDouble(), 12000);
    EXPECT_GT(valor(QStringLiteral("SELECT NETO FROM ") + tabla("Reporte")).toDouble(), 0);
}

// The ticket's weight slot keeps the last characters of a longer text: a weight that does not
// fit it whole would print as another weight. A reading, or the total of a multiple weighing,
// that does not fit is refused on either tab before anything is stored.
TEST_P(PesosImposiblesTest, AReadingOrTotalTheTicketCannotShowIsRefused)
{
    // Multiple weighings are on so readings add into a total; the seeded pending row is marked PM
    // so the second tab can accumulate too.
    ajuste(QStringLiteral("PMultiples"), 1);
    sql(QStringLiteral("INSERT INTO ") + tabla("Pendientes")
            + QStringLiteral(
                " (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV, PM) VALUES ('CDE456', 12000.6, ?, ?, 7, 'B', ?, ?)"),
        {QDate(2026, 12, 13), QTime(8, 0, 1), true, true});
    abrirConLectura(12000);
    const struct {
        QList<double> lecturas; // each one but the last accepted and added
        const char *mensaje;
    } cases[] = {
        {{99999999.6}, "¡El peso capturado excede el máximo que el ticket puede mostrar!"},
        {{999999.6, 0.6}, "¡El peso acumulado excede el máximo que el ticket puede mostrar!"},
    };
    // The first case's 99999999.6 is too long for the ticket slot by itself. In the second,
    // 999999.6 fits, but adding 0.6 gives 1000000.2, one character longer, which must be refused
    // once it is added.
    for (int tab : {0, 1}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(tab) + " " + c.mensaje);
            dialogos.clear();
            describir(QStringLiteral("AB123"));
            w->tbsOptions->setCurrentIndex(tab);
            if (tab == 1) {
                w->Llena_Lista_Pendientes();
                w->DBCombo_Patente_2->setEditText(QStringLiteral("CDE456"));
                ASSERT_EQ(w->Label_ticket_2->text(), QStringLiteral("7"));
            }
            QPushButton *boton = tab == 0 ? w->cmdActualizar1 : w->cmdActualizar2;
            for (qsizetype i = 0; i < c.lecturas.size(); ++i) {
                leer(c.lecturas[i]);
                // A reading is refused before it is offered; a total once it is added.
                if (c.lecturas.size() > 1)
                    dialogos.answer(Msg::Yes);
                dialogos.answer(i + 1 < c.lecturas.size() ? Msg::Yes : Msg::OK);
                boton->click();
            }
            EXPECT_EQ(dialogos.texts().last(), QString::fromUtf8(c.mensaje));
            EXPECT_EQ(dialogos.messages().last().style, Msg::OKOnly | Msg::Exclamation);
            nadaGuardado(QStringLiteral("AB123"), 1);
            // The refused total must not carry over: the first reading, already accepted, is
            // dropped along with it.
            EXPECT_EQ(w->TotalMultiple, 0);
            EXPECT_TRUE(Habilitado(tab == 0 ? w->picPrimera[0] : w->picSegunda[0]));
        }
    }
}

// Weights a pass works out from ones the ticket shows may not fit it: a net with the first
// weight's fraction, a fiscal platform's tare with the container and the gross made from it.
TEST_P(PesosImposiblesTest, AWeightAPassWorksOutThatTheTicketCannotShowIsRefused)
{
    // A first weight of 0.3 under a reading of 9999999 gives a net of 9999998.7. Its nine
    // characters pass the accept question but not the ticket's slot.
    sql(QStringLiteral("INSERT INTO ") + tabla("Pendientes")
            + QStringLiteral(
                " (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) VALUES ('CDE456', 0.3, ?, ?, 7, 'B', ?)"),
        {QDate(2026, 12, 13), QTime(8, 0, 1), true});
    abrirConLectura(9999999);
    w->tbsOptions->setCurrentIndex(1);
    w->Llena_Lista_Pendientes();
    w->DBCombo_Patente_2->setEditText(QStringLiteral("CDE456"));
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    w->cmdActualizar2->click();
    EXPECT_EQ(dialogos.texts(),
              (QStringList{QStringLiteral("Acepta Peso: 9999999 kg.\rCon Peso Neto de 9999998.7 kg."),
                           QStringLiteral("¡El peso neto excede el máximo que el ticket puede mostrar!")}));
    // The plate is expected empty because this test never described a truck on the first tab.
    nadaGuardado(QString(), 1);
    EXPECT_EQ(w->Label_ticket_2->text(), QStringLiteral("7"));

    // The window is rebuilt so the fiscal-platform setting takes effect for the rest of the test.
    delete w.data();
    ajuste(QStringLiteral("BzaFiscal"), 2);
    abrirConLectura(800.6);
    const struct {
        bool contenedor;
        const char *mensaje;
    } fiscales[] = {
        {true, "¡La tara excede el máximo que el ticket puede mostrar!"},
        {false, "¡El peso bruto excede el máximo que el ticket puede mostrar!"},
    };
    for (const auto &c : fiscales) {
        SCOPED_TRACE(c.mensaje);
        dialogos.clear();
        describir(QStringLiteral("AB123"));
        // A tare of 99999999 is refused on the fiscal platform in two ways: counted with the
        // container it is itself too long, and without the container it is the gross built from it
        // that is too long.
        w->Text_Tara->setText(QStringLiteral("99999999"));
        w->Text_Aux8->setText(QStringLiteral("1"));
        w->Chk_Contenedor->setChecked(c.contenedor);
        leer(800.6);
        dialogos.answer(Msg::Yes);
        dialogos.answer(Msg::OK);
        w->cmdActualizar1->click();
        EXPECT_EQ(dialogos.texts().last(), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(reportes(), 0);
        EXPECT_EQ(contador(), QStringLiteral("41"));
        EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
        EXPECT_TRUE(Habilitado(w->picPrimera[0]));
        EXPECT_TRUE(Habilitado(w->cmdActualizar1));
        // The long typed tare stays in its box for correction, as with the other refusals.
        EXPECT_EQ(w->Text_Tara->text(), QStringLiteral("99999999"));
    }
}

// Instantiates the suite once for each engine the macro supplies, matching the parameter read by
// motorDePrueba.
VORTA_ON_BOTH_ENGINES(PesosImposiblesTest);

} // namespace
