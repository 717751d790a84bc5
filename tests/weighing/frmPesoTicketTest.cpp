/*
 * Tests how the weighing window builds a ticket from either tab and sends it to the label printer.
 * CargarValores1 and CargarValores2 fill the numbered Valores_Ticket slots and the DatosEtiqueta
 * label record from the first or second tab. The tests check each slot's text, width and
 * truncation, the locale's decimal mark, and the dates chosen under the FechaHora and BzaFiscal
 * settings. EtiquetaTest then points printer port 7 at `pty`, writes a Ticket.txt template, and
 * checks the bytes that Imprime and ImpEltron send, the dialogs and log lines on failure, and that
 * the port ends closed. Each test runs with the clock fixed at kMomento and with scripted dialogs,
 * and TearDown restores both.
 */
#include "common/PesoVentana.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Clock.h"
#include "tickets/ImprimeTicket.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

#include <chrono>
#include <thread>

namespace {

// The fixed "now" for every build, so the expected dates and times are known.
const QDateTime kMomento(QDate(2026, 12, 14), QTime(9, 5, 7));
// Shown, and logged, whenever a print cannot be done.
const QString kImpresora = QStringLiteral("No es posible imprimir!\nVerifique el correcto funcionamiento de la impresora.");

class TicketTest : public PesoTest
{
protected:
    // Turns the vehicle-control checks off and sets Imprimir to 0, so Imprime prints without
    // asking first.
    void SetUp() override
    {
        PesoTest::SetUp();
        Clock::setNow(kMomento);
        Usuario_Actual = QStringLiteral("OPERADORA DE TURNO DE LA MAÑANA");
        Dialogs::install(&dialogos);
        for (const char *key : {"CtrlModulo", "CtrlChofer", "CtrlChasis", "CtrlAcoplado"})
            ajuste(QString::fromLatin1(key), 0, QStringLiteral("Control_Vehicular"));
        ajuste(QStringLiteral("indicador_1"), 3);
        ajuste(QStringLiteral("Imprimir"), 0);
    }
    // The window is deleted while the scripted dialogs are still installed. The default locale is
    // set back because the tests change it.
    void TearDown() override
    {
        delete w.data();
        Dialogs::install(&scripted());
        Clock::setNow({});
        Usuario_Actual.clear();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        PesoTest::TearDown();
    }

    // Every entry field of one tab, each text marked with the tab's digit so that a build
    // reading the other tab shows.
    void llenar(bool segunda)
    {
        // Each tab's texts carry its digit, 1 or 2, so a slot filled from the wrong tab shows up
        // in the comparison.
        const QString p = segunda ? QStringLiteral("2") : QStringLiteral("1");
        auto combo = [&](QComboBox *primera, QComboBox *otra, const QString &text) {
            (segunda ? otra : primera)->setEditText(text);
        };
        auto linea = [&](QLineEdit *primera, QLineEdit *otra, const QString &text) {
            (segunda ? otra : primera)->setText(text);
        };
        combo(w->DBCombo_Patente, w->DBCombo_Patente_2, QStringLiteral("PAT") + p + QStringLiteral("78901"));
        combo(w->DBCombo_Remitente, w->DBCombo_Remitente_2, p + QStringLiteral("REMITENTE CON UN NOMBRE DE TREINTA"));
        linea(w->Text_CUIT_R, w->Text_CUIT_R_2, p + QStringLiteral("0-11111111-1"));
        combo(w->DBCombo_Destinatario, w->DBCombo_Destinatario_2, p + QStringLiteral("DESTINO"));
        linea(w->Text_CUIT_D, w->Text_CUIT_D_2, p + QStringLiteral("0-22222222-2"));
        combo(w->DBCombo_Transportista, w->DBCombo_Transportista_2, p + QStringLiteral("TRANSPORTE"));
        linea(w->Text_CUIT_T, w->Text_CUIT_T_2, p + QStringLiteral("0-33333333-3"));
        combo(w->DBCombo_Producto, w->DBCombo_Producto_2, p + QStringLiteral("SOJA"));
        combo(w->DBCombo_Chofer, w->DBCombo_Chofer_2, p + QStringLiteral("PEÑA"));
        combo(w->DBCombo_DNI, w->DBCombo_DNI_2, p + QStringLiteral("23456789"));
        combo(w->DBCombo_Acoplado, w->DBCombo_Acoplado_2, QStringLiteral("ACO") + p + QStringLiteral("56789"));
        for (int n = 1; n <= 9; ++n)
            (segunda ? w->Text_Aux_2(n) : w->Text_Aux(n))->setText(QStringLiteral("A%1-%2").arg(n).arg(p));
        // Twelve remark lines, three more than the label's nine lines.
        QStringList lineas;
        for (int n = 1; n <= 12; ++n)
            lineas << QStringLiteral("M%1-%2").arg(n).arg(p);
        (segunda ? w->Text_memo_2 : w->Text_memo)->setPlainText(lineas.join(QLatin1Char('\n')));
    }

    // Builds the ticket of a pass of 15000.5 kg gross and 2660 kg tare.
    void construir(bool segunda)
    {
        // The net is passed explicitly as 15000.5 - 2660 = 12340.5.
        double bruto = 15000.5, tara = 2660, neto = 12340.5;
        if (segunda)
            w->CargarValores2(bruto, tara, neto);
        else
            w->CargarValores1(bruto, tara, neto);
    }

    ScriptedDialogs dialogos;
};

TEST_F(TicketTest, EachPassBuildsEverySlotAndLabelFieldFromItsOwnTab)
{
    struct Case {
        bool segunda;
        bool coma; // a locale that writes a decimal comma
        const char *ticket, *fecha, *entrada, *bruto, *tara, *neto;
    };
    const Case cases[] = {
        {false, false, "23456789", "14/12/2026 - 9:05:07 AM", "14/12/2026 - 9:05:07 AM", " 15000.5", "    2660", " 12340.5"},
        {false, true, "23456789", "14/12/2026 - 09:05:07", "14/12/2026 - 09:05:07", " 15000,5", "    2660", " 12340,5"},
        {true, false, "    4321", "14/12/2026 - 9:05:07 AM", "13/12/2026 - 6:30:00 PM", " 15000.5", "    2660", " 12340.5"},
        {true, true, "    4321", "14/12/2026 - 09:05:07", "13/12/2026 - 18:30:00", " 15000,5", "    2660", " 12340,5"},
    };
    ajuste(QStringLiteral("FechaHora"), 1);
    abrir();
    llenar(false);
    llenar(true);
    // 123456789 has nine digits and is shown as its last eight, "23456789". The pending ticket
    // 4321, used on the second pass, is right-aligned to eight as "    4321".
    w->NroTicket = 123456789;
    w->Ticket_Pendiente = 4321;
    // The second pass's entry time joins the date of Fecha_Pasada1 with the time of Hora_Pasada1,
    // giving 13/12/2026 18:30.
    w->Fecha_Pasada1 = QDateTime(QDate(2026, 12, 13), QTime(0, 0));
    w->Hora_Pasada1 = QDateTime(QDate(1899, 12, 30), QTime(18, 30));
    // The driver tag splits at the dash into the document type and the country. The spaces around
    // " DNI-ARG " do not reach either part.
    Fijar_Tag(w->DBCombo_DNI, QStringLiteral(" DNI-ARG "));
    Fijar_Tag(w->DBCombo_DNI_2, QStringLiteral("CI-URUGUAY"));

    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 pass, %2").arg(c.segunda ? "second" : "first", c.coma ? "comma" : "point").toStdString());
        QLocale::setDefault(c.coma ? QLocale(QLocale::Spanish, QLocale::Argentina)
                                   : QLocale(QLocale::English, QLocale::UnitedStates));
        construir(c.segunda);
        const QString p = c.segunda ? QStringLiteral("2") : QStringLiteral("1");
        const QString tipo = c.segunda ? QStringLiteral("CI") : QStringLiteral("DNI");
        const QString pais = c.segunda ? QStringLiteral("URUGUAY") : QStringLiteral("ARG");
        QStringList memo;
        for (int n = 1; n <= 12; ++n)
            memo << QStringLiteral("M%1-%2").arg(n).arg(p);
        auto aux = [&](int n) { return QStringLiteral("A%1-%2").arg(n).arg(p); };
        const QString fecha = QString::fromUtf8(c.fecha);

        // Expected slots: the sender is cut to 25 characters, the plate and trailer to 8, and the
        // operator to 25. Each weight is right-aligned to 8 with " kg" after it, so 2660 becomes "
        // 2660 kg".
        const QMap<int, QString> esperado = {
            {1, ""},
            {2, ""},
            {3, c.ticket},
            {4, p + "REMITENTE CON UN NOMBRE "},
            {5, p + "0-11111111-1"},
            {6, p + "DESTINO"},
            {7, p + "0-22222222-2"},
            {8, p + "TRANSPORTE"},
            {9, p + "0-33333333-3"},
            {10, "PAT" + p + "7890"},
            {11, p + "SOJA"},
            {12, aux(1)},
            {13, aux(2)},
            {14, aux(3)},
            {15, fecha},
            {16, QString::fromUtf8(c.entrada)},
            {17, QString::fromLatin1(c.bruto) + " kg"},
            {18, QString::fromLatin1(c.tara) + " kg"},
            {19, QString::fromLatin1(c.neto) + " kg"},
            {20, ""},
            {26, aux(4)},
            {27, aux(5)},
            {28, aux(6)},
            {29, p + "PEÑA"},
            {30, p + "23456789"},
            {31, "ACO" + p + "5678"},
            {33, "OPERADORA DE TURNO DE LA "},
            {34, memo.join("\r\n")},
            {38, aux(7)},
            {39, aux(8)},
            {40, aux(9)},
            {41, fecha},
            {42, pais},
            {43, tipo},
        };
        const ValoresTicket &v = w->Valores_Ticket;
        // Slots 0 to 45 that are not in the map must stay invalid QVariants.
        for (int slot = 0; slot < 46; ++slot) {
            if (esperado.contains(slot))
                EXPECT_EQ(v[size_t(slot)].toString(), esperado[slot]) << "slot " << slot;
            else
                EXPECT_FALSE(v[size_t(slot)].isValid()) << "slot " << slot << " is never written";
        }
        // The document type and the country are also written back into the tab's Text_Aux12 and
        // Text_Aux11.
        EXPECT_EQ((c.segunda ? w->Text_Aux12_2 : w->Text_Aux12)->text(), tipo);
        EXPECT_EQ((c.segunda ? w->Text_Aux11_2 : w->Text_Aux11)->text(), pais);

        const Datos_Etiqueta &e = w->DatosEtiqueta;
        EXPECT_EQ(e.Ticket, QString::fromLatin1(c.ticket));
        EXPECT_EQ(e.Bruto, QString::fromLatin1(c.bruto));
        EXPECT_EQ(e.Tara, QString::fromLatin1(c.tara));
        EXPECT_EQ(e.Neto, QString::fromLatin1(c.neto));
        EXPECT_EQ(e.Fecha, QString::fromUtf8(c.entrada));
        EXPECT_EQ(e.Hora, fecha);
        // Slot numbers behind each label column row. Slot 32 is not in the map, so value() expects
        // an empty string there.
        const int columna1[9] = {4, 6, 8, 11, 10, 29, 12, 14, 27};
        const int columna2[9] = {5, 7, 9, 32, 31, 30, 13, 26, 28};
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(e.Codigo[size_t(i)], QStringLiteral("0"));
            EXPECT_EQ(e.Columna1[size_t(i)], esperado.value(columna1[i])) << "first column " << i;
            EXPECT_EQ(e.Columna2[size_t(i)], esperado.value(columna2[i])) << "second column " << i;
            // Only the first nine remark lines go to the label lines, while Memo keeps all twelve.
            EXPECT_EQ(e.LineaMemo[size_t(i)], memo[i]) << "remark line " << i;
        }
        EXPECT_EQ(e.Memo, memo.join("\r\n"));
        EXPECT_EQ(e.Operador, esperado[33]);
    }
}

TEST_F(TicketTest, DatesByFechaHoraAndTheDriverTagSplit)
{
    // With FechaHora at 0, slot 15 holds a time and slot 16 a date, and the entry date is today
    // even on the second pass.
    ajuste(QStringLiteral("FechaHora"), 0);
    abrir();
    struct Case {
        const char *tag, *tipo, *pais;
    };
    // A tag without a dash gives a type and no country, and an empty tag gives neither.
    for (const Case &c : {Case{"DNI-ARG", "DNI", "ARG"}, Case{"DNI", "DNI", ""}, Case{"", "", ""}}) {
        Fijar_Tag(w->DBCombo_DNI_2, QString::fromLatin1(c.tag));
        construir(true);
        const ValoresTicket &v = w->Valores_Ticket;
        EXPECT_EQ(v[15].toTime(), QTime(9, 5, 7)) << "a time value";
        EXPECT_EQ(v[16].toDate(), QDate(2026, 12, 14)) << "today, not the first pass";
        EXPECT_EQ(w->DatosEtiqueta.Hora, QStringLiteral("9:05:07 AM"));
        EXPECT_EQ(w->DatosEtiqueta.Fecha, QStringLiteral("14/12/2026"));
        EXPECT_EQ(v[43].toString(), QString::fromLatin1(c.tipo)) << c.tag;
        EXPECT_EQ(v[42].toString(), QString::fromLatin1(c.pais)) << c.tag;
        // Text_Aux10_2 still gets the joined date and time.
        EXPECT_EQ(w->Text_Aux10_2->text(), QStringLiteral("14/12/2026 - 9:05:07 AM"));
    }
}

TEST_F(TicketTest, TheFiscalPlatformDatesOnlyTheEndOfAMultipleWeighingFromItsStart)
{
    ajuste(QStringLiteral("FechaHora"), 1);
    ajuste(QStringLiteral("BzaFiscal"), 2);
    abrir();
    // With BzaFiscal at 2 and CantMultiple at 2, the entry is the series start at 7:00. With
    // CantMultiple at 0, it is now.
    w->Fecha_Multiple = w->Hora_Multiple = QDateTime(QDate(2026, 12, 14), QTime(7, 0));
    w->CantMultiple = 2;
    construir(false);
    EXPECT_EQ(w->Valores_Ticket[16].toString(), QStringLiteral("14/12/2026 - 7:00:00 AM"));
    // A single weighing after an earlier series enters now.
    w->CantMultiple = 0;
    construir(false);
    EXPECT_EQ(w->Valores_Ticket[16].toString(), QStringLiteral("14/12/2026 - 9:05:07 AM"));
}

TEST_F(TicketTest, ABuildKeepsNothingOfTheTruckBefore)
{
    abrir();
    llenar(false);
    Fijar_Tag(w->DBCombo_DNI, QStringLiteral("DNI-ARG"));
    construir(false);
    // Guard: the first build did fill the ninth remark line.
    ASSERT_EQ(w->DatosEtiqueta.LineaMemo[8], QStringLiteral("M9-1"));

    // The next truck: nothing typed but two remark lines.
    for (QComboBox *box : {w->DBCombo_Patente, w->DBCombo_Remitente, w->DBCombo_Destinatario, w->DBCombo_Transportista,
                           w->DBCombo_Producto, w->DBCombo_Chofer, w->DBCombo_DNI, w->DBCombo_Acoplado})
        box->setEditText(QString());
    for (QLineEdit *box : {w->Text_CUIT_R, w->Text_CUIT_D, w->Text_CUIT_T})
        box->clear();
    for (int n = 1; n <= 9; ++n)
        w->Text_Aux(n)->clear();
    w->Text_memo->setPlainText(QStringLiteral("UNO\nDOS"));
    Fijar_Tag(w->DBCombo_DNI, QString());
    construir(false);

    const ValoresTicket &v = w->Valores_Ticket;
    // After the fields are cleared, every text slot is empty, so nothing is carried over from the
    // truck before.
    for (int slot : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 26, 27, 28, 29, 30, 31, 38, 39, 40, 42, 43})
        EXPECT_EQ(v[size_t(slot)].toString(), QString()) << "slot " << slot;
    const Datos_Etiqueta &e = w->DatosEtiqueta;
    EXPECT_EQ(e.LineaMemo[0], QStringLiteral("UNO"));
    EXPECT_EQ(e.LineaMemo[1], QStringLiteral("DOS"));
    for (size_t i = 2; i < 9; ++i)
        EXPECT_EQ(e.LineaMemo[i], QString()) << "remark line " << i;
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(e.Columna1[i], QString()) << "first column " << i;
}

// ---- The label printer behind Imprime ----

class EtiquetaTest : public TicketTest
{
protected:
    // Routes port 7 to `pty`, sets ModoIDAP, writes a template, and builds a first-tab ticket with
    // ticket number 77 and a non-ASCII sender.
    void SetUp() override
    {
        TicketTest::SetUp();
        ASSERT_TRUE(pty.ok());
        puerto(7, pty);
        ajuste(QStringLiteral("PuertoImp"), 7);
        ajuste(QStringLiteral("ModoIDAP"), 1);
        writeFile(QStringLiteral("Ticket.txt"), QByteArray("\x02L\r\nT[I 087]\r\n{N[N 080] kg}\r\nC[D110]\r\nE\x03"));
        abrir();
        w->DBCombo_Remitente->setEditText(QStringLiteral("ÑANDÚ SA"));
        w->NroTicket = 77;
        construir(false);
    }

    Pty pty;
};

TEST_F(EtiquetaTest, EveryCopyIsOneWriteOfTheTemplatesOutput)
{
    // The expected bytes are one copy of the filled template. Imprime(1, 3, 1) sends three copies
    // back to back and closes the port without a dialog.
    const QByteArray primera = QByteArray("\x02L\r\nT00000077\r\n\r\nC\xD1"
                                          "AND\xDA SA  \r\nE\x03");
    w->Imprime(1, 3, 1);
    EXPECT_EQ(pty.read(), primera + primera + primera);
    EXPECT_FALSE(w->Comm3->PortOpen());
    EXPECT_TRUE(dialogos.messages().isEmpty());

    // A final ticket prints the text between braces.
    w->Imprime(2, 1, 1);
    // With 2 as the first argument, the braced part of the template is printed, with the net of
    // 12340.5.
    EXPECT_EQ(pty.read(), QByteArray("\x02L\r\nT00000077\r\nN 12340.5 kg\r\nC\xD1"
                                     "AND\xDA SA  \r\nE\x03"));
}

TEST_F(EtiquetaTest, FixedDateColumnsAndNothingForADriverNeverGiven)
{
    // A second pass of a truck weighed in without a driver: the pending row's document number 0
    // is what the tab shows.
    writeFile(QStringLiteral("Ticket.txt"), "[F]|[D603]|[E603]");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    Clock::setNow(QDateTime(QDate(2027, 1, 5), QTime(8, 5, 9)));
    w->DBCombo_Chofer_2->setEditText(QString());
    w->DBCombo_DNI_2->setEditText(QStringLiteral("0"));
    construir(true);
    EXPECT_EQ(w->Valores_Ticket[29].toString(), QString());
    EXPECT_EQ(w->Valores_Ticket[30].toString(), QString());
    w->Imprime(2, 1, 1);
    // An empty driver and a document number of 0 leave slots 29 and 30 empty and print as three
    // spaces each.
    EXPECT_EQ(pty.read(), QByteArray("05/01/2027|   |   "));
    // A driver that was given prints.
    w->DBCombo_Chofer_2->setEditText(QStringLiteral("JUAN"));
    w->DBCombo_DNI_2->setEditText(QStringLiteral("102"));
    construir(true);
    w->Imprime(2, 1, 1);
    // "JUAN" is cut to the field width of three.
    EXPECT_EQ(pty.read(), QByteArray("05/01/2027|JUA|102"));
}

TEST_F(EtiquetaTest, NoCopiesOnlyOpenAndCloseThePort)
{
    // With 0 copies the port is opened and closed but nothing is written.
    w->ImpEltron(1, 0);
    EXPECT_FALSE(w->Comm3->PortOpen());
    EXPECT_TRUE(pty.read(50).isEmpty());
    // The port is opened all the same: one that cannot be opened fails.
    ajuste(QStringLiteral("PuertoImp"), 8);
    // Com8 points at a path that does not exist, so opening the port throws.
    ajuste(QStringLiteral("Com8"), path(QStringLiteral("sin-puerto")), QStringLiteral("Puertos"));
    EXPECT_ANY_THROW(w->ImpEltron(1, 0));
}

TEST_F(EtiquetaTest, AnOutputBeyondThePrintersBufferIsSaidAndSentWhole)
{
    // 9000 bytes, beyond the printer's output buffer: the overflow is reported once and logged
    // with the routine name.
    writeFile(QStringLiteral("Ticket.txt"), QByteArray(9000, 'x'));
    dialogos.answer(Msg::OK);
    w->Imprime(1, 1, 1);
    ASSERT_EQ(dialogos.texts(), QStringList{QStringLiteral("Buffer de salida lleno")});
    EXPECT_EQ(dialogos.messages().at(0).title, QStringLiteral("ERROR"));
    EXPECT_EQ(dialogos.messages().at(0).style, Msg::OKOnly | Msg::Critical);
    EXPECT_EQ(avisosLog(), QStringList{QStringLiteral("Buffer de salida lleno\r\nRutina: ImpEltron (Formulario frmPeso)")});
    QByteArray llegado;
    // Reads until all 9000 bytes are in or a read returns nothing.
    while (llegado.size() < 9000) {
        const QByteArray parte = pty.read(500);
        if (parte.isEmpty())
            break;
        llegado += parte;
    }
    EXPECT_EQ(llegado, QByteArray(9000, 'x'));
}

TEST_F(EtiquetaTest, APrinterSlowerThanTheWaitStillGetsEveryByteBeforeThePortCloses)
{
    // Far more than the line holds, to a printer that starts taking data only after the 2 s
    // wait of the copy is over.
    const QByteArray salida(200000, 'z');
    writeFile(QStringLiteral("Ticket.txt"), salida);
    QByteArray llegado;
    // The reader starts only after 2.5 s. `llegado` is read by the test only after join().
    std::thread impresora([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        while (llegado.size() < salida.size()) {
            const QByteArray parte = pty.read(1000);
            if (parte.isEmpty())
                break;
            llegado += parte;
        }
    });
    dialogos.answer(Msg::OK);
    w->Imprime(1, 1, 1);
    impresora.join();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Buffer de salida lleno")});
    // Every byte arrives even though the reader starts late, and the port is closed only after
    // that.
    EXPECT_EQ(llegado.size(), salida.size());
    EXPECT_FALSE(w->Comm3->PortOpen());
}

TEST_F(EtiquetaTest, APrintThatCannotBeDoneSaysSoAndLeavesNothingOpen)
{
    struct Case {
        const char *name;
        std::function<void()> prepare;
    };
    // Holds port 7 open for the "port taken" case.
    PuertoSerie ocupado(QStringLiteral("ocupado"));
    const Case cases[] = {
        {"missing port",
         [&] { ajuste(QStringLiteral("Com7"), path(QStringLiteral("no-such-tty")), QStringLiteral("Puertos")); }},
        {"port taken",
         [&] {
             ocupado.setCommPort(7);
             ocupado.setPortOpen(true);
         }},
        {"port no number", [&] { ajuste(QStringLiteral("PuertoImp"), QStringLiteral("x")); }},
        {"line settings refused", [&] { ajuste(QStringLiteral("PueImpSet"), QStringLiteral("9600,q,8,1")); }},
        {"negative width", [&] { writeFile(QStringLiteral("Ticket.txt"), QByteArray("A[D1-5]B")); }},
        {"unreadable template",
         [&] {
             // A folder named Ticket.txt makes the template unreadable.
             QFile::remove(path(QStringLiteral("Ticket.txt")));
             QDir(folder.path()).mkdir(QStringLiteral("Ticket.txt"));
         }},
        {"ModoIDAP no number", [&] { ajuste(QStringLiteral("ModoIDAP"), QStringLiteral("x")); }},
        {"Imprimir no number", [&] { ajuste(QStringLiteral("Imprimir"), QStringLiteral("x")); }},
    };
    // Each case prepares one failure. The print must show kImpresora once, titled "Error!!!", log
    // it with the Imprime routine, send nothing and leave the port closed.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        dialogos.clear();
        QFile::remove(path(QStringLiteral("Datos.log")));
        dialogos.answer(Msg::OK);
        w->Imprime(1, 2, 1);
        EXPECT_EQ(dialogos.texts(), QStringList{kImpresora});
        EXPECT_EQ(avisosLog(), QStringList{kImpresora + QStringLiteral("\r\nRutina: Imprime (Formulario frmPeso)")});
        EXPECT_EQ(dialogos.messages().value(0).title, QStringLiteral("Error!!!"));
        EXPECT_FALSE(w->Comm3->PortOpen());
        EXPECT_TRUE(pty.read(50).isEmpty());
        // Back to a printer that works.
        ocupado.setPortOpen(false);
        ajuste(QStringLiteral("Com7"), pty.device(), QStringLiteral("Puertos"));
        ajuste(QStringLiteral("PuertoImp"), 7);
        ajuste(QStringLiteral("PueImpSet"), QStringLiteral("9600,n,8,1"));
        ajuste(QStringLiteral("ModoIDAP"), 1);
        ajuste(QStringLiteral("Imprimir"), 0);
        QDir(folder.path()).rmdir(QStringLiteral("Ticket.txt"));
        writeFile(QStringLiteral("Ticket.txt"), QByteArray("OK"));
    }
    // A last print with everything restored still works.
    w->Imprime(1, 1, 1);
    EXPECT_EQ(pty.read(), QByteArray("OK"));
}

TEST_F(EtiquetaTest, AnsweringNoPrintsNothing)
{
    // With Imprimir at 1, Imprime asks first. No sends nothing and leaves the port closed, while
    // Yes prints.
    ajuste(QStringLiteral("Imprimir"), 1);
    dialogos.answer(Msg::No);
    w->Imprime(2, 1, 1);
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("¿Desea imprimir Ticket? ")});
    EXPECT_TRUE(pty.read(50).isEmpty());
    EXPECT_FALSE(w->Comm3->PortOpen());
    dialogos.answer(Msg::Yes);
    w->Imprime(2, 1, 1);
    EXPECT_FALSE(pty.read().isEmpty());
}

} // namespace
