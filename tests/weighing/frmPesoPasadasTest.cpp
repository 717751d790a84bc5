/*
 * Drives the weighing window through whole passes and checks what each outcome leaves in the
 * database and in the window's multiple-weighing state: a refused pass, a failed pass or a
 * completed one. Before each test, PasadasTest sets Copias_2, TaraManual, PMultiples and
 * EncuestarPT. It adds helpers that seed a pending first pass, press a capture button once per
 * reading, and read back the last accumulated total. Every test queues its dialog answers before
 * the click that raises them. The queued answers must therefore follow the exact order of the
 * questions the window asks.
 */
#include "weighing/PasadaTest.h"

#include "foundation/Controles.h"
#include "common/ModalDialogs.h"
#include "foundation/Settings.h"
#include "records/frmPENDFILE.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
using namespace pasadas;

// What a pass leaves behind when it is refused, fails or completes.
class PasadasTest : public PasadaTest
{
protected:
    void SetUp() override
    {
        PasadaTest::SetUp();
        // Copias_2 at 0 means a completed second pass asks no print question, so the answer lists
        // below never include one.
        ajuste(QStringLiteral("Copias_2"), 0);
        ajuste(QStringLiteral("TaraManual"), 1);
        ajuste(QStringLiteral("PMultiples"), 1);
        ajuste(QStringLiteral("EncuestarPT"), 1, QStringLiteral("Control_Vehicular"));
    }
    void pendiente(const QString &patente, qint32 ticket, double peso)
    {
        // Seeds a first pass left on the second tab, with CONTROLV and PM set so that tab opens as
        // a multiple weighing. The date and time only need to be valid values.
        sql(QStringLiteral("INSERT INTO ") + tabla("Pendientes")
                + QStringLiteral(
                    " (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV, PM) VALUES (?, ?, ?, ?, ?, 'B', ?, ?)"),
            {patente, peso, QDate(2026, 12, 13), QTime(8, 0, 1), ticket, true, true});
    }
    // Presses `boton` for each reading, accepting it and adding the next one; the last one ends
    // the series and is followed by the answers `despues`.
    void pesar(QPushButton *boton, const QList<double> &lecturas, const QList<int> &despues = {})
    {
        // Each reading takes two answers: Yes to accept the weight, then Yes to keep accumulating,
        // or No on the last reading to close the series. For {20000, 18000} the queue is Yes, Yes,
        // then Yes, No followed by despues, with one click per reading.
        for (int i = 0; i < lecturas.size(); ++i) {
            leer(lecturas[i]);
            dialogos.answer(Msg::Yes);
            dialogos.answer(i + 1 < lecturas.size() ? Msg::Yes : Msg::No);
            // Answers for whatever follows the series, such as a plan check or an error box, go in
            // only with the last reading, after its own two answers.
            if (i + 1 == lecturas.size())
                for (int respuesta : despues)
                    dialogos.answer(respuesta);
            boton->click();
        }
    }
    // The multiple weighing left nothing for the next pass.
    void sinTotal()
    {
        // Both counters back at zero and both boxes enabled mean the next pass starts a fresh
        // series.
        EXPECT_EQ(w->TotalMultiple, 0);
        EXPECT_EQ(w->CantMultiple, 0);
        EXPECT_TRUE(Habilitado(w->Chk_PMultiples_1));
        EXPECT_TRUE(Habilitado(w->Chk_PMultiples_2));
    }
    QString acumulado()
    {
        // Takes the last box that mentions the accumulated weight and returns its second line, the
        // one after the current-weight line.
        return dialogos.texts().filter(QStringLiteral("Peso acumulado")).last().section(QLatin1Char('\n'), 1, 1);
    }
};

TEST_F(PasadasTest, ARefusedSecondPassLeavesNoTotalOfItsMultipleWeighing)
{
    // A first pass for ABC123 at 9000 kg, ticket 41, waits on the second tab.
    pendiente(QStringLiteral("ABC123"), 41, 9000);
    abrirConLectura(20000);
    w->tbsOptions->setCurrentIndex(1);
    w->Llena_Lista_Pendientes();
    w->DBCombo_Patente_2->setEditText(QStringLiteral("ABC123"));
    ASSERT_TRUE(w->Chk_PMultiples_2->isChecked());

    // 20000 and 18000, then refused on a plan of 10000.
    dialogos.type(QStringLiteral("10000"));
    pesar(w->cmdActualizar2, {20000, 18000}, {Msg::No});
    ASSERT_EQ(dialogos.texts().last(), QStringLiteral("El peso del camión difiere del plan de carga\r¿Desea Continuar?"));
    // The refusal wrote no report row and kept no partial total.
    EXPECT_EQ(reportes(), 0);
    sinTotal();

    // The same truck again: its own two readings.
    dialogos.type(std::nullopt);
    // With no plan typed there is no plan question. The total counts only these two readings:
    // 20000 + 18000 = 38000 gross, and net 38000 - 9000 = 29000. The one refused attempt shows as
    // 1 in CANTPASADASMALAS.
    pesar(w->cmdActualizar2, {20000, 18000});
    EXPECT_EQ(acumulado(), QStringLiteral("Peso acumulado: 38000 kg"));
    EXPECT_EQ(reporte(QStringLiteral("BRUTO || '|' || NETO || '|' || CANTPASADASMALAS")),
              QStringLiteral("38000.0|29000.0|1"));

    // A failure after the series ends the pass the same way.
    pendiente(QStringLiteral("DEF456"), 42, 9000);
    leer(20000);
    w->DBCombo_Patente_2->setEditText(QStringLiteral("DEF456"));
    // A report row already under ticket 42 makes storing DEF456 fail with error 203 after its
    // series ends. The queued OK dismisses that box.
    sql(QStringLiteral("INSERT INTO ") + tabla("Reporte") + QStringLiteral(" (TICKET, PATENTE) VALUES (42, 'VIEJO')"));
    dialogos.type(std::nullopt);
    pesar(w->cmdActualizar2, {20000, 18000}, {Msg::OK});
    ASSERT_EQ(dialogos.texts().last(),
              QStringLiteral("Error de validacion Nº 203.\rYa existe el Ticket 42 en la tabla Reporte."));
    sinTotal();

    // Another truck's first pass starts from nothing.
    w->tbsOptions->setCurrentIndex(0);
    // A series of one reading on the first tab totals 12000, so nothing was carried over from the
    // failed pass.
    describir(QStringLiteral("GHI789"));
    pesar(w->cmdActualizar1, {12000});
    EXPECT_EQ(acumulado(), QStringLiteral("Peso acumulado: 12000 kg"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PESO FROM ") + tabla("Pendientes") + QStringLiteral(" WHERE PATENTE = 'GHI789'"))
                  .toDouble(),
              12000);
}

TEST_F(PasadasTest, ARefusedManualTarePassLeavesNoTotalOfItsMultipleWeighing)
{
    // The same refusal, now on the first tab with a typed tare of 9000. The capture image stays
    // enabled for a retry. The accepted retry stores 38000 gross, 9000 tare and 29000 net.
    abrirConLectura(20000);
    describir(QStringLiteral("AB123"));
    w->Check_tara->setChecked(true);
    w->Text_Tara->setText(QStringLiteral("9000"));
    dialogos.type(QStringLiteral("10000"));
    pesar(w->cmdActualizar1, {20000, 18000}, {Msg::No});
    ASSERT_EQ(dialogos.texts().last(), QStringLiteral("El peso del camión difiere del plan de carga\r¿Desea Continuar?"));
    EXPECT_EQ(reportes(), 0);
    sinTotal();
    EXPECT_TRUE(Habilitado(w->picPrimera[0]));

    dialogos.type(std::nullopt);
    pesar(w->cmdActualizar1, {20000, 18000});
    EXPECT_EQ(acumulado(), QStringLiteral("Peso acumulado: 38000 kg"));
    EXPECT_EQ(reporte(QStringLiteral("BRUTO || '|' || TARA || '|' || NETO")), QStringLiteral("38000.0|9000.0|29000.0"));
}

TEST_F(PasadasTest, AManualTarePassRefusedBeforeItsRowKeepsItsMultipleWeighingFlag)
{
    ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
    abrirConLectura(20000);
    ASSERT_TRUE(w->PesadaMultiple1);
    describir(QStringLiteral("AB123"));
    w->Check_tara->setChecked(true);
    w->Text_Tara->setText(QStringLiteral("9000"));
    // A text the database cannot store.
    w->Text_memo->setPlainText(QStringLiteral("NOTA") + QChar(0));
    // A reading of 20000.3 closes its series after one pair of answers. The OK dismisses error
    // 120, which comes before any report row is written, so the multiple flag stays set.
    pesar(w->cmdActualizar1, {20000.3}, {Msg::OK});
    ASSERT_TRUE(dialogos.texts().last().startsWith(
        QStringLiteral("Error de validacion Nº 120.\rNo se pudo guardar el reporte de la tara manual.")));
    EXPECT_EQ(reportes(), 0);
    EXPECT_TRUE(w->PesadaMultiple1);

    w->Text_memo->setPlainText(QStringLiteral("NOTA"));
    // The same pass with a memo the database can store writes PM 1 with its row and clears the
    // flag.
    pesar(w->cmdActualizar1, {20000.3});
    EXPECT_EQ(valor(QStringLiteral("SELECT PM FROM ") + tabla("Reporte")).toInt(), 1);
    EXPECT_FALSE(w->PesadaMultiple1) << "the flag went with its row";
}

TEST_F(PasadasTest, TheRemarksBoxHoldsItsLengthHoweverTheTextComes)
{
    abrirConLectura(12000.6);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    describir(QStringLiteral("AB123"));
    w->Text_memo->clear();
    w->Text_memo->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->Text_memo);
    // Typed keys come out in upper case and stop at 255 characters: 300 'a' keys leave 255 'A'.
    QTest::keyClicks(QApplication::focusWidget(), QString(300, QLatin1Char('a')));
    EXPECT_EQ(w->Text_memo->toPlainText(), QString(255, QLatin1Char('A')));

    // Pasted in the middle of a full box: the pasted text goes, the rest stays.
    QTextCursor cursor = w->Text_memo->textCursor();
    cursor.setPosition(10);
    w->Text_memo->setTextCursor(cursor);
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    // Pasting xyz into a full box drops the pasted text whole.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->Text_memo->toPlainText(), QString(255, QLatin1Char('A')));
    w->Text_memo->setPlainText(QString(250, QLatin1Char('B')));
    cursor.setPosition(10);
    w->Text_memo->setTextCursor(cursor);
    // With 250 characters, xyz fits and makes 253. Then only the first two of cdef fit,
    // upper-cased, which reaches 255.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cdef"));
    EXPECT_EQ(w->Text_memo->toPlainText(),
              QString(10, QLatin1Char('B')) + QStringLiteral("xyzCD") + QString(240, QLatin1Char('B')));

    // Set whole, as a pending row written by another tool loads it: its start stays.
    w->Text_memo_2->setPlainText(QString(200, QLatin1Char('C')) + QString(100, QLatin1Char('D')));
    EXPECT_EQ(w->Text_memo_2->toPlainText(), QString(200, QLatin1Char('C')) + QString(55, QLatin1Char('D')));

    // The pass stores what the box holds.
    w->Text_memo->setPlainText(QString(300, QLatin1Char('E')));
    // Setting 300 'E' is cut to 255, and the pending row stores exactly that.
    pesar(w->cmdActualizar1, {12000.6});
    EXPECT_EQ(valor(QStringLiteral("SELECT INFO FROM ") + tabla("Pendientes")).toString(), QString(255, QLatin1Char('E')));
}

TEST_F(PasadasTest, AFirstPassNeverTakesATicketAlreadyReported)
{
    // The counter set back below a weighing already completed.
    sql(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '41', '-')"));
    sql(QStringLiteral("INSERT INTO ") + tabla("Reporte") + QStringLiteral(" (TICKET, PATENTE) VALUES (41, 'VIEJO')"));
    ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
    abrirConLectura(12000.6);
    describir(QStringLiteral("ABC123"));
    pesar(w->cmdActualizar1, {12000.6});
    // The counter at 41 with ticket 41 already reported makes the first pass skip to 42.
    ASSERT_EQ(valor(QStringLiteral("SELECT TICKET FROM ") + tabla("Pendientes")).toInt(), 42);

    // Its second pass completes under that ticket.
    w->tbsOptions->setCurrentIndex(1);
    w->DBCombo_Patente_2->setEditText(QStringLiteral("ABC123"));
    pesar(w->cmdActualizar2, {42000.3});
    EXPECT_EQ(
        valor(QStringLiteral("SELECT PATENTE FROM ") + tabla("Reporte") + QStringLiteral(" WHERE TICKET = 42")).toString(),
        QStringLiteral("ABC123"));
    EXPECT_EQ(pendientes(), 0);
}

TEST_F(PasadasTest, ATruckStoredByAnotherWorkstationWhileTheWeightIsAskedIsRefusedAsPending)
{
    sql(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '41', '-')"));
    abrirConLectura(12000.6);
    describir(QStringLiteral("ABC123"));
    // The other workstation's first pass of the truck is stored while this one asks.
    const std::function<QString()> enlace = dialogos.estado;
    // On its first run while the pending table is still empty, inserts the other workstation's row
    // under ticket 7, then defers to the saved hook.
    dialogos.estado = [&] {
        if (pendientes() == 0)
            sql(QStringLiteral("INSERT INTO ") + tabla("Pendientes")
                    + QStringLiteral(" (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) VALUES ('ABC123', 1, ?, "
                                     "?, 7, 'B', ?)"),
                {QDate(2026, 12, 14), QTime(9, 0), true});
        return enlace();
    };
    pesar(w->cmdActualizar1, {12000.6}, {Msg::OK});
    ASSERT_EQ(dialogos.texts().last(), QStringLiteral("¡Este vehiculo se encuentra pendiente!"));
    EXPECT_EQ(dialogos.messages().last().style, Msg::OKOnly | Msg::Exclamation);
    EXPECT_EQ(valor(QStringLiteral("SELECT TICKET FROM ") + tabla("Pendientes")).toInt(), 7) << "one row, the other's";
    // Restored before the remaining checks so the hook no longer writes to the table.
    dialogos.estado = enlace;
    // After the refusal, the link is open again with its watchdog running.
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("ABC123")) << "the tab keeps its data";
    EXPECT_TRUE(Habilitado(w->picPrimera[0]));
    EXPECT_TRUE(w->tbsOptions->isTabVisible(1));
    EXPECT_TRUE(Habilitado(w->cmdActualizar1));
    sinTotal();
}

TEST_F(PasadasTest, APendingRowElsewhereThatCannotBeRemovedIsAWarningOnceTheWeighingIsStored)
{
    // The pending table in a database file of its own.
    ASSERT_TRUE(QDir().mkpath(path("pendientes")));
    TestDatabase otra(Motor::SQLite, path("pendientes"));
    ASSERT_TRUE(otra.ok()) << otra.error().toStdString();
    // Points Pendientes at the other file, so the deletion that ends the second pass runs there.
    Fijar_Tabla(QStringLiteral("Pendientes"), otra.cadena(), tabla("Pendientes"));
    otra.ejecutar(
        QStringLiteral("INSERT INTO ") + tabla("Pendientes")
            + QStringLiteral(
                " (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) VALUES ('ABC123', 9000, ?, ?, 41, 'B', ?)"),
        {QDate(2026, 12, 13), QTime(8, 0, 1), true});
    ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
    ajuste(QStringLiteral("Copias_2"), 1);
    abrirConLectura(42000.3);
    w->tbsOptions->setCurrentIndex(1);
    w->DBCombo_Patente_2->setEditText(QStringLiteral("ABC123"));
    ASSERT_EQ(w->Label_ticket_2->text(), QStringLiteral("41"));
    // The trigger makes only the delete fail, and that delete comes after the report is written.
    otra.ejecutar(QStringLiteral("CREATE TRIGGER guarda BEFORE DELETE ON ") + tabla("Pendientes")
                  + QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));

    leer(42000.3);
    // Answers in order: Yes to the weight, OK to the warning, No to the print question that
    // Copias_2 at 1 brings.
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    dialogos.answer(Msg::No);
    w->cmdActualizar2->click();
    const QStringList t = dialogos.texts();
    ASSERT_EQ(t.size(), 3) << t.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(t.at(1),
              QStringLiteral("Error de validacion Nº 203.\rNo se pude eliminar el vehiculo de la tabla de pendientes.\r"
                             "El pesaje quedó guardado con el Ticket 41. Elimine ese pendiente desde la lista de "
                             "Pendientes (botón Eliminar)."));
    EXPECT_EQ(dialogos.messages().at(1).style, Msg::OKOnly | Msg::Exclamation);
    EXPECT_EQ(t.at(2), QStringLiteral("¿Desea imprimir Ticket? ")) << "the ticket prints";
    EXPECT_EQ(reportes(), 1);
    EXPECT_TRUE(w->DBCombo_Patente_2->currentText().isEmpty()) << "the tab is cleared";
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));

    // The stale row is removed from the pending list, as the warning says.
    otra.ejecutar(QStringLiteral("DROP TRIGGER guarda"));
    // A raised user level lets the pending list delete the row. It is cleared right after so later
    // tests start without it.
    Nivel_Usuario = QStringLiteral("Superior");
    // Runs when the pending list opens modally: it deletes the selected row and closes the list.
    whenModal<frmPENDFILE>([](frmPENDFILE &lista) {
        lista.cmdDelete->click();
        lista.close();
    });
    // The OK confirms the deletion question the list raises for ABC123.
    dialogos.answer(Msg::OK);
    w->tbsOptions->setCurrentIndex(0);
    w->cmdImprimir->click();
    Nivel_Usuario.clear();
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Desea eliminar el pendiente ABC123 ? "));
    EXPECT_EQ(otra.valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla("Pendientes")).toInt(), 0);
}

} // namespace
