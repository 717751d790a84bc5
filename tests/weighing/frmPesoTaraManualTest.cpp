/*
 * Tests the single pass with a typed tare: a truck on the first tab is weighed once, and one press
 * of cmdActualizar1 settles its report row, the ticket counter, the vehicle combination and the
 * control-station row. Each test sets its options with ajuste, opens the window with a scale
 * reading and fills the tab. It queues on `dialogos`, in order, every answer the press will need,
 * then checks the dialog texts, the stored row and what is left on the tab. The counter in
 * Tabla_Global starts at 41, so reading 41 or 42 afterwards shows whether a number was taken.
 * TaraManualEnMotor repeats the cases where the database matters on each engine.
 */
#include "weighing/PasadaTest.h"

#include "common/OtraHerramienta.h"
#include "common/Teclado.h"
#include "foundation/Controles.h"
#include "foundation/Settings.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {
using namespace pasadas;

class TaraManualTest : public PasadaTest
{
protected:
    // Turns the manual tare and the default client on and the load-plan question off, and names
    // the scale. It then seeds the counter at 41, so a first successful pass stores ticket 41 and
    // leaves 42.
    void SetUp() override
    {
        PasadaTest::SetUp();
        ajuste(QStringLiteral("TaraManual"), 1);
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
        ajuste(QStringLiteral("CliDefecto"), 1);
        ajuste(QStringLiteral("BalCam1"), QStringLiteral("BALANZA A"));
        sql(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '41', '-')"));
    }
    // A truck on the first-pass tab with a typed tare.
    void tarar(const QString &tara = QStringLiteral("4000"))
    {
        describir(QStringLiteral("AB123"));
        w->Check_tara->setChecked(true);
        w->Text_Tara->setText(tara);
    }
    // Returns the counter as text. "41" means no number was taken and "42" means exactly one was.
    QString contador()
    {
        return valor(QStringLiteral("SELECT VALOR FROM Tabla_Global WHERE VARIABLE = 'Ticket'")).toString();
    }
};

TEST_F(TaraManualTest, ASinglePassStoresTheReportUnderANewTicket)
{
    controlado(QStringLiteral("AB123"));
    abrirConLectura(12000);
    tarar(QStringLiteral("4000"));
    // With the carrier tag set and the maximum equal to the 12000 kg reading, the report stores
    // CTRLPESOMAX as 1.
    Fijar_Tag(w->DBCombo_Transportista, QStringLiteral("4"));
    w->PesoMax1 = 12000;
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();

    // The weight question is the only dialog, because nothing here asks for copies.
    ASSERT_EQ(dialogos.texts(), QStringList{QStringLiteral("Acepta Peso: 12000 kg")});
    EXPECT_EQ(dialogos.vistos, QStringList{QStringLiteral("cerrado")});
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
    // Worked row: gross 12000 from the scale, tare 4000 typed, net 12000 - 4000 = 8000. The ticket
    // is the counter's 41, and both scale columns carry the BalCam1 name.
    EXPECT_EQ(
        reporte(
            QStringLiteral("PATENTE || '|' || TICKET || '|' || BRUTO || '|' || TARA || '|' || NETO || '|' || TM || '|' || "
                           "OPCION1 || '|' || BALPAS1 || '|' || BALPAS2 || '|' || FECHA_1 || '|' || FECHA_2 || '|' || "
                           "CTRLPESOMAX || '|' || ING_EGR || '|' || CHOFER || '|' || DNI")),
        QStringLiteral("AB123|41|12000.0|4000.0|8000.0|1|0|BALANZA A|BALANZA A|2026-12-14|2026-12-14|1|-|JUAN|12345.0"));
    EXPECT_TRUE(valor(QStringLiteral("SELECT CANTPASADASMALAS FROM ") + tabla("Reporte")).isNull());
    EXPECT_EQ(contador(), QStringLiteral("42"));
    EXPECT_EQ(pendientes(), 0) << "a single pass leaves nothing pending";
    // The plate's control-station row is removed and the plate, trailer and driver combination is
    // stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla("Controlados")).toInt(), 0);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT PATENTE || '|' || ACOPLADO || '|' || CHOFER FROM ") + tabla("Vehiculos")).toString(),
        QStringLiteral("AB123|ACO1|12345"));
    // The tab is cleared for the next truck.
    EXPECT_TRUE(w->DBCombo_Patente->currentText().isEmpty());
    EXPECT_TRUE(w->Text_Tara->text().isEmpty());
    EXPECT_FALSE(w->Check_tara->isChecked());
    // After clearing, the second-pass tab is visible again.
    EXPECT_TRUE(w->tbsOptions->isTabVisible(1));
}

TEST_F(TaraManualTest, RequirementRefusalsKeepTheTab)
{
    struct Case {
        const char *ajuste;
        const char *remitente; // tag of the sender
        const char *mensaje;
    };
    const Case cases[] = {
        {"TBD", "0", "¡No se ha seleccionado un Transportista de la base de datos!"},
        {"CBD", "0", "¡No se ha seleccionado un Remitente de la base de datos!"},
        {"CBD", "5", "¡No se ha seleccionado un Destinatario de la base de datos!"},
        {"PBD", "0", "¡No se ha seleccionado un Producto de la base de datos!"},
        {"CLIENTEP", "5", "¡No se ha seleccionado el Cliente por defecto!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mensaje);
        // Each case turns on only its own requirement and turns the other three off, so exactly
        // one refusal can come.
        for (const char *clave : {"TBD", "CBD", "PBD", "CLIENTEP"})
            ajuste(QString::fromLatin1(clave), QString::fromLatin1(clave) == QLatin1String(c.ajuste) ? 1 : 0);
        // The window is deleted and reopened for each case, with the dialog scripts cleared, so no
        // case sees the state of the one before.
        delete w.data();
        dialogos.clear();
        dialogos.vistos.clear();
        abrirConLectura(12000);
        tarar();
        // The sender tag picks the message. Under CBD, tag 0 fails on the sender, while 5 passes
        // it and fails on the recipient. Under CLIENTEP, tag 5 is not the default client.
        Fijar_Tag(w->DBCombo_Remitente, QString::fromLatin1(c.remitente));
        dialogos.answer(Msg::OK);
        w->cmdActualizar1->click();
        // A refusal is shown with OK only and an exclamation, and it leaves the plate, the tare,
        // the link and the counter at 41 untouched.
        ASSERT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(dialogos.messages().at(0).style, Msg::OKOnly | Msg::Exclamation);
        EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
        EXPECT_EQ(w->Text_Tara->text(), QStringLiteral("4000"));
        EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("AB123"));
        EXPECT_EQ(reportes(), 0);
        EXPECT_EQ(contador(), QStringLiteral("41"));
    }
    // The plant as the sender is the default client.
    Fijar_Tag(w->DBCombo_Remitente, QStringLiteral("1"));
    dialogos.answer(Msg::No);
    w->cmdActualizar1->click();
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Acepta Peso: 12000 kg"));
}

TEST_F(TaraManualTest, TypedGrossAndDirection)
{
    ajuste(QStringLiteral("PesoManual"), 1);
    abrirConLectura(500);
    tarar(QStringLiteral("12000"));
    // With the manual-weight box ticked, the typed 30000 is used instead of the 500 kg reading,
    // and the question says so.
    w->Check_PesoManual->setChecked(true);
    w->Text_PesoManual->setText(QStringLiteral("30000"));
    w->DBC_R_Codigo->setEditText(QStringLiteral("1"));
    w->DBCombo_Destinatario->setEditText(QStringLiteral("CLIENTE"));
    w->DBC_D_Codigo->setEditText(QStringLiteral("7"));
    for (QComboBox *box : {w->DBCombo_Remitente, w->DBC_R_Codigo, w->DBCombo_Destinatario, w->DBC_D_Codigo})
        Fijar_Color_Letra(box, AZUL_ENCONTRADO);
    Fijar_Tag(w->DBCombo_Remitente, QStringLiteral("1"));
    Fijar_Tag(w->DBCombo_Destinatario, QStringLiteral("7"));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    ASSERT_EQ(dialogos.texts(), QStringList{QStringLiteral("Acepta Peso Manual: 30000 kg")});
    EXPECT_EQ(dialogos.messages().at(0).title, QStringLiteral("Peso Ingresado Manualmente"));
    // Worked row: 30000 - 12000 = 18000 net. With these sender and recipient tags the direction is
    // E, so the net goes to EGRESO and BALANCE is -18000.
    EXPECT_EQ(reporte(QStringLiteral(
                  "BRUTO || '|' || TARA || '|' || NETO || '|' || OPCION1 || '|' || ING_EGR || '|' || C_NOMBRE || "
                  "'|' || EGRESO || '|' || BALANCE")),
              QStringLiteral("30000.0|12000.0|18000.0|1|E|CLIENTE|18000.0|-18000.0"));
}

TEST_F(TaraManualTest, FiscalPlatformWeighsTheLoadAlone)
{
    ajuste(QStringLiteral("BzaFiscal"), 2);
    for (bool contenedor : {true, false}) {
        SCOPED_TRACE(contenedor);
        delete w.data();
        sql(QStringLiteral("DELETE FROM ") + tabla("Reporte"));
        abrirConLectura(800);
        // With BzaFiscal at 2, the tare box is already ticked at opening and the second tab is
        // hidden.
        EXPECT_TRUE(w->Check_tara->isChecked()) << "every first-tab pass is a single pass here";
        EXPECT_FALSE(w->tbsOptions->isTabVisible(1));
        describir(QStringLiteral("AB123"));
        w->Text_Tara->setText(QStringLiteral("10000"));
        w->Text_Aux8->setText(QStringLiteral("50"));
        w->Chk_Contenedor->setChecked(contenedor);
        dialogos.answer(Msg::Yes);
        w->cmdActualizar1->click();
        // Worked row from a reading of 800, a tare of 10000 and Text_Aux8 of 50: gross 10000 + 800
        // + 50 = 10850. With a container, the 50 joins the tare (10050) and the net is 800.
        // Without one, the tare stays 10000 and the net is 850. AUX9 is 850 in both cases.
        EXPECT_EQ(reporte(QStringLiteral("BRUTO || '|' || TARA || '|' || NETO || '|' || AUX9")),
                  contenedor ? QStringLiteral("10850.0|10050.0|800.0|850") : QStringLiteral("10850.0|10000.0|850.0|850"));
        EXPECT_TRUE(w->Check_tara->isChecked()) << "the box stays ticked";
        EXPECT_FALSE(w->tbsOptions->isTabVisible(1));
    }
}

TEST_F(TaraManualTest, LoadPlanCancelledDeclinedOrZero)
{
    ajuste(QStringLiteral("EncuestarPT"), 1, QStringLiteral("Control_Vehicular"));
    abrirConLectura(12000);
    // Declined: nothing stored, the tab and the link as before the press.
    tarar();
    dialogos.answer(Msg::Yes);
    // Answer order: Yes to the weight, the plan typed as 10000, then No to the question that the
    // weight differs from the plan.
    dialogos.type(QStringLiteral("10000"));
    dialogos.answer(Msg::No);
    w->cmdActualizar1->click();
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("El peso del camión difiere del plan de carga\r¿Desea Continuar?"));
    EXPECT_EQ(reportes(), 0);
    EXPECT_EQ(contador(), QStringLiteral("41"));
    EXPECT_EQ(w->Text_Tara->text(), QStringLiteral("4000"));
    // After declining, the first-pass picture and the update button are still enabled, so the
    // truck can be weighed again.
    EXPECT_TRUE(Habilitado(w->picPrimera[0]));
    EXPECT_TRUE(Habilitado(w->cmdActualizar1));
    EXPECT_TRUE(w->tbsOptions->isTabVisible(1));
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));

    // Cancelled: no check. A plan of 0 is compared all the same (band -20 to 20 kg).
    struct Case {
        std::optional<QString> plan;
        const char *esperado;
    };
    // std::nullopt scripts a cancelled input box. A plan of 0 lies outside the band around the
    // 12000 kg reading, so it sets DIFIEREPT and needs one more Yes to go on.
    for (const Case &c : {Case{std::nullopt, "0|0|0"}, Case{QStringLiteral("0"), "0|0|1"}}) {
        sql(QStringLiteral("DELETE FROM ") + tabla("Reporte"));
        leer(12000);
        tarar();
        dialogos.answer(Msg::Yes);
        dialogos.type(c.plan);
        if (c.plan)
            dialogos.answer(Msg::Yes);
        w->cmdActualizar1->click();
        EXPECT_EQ(reporte(QStringLiteral("PESOTEORICO || '|' || CTRLPESOTEORICO || '|' || DIFIEREPT")),
                  QString::fromLatin1(c.esperado));
    }
    // Every queued answer was used, so no press asked more or fewer questions than scripted.
    EXPECT_EQ(dialogos.pending(), 0);
}

TEST_F(TaraManualTest, AFailedSavePrintsNothingAndKeepsTheFields)
{
    ajuste(QStringLiteral("Copias"), 1);
    // A report table that refuses the row.
    sql(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON ") + tabla("Reporte")
        + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    abrirConLectura(12000);
    tarar();
    // Yes to the weight, then OK to the error 120 message.
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    w->cmdActualizar1->click();
    ASSERT_EQ(dialogos.texts(),
              (QStringList{QStringLiteral("Acepta Peso: 12000 kg"),
                           QStringLiteral("Error de validacion Nº 120.\rNo se pudo guardar el reporte de la tara manual.")}));
    EXPECT_EQ(reportes(), 0);
    EXPECT_EQ(contador(), QStringLiteral("42")) << "the number taken is not given back";
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("AB123"));
    EXPECT_EQ(w->Text_Tara->text(), QStringLiteral("4000"));
    EXPECT_TRUE(Habilitado(w->cmdActualizar1));
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));

    // The next press takes the next number and stores the truck.
    sql(QStringLiteral("DROP TRIGGER rechazo"));
    // Yes to the weight, then No to the print question that Copias = 1 adds.
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::No);
    w->cmdActualizar1->click();
    // Ticket 42 shows that the failed press used up 41.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT PATENTE FROM ") + tabla("Reporte") + QStringLiteral(" WHERE TICKET = 42")).toString(),
        QStringLiteral("AB123"));
}

TEST_F(TaraManualTest, AFailureAfterTheSaveDoesNotStoreTheTruckTwice)
{
    ajuste(QStringLiteral("Copias"), 1);
    abrirConLectura(12000);
    // Pointing Controlados at a table that does not exist makes the removal fail after the report
    // row is already saved.
    Fijar_Tabla(QStringLiteral("Controlados"), base->cadena(), QStringLiteral("NoHay"));
    tarar();
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    dialogos.answer(Msg::No);
    w->cmdActualizar1->click();
    ASSERT_EQ(dialogos.texts(),
              (QStringList{
                  QStringLiteral("Acepta Peso: 12000 kg"),
                  QStringLiteral("Error de validacion Nº 120.\rNo se pude eliminar el vehiculo de la tabla de Controlados."),
                  QStringLiteral("¿Desea imprimir Ticket? ")}));
    // This error is shown with an exclamation, while the failed combination below is critical.
    // Both let the pass finish.
    EXPECT_EQ(dialogos.messages().at(1).style, Msg::OKOnly | Msg::Exclamation);
    EXPECT_EQ(reportes(), 1);
    EXPECT_TRUE(w->DBCombo_Patente->currentText().isEmpty()) << "the pass completed";
    // A fresh reading and a second press on the cleared tab must not store a second row.
    leer(12000);
    w->cmdActualizar1->click();
    EXPECT_EQ(reportes(), 1) << "a second press has no truck to store";
}

TEST_F(TaraManualTest, ARegistrationThatFailsIsReportedAndThePassCompletes)
{
    ajuste(QStringLiteral("Copias"), 1);
    // A combinations table that refuses every new row (it has no number column).
    sql(QStringLiteral("DROP TABLE ") + tabla("Vehiculos"));
    sql(QStringLiteral("CREATE TABLE ") + tabla("Vehiculos")
        + QStringLiteral(" (PATENTE VARCHAR(30), TRANSPORTE INTEGER, ACOPLADO VARCHAR(30), CHOFER INTEGER)"));
    controlado(QStringLiteral("AB123"));
    abrirConLectura(12000);
    tarar();
    Fijar_Tag(w->DBCombo_Transportista, QStringLiteral("4"));
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    dialogos.answer(Msg::No);
    w->cmdActualizar1->click();
    ASSERT_EQ(dialogos.texts(),
              (QStringList{
                  QStringLiteral("Acepta Peso: 12000 kg"),
                  QStringLiteral("Error de validacion Nº 120.\rNo se pudo dar de alta la nueva combianacin del vehiculo."),
                  QStringLiteral("¿Desea imprimir Ticket? ")}));
    EXPECT_EQ(dialogos.messages().at(1).style, Msg::OKOnly | Msg::Critical);
    // The failure is also written to Datos.log.
    EXPECT_TRUE(readFile("Datos.log").contains("Guardar la nueva combinacion del vehiculo."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla("Choferes")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla("Controlados")).toInt(), 0)
        << "the control-station row after it is still removed";
    EXPECT_EQ(reportes(), 1);
    EXPECT_TRUE(w->DBCombo_Patente->currentText().isEmpty()) << "the pass completed";
}

// The same where the database matters, on each engine.
class TaraManualEnMotor : public TaraManualTest, public ::testing::WithParamInterface<Motor>
{
protected:
    // Builds the fixture's database on the engine this instance is run with.
    Motor motorDePrueba() const override { return GetParam(); }
    // A truck weighed in by another tool, in the pending table of `pendientes`.
    void pendienteDeOtro(const TestDatabase &pendientes, const char *patente, int ticket)
    {
        // CONTROLV is written as the expression 1 = 1, so each engine stores its own true value.
        Otra_Herramienta(pendientes, QStringLiteral("INSERT INTO %1 (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, "
                                                    "CONTROLV) VALUES ('%2', 15000.3, '2026-12-13', '08:00:01', %3, "
                                                    "'B', 1 = 1)")
                                         .arg(tabla("Pendientes"), QString::fromLatin1(patente))
                                         .arg(ticket));
    }
};

// The counter set back onto the number of a pending truck: the single pass takes the next free
// number, or that truck's second pass would find its ticket reported and be refused for ever.
// Also with the pending table in a database of its own.
TEST_P(TaraManualEnMotor, ASinglePassSkipsTheTicketOfAPendingTruck)
{
    // A folder of its own for the second database, which holds only the pending table.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("pendientes")));
    const TestDatabase aparte(GetParam(), path(QStringLiteral("pendientes")));
    ASSERT_TRUE(aparte.ok()) << aparte.error().toStdString();
    for (const TestDatabase *pendientes : {static_cast<const TestDatabase *>(base.get()), &aparte}) {
        SCOPED_TRACE(pendientes == base.get() ? "one database" : "the pending table in a database of its own");
        Fijar_Tabla(QStringLiteral("Pendientes"), pendientes->cadena(), tabla("Pendientes"));
        // The counter and the report table are reset each round, so both rounds start from 41 with
        // ZZ999 pending on ticket 41.
        sql(QStringLiteral("UPDATE Tabla_Global SET VALOR = '41' WHERE VARIABLE = 'Ticket'"));
        sql(QStringLiteral("DELETE FROM ") + tabla("Reporte"));
        pendienteDeOtro(*pendientes, "ZZ999", 41);
        abrirConLectura(12000.3);
        tarar();
        dialogos.answer(Msg::Yes);
        w->cmdActualizar1->click();
        // 41 belongs to the pending truck, so the pass stores 42 and leaves the counter at 43.
        EXPECT_EQ(reporte(QStringLiteral("PATENTE || '|' || TICKET")), QStringLiteral("AB123|42"));
        EXPECT_EQ(contador(), QStringLiteral("43"));
        // The window is deleted so the next round opens it against the other pending table.
        delete w.data();
    }
}

// A single pass with a typed tare is the truck's whole weighing: the plate's pending first pass
// does not refuse it, and stays.
TEST_P(TaraManualEnMotor, APendingPlateDoesNotRefuseASinglePass)
{
    pendienteDeOtro(*base, "AB123", 7);
    abrirConLectura(12000.3);
    tarar();
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Acepta Peso: 12000.3 kg")});
    EXPECT_EQ(reporte(QStringLiteral("PATENTE")), QStringLiteral("AB123"));
    // The other tool's pending row for the same plate is still there.
    EXPECT_EQ(pendientes(), 1);
}

// The tare the vehicle look-up writes is the tare the pass stores: whole, its fraction included.
// One the ticket cannot show is refused by the look-up, which leaves the box empty.
TEST_P(TaraManualEnMotor, AVehiclesFractionalTareIsStoredWhole)
{
    // AB123's chassis tare of 7800.1 plus trailer ACO1's 6500 gives 14300.1. CD456's tare is
    // beyond what the ticket can show.
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO %1 (PATENTE, TARA, TIPO) VALUES ('AB123', 7800.1, 0), "
                                           "('CD456', 99999999.6, 0)")
                                .arg(tabla("Chasis")));
    Otra_Herramienta(*base,
                     QStringLiteral("INSERT INTO %1 (PATENTE, TARA, TIPO) VALUES ('ACO1', 6500, 0)").arg(tabla("Acoplados")));
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO %1 (FICHA, PATENTE, TRANSPORTE, ACOPLADO, CHOFER) VALUES "
                                           "(1, 'AB123', 0, 'ACO1', 0), (2, 'CD456', 0, '', 0)")
                                .arg(tabla("Vehiculos")));
    abrirConLectura(42345.3);
    w->show();
    w->Check_tara->setChecked(true);
    // Clears the plate box, types the plate and presses Return, which runs the vehicle look-up.
    auto buscar = [this](const QString &patente) {
        w->DBCombo_Patente->setEditText(QString());
        Teclear(w->DBCombo_Patente, patente);
        Pulsar_Foco(Qt::Key_Return);
    };

    dialogos.answer(Msg::OK);
    buscar(QStringLiteral("CD456"));
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("¡La tara del vehículo excede el máximo que el ticket puede mostrar!")});
    EXPECT_EQ(w->Text_Tara->text(), QString());
    // Typed, the box keeps to digits, as many as the ticket shows.
    Teclear(w->Text_Tara, QStringLiteral("123456789x.5"));
    EXPECT_EQ(w->Text_Tara->text(), QStringLiteral("12345678"));

    buscar(QStringLiteral("AB123"));
    EXPECT_EQ(w->Text_Tara->text(), QStringLiteral("14300.1"));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT TARA FROM ") + tabla("Reporte")).toDouble(), 14300.1);
    // 42345.3 - 14300.1 = 28045.2, so the fraction is kept in both the tare and the net.
    EXPECT_EQ(valor(QStringLiteral("SELECT NETO FROM ") + tabla("Reporte")).toDouble(), 28045.2);
}

VORTA_ON_BOTH_ENGINES(TaraManualEnMotor);

} // namespace
