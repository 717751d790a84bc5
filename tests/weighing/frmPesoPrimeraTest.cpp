/*
 * Exercises the first-pass tab of the weighing window: the manual tare and gross options, the
 * multiple and intermediate weighing flags, error logging, storing a pending row and clearing the
 * tab, each way a press can end, the ticket values and printing. Each test opens the window
 * through PasadaTest helpers, feeds it scale readings and queues dialog answers before the click
 * that asks them. It then reads the database, the log files and the widget state. Tests that loop
 * over cases delete and reopen the window so that each case reads its own settings at load.
 */
#include "weighing/PasadaTest.h"
#include "common/PesoVentana.h"
#include "common/RecordingPrinter.h"
#include "common/ScriptedDialogs.h"
#include "common/ServidorCaido.h"
#include "common/Teclado.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Clock.h"
#include "weighing/LineaAuditoria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include <functional>

namespace {
using namespace pasadas;

class PrimeraTest : public PasadaTest
{
};

TEST_F(PrimeraTest, ManualTareShowsTheTypedGrossOnlyWhereTheSettingAllows)
{
    // pesoManual is the PesoManual value written before opening, with nullptr meaning nothing is
    // written. grossOffered says whether the typed-gross box and its frame show once the tare box
    // is ticked.
    struct Case {
        const char *pesoManual; // nullptr: missing
        bool grossOffered;
    };
    // Only "1" offers the gross; a missing value, "2" and "x" do not. The setting is never
    // removed, so the missing case must run first, and the last case leaves "1" in place for the
    // checks after the loop.
    for (const Case &c : {Case{nullptr, false}, Case{"2", false}, Case{"x", false}, Case{"1", true}}) {
        if (c.pesoManual)
            ajuste(QStringLiteral("PesoManual"), QString::fromLatin1(c.pesoManual));
        // Deleting and reopening the window makes the new setting take effect at load.
        delete w.data();
        abrir();
        w->Check_tara->setChecked(true);
        EXPECT_FALSE(w->Text_Tara->isHidden());
        EXPECT_EQ(!w->Check_PesoManual->isHidden(), c.grossOffered) << (c.pesoManual ? c.pesoManual : "-");
        EXPECT_EQ(!w->Frame_PesoManual->isHidden(), c.grossOffered);
    }
    // "1": a typed gross goes away with the tare box and comes back unticked.
    w->Check_PesoManual->setChecked(true);
    w->Text_PesoManual->setText(QStringLiteral("30000"));
    EXPECT_FALSE(w->Text_PesoManual->isHidden());
    w->Check_PesoManual->setChecked(false);
    EXPECT_TRUE(w->Text_PesoManual->isHidden());
    w->Check_PesoManual->setChecked(true);
    // Unticking the tare hides and unticks the gross box. Ticking the tare again shows the gross
    // box unticked, with its text hidden.
    w->Check_tara->setChecked(false);
    EXPECT_FALSE(w->Check_PesoManual->isChecked());
    EXPECT_TRUE(w->Check_PesoManual->isHidden());
    EXPECT_TRUE(w->Text_PesoManual->isHidden());
    EXPECT_TRUE(w->Text_Tara->isHidden());
    w->Check_tara->setChecked(true);
    EXPECT_FALSE(w->Check_PesoManual->isHidden());
    EXPECT_FALSE(w->Check_PesoManual->isChecked());
    EXPECT_TRUE(w->Text_PesoManual->isHidden());
}

TEST_F(PrimeraTest, ContainerBoxFollowsTheManualTareOnAFiscalScaleOnly)
{
    // Only BzaFiscal 1 makes a ticked tare untick and disable the container box; 0 and 2 leave it
    // ticked and enabled. Unticking the tare enables the box again but never ticks it back.
    for (int fiscal : {0, 1, 2}) {
        ajuste(QStringLiteral("BzaFiscal"), fiscal);
        delete w.data();
        abrir();
        // The tare box is forced enabled so the toggles below run whatever state the window opened
        // in.
        w->Check_tara->setEnabled(true);
        w->Check_tara->setChecked(false);
        w->Chk_Contenedor->setChecked(true);
        w->Check_tara->setChecked(true);
        EXPECT_EQ(w->Chk_Contenedor->isChecked(), fiscal != 1) << fiscal;
        EXPECT_EQ(Habilitado(w->Chk_Contenedor), fiscal != 1) << fiscal;
        w->Check_tara->setChecked(false);
        EXPECT_TRUE(Habilitado(w->Chk_Contenedor)) << fiscal;
        EXPECT_EQ(w->Chk_Contenedor->isChecked(), fiscal != 1) << fiscal;
    }
}

TEST_F(PrimeraTest, MultipleAndIntermediateWeighingFlags)
{
    ajuste(QStringLiteral("PMultiples"), 1);
    abrir();
    EXPECT_TRUE(w->PesadaMultiple1) << "the load ticks the boxes";
    EXPECT_TRUE(w->PesadaMultiple2);
    w->Chk_PMultiples_2->setChecked(false);
    EXPECT_FALSE(w->PesadaMultiple2);

    // The No answers the confirmation raised by ticking the intermediate box. Once refused, the
    // box is unticked again and the flag stays false.
    dialogos.answer(Msg::No);
    w->Chk_Repesada_2->setChecked(true);
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(dialogos.messages().at(0).text, QStringLiteral("Desea activar la pesada intermedia?"));
    EXPECT_EQ(dialogos.messages().at(0).title, QStringLiteral("Pesadas Multiples"));
    EXPECT_EQ(dialogos.messages().at(0).style, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);
    EXPECT_FALSE(w->Chk_Repesada_2->isChecked());
    EXPECT_FALSE(w->PesadaIntermedia);
    dialogos.answer(Msg::Yes);
    w->Chk_Repesada_2->setChecked(true);
    EXPECT_TRUE(w->PesadaIntermedia);
    w->Chk_Repesada_2->setChecked(false);
    EXPECT_FALSE(w->PesadaIntermedia);
    // Unticking raises no question, so only two messages appear in all.
    EXPECT_EQ(dialogos.messages().size(), 2) << "unticking asks nothing";
}

TEST_F(PrimeraTest, ErrorBlockAndBox)
{
    abrir();
    // Removed so the file holds only the two blocks written here.
    QFile::remove(path("Datos.log"));
    w->Paso_Error = 1003;
    w->Msg_Error = QStringLiteral("No se pudo verificar si la patente esta en pendientes.");
    w->Rutina_Error = QStringLiteral("Rutina: Uno\r\nDos\r\nTres");
    dialogos.answer(Msg::OK);
    // Error_Manager writes a block with step, message and routine, then shows a critical box.
    w->Error_Manager();
    w->Msg_Error.clear();
    dialogos.answer(Msg::OK);
    // Aviso_Error, called after the message is cleared, writes the same header, an empty message
    // line and the routine. It shows an exclamation box that ends at the return character.
    w->Aviso_Error();
    // Each block opens with this header: marker line, version, step number, then the fixed clock's
    // time.
    const QByteArray block = "******************* Nuevo Error *******************\r\nVersion " VORTA_VERSION "\r\n1003\r\n"
                             "Fecha y Hora: 12/14/26 9:05:07 AM\r\n";
    EXPECT_EQ(readFile("Datos.log"),
              block + "No se pudo verificar si la patente esta en pendientes.\r\nRutina: Uno\r\nDos\r\nTres\r\n\r\n" + block
                  + "\r\nRutina: Uno\r\nDos\r\nTres\r\n\r\n");
    ASSERT_EQ(dialogos.messages().size(), 2);
    EXPECT_EQ(dialogos.messages().at(0).text,
              QStringLiteral("Error de validacion Nº 1003.\rNo se pudo verificar si la patente esta en pendientes."));
    EXPECT_EQ(dialogos.messages().at(0).title, QStringLiteral("Error!!!"));
    EXPECT_EQ(dialogos.messages().at(0).style, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(dialogos.messages().at(1).text, QStringLiteral("Error de validacion Nº 1003.\r"));
    EXPECT_EQ(dialogos.messages().at(1).style, Msg::OKOnly | Msg::Exclamation);
}

TEST_F(PrimeraTest, AFirstPassStoresThePendingRecordAndClearsTheTab)
{
    // The counter starts at 41: this pass takes 41 and leaves 42.
    sql(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '41', '-')"));
    abrirConLectura(12000);
    // A long plate: the control station keeps its first 8 characters.
    controlado(QStringLiteral("ABC12345"));
    // A second controlled plate that must survive, showing that only the matching row is deleted.
    controlado(QStringLiteral("OTRO"));
    // The 10-character plate is stored as its first 8 characters, ABC12345, and that form is what
    // matches the controlled row.
    describir(QStringLiteral("ABC1234567"));
    dialogos.answer(Msg::Yes);
    // The trace as the record writers leave it, before the emptied fields run their lookups
    // (each of which sets a trace of its own).
    QString traza;
    // Overwritten each time the box is emptied. The count below expects the removal step exactly
    // once in that trace.
    QObject::connect(w->DBCombo_Patente, &QComboBox::editTextChanged, w, [&](const QString &text) {
        if (text.isEmpty())
            traza = w->Rutina_Error;
    });
    w->cmdActualizar1->click();

    ASSERT_EQ(dialogos.texts(), QStringList{QStringLiteral("Acepta Peso: 12000 kg")});
    EXPECT_EQ(dialogos.messages().at(0).title, QStringLiteral("Peso"));
    EXPECT_EQ(dialogos.messages().at(0).style, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
    // vistos holds the link state seen while a box was up. cerrado alone means port and watchdog
    // were stopped for the question, and linkState shows both restored afterwards.
    EXPECT_EQ(dialogos.vistos, QStringList{QStringLiteral("cerrado")}) << "no port and no watchdog while it asks";
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));

    // NroTicket keeps the number this pass used, while the global counter has moved on to the next
    // one.
    EXPECT_EQ(w->NroTicket, 41);
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM Tabla_Global WHERE VARIABLE = 'Ticket'")).toString(),
              QStringLiteral("42"));
    EXPECT_EQ(pendientes(), 1);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT PATENTE || '|' || TICKET || '|' || PESO || '|' || BALPAS1 || '|' || OPERADOR || '|' "
                             "|| DNI || '|' || AUX7 || '|' || INFO || '|' || CONTROLV FROM ")
              + tabla("Pendientes"))
            .toString(),
        QStringLiteral("ABC12345|41|12000.0|BALANZA A|ANA|12345.0|X7|NOTA|1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(PATENTE) FROM ") + tabla("Controlados")).toString(),
              QStringLiteral("OTRO"));
    EXPECT_EQ(traza.count(QStringLiteral("Elimino el registro controlado.")), 1);

    // The tab is ready for the next truck.
    for (QComboBox *box : {w->DBCombo_Patente, w->DBCombo_Transportista, w->DBC_T_Codigo, w->DBCombo_Producto,
                           w->DBCombo_Acoplado, w->DBCombo_Chofer, w->DBCombo_DNI})
        EXPECT_TRUE(box->currentText().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(w->Text_memo->toPlainText().isEmpty());
    // These fields return to their reset values rather than to empty, and the transporter tag
    // returns to 0.
    EXPECT_EQ(w->Text_Aux2->text(), QStringLiteral("LOTE"));
    EXPECT_EQ(w->Text_Aux1->text(), QStringLiteral(" "));
    EXPECT_TRUE(w->Text_Aux7->text().isEmpty());
    EXPECT_EQ(Tag(w->DBCombo_Transportista), QStringLiteral("0"));
    EXPECT_TRUE(w->tbsOptions->isTabVisible(1));
    EXPECT_TRUE(Habilitado(w->picPrimera[0]));
    EXPECT_FALSE(Habilitado(w->cmdActualizar1)) << "the next reading enables the capture";
    // The plate just stored comes first in the second tab's list.
    EXPECT_EQ(w->DBCombo_Patente_2->findText(QStringLiteral("ABC12345")), 0);
    EXPECT_EQ(w->Paso_Error, 103);

    // The capture line was written before the pass took its number.
    EXPECT_EQ(QString::fromLatin1(readFile("Vorta.log")),
              QStringLiteral("41, ABC12345, ACO1, 12345, JUAN, Falso, Verdadero, 12/14/26, 9:05:07 AM, ANA\r\n"));

    // The same long plate again is refused as pending, and the link runs again.
    leer(13000);
    describir(QStringLiteral("ABC1234567"));
    dialogos.clear();
    dialogos.vistos.clear();
    dialogos.answer(Msg::OK);
    w->cmdActualizar1->click();
    ASSERT_EQ(dialogos.texts(), QStringList{QStringLiteral("¡Este vehiculo se encuentra pendiente!")});
    EXPECT_EQ(dialogos.messages().at(0).style, Msg::OKOnly | Msg::Exclamation);
    EXPECT_EQ(dialogos.messages().at(0).title, TITULO_PROGRAMA);
    EXPECT_EQ(dialogos.vistos, QStringList{QStringLiteral("cerrado")});
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
    EXPECT_EQ(pendientes(), 1);
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("ABC1234567")) << "the tab keeps its data";
    EXPECT_TRUE(Habilitado(w->cmdActualizar1));
}

// The remarks are empty for the next truck. A box that is already empty with nothing to undo is
// left as it is (emptying it again would only rebuild its document); one emptied from the
// keyboard is emptied again, so Ctrl+Z brings nothing of the last truck back.
TEST_F(PrimeraTest, APassEmptiesTheRemarksOnlyWhereSomethingIsLeftInThem)
{
    abrirConLectura(12000);
    w->show();
    // Counts textChanged signals so the test can tell whether the pass rebuilt the box.
    int cambios = 0;
    QObject::connect(w->Text_memo, &QPlainTextEdit::textChanged, w, [&cambios] { ++cambios; });
    struct Caso {
        const char *nombre;
        std::function<void()> preparar;
        int cambios;
    };
    // Never written: no change. Typed, or typed and then erased: one change each, from the pass
    // emptying the box, which also leaves no undo.
    const Caso casos[] = {
        {"never written", [] {}, 0},
        {"typed", [this] { Teclear(w->Text_memo, QStringLiteral("NOTA")); }, 1},
        {"typed and erased",
         [this] {
             Teclear(w->Text_memo, QStringLiteral("NO"));
             Pulsar_Foco(Qt::Key_Backspace);
             Pulsar_Foco(Qt::Key_Backspace);
         },
         1},
    };
    int n = 0;
    for (const Caso &caso : casos) {
        leer(12000);
        // Each case uses a distinct plate so each pass stores a new row, and n is the expected row
        // count.
        w->DBCombo_Patente->setEditText(QStringLiteral("AAA%1").arg(++n));
        caso.preparar();
        // Reset after preparing so only the pass's own changes are counted.
        cambios = 0;
        dialogos.answer(Msg::Yes);
        w->cmdActualizar1->click();
        ASSERT_EQ(pendientes(), n) << caso.nombre;
        EXPECT_EQ(cambios, caso.cambios) << caso.nombre;
        EXPECT_TRUE(w->Text_memo->toPlainText().isEmpty()) << caso.nombre;
        EXPECT_FALSE(w->Text_memo->document()->isUndoAvailable()) << caso.nombre;
    }
}

// The driver boxes from the keyboard: a name typed over the one a DNI brought stays as typed,
// and a pass leaves no driver for the next truck.
TEST_F(PrimeraTest, TheDriverTypedIsTheOneStoredAndThePassLeavesNone)
{
    // Two drivers. Typing pe later selects the one named PE, whose DNI is 333.
    sql(QStringLiteral("INSERT INTO ") + tabla("Choferes")
        + QStringLiteral(" (DNI, NOMBRE) VALUES (222, 'JUAN'), (333, 'PE')"));
    abrirConLectura(12000.3);
    w->show();
    // Selects the whole name and erases it from the keyboard.
    auto borrarNombre = [this] {
        Enfocar(w->DBCombo_Chofer);
        Pulsar_Foco(Qt::Key_A, Qt::ControlModifier);
        Pulsar_Foco(Qt::Key_Backspace);
    };

    // Typing DNI 222 fills in JUAN.
    Teclear(w->DBCombo_DNI, QStringLiteral("222"));
    ASSERT_EQ(w->DBCombo_Chofer->currentText(), QStringLiteral("JUAN"));
    borrarNombre();
    Teclear_Foco(QStringLiteral("pedro"));
    // The typed name comes out in upper case, the typed DNI is kept, and the text color stays the
    // window's normal color.
    EXPECT_EQ(w->DBCombo_Chofer->currentText(), QStringLiteral("PEDRO"));
    EXPECT_EQ(w->DBCombo_DNI->currentText(), QStringLiteral("222")) << "the typed DNI stays";
    EXPECT_EQ(Color_Texto(w->DBCombo_Chofer), Color_Texto_Ventana());

    // The name replaced by another driver's: the name typed is the driver weighed, and the DNI
    // put back when the tab is emptied brings no name back.
    borrarNombre();
    Teclear_Foco(QStringLiteral("pe"));
    // Leaving the box with Tab settles on PE and brings in its DNI.
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_EQ(w->DBCombo_Chofer->currentText(), QStringLiteral("PE"));
    EXPECT_EQ(w->DBCombo_DNI->currentText(), QStringLiteral("333")) << "PE's own document";
    w->DBCombo_Patente->setEditText(QStringLiteral("AAA111"));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    ASSERT_EQ(pendientes(), 1);
    // DNI is stored as a number, hence 333.0, the same way 12345.0 appears in the first-pass row.
    EXPECT_EQ(valor(QStringLiteral("SELECT CHOFER || '|' || DNI FROM ") + tabla("Pendientes")).toString(),
              QStringLiteral("PE|333.0"));
    for (QComboBox *box : {w->DBCombo_Chofer, w->DBCombo_DNI})
        EXPECT_TRUE(box->currentText().isEmpty()) << box->objectName().toStdString() << " is empty for the next truck";
}

TEST_F(PrimeraTest, EveryWayOutStartsTheLinkAgain)
{
    // stored is the expected pending count, or -1 to skip that check when the table cannot be
    // read. tabKept says whether the plate survives the press.
    struct Case {
        const char *name;
        std::function<void()> prepare;
        QList<int> answers;
        qint64 stored;
        bool tabKept;
    };
    const QList<Case> cases = {
        {"declined weight", [] {}, {Msg::No}, 0, true},
        {"refused as pending",
         [this] {
             // An AB123 pending row already exists, so the pass of ab123 is refused and only that
             // one row remains.
             sql(QStringLiteral("INSERT INTO ") + tabla("Pendientes")
                     + QStringLiteral(" (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) "
                                      "VALUES ('AB123', 1, '2026-01-01', '10:00:00', 1, '1', ?)"),
                 {false});
         },
         {Msg::OK},
         1,
         true},
        {"failure", [] { Fijar_Tabla(QStringLiteral("Pendientes"), QString(), QStringLiteral("x")); }, {Msg::OK}, -1, true},
        {"stored", [] {}, {Msg::Yes}, 1, false},
    };
    puerto(2, pty);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reopens the window with the tables pointed back at the test database, the
        // pending table emptied and the dialog log cleared. This keeps a redirection or row from
        // an earlier case from carrying over.
        delete w.data();
        direccionarTablas(*base);
        sql(QStringLiteral("DELETE FROM ") + tabla("Pendientes"));
        dialogos.clear();
        dialogos.vistos.clear();
        abrirConLectura();
        c.prepare();
        describir(QStringLiteral("ab123"));
        for (int answer : c.answers)
            dialogos.answer(answer);
        w->cmdActualizar1->click();
        // Every queued answer was used, so each path asked exactly the questions listed.
        EXPECT_EQ(dialogos.pending(), 0);
        EXPECT_EQ(dialogos.vistos, QStringList{QStringLiteral("cerrado")});
        EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
        if (c.stored >= 0) {
            EXPECT_EQ(pendientes(), c.stored);
        }
        // Only a stored pass clears the plate.
        EXPECT_EQ(w->DBCombo_Patente->currentText() == QStringLiteral("ab123"), c.tabKept);
        EXPECT_TRUE(Habilitado(w->picPrimera[0]));
        EXPECT_TRUE(w->tbsOptions->isTabVisible(1));
    }
}

TEST_F(PrimeraTest, AFailureBeforeStoringNamesItsStepAndKeepsTheTab)
{
    abrirConLectura();
    Fijar_Tabla(QStringLiteral("Pendientes"), base->cadena(), QStringLiteral("NoHay"));
    describir(QStringLiteral("AB123"));
    // The button is disabled and the handler called directly, so the failing pending check must
    // re-enable both buttons by itself.
    w->cmdActualizar1->setEnabled(false);
    dialogos.answer(Msg::OK);
    w->cmdActualizar1_Click();
    ASSERT_EQ(
        dialogos.texts(),
        QStringList{QStringLiteral("Error de validacion Nº 1003.\rNo se pudo verificar si la patente esta en pendientes.")});
    // The log carries the step number, the message, the routine with its substep, and then the
    // database's cause.
    EXPECT_TRUE(readFile("Datos.log").contains("\r\n1003\r\n"));
    EXPECT_TRUE(readFile("Datos.log")
                    .contains("\r\nNo se pudo verificar si la patente esta en pendientes.\r\nRutina: cmdActualizar1_Click "
                              "(Primera pasada)\r\nVerificar si la patente esta en pendientes.\r\nCausa: "))
        << readFile("Datos.log").toStdString();
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("AB123"));
    EXPECT_TRUE(Habilitado(w->cmdActualizar1));
    EXPECT_TRUE(Habilitado(w->cmdActualizar2));
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
}

// With the server down, "Actualizar" says what failed after one try of the server, so that its
// box comes within one connection's timeout, and leaves the tab as it was.
TEST_F(PrimeraTest, InAnOutageActualizarTriesTheServerOnceAndSaysWhatFailed)
{
    abrirConLectura(12000.3);
    describir(QStringLiteral("AB123"));
    ServidorCaido caido(path(QString()));
    ASSERT_TRUE(caido.escuchando());
    // Every table is pointed at the listener, so the very first database access fails.
    for (const QString &palabra : Palabras_Tabla())
        Fijar_Tabla(palabra, caido.cadena(), TestDatabase::tablaDe(palabra));
    dialogos.answer(Msg::OK);
    w->cmdActualizar1->click();
    EXPECT_EQ(
        dialogos.texts(),
        QStringList{QStringLiteral("Error de validacion Nº 1003.\rNo se pudo verificar si la patente esta en pendientes.")});
    // One connection attempt in total, not one per table or per retry.
    EXPECT_EQ(caido.intentos(), 1);
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("AB123"));
    EXPECT_TRUE(Habilitado(w->cmdActualizar1));
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
}

TEST_F(PrimeraTest, AFailedInsertLosesItsTicketNumber)
{
    abrirConLectura();
    // The trigger rejects the pending insert after the ticket number was already taken.
    sql(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON pendientes BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    describir(QStringLiteral("AB123"));
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    w->cmdActualizar1->click();
    ASSERT_EQ(dialogos.texts().size(), 2);
    EXPECT_EQ(dialogos.texts().at(1), QStringLiteral("Error de validacion Nº 110.\rNo se pudo guardar el pendiente."));
    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("AB123"));

    sql(QStringLiteral("DROP TRIGGER rechazo"));
    leer(12000);
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT TICKET FROM ") + tabla("Pendientes")).toInt(), 2) << "ticket 1 is a gap";
}

TEST_F(PrimeraTest, AFailureAfterStoringIsAWarningAndThePassCompletes)
{
    // Copias at 1 brings the print question after the warning, and it is answered No.
    ajuste(QStringLiteral("Copias"), 1);
    abrirConLectura();
    // A missing Controlados table makes the controlled-row removal fail after the pending row is
    // written, so the pass still completes.
    Fijar_Tabla(QStringLiteral("Controlados"), base->cadena(), QStringLiteral("NoHay"));
    describir(QStringLiteral("AB123"));
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    dialogos.answer(Msg::No);
    w->cmdActualizar1->click();
    ASSERT_EQ(dialogos.texts(),
              (QStringList{
                  QStringLiteral("Acepta Peso: 12000 kg"),
                  QStringLiteral("Error de validacion Nº 110.\rNo se pude eliminar el vehiculo de la tabla de Controlados."),
                  QStringLiteral("¿Desea imprimir Ticket? ")}));
    EXPECT_EQ(dialogos.messages().at(1).style, Msg::OKOnly | Msg::Exclamation);
    // The log names SavePendiente's removal routine and its substeps, followed by the SQLite
    // cause.
    EXPECT_TRUE(readFile("Datos.log")
                    .contains("Rutina: SavePendiente (Eliminando Controlado)\r\nAbro la base para eliminar "
                              "controlado.\r\nAbro el registro para eliminar controlado.\r\nVerifico que el "
                              "registro no este vacio.\r\nCausa: no such table: nohay\r\n\r\n"));
    EXPECT_EQ(pendientes(), 1);
    EXPECT_TRUE(w->DBCombo_Patente->currentText().isEmpty()) << "the tab is cleared";
    EXPECT_EQ(w->DBCombo_Patente_2->findText(QStringLiteral("AB123")), 0);
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
}

// A step of the pass after the pending writer is logged under the pass's own routine, with the
// step that failed, not under the trace the writer left.
TEST_F(PrimeraTest, AFailureAfterTheWriterNamesThePassAndTheStepThatFailed)
{
    abrirConLectura();
    describir(QStringLiteral("AB123"));
    // Vehiculos is redirected after the tab is described, so only the list update after storing
    // fails.
    Fijar_Tabla(QStringLiteral("Vehiculos"), base->cadena(), QStringLiteral("NoHay"));
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    w->cmdActualizar1->click();
    EXPECT_EQ(pendientes(), 1);
    ASSERT_EQ(dialogos.texts().size(), 2) << dialogos.texts().join('\n').toStdString();
    const QString log = QString::fromLatin1(readFile("Datos.log"));
    // Cuts the log between the message and the cause to get just the routine lines.
    const QString rutina = log.section(QStringLiteral("No se pudo actualizar la lista de patentes.\r\n"), 1)
                               .section(QStringLiteral("\r\nCausa: "), 0, 0);
    EXPECT_TRUE(rutina.startsWith(QStringLiteral("Rutina: cmdActualizar1_Click (Primera pasada)\r\n"))) << log.toStdString();
    EXPECT_TRUE(rutina.endsWith(QStringLiteral("\r\nActualizar las listas."))) << log.toStdString();
}

TEST_F(PrimeraTest, AMultipleWeighingStoresItsTotal)
{
    ajuste(QStringLiteral("PMultiples"), 1);
    abrirConLectura(12000);
    describir(QStringLiteral("AB123"));
    const QString pregunta =
        QStringLiteral("Peso actual: %1 kg\nPeso acumulado: %2 kg\n\nDesea acumular mas peso?                ");
    // Readings 12000, 11000 and 9000 accumulate to 12000, 23000 and 32000. Each press asks to
    // accept the weight (even index), then whether to accumulate (odd index), and the No on 9000
    // closes the series.
    for (double peso : {12000.0, 11000.0, 9000.0}) {
        leer(peso);
        dialogos.answer(Msg::Yes);
        dialogos.answer(peso == 9000 ? Msg::No : Msg::Yes);
        w->cmdActualizar1->click();
        EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
        EXPECT_EQ(Habilitado(w->picPrimera[0]), peso == 9000) << "the tab waits for the next partial weighing";
    }
    const QStringList t = dialogos.texts();
    ASSERT_EQ(t.size(), 6);
    EXPECT_EQ(t.at(1), pregunta.arg(12000).arg(12000));
    EXPECT_EQ(t.at(3), pregunta.arg(11000).arg(23000));
    EXPECT_EQ(t.at(5), pregunta.arg(9000).arg(32000));
    EXPECT_EQ(dialogos.messages().at(5).title, QStringLiteral("Pesadas Multiples"));
    EXPECT_EQ(pendientes(), 1);
    // PM 1 marks the row as a multiple weighing. The label shows the 32000 total and both counters
    // reset.
    EXPECT_EQ(valor(QStringLiteral("SELECT PESO || '|' || PM FROM ") + tabla("Pendientes")).toString(),
              QStringLiteral("32000.0|1"));
    EXPECT_EQ(w->Label_Peso_1->text(), QStringLiteral("32000"));
    EXPECT_EQ(w->TotalMultiple, 0);
    EXPECT_EQ(w->CantMultiple, 0);
    EXPECT_FALSE(w->PesadaMultiple1);
    EXPECT_TRUE(Habilitado(w->Chk_PMultiples_1));
    EXPECT_TRUE(Habilitado(w->picPrimera[0]));
}

TEST_F(PrimeraTest, MissingDocumentCheckAndTheTestsThatEndAPressSilently)
{
    // With CtrlModulo on, a plate without a vehicle control asks whether to continue. The No stops
    // the press before any capture line is written.
    ajuste(QStringLiteral("CtrlModulo"), 1, QStringLiteral("Control_Vehicular"));
    abrirConLectura();
    describir(QStringLiteral("AB123"));
    dialogos.answer(Msg::No);
    w->cmdActualizar1->click();
    ASSERT_EQ(dialogos.texts(), QStringList{QStringLiteral("Falta hacer control vehicular.\r¿Desea continuar?")});
    EXPECT_EQ(dialogos.messages().at(0).style, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton1);
    EXPECT_EQ(dialogos.messages().at(0).title, QStringLiteral("Atención"));
    EXPECT_FALSE(QFile::exists(Archivo_Captura())) << "no line when the operator stops";
    EXPECT_TRUE(Resultado_Control);

    // Yes: the line is written; a red lamp or a blank plate then end the press silently.
    dialogos.clear();
    // The Yes lets the capture line be written, and the reading passed with false then ends the
    // press with no further box.
    w->Lectura_Balanza(1, Lectura{QStringLiteral("12000"), false, 12000});
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    EXPECT_FALSE(Resultado_Control);
    leer(12000);
    // Blank plate: another silent end after its Yes.
    w->DBCombo_Patente->setEditText(QStringLiteral("   "));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    // (A plate written into the box leaves the controlled state: the plate comes first.)
    w->DBCombo_Patente->setEditText(QStringLiteral("AB123"));
    // Controlled state with ErrorPeso on the weight label: the press ends without asking anything.
    w->PreControlado(true);
    w->Label_Peso_1->setText(frmPeso::ErrorPeso);
    w->cmdActualizar1->click();
    EXPECT_EQ(dialogos.texts().size(), 2) << "no question while the vehicle is controlled";
    // Each of the three presses after the clear wrote its capture line before the check that ended
    // it.
    EXPECT_EQ(QString::fromLatin1(readFile("Vorta.log")).count(QStringLiteral("\r\n")), 3);
    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro")) << "those tests come before the pause";
}

TEST_F(PrimeraTest, TicketValuesOfTheFirstPassTab)
{
    ajuste(QStringLiteral("FechaHora"), 1);
    abrir();
    describir(QStringLiteral("ABC1234567"));
    w->DBCombo_Remitente->setEditText(QString(30, QLatin1Char('R')));
    w->Text_memo->setPlainText(QStringLiteral("L1\nL2"));
    Fijar_Tag(w->DBCombo_DNI, QStringLiteral(" DNI-ARGENTINA "));
    // Nine digits, of which the ticket keeps the last 8.
    w->NroTicket = 123456789;
    double bruto = 12340, tara = 0, neto = 12340;
    w->CargarValores1(bruto, tara, neto);
    const std::array<QVariant, 46> &v = w->Valores_Ticket;
    // Worked values: ticket 123456789 gives 23456789, the 30-character sender keeps 25, the plate
    // keeps its first 8, weights are right-aligned in 8 columns before kg, and DNI 12345 is
    // zero-padded to 7 digits.
    EXPECT_EQ(v[3].toString(), QStringLiteral("23456789"));
    EXPECT_EQ(v[4].toString(), QString(25, QLatin1Char('R')));
    EXPECT_EQ(v[10].toString(), QStringLiteral("ABC12345"));
    EXPECT_EQ(v[15].toString(), QStringLiteral("14/12/2026 - 9:05:07 AM"));
    EXPECT_EQ(v[16].toString(), QStringLiteral("14/12/2026 - 9:05:07 AM"));
    EXPECT_EQ(v[17].toString(), QStringLiteral("   12340 kg"));
    EXPECT_EQ(v[18].toString(), QStringLiteral("       0 kg"));
    EXPECT_EQ(v[30].toString(), QStringLiteral("0012345"));
    EXPECT_EQ(v[33].toString(), QStringLiteral("ANA"));
    // Memo lines are joined with CRLF. The DNI tag is split at its dash into two trimmed parts,
    // placed in slots 43 and 42.
    EXPECT_EQ(v[34].toString(), QStringLiteral("L1\r\nL2"));
    EXPECT_EQ(v[38].toString(), QStringLiteral("X7"));
    EXPECT_EQ(v[41].toString(), QStringLiteral("14/12/2026 - 9:05:07 AM"));
    EXPECT_EQ(v[42].toString(), QStringLiteral("ARGENTINA"));
    EXPECT_EQ(v[43].toString(), QStringLiteral("DNI"));
    // These slots stay unset, not set to empty strings.
    for (int empty : {0, 21, 25, 32, 35, 44, 45})
        EXPECT_FALSE(v[size_t(empty)].isValid()) << empty;
    EXPECT_EQ(w->DatosEtiqueta.Tara, QStringLiteral("       0"));
    EXPECT_EQ(w->DatosEtiqueta.Columna1[4], QStringLiteral("ABC12345"));
    EXPECT_TRUE(w->DatosEtiqueta.Columna2[3].isEmpty());
    EXPECT_EQ(w->DatosEtiqueta.LineaMemo[0], QStringLiteral("L1"));
    EXPECT_EQ(w->DatosEtiqueta.LineaMemo[1], QStringLiteral("L2"));
    EXPECT_TRUE(w->DatosEtiqueta.LineaMemo[2].isEmpty());

    // FechaHora 0: a time and a date.
    ajuste(QStringLiteral("FechaHora"), 0);
    // The same array is refilled, and v still refers to it.
    w->CargarValores1(bruto, tara, neto);
    EXPECT_EQ(v[15].toTime(), QTime(9, 5, 7));
    EXPECT_EQ(v[16].toDate(), QDate(2026, 12, 14));
    EXPECT_EQ(w->DatosEtiqueta.Fecha, QStringLiteral("14/12/2026"));
}

TEST_F(PrimeraTest, PrintingAsksFirstAndNeverWithoutCopies)
{
    abrir();
    // Zero copies: no question and nothing printed.
    w->Imprime(1, 0, 1);
    EXPECT_TRUE(dialogos.messages().isEmpty());
    dialogos.answer(Msg::No);
    // With copies the window asks first, and the single No answer is used up.
    w->Imprime(1, 2, 1);
    ASSERT_EQ(dialogos.texts(), QStringList{QStringLiteral("¿Desea imprimir Ticket? ")});
    EXPECT_EQ(dialogos.messages().at(0).title, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogos.messages().at(0).style, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
    EXPECT_EQ(dialogos.pending(), 0);
}

TEST_F(PrimeraTest, TheTicketPrintsFromTheActiveModelOnePageACopy)
{
    ajuste(QStringLiteral("Imprimir"), 0);
    RecordingDevice papel;
    // A recording device that counts pages and keeps the text drawn on each page.
    papel.instalar();
    abrir();
    describir(QStringLiteral("AB123"));
    w->NroTicket = 41;
    double bruto = 12340, tara = 0, neto = 12340;
    w->CargarValores1(bruto, tara, neto);
    w->Imprime(1, 2, 1);
    EXPECT_TRUE(dialogos.messages().isEmpty()) << "Imprimir 0 prints without asking";
    // Two copies give two pages, and page 1 is numbered 1 of 2.
    EXPECT_EQ(papel.paginas, 2);
    QString pagina1;
    for (const RecordingDevice::Texto &t : papel.textos)
        if (t.pagina == 1)
            pagina1 += t.texto + QLatin1Char('|');
    for (const char *valor :
         {"      41", "AB123", "TRANSPORTES SUR", "MAIZ", "   12340 kg", "JUAN", "NOTA", "ANA", "1 de 2"})
        EXPECT_TRUE(pagina1.contains(QString::fromLatin1(valor))) << valor << " in " << pagina1.toStdString();
    // A first-pass ticket has no tare yet.
    EXPECT_FALSE(pagina1.contains(QStringLiteral("       0 kg"))) << pagina1.toStdString();

    // The label printer is another device: nothing comes out on this one.
    ajuste(QStringLiteral("ModoIDAP"), 1);
    ajuste(QStringLiteral("PuertoImp"), 9);
    puerto(9, pty);
    papel.textos.clear();
    w->Imprime(1, 1, 1);
    EXPECT_TRUE(papel.textos.isEmpty());
}

} // namespace
