/*
 * Tests for the second-pass tab of the weighing window `w`. Each test seeds pending rows by SQL,
 * opens the window with a scale reading, picks a plate, queues answers in `dialogos` in the order
 * the window will ask, and then presses cmdActualizar2. It then checks dialog texts and styles,
 * widget state, link state and the rows left in the report, pending, vehicle and driver tables.
 * The answers must be queued before the action that raises their boxes. SegundaEnMotor repeats
 * some of these checks on both database engines.
 */
#include "weighing/PasadaTest.h"

#include "common/GifFile.h"
#include "common/ModalDialogs.h"
#include "common/ServidorCaido.h"
#include "foundation/Controles.h"
#include "foundation/Settings.h"
#include "records/frmDetalle.h"
#include "weighing/RegistroReporte.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QApplication>
#include <QTest>

#include <functional>

namespace {
using namespace pasadas;

// Counts the events of one kind a widget gets.
struct ContarEventos : QObject {
    // Remembers the one event type to count. Nothing is counted until the filter is installed on a
    // widget.
    explicit ContarEventos(QEvent::Type t) : tipo(t) { }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The comparison gives 0 or 1, so each matching event adds exactly one.
        n += e->type() == tipo;
        // Returning false lets every event reach the widget, so counting never changes what the
        // widget does.
        return false;
    }
    QEvent::Type tipo;
    // Counts from installation or from the last reset; `pulsar` in the panel test sets it back to
    // 0 by hand.
    int n = 0;
};

// Fixture for the second pass: the base setup plus the settings every test here starts from, and
// helpers that seed rows and act as the operator.
class SegundaTest : public PasadaTest
{
protected:
    // The base setup runs first, and these settings are written over its state. A test that needs
    // another value writes it again before opening the window, as with Copias_2 1 or EncuestarPT
    // 1.
    void SetUp() override
    {
        PasadaTest::SetUp();
        ajuste(QStringLiteral("Copias_2"), 0);
        // The third argument names the section the key lives in; the load-plan tests write
        // EncuestarPT 1 in that same section.
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
        ajuste(QStringLiteral("CliDefecto"), 1);
        ajuste(QStringLiteral("A_AUX1"), QStringLiteral("10"));
    }

    // The window shown and active over the pending truck ABC123 (ticket 41), with the product
    // detail asked for at the second pass.
    void mostrarConPendiente()
    {
        // Written before abrirConLectura because the window is created there with the settings in
        // force.
        ajuste(QStringLiteral("PDetalle"), 1);
        pendiente(QStringLiteral("ABC123"), 41);
        abrirConLectura(12000.3);
        w->show();
        // Waits until the window is on screen, so that later focus checks and paint counts refer
        // to a window that is shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.data()));
        w->activateWindow();
        // Flushes the events queued by showing and activating, so a counter installed afterwards
        // sees only events of the pass under test.
        QCoreApplication::sendPostedEvents();
    }
    // The second pass of ABC123 through its product detail, a real modal window; what
    // `bajoElDetalle` saw while the detail showed. `antes` runs right before "Actualizar".
    bool segundaConDetalle(const std::function<bool()> &bajoElDetalle, const std::function<void()> &antes = {})
    {
        // Loads ABC123 and gives a new reading, so cmdActualizar2 has a pending row and a weight
        // to work with.
        elegir(QStringLiteral("ABC123"));
        leer(42000.6);
        // Captured by reference and set only inside the modal hook; it stays false if the detail
        // window never opens.
        bool visto = false;
        // Registered before the click. The hook runs while frmDetalle is modal, samples
        // `bajoElDetalle` at that moment, then presses Command1 so the pass can go on past the
        // detail.
        whenModal<frmDetalle>([&](frmDetalle &d) {
            visto = bajoElDetalle();
            d.Command1->click();
        });
        dialogos.answer(Msg::Yes); // accept the weight
        dialogos.answer(Msg::Yes); // detail the products
        dialogos.answer(Msg::Yes); // finish
        dialogos.answer(Msg::Yes); // go on with 0 kg entered
        // `antes` runs after the answers are queued and just before the press, so a caller can set
        // the focus or reset counters and have only the pass's own events counted.
        if (antes)
            antes();
        w->cmdActualizar2->click();
        // Expects exactly one stored report, so this helper fits only a database with no earlier
        // report row.
        EXPECT_EQ(reportes(), 1);
        return visto;
    }

    // A pending weighing of a truck whose first pass weighed `peso`.
    void pendiente(const QString &patente, qint32 ticket, double peso = 15000, const QString &extra = QString(),
                   const QString &valores = QString())
    {
        // The two placeholders and the fixed values fill the base columns. `extra` adds column
        // names and `valores` adds their values, each starting with ", " so the two lists stay
        // aligned (for example ", PM" with ", 1"). The bindings are plate, weight, ticket in
        // placeholder order. The fixed carrier 4, sender 1, recipient 7, driver JUAN with DNI
        // 12345, scale 'BALANZA A' and CONTROLV 1 are the values later assertions expect.
        sql(QStringLiteral("INSERT INTO ") + tabla("Pendientes")
                + QStringLiteral(
                    " (PATENTE, T_NOMBRE, T_CODIGO, R_NOMBRE, R_CODIGO, D_NOMBRE, D_CODIGO, P_NOMBRE, AUX1, INFO, "
                    "ACOPLADO, CHOFER, DNI, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV")
                + extra
                + QStringLiteral(") VALUES (?, 'TRANSPORTES SUR', 4, 'PLANTA', 1, 'CLIENTE', 7, 'MAIZ', 'LOTE 9', 'NOTA', "
                                 "'ACO1', 'JUAN', 12345, ?, '2026-12-13', '08:00:01', ?, 'BALANZA A', 1")
                + valores + QStringLiteral(")"),
            {patente, peso, ticket});
    }
    // The operator picks the plate from the list.
    void elegir(const QString &patente)
    {
        // Switches to tab 1 and refills the pending list before the text is set, because setting
        // the edit text is what runs the plate lookup, as PlateLoadShowsThePendingWeighing shows.
        w->tbsOptions->setCurrentIndex(1);
        w->Llena_Lista_Pendientes();
        w->DBCombo_Patente_2->setEditText(patente);
    }
    // What the lookups do with a party found in the master data.
    void encontrar(QComboBox *box, const QString &codigo = QString())
    {
        // Marks the box with AZUL_ENCONTRADO, the colour the data checks read as a party taken
        // from the master data. The tag is stored only when a code is given, so a code box keeps
        // its own text.
        Fijar_Color_Letra(box, AZUL_ENCONTRADO);
        if (!codigo.isEmpty())
            Fijar_Tag(box, codigo);
    }
    // Sender the plant, recipient client 7: an exit.
    void partesEncontradas()
    {
        // Codes 1 and 7 match R_CODIGO and D_CODIGO of the seeded row; the stored report then
        // carries ING_EGR "E" with client code 7.
        encontrar(w->DBCombo_Remitente_2, QStringLiteral("1"));
        encontrar(w->DBC_R_Codigo_2);
        encontrar(w->DBCombo_Destinatario_2, QStringLiteral("7"));
        encontrar(w->DBC_D_Codigo_2);
    }
    // The window shown with the focus in the second-pass plate box.
    void enfocarPatente()
    {
        // Events are processed after activation so the focus can settle. The fatal check then
        // makes sure keys sent by teclear reach the plate box; callers wrap this in
        // ASSERT_NO_FATAL_FAILURE so they stop when it fails.
        w->show();
        w->activateWindow();
        QCoreApplication::processEvents();
        w->tbsOptions->setCurrentIndex(1);
        w->DBCombo_Patente_2->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w->DBCombo_Patente_2);
    }
    // Keys typed one by one where the keyboard sends them.
    static void teclear(const QString &texto)
    {
        // Sends one key per call, so each character is a separate edit that can run its own
        // lookup; the outage tests count notices and server tries per key.
        for (const QChar c : texto)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    // Every table looked for in the database of `cadena`.
    static void direccionar(const QString &cadena)
    {
        // Points every table word from Palabras_Tabla at `cadena`, with the table name
        // TestDatabase::tablaDe gives. Passing base->cadena() points them back at the test
        // database.
        for (const QString &palabra : Palabras_Tabla())
            Fijar_Tabla(palabra, cadena, TestDatabase::tablaDe(palabra));
    }
    QString acepta(double peso, double neto)
    {
        // The text of the weight-acceptance question. QString::arg prints a whole double without
        // decimals, so acepta(42000, 27000) reads "42000" and "27000".
        return QStringLiteral("Acepta Peso: %1 kg.\rCon Peso Neto de %2 kg.").arg(peso).arg(neto);
    }
};

// Loading a pending plate fills the tab from its row, and a plate that is not pending empties it
// again.
TEST_F(SegundaTest, PlateLoadShowsThePendingWeighing)
{
    // The extra columns set PM 1, two bad passes and a last bad reading of 10100; the test expects
    // the "Repesada" notice and the multiple-weighing box ticked for this row.
    pendiente(QStringLiteral("ABC123"), 41, 15000, QStringLiteral(", PM, CANTPASADASMALAS, ULTIMALECTURAMALA"),
              QStringLiteral(", 1, 2, 10100"));
    abrirConLectura(42000);
    EXPECT_TRUE(w->Label_Neto->isHidden());
    // Five characters run no lookup. The six-character lower-case plate below does find ABC123.
    w->DBCombo_Patente_2->setEditText(QStringLiteral("ABC12"));
    EXPECT_TRUE(w->Label_Neto->isHidden()) << "five characters load nothing";
    // Queued before the edit that raises the notice, since the lookup asks while setEditText runs.
    dialogos.answer(Msg::OK);
    w->DBCombo_Patente_2->setEditText(QStringLiteral("abc123"));

    ASSERT_EQ(dialogos.texts(), QStringList{QStringLiteral("Este camion se reingreso a planta por diferencia de peso")});
    EXPECT_EQ(dialogos.messages().at(0).title, QStringLiteral("Repesada"));
    EXPECT_EQ(dialogos.messages().at(0).style, Msg::OKOnly | Msg::Information);
    EXPECT_FALSE(w->Label_Neto->isHidden());
    // The first pass weighed 15000, and the opening reading of 42000 gives a live net of 42000 -
    // 15000 = 27000.
    EXPECT_EQ(w->Label_Neto->text(), QStringLiteral("15000"));
    EXPECT_EQ(w->Label_NetoAux->text(), QStringLiteral("27000"));
    EXPECT_EQ(w->Label_ticket_2->text(), QStringLiteral("41"));
    EXPECT_EQ(w->tbsOptions->tabText(1), QStringLiteral("Segunda Pasada TICKET : 41"));
    EXPECT_EQ(w->DBCombo_Transportista_2->currentText(), QStringLiteral("TRANSPORTES SUR"));
    EXPECT_EQ(w->DBC_T_Codigo_2->currentText(), QStringLiteral("4"));
    EXPECT_EQ(w->DBCombo_DNI_2->currentText(), QStringLiteral("12345"));
    EXPECT_EQ(w->Text_Aux1_2->text(), QStringLiteral("LOTE 9"));
    EXPECT_EQ(w->Text_memo_2->toPlainText(), QStringLiteral("NOTA"));
    EXPECT_EQ(w->Fecha_Pasada1.date(), QDate(2026, 12, 13));
    EXPECT_EQ(w->Hora_Pasada1.time(), QTime(8, 0, 1));
    EXPECT_EQ(w->Balanza_Pasada1, QStringLiteral("BALANZA A"));
    EXPECT_TRUE(w->ControlV_Pendiente);
    EXPECT_FALSE(w->ImageControl_2->isHidden());
    EXPECT_EQ(w->Pasadas_Malas, 2);
    EXPECT_EQ(w->Lectura_Mala, 10100);
    EXPECT_TRUE(w->Chk_PMultiples_2->isChecked());
    EXPECT_TRUE(w->PesadaMultiple2);
    EXPECT_FALSE(w->Chk_Contenedor2->isChecked()) << "an empty OPCION2";
    EXPECT_TRUE(w->Tmr_Neto->Enabled());
    EXPECT_FALSE(w->Text_Aux6_2->isHidden());
    EXPECT_TRUE(w->Text_Aux7_2->isHidden()) << "A_AUX7 hides its row unless set";
    EXPECT_TRUE(w->Text_CUIT_T_2->isHidden()) << "MCUIT 0";

    // The live net follows the active scale and keeps its figure while the display shows no weight.
    w->Mostrar_Peso(1, QStringLiteral("12000"), 12000);
    // With scale 1 at 12000, one timer tick gives a net of 15000 - 12000 = 3000.
    w->Tmr_Neto_Timer();
    EXPECT_EQ(w->Label_NetoAux->text(), QStringLiteral("3000"));
    w->Mostrar_Peso(1, frmPeso::ErrorPeso, std::nullopt);
    w->Tmr_Neto_Timer();
    // The error reading carries no value, so the tick leaves the last net, 3000, in place.
    EXPECT_EQ(w->Label_NetoAux->text(), QStringLiteral("3000"));

    // A plate that is not pending hides the data and stops the live net.
    w->DBCombo_Patente_2->setEditText(QStringLiteral("ZZZ999"));
    EXPECT_TRUE(w->Label_Neto->isHidden());
    EXPECT_TRUE(w->ImageControl_2->isHidden());
    EXPECT_FALSE(w->Tmr_Neto->Enabled());
    EXPECT_EQ(w->ID_Pendiente, 0);
}

// A pending row whose data can't be read ends in an error box, a cleared tab and nothing stored.
TEST_F(SegundaTest, APendingRowThatCannotBeReadLeavesNothingToStore)
{
    pendiente(QStringLiteral("AAA111"), 41);
    // A refused net no 32-bit number holds.
    pendiente(QStringLiteral("BBB222"), 42, 9000, QStringLiteral(", ULTIMALECTURAMALA"), QStringLiteral(", 1e12"));
    abrirConLectura(42000);
    // Loading AAA111 first leaves its data on the tab, so the test can check that the failed load
    // clears them.
    elegir(QStringLiteral("AAA111"));
    ASSERT_EQ(w->Label_ticket_2->text(), QStringLiteral("41"));
    // The only answer queued, for the single error box the failed load raises.
    dialogos.answer(Msg::OK);
    elegir(QStringLiteral("BBB222"));
    ASSERT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Error de validacion Nº 400.\rError al actualizar la patente.(2)")});
    // The log holds the error number 400 on a line of its own.
    EXPECT_TRUE(readFile("Datos.log").contains("\r\n400\r\n"));
    // No box keeps the first truck's data, hidden or shown.
    EXPECT_TRUE(w->DBCombo_Transportista_2->currentText().isEmpty());
    EXPECT_TRUE(w->Label_ticket_2->text().isEmpty());
    EXPECT_TRUE(w->Label_Neto->text().isEmpty());
    EXPECT_TRUE(w->Label_Neto->isHidden());
    EXPECT_FALSE(Habilitado(w->cmdActualizar2));

    // The next reading enables the button; pressing it stores nothing and asks nothing.
    leer(43000);
    ASSERT_TRUE(Habilitado(w->cmdActualizar2));
    w->cmdActualizar2->click();
    EXPECT_EQ(dialogos.texts().size(), 1);
    EXPECT_EQ(reportes(), 0);
    EXPECT_EQ(pendientes(), 2);
}

// With the database out of reach, a plate typed into the second-pass box tells it once: the
// box takes every later key without another message (each failure still goes to the log), and
// once the database answers again a lookup works and a new outage is told again.
TEST_F(SegundaTest, AServerOutOfReachIsToldOnceWhileThePlateIsTyped)
{
    // Three phases in order: outage, recovery, then a second outage; the notice count and the log
    // count are checked after each.
    pendiente(QStringLiteral("ABC123"), 41);
    abrir();
    ASSERT_NO_FATAL_FAILURE(enfocarPatente());
    // Points the server at a path in the test folder, which is not a reachable database, so every
    // lookup fails.
    const QString lejos =
        QStringLiteral("Provider=PostgreSQL;Server=%1;Port=5999;Database=vorta;User Id=balanza").arg(path("sin-servidor"));
    const QString aviso = QStringLiteral("Error de validacion Nº 400.\rError al actualizar la patente.(2)");

    direccionar(lejos);
    // One OK queued, for the single notice this typing is expected to raise.
    dialogos.answer(Msg::OK);
    // Eight keys, but lookups start at six characters: "ABC123", "ABC1234" and "ABC1234X" make
    // three failed lookups. That matches the three log entries and the one notice.
    teclear(QStringLiteral("ABC1234X"));
    EXPECT_EQ(dialogos.texts(), QStringList{aviso});
    // Upper-cased so the check holds whatever case the box keeps.
    EXPECT_EQ(w->DBCombo_Patente_2->currentText().toUpper(), QStringLiteral("ABC1234X")) << "every key reached the box";
    EXPECT_EQ(QApplication::focusWidget(), w->DBCombo_Patente_2);
    EXPECT_EQ(QString::fromLatin1(readFile("Datos.log")).count(QStringLiteral("Error al actualizar la patente.(2)")), 3)
        << "each failed lookup is logged";

    // The tables go back to the test database. Retyping ABC123 loads ticket 41, and the message
    // count stays at 1.
    direccionar(base->cadena());
    w->DBCombo_Patente_2->clearEditText();
    teclear(QStringLiteral("ABC123"));
    EXPECT_EQ(w->Label_ticket_2->text(), QStringLiteral("41")) << "the database answers again";
    EXPECT_EQ(dialogos.messages().size(), 1);

    // A fresh outage after a successful lookup: one key makes "ABC1234", and its failure raises a
    // second notice.
    direccionar(lejos);
    dialogos.answer(Msg::OK);
    teclear(QStringLiteral("4"));
    EXPECT_EQ(dialogos.texts(), (QStringList{aviso, aviso})) << "a new outage is told again";
}

// The outage is told once for the plate being typed, not for the next truck's plate nor for a
// click: each of those says what failed, and each action tries the server once, so that its box
// comes within one connection's timeout. With the server back, "Actualizar" loads the truck.
TEST_F(SegundaTest, InAnOutageTheNextPlateAndActualizarSayWhatFailed)
{
    // Two pending trucks, so that switching to the second plate can be checked as a new plate.
    pendiente(QStringLiteral("ABC123"), 41);
    pendiente(QStringLiteral("XYZ789"), 42);
    abrirConLectura(12000.3);
    ASSERT_NO_FATAL_FAILURE(enfocarPatente());
    // A listener in the test folder that counts connection attempts; it must be listening before
    // tables are pointed at it.
    ServidorCaido caido(path(QString()));
    ASSERT_TRUE(caido.escuchando());
    const QString aviso = QStringLiteral("Error de validacion Nº 400.\rError al actualizar la patente.(2)");
    // What one action did: the boxes it showed and the times it tried the server.
    struct Hecho {
        qsizetype avisos;
        int intentos;
        bool operator==(const Hecho &) const = default;
    };
    // Takes the counts before the action and returns only what the action added.
    auto hacer = [&](const std::function<void()> &accion) {
        const qsizetype avisos = dialogos.texts().size();
        const int intentos = caido.intentos();
        accion();
        return Hecho{dialogos.texts().size() - avisos, caido.intentos() - intentos};
    };

    direccionar(caido.cadena());
    // Five characters run no lookup and touch the server zero times. The OK is queued for the
    // notice the sixth key raises.
    teclear(QStringLiteral("ABC12"));
    dialogos.answer(Msg::OK);
    // "3" completes ABC123: one try and one notice. "4" on the next line makes ABC1234: one try
    // and no notice.
    EXPECT_EQ(hacer([&] { teclear(QStringLiteral("3")); }), (Hecho{1, 1})) << "the plate typed tells the outage";
    EXPECT_EQ(hacer([&] { teclear(QStringLiteral("4")); }), (Hecho{0, 1})) << "and only once while it is typed";

    // The next truck.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    teclear(QStringLiteral("XYZ78"));
    dialogos.answer(Msg::OK);
    EXPECT_EQ(hacer([&] { teclear(QStringLiteral("9")); }), (Hecho{1, 1})) << "a new plate tells it again";
    // A reading is given before each click, since the button is enabled by a reading as in the
    // unreadable-row test.
    leer(12000.6);
    ASSERT_TRUE(Habilitado(w->cmdActualizar2));
    dialogos.answer(Msg::OK);
    EXPECT_EQ(hacer([&] { w->cmdActualizar2->click(); }), (Hecho{1, 1})) << "a click tells it";
    leer(12000.3);
    dialogos.answer(Msg::OK);
    EXPECT_EQ(hacer([&] { w->cmdActualizar2->click(); }), (Hecho{1, 1})) << "every click";
    // Four notices in all: one per new plate typed and one per click.
    EXPECT_EQ(dialogos.texts(), QStringList(4, aviso));
    EXPECT_EQ(w->ID_Pendiente, 0);

    // The server back: the click loads the truck typed, and stores nothing before it is shown.
    direccionar(base->cadena());
    leer(12000.6);
    w->cmdActualizar2->click();
    EXPECT_EQ(w->Label_ticket_2->text(), QStringLiteral("42"));
    EXPECT_FALSE(w->Label_Neto->isHidden());
    EXPECT_EQ(dialogos.texts().size(), 4);
    EXPECT_EQ(reportes(), 0);
    EXPECT_EQ(pendientes(), 2);
}

TEST_F(SegundaTest, MaximumWeightFromTheVehicleTypes)
{
    // Chassis type 3 allows 30000 and trailer type 5 allows 15000.
    sql(QStringLiteral("UPDATE ") + tabla("TChasis") + QStringLiteral(" SET PESO_MAX = 30000 WHERE TIPO = 3"));
    sql(QStringLiteral("UPDATE ") + tabla("TAcoplados") + QStringLiteral(" SET PESO_MAX = 15000 WHERE TIPO = 5"));
    sql(QStringLiteral("INSERT INTO ") + tabla("Chasis")
        + QStringLiteral(" (PATENTE, TIPO) VALUES ('CHA333', 3), ('CHA777', 7)"));
    sql(QStringLiteral("INSERT INTO ") + tabla("Acoplados") + QStringLiteral(" (PATENTE, TIPO) VALUES ('ACO5', 5)"));
    abrir();
    struct Case {
        const char *chasis;
        const char *acoplado;
        qint32 maximo;
    };
    // CHA333 with ACO5 gives 30000 + 15000 = 45000; CHA333 alone gives 30000; a chassis with no
    // row gives the 45500 listed.
    for (const Case &c : {Case{"CHA333", "ACO5", 45000}, Case{"CHA333", "", 30000}, Case{"SINFILA", "", 45500}}) {
        // Reset to 1 every round so a correct result can't be left over from the case before.
        w->PesoMax2 = 1;
        w->DBCombo_Acoplado_2->setEditText(QString::fromLatin1(c.acoplado));
        w->DBCombo_Patente_2->setEditText(QString::fromLatin1(c.chasis));
        // Called directly so the check runs with both boxes already holding this round's text.
        w->Actualiza_Peso_Max();
        EXPECT_EQ(w->PesoMax2, c.maximo) << c.chasis << " " << c.acoplado;
    }
    // A type without its row: the error, and the maximum stays.
    w->PesoMax2 = 30000;
    dialogos.answer(Msg::OK);
    w->DBCombo_Patente_2->setEditText(QStringLiteral("CHA777"));
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Error de validacion Nº 800.\rError al actualizar el peso máximo")});
    EXPECT_EQ(w->PesoMax2, 30000);
}

TEST_F(SegundaTest, ASecondPassStoresTheReportAndResetsTheTab)
{
    // The global ticket is seeded so the test can check that a second pass leaves it unchanged.
    sql(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '90', '-')"));
    ajuste(QStringLiteral("Planta"), QStringLiteral("P1"));
    pendiente(QStringLiteral("ABC123"), 41);
    pendiente(QStringLiteral("OTRO99"), 42);
    abrirConLectura(42000);
    elegir(QStringLiteral("ABC123"));
    partesEncontradas();
    // Tag 4 marks the carrier as taken from the master data; with it, the pass registers the
    // vehicle combination.
    Fijar_Tag(w->DBCombo_Transportista_2, QStringLiteral("4"));
    // Equal to the gross 42000, which gives CTRLPESOMAX 1; the later 41999 is one kilogram under
    // and gives 0.
    w->PesoMax2 = 42000;
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();

    ASSERT_EQ(dialogos.texts(), QStringList{acepta(42000, 27000)});
    EXPECT_EQ(dialogos.messages().at(0).title, QStringLiteral("Peso"));
    EXPECT_EQ(dialogos.messages().at(0).style, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
    // `vistos` records the link state each time a box shows. It is "cerrado" while the question is
    // open and back to "abierto+perro" after it.
    EXPECT_EQ(dialogos.vistos, QStringList{QStringLiteral("cerrado")}) << "no port and no watchdog while it asks";
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));

    EXPECT_EQ(reportes(), 1);
    // Gross 42000 is the reading, tare 15000 the first pass and net 27000. With client 7 as
    // recipient, EGRESO is 27000 and BALANCE is -27000. Both scale columns hold 'BALANZA A' and
    // PLANTA holds the configured P1.
    EXPECT_EQ(
        reporte(QStringLiteral("PATENTE || '|' || TICKET || '|' || BRUTO || '|' || TARA || '|' || NETO || '|' || ING_EGR "
                               "|| '|' || C_NOMBRE || '|' || C_CODIGO || '|' || EGRESO || '|' || BALANCE || '|' || TM || "
                               "'|' || BALPAS1 || '|' || BALPAS2 || '|' || PLANTA || '|' || FECHA_1 || '|' || FECHA_2 || "
                               "'|' || CTRLPESOMAX || '|' || PESOTEORICO || '|' || OPERADOR || '|' || CONTROLV")),
        QStringLiteral(
            "ABC123|41|42000.0|15000.0|27000.0|E|CLIENTE|7.0|27000.0|-27000.0|0|BALANZA A|BALANZA A|P1|2026-12-13|"
            "2026-12-14|1|0|ANA|1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT group_concat(PATENTE) FROM ") + tabla("Pendientes")).toString(),
              QStringLiteral("OTRO99"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PATENTE || '|' || TRANSPORTE || '|' || ACOPLADO || '|' || CHOFER FROM ")
                    + tabla("Vehiculos"))
                  .toString(),
              QStringLiteral("ABC123|4|ACO1|12345"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM Tabla_Global WHERE VARIABLE = 'Ticket'")).toString(),
              QStringLiteral("90"))
        << "a second pass keeps the ticket of its pending row";

    // The tab waits for the next truck.
    EXPECT_TRUE(w->DBCombo_Patente_2->currentText().isEmpty());
    EXPECT_TRUE(w->Label_Neto->isHidden());
    EXPECT_FALSE(w->Tmr_Neto->Enabled());
    // The list was reloaded: ABC123 is gone and OTRO99 is now its first entry.
    EXPECT_EQ(w->DBCombo_Patente_2->findText(QStringLiteral("ABC123")), -1);
    EXPECT_EQ(w->DBCombo_Patente_2->findText(QStringLiteral("OTRO99")), 0);
    EXPECT_TRUE(w->tbsOptions->isTabVisible(0));
    EXPECT_EQ(w->tbsOptions->tabText(1), QStringLiteral("Segunda Pasada"));
    EXPECT_TRUE(Habilitado(w->picSegunda[0]));
    EXPECT_FALSE(Habilitado(w->cmdActualizar2)) << "the next reading enables the capture";

    // The same truck once more: the combination is registered once.
    pendiente(QStringLiteral("ABC123"), 43);
    leer(42000);
    elegir(QStringLiteral("ABC123"));
    Fijar_Tag(w->DBCombo_Transportista_2, QStringLiteral("4"));
    w->PesoMax2 = 41999;
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();
    EXPECT_EQ(reportes(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla("Vehiculos")).toInt(), 1);
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CTRLPESOMAX FROM ") + tabla("Reporte") + QStringLiteral(" WHERE TICKET = 43")).toInt(),
        0)
        << "one kilogram above the maximum";
}

TEST_F(SegundaTest, GrossIsTheLargerWeightEitherWay)
{
    // The first pass is the heavier weight here, so it becomes the gross: 42000 gross, 12000 tare,
    // net 30000.
    pendiente(QStringLiteral("ABC123"), 41, 42000);
    abrirConLectura(12000);
    elegir(QStringLiteral("ABC123"));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();
    EXPECT_EQ(reporte(QStringLiteral("BRUTO || '|' || TARA || '|' || NETO")), QStringLiteral("42000.0|12000.0|30000.0"));
    EXPECT_EQ(w->Peso_Bruto, 42000);
    EXPECT_EQ(w->Peso_Tara, 12000);
}

// The ticket label only shows the pending row's ticket: shown otherwise, the pass still completes
// that row under its own ticket.
TEST_F(SegundaTest, TheTicketIsThePendingRowsNotWhatItsLabelShows)
{
    // The decimals carry through: 42000.6 - 15000.3 gives a net of 27000.3, stored under the row's
    // ticket 41 even though the label was edited to "Nº 41".
    pendiente(QStringLiteral("ABC123"), 41, 15000.3);
    abrirConLectura(42000.6);
    elegir(QStringLiteral("ABC123"));
    w->Label_ticket_2->setText(QStringLiteral("Nº 41"));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();
    EXPECT_EQ(reporte(QStringLiteral("TICKET || '|' || NETO")), QStringLiteral("41|27000.3"));
    EXPECT_EQ(pendientes(), 0) << "the pending row it completed is gone";
}

TEST_F(SegundaTest, TheTicketValuesCarryThePendingRowsTicketNotWhatItsLabelShows)
{
    pendiente(QStringLiteral("ABC123"), 41, 15000.3);
    abrirConLectura(42000.6);
    elegir(QStringLiteral("ABC123"));
    w->Label_ticket_2->setText(QStringLiteral("Nº 41"));
    double bruto = 42000.6, tara = 15000.3, neto = 27000.3;
    // Builds the ticket values straight from the three weights, without the dialogs of a full
    // pass.
    w->CargarValores2(bruto, tara, neto);
    // The ticket field is right-aligned in eight characters: six spaces, then "41".
    EXPECT_EQ(w->Valores_Ticket[Casilla::Ticket].toString(), QStringLiteral("      41"));
}

TEST_F(SegundaTest, TheCombinationAndDriverComeFromTheSecondTabOnlyForACompanyOnRecord)
{
    pendiente(QStringLiteral("TYPED1"), 41);
    pendiente(QStringLiteral("ABC123"), 42);
    abrirConLectura(42000);
    // "Tara Manual" left ticked on the first tab with another driver there.
    w->Check_tara->setChecked(true);
    w->DBCombo_Chofer->setEditText(QStringLiteral("OTRO"));

    // A company typed by hand registers nothing.
    elegir(QStringLiteral("TYPED1"));
    // Tag "0" stands for a carrier typed by hand; the pass stores its report but no vehicle and no
    // driver row.
    Fijar_Tag(w->DBCombo_Transportista_2, QStringLiteral("0"));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();
    ASSERT_EQ(reportes(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla("Vehiculos")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla("Choferes")).toInt(), 0);

    leer(42000);
    elegir(QStringLiteral("ABC123"));
    ASSERT_EQ(w->DBCombo_Chofer_2->currentText(), QStringLiteral("JUAN"));
    Fijar_Tag(w->DBCombo_Transportista_2, QStringLiteral("4"));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();
    ASSERT_EQ(reportes(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT PATENTE || '|' || TRANSPORTE || '|' || ACOPLADO || '|' || CHOFER FROM ")
                    + tabla("Vehiculos"))
                  .toString(),
              QStringLiteral("ABC123|4|ACO1|12345"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DNI || '|' || NOMBRE FROM ") + tabla("Choferes")).toString(),
              QStringLiteral("12345|JUAN"))
        << "the name of the tab that was weighed, not of the ticked first tab";
    // Only the two acceptance questions were shown, one for each pass.
    EXPECT_EQ(dialogos.texts().size(), 2) << dialogos.texts().join(" | ").toStdString();
}

TEST_F(SegundaTest, ARegistrationThatFailsIsReportedAndThePassCompletes)
{
    pendiente(QStringLiteral("ABC123"), 41);
    pendiente(QStringLiteral("OTRO99"), 42);
    // A combinations table that refuses every new row (it has no number column).
    sql(QStringLiteral("DROP TABLE ") + tabla("Vehiculos"));
    sql(QStringLiteral("CREATE TABLE ") + tabla("Vehiculos")
        + QStringLiteral(" (PATENTE VARCHAR(30), TRANSPORTE INTEGER, ACOPLADO VARCHAR(30), CHOFER INTEGER)"));
    abrirConLectura(42000);
    elegir(QStringLiteral("ABC123"));
    Fijar_Tag(w->DBCombo_Transportista_2, QStringLiteral("4"));
    dialogos.answer(Msg::Yes);
    // The OK answers the registration error box that follows the acceptance.
    dialogos.answer(Msg::OK);
    w->cmdActualizar2->click();

    ASSERT_EQ(dialogos.texts().size(), 2) << dialogos.texts().join(" | ").toStdString();
    EXPECT_TRUE(
        dialogos.texts().at(1).endsWith(QStringLiteral(".\rNo se pudo dar de alta la nueva combianacin del vehiculo.")))
        << dialogos.texts().at(1).toStdString();
    EXPECT_EQ(dialogos.messages().at(1).style, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(dialogos.messages().at(1).title, QStringLiteral("Error!!!"));
    // The log names the routine and step that failed.
    EXPECT_TRUE(readFile("Datos.log").contains("Rutina: SaveReporte (Guardando nuevo vehiculo)"));
    // With the combination refused, no driver row is written.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla("Choferes")).toInt(), 0)
        << "the driver waits for his combination";

    // The weighing is stored and the pass went on to its ticket, a clear tab and fresh lists.
    EXPECT_EQ(reportes(), 1);
    EXPECT_EQ(w->DatosEtiqueta.Ticket.trimmed(), QStringLiteral("41")) << "the ticket values were built";
    EXPECT_EQ(w->Paso_Error, 208) << "the action ran to its end";
    EXPECT_TRUE(w->DBCombo_Patente_2->currentText().isEmpty());
    EXPECT_EQ(w->DBCombo_Patente_2->findText(QStringLiteral("ABC123")), -1);
    EXPECT_EQ(w->DBCombo_Patente_2->findText(QStringLiteral("OTRO99")), 0);
}

TEST_F(SegundaTest, DataChecksRefuseWithTheirMessage)
{
    struct Case {
        const char *ajuste;
        // Pointer to a member of frmPeso, applied to `w` with ->* in the loop.
        QComboBox *frmPeso::*encontrada; // matched before the press; nullptr: none
        const char *mensaje;
    };
    // Each case turns one check setting on. In the third case the sender is already marked found,
    // so the check goes on to the recipient.
    const Case cases[] = {
        {"TBD", nullptr, "¡No se ha seleccionado un Transportista de la base de datos!"},
        {"CBD", nullptr, "¡No se ha seleccionado un Remitente de la base de datos!"},
        {"CBD", &frmPeso::DBCombo_Remitente_2, "¡No se ha seleccionado un Destinatario de la base de datos!"},
        {"PBD", nullptr, "¡No se ha seleccionado un Producto de la base de datos!"},
        {"CLIENTEP", nullptr, "¡No se ha seleccionado el Cliente por defecto!"},
    };
    pendiente(QStringLiteral("ABC123"), 41);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mensaje);
        // All four settings are written every round, with only this case's set to 1, so no earlier
        // round's setting stays on.
        for (const char *clave : {"TBD", "CBD", "PBD", "CLIENTEP"})
            ajuste(QString::fromLatin1(clave), QString::fromLatin1(clave) == QLatin1String(c.ajuste) ? 1 : 0);
        // The window is rebuilt and the dialog record cleared, so each case opens with its own
        // settings and an empty record.
        delete w.data();
        dialogos.clear();
        dialogos.vistos.clear();
        abrirConLectura(42000);
        elegir(QStringLiteral("ABC123"));
        if (c.encontrada)
            encontrar(w->*c.encontrada);
        dialogos.answer(Msg::OK);
        w->cmdActualizar2->click();
        ASSERT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(dialogos.messages().at(0).style, Msg::OKOnly | Msg::Exclamation);
        EXPECT_EQ(dialogos.messages().at(0).title, TITULO_PROGRAMA);
        // A refused check leaves the link open with its watchdog, the button enabled and no report
        // stored.
        EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
        EXPECT_TRUE(Habilitado(w->cmdActualizar2));
        EXPECT_EQ(reportes(), 0);
    }
    // The plant as recipient satisfies the default-client rule.
    Fijar_Tag(w->DBCombo_Destinatario_2, QStringLiteral("1"));
    dialogos.answer(Msg::No);
    w->cmdActualizar2->click();
    EXPECT_EQ(dialogos.texts().last(), acepta(42000, 27000));
}

TEST_F(SegundaTest, LoadPlanRefusalsAreCountedOnThePendingRowAndCarriedIntoTheReport)
{
    ajuste(QStringLiteral("EncuestarPT"), 1, QStringLiteral("Control_Vehicular"));
    pendiente(QStringLiteral("ABC123"), 41);
    // Against the first pass of 15000 the net is 25100 - 15000 = 10100.
    abrirConLectura(25100); // net 10100
    elegir(QStringLiteral("ABC123"));
    const QString fuera = QStringLiteral("El peso del camión difiere del plan de carga\r¿Desea Continuar?");
    // Each round answers Yes to the acceptance, types a plan of 10000 and refuses the mismatch;
    // the 100 kg gap falls outside the band.
    for (int vez = 1; vez <= 2; ++vez) {
        dialogos.answer(Msg::Yes);
        dialogos.type(QStringLiteral("10000"));
        dialogos.answer(Msg::No);
        w->cmdActualizar2->click();
        EXPECT_EQ(dialogos.texts().last(), fuera);
        EXPECT_EQ(dialogos.messages().last().style, Msg::YesNo | Msg::Information | Msg::DefaultButton1);
        // Each refusal adds one to CANTPASADASMALAS on the pending row and saves the reading that
        // caused it, 10100.
        EXPECT_EQ(valor(QStringLiteral("SELECT CANTPASADASMALAS || '|' || ULTIMALECTURAMALA FROM ") + tabla("Pendientes"))
                      .toString(),
                  QStringLiteral("%1|10100.0").arg(vez));
        EXPECT_EQ(w->Pasadas_Malas, vez);
        EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
        EXPECT_TRUE(w->tbsOptions->isTabVisible(0));
        EXPECT_TRUE(Habilitado(w->cmdActualizar2)) << "the truck can be weighed again at once";
    }
    const QStringList textos = dialogos.texts();
    EXPECT_EQ(textos.at(1),
              QStringLiteral("Ingrese el peso del plan de carga.\rPresione cancelar para no controlar el plan de carga."));
    EXPECT_EQ(dialogos.messages().at(1).title, QStringLiteral("PLAN DE CARGA"));
    EXPECT_EQ(reportes(), 0);

    // Accepted with the mismatch: the report carries the plan, the flags and both refusals.
    dialogos.answer(Msg::Yes);
    dialogos.type(QStringLiteral("10000"));
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();
    EXPECT_EQ(
        reporte(QStringLiteral("PESOTEORICO || '|' || CTRLPESOTEORICO || '|' || DIFIEREPT || '|' || CANTPASADASMALAS || '|' "
                               "|| ULTIMALECTURAMALA")),
        QStringLiteral("10000|0|1|2|10100"));

    // Inside the band, and cancelled.
    struct Case {
        std::optional<QString> plan;
        const char *esperado;
    };
    qint32 ticket = 50;
    // A plan of 10090 is inside the band and gives 10090|1|0. A cancelled prompt (no value typed)
    // gives 0|0|0. Tickets 50 and 51 are fresh rows for the same plate.
    for (const Case &c : {Case{QStringLiteral("10090"), "10090|1|0"}, Case{std::nullopt, "0|0|0"}}) {
        pendiente(QStringLiteral("ABC123"), ticket);
        leer(25100);
        elegir(QStringLiteral("ABC123"));
        dialogos.answer(Msg::Yes);
        dialogos.type(c.plan);
        w->cmdActualizar2->click();
        EXPECT_EQ(valor(QStringLiteral("SELECT PESOTEORICO || '|' || CTRLPESOTEORICO || '|' || DIFIEREPT FROM ")
                        + tabla("Reporte") + QStringLiteral(" WHERE TICKET = %1").arg(ticket))
                      .toString(),
                  QString::fromLatin1(c.esperado));
        ++ticket;
    }
    // Every queued answer and typed value was used up.
    EXPECT_EQ(dialogos.pending(), 0);
}

TEST_F(SegundaTest, ADuplicateTicketStoresNothingAndKeepsTheTruckPending)
{
    pendiente(QStringLiteral("ABC123"), 41);
    // A report row with ticket 41 already exists, under another plate.
    sql(QStringLiteral("INSERT INTO ") + tabla("Reporte") + QStringLiteral(" (TICKET, PATENTE) VALUES (41, 'VIEJO')"));
    // Printing is turned on, but the expected boxes include no print question.
    ajuste(QStringLiteral("Copias_2"), 1);
    abrirConLectura(42000);
    elegir(QStringLiteral("ABC123"));
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    w->cmdActualizar2->click();
    ASSERT_EQ(dialogos.texts(),
              (QStringList{acepta(42000, 27000),
                           QStringLiteral("Error de validacion Nº 203.\rYa existe el Ticket 41 en la tabla Reporte.")}))
        << "no ticket is printed";
    EXPECT_EQ(dialogos.messages().at(1).style, Msg::OKOnly | Msg::Critical);
    // The one report row is still the older one, and the truck stays pending.
    EXPECT_EQ(reportes(), 1);
    EXPECT_EQ(reporte(QStringLiteral("PATENTE")), QStringLiteral("VIEJO"));
    EXPECT_EQ(pendientes(), 1);
    EXPECT_EQ(w->Label_ticket_2->text(), QStringLiteral("41")) << "the data stay on the tab";
    EXPECT_TRUE(w->tbsOptions->isTabVisible(0));
    EXPECT_TRUE(Habilitado(w->cmdActualizar1));
    EXPECT_TRUE(Habilitado(w->cmdActualizar2));
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
}

// Weighed on scale 1, with both scales named: the new pending row carries scale 1's name, the
// report row the first pass's scale and this one's.
TEST_F(SegundaTest, AnIntermediateWeighingKeepsTheTruckPendingUnderANewTicket)
{
    // Intermediate weighing is enabled, and both scales get names.
    ajuste(QStringLiteral("Repesada"), 1);
    ajuste(QStringLiteral("BalCam1"), QStringLiteral("BALANZA UNO"));
    ajuste(QStringLiteral("BalCam2"), QStringLiteral("BALANZA DOS"));
    sql(QStringLiteral("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Ticket', '90', '-')"));
    pendiente(QStringLiteral("ABC123"), 41);
    abrirConLectura(42000);
    elegir(QStringLiteral("ABC123"));
    dialogos.answer(Msg::Yes);
    // Ticked after the answers are queued and before the press; the last Yes keeps the truck
    // pending.
    w->Chk_Repesada_2->setChecked(true);
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();
    ASSERT_EQ(dialogos.texts().last(), QStringLiteral("¿Desea mantener los datos en Pendientes?"));
    EXPECT_EQ(dialogos.messages().last().title, QStringLiteral("Pesada Intermedia"));
    EXPECT_EQ(dialogos.messages().last().style, Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);
    // The report holds the first pass's scale and the name of scale 1, where this pass was
    // weighed.
    EXPECT_EQ(reporte(QStringLiteral("TICKET || '|' || PI || '|' || BALPAS1 || '|' || BALPAS2")),
              QStringLiteral("41|1|BALANZA A|BALANZA UNO"));
    // The new pending row takes the global ticket 90 and this reading, 42000, as its first weight.
    EXPECT_EQ(valor(QStringLiteral("SELECT PATENTE || '|' || TICKET || '|' || PESO || '|' || CONTROLV || '|' || BALPAS1 "
                                   "FROM ")
                    + tabla("Pendientes"))
                  .toString(),
              QStringLiteral("ABC123|90|42000.0|1|BALANZA UNO"));
    // The checkbox and PesadaIntermedia are cleared, while ABC123 stays first in the list.
    EXPECT_FALSE(w->Chk_Repesada_2->isChecked());
    EXPECT_FALSE(w->PesadaIntermedia);
    EXPECT_EQ(w->DBCombo_Patente_2->findText(QStringLiteral("ABC123")), 0);
}

TEST_F(SegundaTest, AMultipleWeighingStoresItsTotal)
{
    ajuste(QStringLiteral("PMultiples"), 1);
    // First pass 9000, marked as a multiple weighing.
    pendiente(QStringLiteral("ABC123"), 41, 9000, QStringLiteral(", PM"), QStringLiteral(", 1"));
    abrirConLectura(20000);
    elegir(QStringLiteral("ABC123"));
    // Yes accepts 20000 and Yes asks to add more, so no report is stored yet.
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();
    EXPECT_FALSE(w->tbsOptions->isTabVisible(0)) << "the tab waits for the next partial weighing";
    EXPECT_EQ(reportes(), 0);
    // The second reading is 18000, and No stops adding: the total is 20000 + 18000 = 38000 and the
    // net is 38000 - 9000 = 29000.
    leer(18000);
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::No);
    w->cmdActualizar2->click();
    EXPECT_EQ(dialogos.texts().last(),
              QStringLiteral("Peso actual: 18000 kg\nPeso acumulado: 38000 kg\n\nDesea acumular mas peso?                "));
    EXPECT_EQ(reporte(QStringLiteral("BRUTO || '|' || NETO || '|' || PM")), QStringLiteral("38000.0|29000.0|1"));
    EXPECT_EQ(w->Label_Peso_1->text(), QStringLiteral("38000"));
    // The running total is reset once stored.
    EXPECT_EQ(w->TotalMultiple, 0);
}

TEST_F(SegundaTest, TheProductDetailOpensWithTheTicketAndTheNet)
{
    ajuste(QStringLiteral("PDetalle"), 1);
    ajuste(QStringLiteral("Copias_2"), 1);
    pendiente(QStringLiteral("ABC123"), 41);
    abrirConLectura(42000);
    elegir(QStringLiteral("ABC123"));
    QString ticket, neto;
    // The hook reads the detail's labels while it is modal, then presses Command1 to close it.
    whenModal<frmDetalle>([&](frmDetalle &d) {
        ticket = d.Label_Indice->text();
        neto = d.Label_Neto->text();
        d.Command1->click();
    });
    dialogos.answer(Msg::Yes); // accept the weight
    dialogos.answer(Msg::Yes); // detail the products
    dialogos.answer(Msg::Yes); // finish
    dialogos.answer(Msg::Yes); // go on with 0 kg entered
    dialogos.answer(Msg::No);  // print
    w->cmdActualizar2->click();
    EXPECT_EQ(ticket, QStringLiteral("41"));
    EXPECT_EQ(neto, QStringLiteral("27000"));
    const QStringList t = dialogos.texts();
    // Five boxes: the acceptance, the detail question, finish, going on with 0 kg, and the print
    // question last.
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(t.at(1), QStringLiteral("Desea detallar los productos?"));
    EXPECT_EQ(dialogos.messages().at(1).title, QStringLiteral("Detalle de Productos"));
    EXPECT_EQ(t.at(4), QStringLiteral("¿Desea imprimir Ticket? ")) << "the ticket comes after the detail";
    EXPECT_EQ(reportes(), 1);
}

// The other pass tab goes off the tab bar while a pass runs only where the operator can see it:
// under a dialog the pass opens. A pass that opens none leaves the tab bar as it was, unpainted,
// rather than taking the tab off and putting it back, which repaints the whole tab control.
TEST_F(SegundaTest, TheOtherTabLeavesTheTabBarOnlyUnderADialogOfThePass)
{
    mostrarConPendiente();
    // Installed only after the window is shown and its events flushed, so only repaints caused by
    // the passes are counted.
    ContarEventos pintadas(QEvent::Paint);
    w->tbsOptions->tabBar()->installEventFilter(&pintadas);

    // A first pass for CDE456 with its box answered through `dialogos`. The new pending row
    // appears while the tab bar gets no paint.
    describir(QStringLiteral("CDE456"));
    dialogos.answer(Msg::Yes); // accept the weight
    w->cmdActualizar1->click();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(pendientes(), 2);
    EXPECT_TRUE(w->tbsOptions->isTabVisible(1));
    EXPECT_EQ(pintadas.n, 0) << "the tab bar was never touched";

    // The real modal detail is the one point where the first-pass tab is hidden; it is visible
    // again afterwards.
    EXPECT_TRUE(segundaConDetalle([this] { return !w->tbsOptions->isTabVisible(0); }))
        << "the first-pass tab is off while the detail shows";
    EXPECT_TRUE(w->tbsOptions->isTabVisible(0));
}

// The pass's panel goes off while the pass stores only where the operator can see it: under a
// dialog of the pass. A pass that opens none tells no control inside it of a switch off and on.
// The focus goes where it went with the panel off at once: off the panel, never into it.
TEST_F(SegundaTest, ThePanelGoesOffOnlyUnderADialogOfThePassAndTheFocusStaysOffIt)
{
    mostrarConPendiente();
    // Counts enable and disable events on the product box of each tab.
    ContarEventos primera(QEvent::EnabledChange), segunda(QEvent::EnabledChange);
    w->DBCombo_Producto->installEventFilter(&primera);
    w->DBCombo_Producto_2->installEventFilter(&segunda);

    // Two rounds: focus on the first tab's button, and focus inside its panel on the product box.
    for (QWidget *foco : {static_cast<QWidget *>(w->cmdActualizar1), static_cast<QWidget *>(w->DBCombo_Producto)}) {
        SCOPED_TRACE(foco->objectName().toStdString());
        leer(12000.3);
        describir(QStringLiteral("CDE456"));
        foco->setFocus();
        ASSERT_EQ(w->focusWidget(), foco);
        dialogos.answer(Msg::Yes); // accept the weight
        w->cmdActualizar1->click();
        EXPECT_TRUE(w->picPrimera[0]->isEnabled());
        // Off the pressed button to the tab bar past the panel, or out of the panel to nothing.
        EXPECT_EQ(w->focusWidget(), foco == w->cmdActualizar1 ? w->tbsOptions->tabBar() : nullptr);
        // Removes CDE456's pending row so the next round can pass it again.
        sql(QStringLiteral("DELETE FROM ") + tabla("Pendientes") + QStringLiteral(" WHERE PATENTE = 'CDE456'"));
    }
    // Only the round with focus inside the panel disabled and re-enabled the product box, which
    // counts 2.
    EXPECT_EQ(primera.n, 2) << "switched off and on only where the focus was inside";

    // Sets the focus on the second tab's button and zeroes its counter just before the press, so
    // only this pass's changes are counted.
    const auto pulsar = [&] {
        w->cmdActualizar2->setFocus();
        segunda.n = 0;
    };
    EXPECT_TRUE(segundaConDetalle([this] { return !w->picSegunda[0]->isEnabled(); }, pulsar))
        << "the panel is off while the detail shows";
    EXPECT_TRUE(w->picSegunda[0]->isEnabled());
    // After the pass the focus goes to the tab bar, past the panel.
    EXPECT_EQ(w->focusWidget(), w->tbsOptions->tabBar());
    EXPECT_EQ(segunda.n, 2) << "off under the detail and on again";
}

TEST_F(SegundaTest, RefusingTheRecordedRefusalLeavesTheTruckAsItWas)
{
    ajuste(QStringLiteral("EncuestarPT"), 1, QStringLiteral("Control_Vehicular"));
    pendiente(QStringLiteral("ABC123"), 41);
    abrirConLectura(42000);
    elegir(QStringLiteral("ABC123"));
    // Points Pendientes at a table named NoHay, so recording the refusal fails with error 202.
    Fijar_Tabla(QStringLiteral("Pendientes"), base->cadena(), QStringLiteral("NoHay"));
    dialogos.answer(Msg::Yes);
    dialogos.type(QStringLiteral("10000"));
    dialogos.answer(Msg::No);
    dialogos.answer(Msg::OK);
    w->cmdActualizar2->click();
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Error de validacion Nº 202.\rNo se pudo actualizar las repesadas."));
    // The failed write leaves the bad-pass count at 0 and the button enabled.
    EXPECT_EQ(w->Pasadas_Malas, 0);
    EXPECT_TRUE(Habilitado(w->cmdActualizar2));
    EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
}

// Picking a plate on the second-pass tab reads its chassis and trailer rows once each: the type
// pictures and the maximum weight share those reads, and a read that fails is still reported
// once, by the maximum.
class SegundaEnMotor : public OnBothEngines<SegundaTest>
{
protected:
    // A pending row as plain as either engine takes it.
    void pendienteSimple(const QString &patente, qint32 ticket, const QString &acoplado)
    {
        // The four placeholders are bound in order to plate, trailer, ticket and true for
        // CONTROLV.
        sql(QStringLiteral("INSERT INTO ") + tabla("Pendientes")
                + QStringLiteral(" (PATENTE, ACOPLADO, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) "
                                 "VALUES (?, ?, 15000, '2026-12-13', '08:00:01', ?, 'BALANZA A', ?)"),
            {patente, acoplado, ticket, true});
    }
    // The statement text Corridas counts for one table. The name is quoted to match the text as it
    // is run.
    QString lecturaDe(const char *palabra)
    {
        return QStringLiteral("TARA, TIPO FROM \"") + tabla(palabra) + QStringLiteral("\"");
    }
};

TEST_P(SegundaEnMotor, APlateReadsItsChassisAndTrailerRowsOnceForThePicturesAndTheMaximum)
{
    sql(QStringLiteral("UPDATE ") + tabla("TChasis") + QStringLiteral(" SET PESO_MAX = 30000 WHERE TIPO = 3"));
    sql(QStringLiteral("UPDATE ") + tabla("TAcoplados") + QStringLiteral(" SET PESO_MAX = 15000 WHERE TIPO = 5"));
    // Written by another tool, in lower case.
    sql(QStringLiteral("INSERT INTO ") + tabla("Chasis") + QStringLiteral(" (PATENTE, TIPO) VALUES ('abc123', 3)"));
    sql(QStringLiteral("INSERT INTO ") + tabla("Acoplados") + QStringLiteral(" (PATENTE, TIPO) VALUES ('aco555', 5)"));
    QDir(folder.path()).mkpath(QStringLiteral("Gif"));
    // Different picture sizes tell the chassis image (12x5) from the trailer image (4x4).
    ASSERT_TRUE(writeGif(path(QStringLiteral("Gif/CAM03.gif")), 12, 5));
    ASSERT_TRUE(writeGif(path(QStringLiteral("Gif/ACO05.gif")), 4, 4));
    pendienteSimple(QStringLiteral("ABC123"), 41, QStringLiteral("ACO555"));
    pendienteSimple(QStringLiteral("OTRO99"), 42, QStringLiteral("ACO555"));
    abrir();
    {
        // Counts statements only inside this block, while the plate is picked.
        const Corridas corridas(DataCS(QStringLiteral("Chasis")));
        elegir(QStringLiteral("ABC123"));
        EXPECT_EQ(corridas.de(lecturaDe("Chasis")), 1);
        EXPECT_EQ(corridas.de(lecturaDe("Acoplados")), 1);
    }
    // 30000 from chassis type 3 plus 15000 from trailer type 5.
    EXPECT_EQ(w->PesoMax2, 45000);
    EXPECT_EQ(w->ImgChasis_2->pixmap().size(), QSize(12, 5));
    EXPECT_EQ(w->ImgAcoplado_2->pixmap().size(), QSize(4, 4));

    // Without a chassis table: the picture stays, the maximum is reported and kept.
    sql(QStringLiteral("DROP TABLE ") + tabla("Chasis"));
    dialogos.answer(Msg::OK);
    w->DBCombo_Patente_2->setEditText(QStringLiteral("OTRO99"));
    EXPECT_EQ(w->Label_ticket_2->text(), QStringLiteral("42"));
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Error de validacion Nº 800.\rError al actualizar el peso máximo")});
    EXPECT_EQ(w->PesoMax2, 45000);
    EXPECT_EQ(w->ImgChasis_2->pixmap().size(), QSize(12, 5));
}

// Each plate shows its own remarks, and an edit made for one truck cannot be undone into the next.
TEST_P(SegundaEnMotor, TheRemarksBoxShowsEachPlatesOwnRemarksWithNothingLeftToUndo)
{
    pendienteSimple(QStringLiteral("SIN111"), 41, QString());
    pendienteSimple(QStringLiteral("SIN222"), 42, QString());
    pendienteSimple(QStringLiteral("CON333"), 43, QString());
    sql(QStringLiteral("UPDATE ") + tabla("Pendientes") + QStringLiteral(" SET INFO = 'NOTA 3' WHERE TICKET = 43"));
    abrir();
    w->show();
    w->activateWindow();
    QCoreApplication::processEvents();
    elegir(QStringLiteral("SIN111"));
    EXPECT_TRUE(w->Text_memo_2->toPlainText().isEmpty());
    w->Text_memo_2->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w->Text_memo_2);
    // Typing X and then deleting it leaves the box empty but with undo available.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    ASSERT_TRUE(w->Text_memo_2->document()->isUndoAvailable());

    // Loading another plate clears the undo history as well as the text.
    elegir(QStringLiteral("SIN222"));
    EXPECT_TRUE(w->Text_memo_2->toPlainText().isEmpty());
    EXPECT_FALSE(w->Text_memo_2->document()->isUndoAvailable());
    elegir(QStringLiteral("CON333"));
    EXPECT_EQ(w->Text_memo_2->toPlainText(), QStringLiteral("NOTA 3"));
    elegir(QStringLiteral("SIN111"));
    EXPECT_TRUE(w->Text_memo_2->toPlainText().isEmpty());
    EXPECT_FALSE(w->Text_memo_2->document()->isUndoAvailable());
}

// Runs the SegundaEnMotor tests on both database engines.
VORTA_ON_BOTH_ENGINES(SegundaEnMotor);

} // namespace
