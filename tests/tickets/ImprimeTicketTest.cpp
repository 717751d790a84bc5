/*
 * Tests the ticket printer and its helpers. Each ImprimeTicketTest writes a settings file
 * "Vorta.ini" in which all 44 items of the five ticket models are off the page. It installs a
 * RecordingDevice as the printer, switches items on through Guardar_Config and calls
 * Imprime_Ticket. It then checks the recorded texts, lines, images, page settings, the scripted
 * message box and the Datos.log entries. Documento_Ticket is tested on its own. The last test
 * loads the shipped models and checks that, on the default paper, no two printed fields overlap
 * and none leaves the page.
 */
#include "common/GifFile.h"
#include "common/ProgramFolder.h"
#include "common/RecordingPrinter.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "tickets/ImprimeTicket.h"
#include "tickets/ValoresTicket.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace {

// The only failure text these tests expect: expectPrinterFailure compares both the dialog and the
// log entry against it.
const QString kPrinterMessage =
    QStringLiteral("No es posible imprimir!\nVerifique el correcto funcionamiento de la impresora.");

// A ticket model in section Ticket1 where nothing prints until a test puts items on the page.
class ImprimeTicketTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first, because nuevoModelo writes through its writeFile and path.
        ProgramFolderTest::SetUp();
        nuevoModelo();
    }

    // A settings file without a logo and with every item of model 1 off the page.
    void nuevoModelo()
    {
        // Values are stored with a trailing "." as the settings file keeps them. ImpLogo 0 keeps
        // logos off unless a test turns them on.
        QByteArray text = "[Global]\r\nImpLogo=0.\r\n";
        // All five models are cleared, not only model 1, so a test that switches ModTicket sees
        // only the items it put there itself.
        for (int modelo = 1; modelo <= 5; ++modelo) {
            text += "[Ticket" + QByteArray::number(modelo) + "]\r\n";
            for (int item = 0; item <= 43; ++item)
                text += QByteArray::number(item) + "_E=False.\r\n";
        }
        writeFile(QStringLiteral("Vorta.ini"), text);
        // The printer, the scripted answers and the log are reset here too, so a test that calls
        // nuevoModelo at the top of each loop case starts that case clean.
        nuevaImpresora();
        scripted().clear();
        QFile::remove(path(QStringLiteral("Datos.log")));
    }

    void TearDown() override
    {
        // The installed factory captures this, so it must be removed before the fixture and its
        // device go away.
        Printer::instalar({});
        ProgramFolderTest::TearDown();
    }

    // A fresh recording printer in place of the system's.
    void nuevaImpresora(int paginasPosibles = 1000)
    {
        // The old device is dropped before the new one is made. The lambda reads printer at each
        // call, so it always reaches the current device. paginasPosibles caps the pages that
        // device accepts, and a test passes 1 to refuse the second copy.
        printer.reset();
        printer = std::make_unique<RecordingDevice>();
        Printer::instalar([this, paginasPosibles] { return printer->impresora(paginasPosibles); });
    }

    QStringList texts() const
    {
        QStringList list;
        for (const RecordingDevice::Texto &t : printer->textos)
            list << t.texto;
        return list;
    }

    // The first text that starts with `prefix`.
    RecordingDevice::Texto text(const QString &prefix) const
    {
        for (const RecordingDevice::Texto &t : printer->textos)
            if (t.texto.startsWith(prefix))
                return t;
        // The test continues with an empty Texto, so one missing text does not stop the others
        // from being checked.
        ADD_FAILURE() << "nothing printed starting with " << prefix.toStdString();
        return {};
    }

    // Top of a printed text in twips: its baseline less the ascent of its font.
    double top(const RecordingDevice::Texto &t) const
    {
        // Measured on the recording device, so the ascent is in the same units as the recorded
        // baseline. An item placed at _Y 400 gives a top of 400.
        return t.lugar.y() - QFontMetricsF(t.fuente, printer.get()).ascent();
    }

    void clave(int item, const char *sufijo, const QVariant &valor, int modelo = 1)
    {
        // Writes the key "<item><sufijo>" under "Ticket<modelo>". For example, item 3 with "_C"
        // becomes 3_C in section Ticket1.
        Guardar_Config(QStringLiteral("Ticket") + QString::number(modelo), QString::number(item) + QLatin1String(sufijo),
                       valor);
    }

    // Puts an item on the page with its caption printed, Courier 10.
    void poner(int item, int y, int x, const QString &titulo, int modelo = 1)
    {
        // _E puts the item on the page, _Y and _X place it, _C prints its caption, _T is that
        // caption, and _F, _S and _B set its font.
        clave(item, "_E", true, modelo);
        clave(item, "_Y", y, modelo);
        clave(item, "_X", x, modelo);
        clave(item, "_C", true, modelo);
        clave(item, "_T", titulo, modelo);
        clave(item, "_F", QStringLiteral("Courier"), modelo);
        clave(item, "_S", 10, modelo);
        clave(item, "_B", false, modelo);
    }

    void global(const char *key, const QVariant &value)
    {
        Guardar_Config(QStringLiteral("Global"), QLatin1String(key), value);
    }

    void logo(const QString &name, int width, int height)
    {
        ASSERT_TRUE(writeGif(path(name), width, height));
        // Reading the file back at the same size ensures that a failing logo assertion points at
        // the printer and not at the GIF.
        ASSERT_EQ(QImage(path(name)).size(), QSize(width, height));
    }

    void expectPrinterFailure()
    {
        // A failure must show exactly one OK-only exclamation box, log the same text naming
        // Imprime_Ticket, and abort the job.
        ASSERT_EQ(scripted().messages().size(), 1);
        EXPECT_EQ(scripted().messages()[0].text, kPrinterMessage);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Error!!!"));
        EXPECT_EQ(scripted().messages()[0].style, Msg::OKOnly | Msg::Exclamation);
        EXPECT_EQ(avisosLog(), QStringList{kPrinterMessage + QStringLiteral("\r\nRutina: Imprime_Ticket")});
        EXPECT_TRUE(printer->abortado);
    }

    // Metrics of the font the tests' items print in, in twips.
    QFontMetricsF courier10() const
    {
        QFont courier(QStringLiteral("Courier"));
        // The TypeWriter hint picks a monospace substitute where Courier is missing, the same way
        // the printed items are measured.
        courier.setStyleHint(QFont::TypeWriter);
        courier.setPointSizeF(10);
        return QFontMetricsF(courier, printer.get());
    }

    std::unique_ptr<RecordingDevice> printer;
    // For most items the value sits at index item + 1 (item 14 at 15, item 2 at 3). The remarks of
    // item 43 are read from 34.
    ValoresTicket valores;
};

TEST_F(ImprimeTicketTest, ExitTimeTareNetAndTheManualTareNoteFollowThePassKind)
{
    const int items[] = {14, 16, 17, 18, 19};
    for (int item : items) {
        // Each item gets its own row, at Y = 200 × item.
        poner(item, 200 * item, 0, QStringLiteral("I%1:").arg(item));
        valores[item + 1] = QStringLiteral("v");
    }
    struct Case {
        int pasada;
        QStringList printed;
    };
    // Pass kind 0 prints all five items, kind 2 drops item 19, and kinds 1 and 5 keep only item
    // 16.
    const Case cases[] = {
        {0, {"I14:v", "I16:v", "I17:v", "I18:v", "I19:v"}},
        {1, {"I16:v"}},
        {2, {"I14:v", "I16:v", "I17:v", "I18:v"}},
        {5, {"I16:v"}},
    };
    for (const Case &c : cases) {
        // A fresh device per case, so each case sees only its own texts.
        nuevaImpresora();
        Imprime_Ticket(c.pasada, 1, valores);
        EXPECT_EQ(texts(), c.printed) << "pass kind " << c.pasada;
    }
}

TEST_F(ImprimeTicketTest, CaptionOffPrintsTheValueAloneAndXMinusOneContinuesTheLine)
{
    poner(2, 400, 600, QStringLiteral("Ticket:"));
    // X -1 places item 3 right after item 2 on the same line. With its caption off, its _T text
    // never appears.
    poner(3, 400, -1, QStringLiteral("Rte:"));
    clave(3, "_C", false);
    clave(3, "_T", QStringLiteral("never read"));
    valores[3] = QStringLiteral("    1234");
    valores[4] = QStringLiteral("ACME");

    Imprime_Ticket(1, 1, valores);

    ASSERT_EQ(texts(), (QStringList{"Ticket:    1234", "ACME"}));
    const RecordingDevice::Texto first = text("Ticket:");
    const RecordingDevice::Texto second = text("ACME");
    EXPECT_EQ(first.lugar.x(), 600);
    EXPECT_NEAR(top(first), 400, 0.01);
    // The Courier 10 width of "Ticket:    1234" is where the second text must begin: 600 + width.
    const double width = courier10().horizontalAdvance(first.texto);
    EXPECT_GT(width, 0);
    EXPECT_NEAR(second.lugar.x(), 600 + width, 0.01);
    EXPECT_NEAR(top(second), 400, 0.01);
}

TEST_F(ImprimeTicketTest, FiscalScalesAddKilogramsToAux8AndAux9Only)
{
    for (int item : {16, 35, 36, 37})
        poner(item, 200 * item, 0, QString());
    valores[17] = QStringLiteral("   12340 kg");
    valores[38] = QStringLiteral("7");
    valores[39] = QStringLiteral("8");
    valores[40] = QStringLiteral("9");
    struct Case {
        QVariant bzaFiscal;
        QStringList printed;
    };
    const Case cases[] = {
        {QVariant(), {"   12340 kg", "7", "8", "9"}},
        {0, {"   12340 kg", "7", "8", "9"}},
        {1, {"   12340 kg", "7", "8 kg", "9 kg"}},
        {2, {"   12340 kg", "7", "8 kg", "9 kg"}},
    };
    for (const Case &c : cases) {
        // An invalid value writes no key, so the first case tests the default. The keys persist
        // across cases, which is why that case must come first.
        if (c.bzaFiscal.isValid())
            global("BzaFiscal", c.bzaFiscal);
        nuevaImpresora();
        Imprime_Ticket(0, 1, valores);
        EXPECT_EQ(texts(), c.printed) << c.bzaFiscal.toString().toStdString();
    }
}

TEST_F(ImprimeTicketTest, EveryCopyIsAPageOfOneDocumentWithItsNumber)
{
    poner(42, 3000, 100, QStringLiteral("Copia "));

    Imprime_Ticket(1, 3, valores);

    EXPECT_EQ(printer->paginas, 3);
    EXPECT_FALSE(printer->abortado);
    ASSERT_EQ(printer->textos.size(), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(printer->textos[c].texto, QStringLiteral("Copia %1 de 3").arg(c + 1));
        // Pages count from 1, and each copy lands on its own page of the same job.
        EXPECT_EQ(printer->textos[c].pagina, c + 1);
    }
}

TEST_F(ImprimeTicketTest, NoCopiesPrintNothing)
{
    poner(0, 0, 0, QStringLiteral("EMPRESA"));
    Imprime_Ticket(1, 0, valores);
    EXPECT_TRUE(printer->textos.isEmpty());
    // Zero copies do not even reach the page setup.
    EXPECT_TRUE(printer->ajustes.isEmpty());
}

TEST_F(ImprimeTicketTest, SeparatorRunsAcrossThePageBelowItsTop)
{
    poner(22, 3000, 5000, QStringLiteral("ignored"));

    Imprime_Ticket(1, 1, valores);

    ASSERT_EQ(printer->rayas.size(), 1);
    // The separator is drawn 120 below its _Y (3000 becomes 3120), runs from 240 to 11120 whatever
    // its _X, is 3 thick and prints no caption.
    EXPECT_EQ(printer->rayas[0].linea, QLineF(240, 3120, 11120, 3120));
    EXPECT_EQ(printer->rayas[0].grosor, 3);
    EXPECT_TRUE(printer->textos.isEmpty());
}

TEST_F(ImprimeTicketTest, RemarksContinueAtTheLeftEdgeOneLineLower)
{
    poner(43, 5000, 300, QStringLiteral("Obs:"));
    valores[34] = QStringLiteral("uno\r\ndos");

    Imprime_Ticket(1, 1, valores);

    // Each remark line gets three spaces of lead: after the caption on the first line, and alone
    // on the next.
    ASSERT_EQ(texts(), (QStringList{"Obs:   uno", "   dos"}));
    const RecordingDevice::Texto first = printer->textos[0];
    const RecordingDevice::Texto second = printer->textos[1];
    EXPECT_EQ(first.lugar.x(), 300);
    EXPECT_NEAR(top(first), 5000, 0.01);
    EXPECT_EQ(second.lugar.x(), 0);
    // The second line starts at X 0 and sits one Courier 10 line spacing lower.
    EXPECT_NEAR(top(second), 5000 + courier10().lineSpacing(), 0.01);
}

TEST_F(ImprimeTicketTest, LogoOfTheActiveScaleAtHalfItsSizeInHundredthsOfAMillimetre)
{
    poner(0, 0, 0, QStringLiteral("EMPRESA"));
    logo(QStringLiteral("Logo1.gif"), 96, 48); // 2540 x 1270 hundredths of a millimetre
    logo(QStringLiteral("LOGO2.GIF"), 192, 96);
    struct Case {
        QVariant impLogo;
        int nbalanza;
        double width; // 0: no logo
        double height;
    };
    const Case cases[] = {
        {1, 1, 1270, 635}, {QStringLiteral("True"), 2, 2540, 1270}, {0, 1, 0, 0}, {1, 3, 0, 0}, // no Logo3.gif
    };
    for (const Case &c : cases) {
        global("ImpLogo", c.impLogo);
        nuevaImpresora();
        Imprime_Ticket(1, 1, valores, c.nbalanza);
        ASSERT_EQ(printer->imagenes.size(), c.width > 0 ? 1 : 0) << "scale " << c.nbalanza;
        EXPECT_EQ(texts(), QStringList{"EMPRESA"});
        if (c.width > 0) {
            EXPECT_EQ(printer->imagenes[0].lugar, QRectF(10, 10, c.width, c.height));
        }
    }
}

// Another program rewrites the settings file (in the same second, to the same size) and the
// logo between two tickets: the second ticket prints what they hold now.
TEST_F(ImprimeTicketTest, ASettingsFileAndLogoChangedBetweenTwoTicketsReachTheSecond)
{
    poner(0, 0, 0, QStringLiteral("EMPRESA"));
    global("ImpLogo", 1);
    logo(QStringLiteral("Logo1.gif"), 96, 48);
    Imprime_Ticket(1, 1, valores, 1);
    ASSERT_EQ(texts(), QStringList{"EMPRESA"});
    ASSERT_EQ(printer->imagenes.size(), 1);

    QFile file(path("Vorta.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Both captions are seven letters long, so the rewritten file keeps its size. The second
    // ticket must still pick up the change.
    QByteArray text = file.readAll();
    file.close();
    writeFile(QStringLiteral("Vorta.ini"), text.replace("EMPRESA", "BALANZA"));
    logo(QStringLiteral("Logo1.gif"), 192, 96);
    nuevaImpresora();
    Imprime_Ticket(1, 1, valores, 1);
    EXPECT_EQ(texts(), QStringList{"BALANZA"});
    ASSERT_EQ(printer->imagenes.size(), 1);
    // The new 192×96 logo prints at half size: 2540×1270.
    EXPECT_EQ(printer->imagenes[0].lugar, QRectF(10, 10, 2540, 1270));
}

TEST_F(ImprimeTicketTest, PageSetUpByPaperAndOrientation)
{
    struct Case {
        QVariant tamPapel;
        QVariant orientacion;
        QList<int> refused;
        // Defaults ask for paper 11 and orientation 2, while 0 and 0 ask for 9 and 1. Value 2, or
        // a name such as "A4", sets neither. When paper 11 is refused, only that attempt is
        // recorded, and the page still prints.
        QList<QPair<int, int>> settings; // (paper 0 / orientation 1, code)
    };
    const Case cases[] = {
        {QVariant(), QVariant(), {}, {{0, 11}, {1, 2}}},
        {0, 0, {}, {{0, 9}, {1, 1}}},
        {2, 2, {}, {}},
        {QStringLiteral("A4"), 0, {}, {}},
        {1, 1, {11}, {{0, 11}}},
    };
    for (const Case &c : cases) {
        // Settings from the previous case would otherwise linger, and papelesRechazados belongs to
        // the device that nuevoModelo makes.
        nuevoModelo();
        poner(0, 0, 0, QStringLiteral("EMPRESA"));
        if (c.tamPapel.isValid())
            global("TamPapel", c.tamPapel);
        if (c.orientacion.isValid())
            global("Orientacion", c.orientacion);
        printer->papelesRechazados = c.refused;

        Imprime_Ticket(1, 1, valores);

        QList<QPair<int, int>> settings;
        for (const RecordingDevice::Ajuste &a : printer->ajustes)
            settings.append({a.que, a.codigo});
        EXPECT_EQ(settings, c.settings) << c.tamPapel.toString().toStdString();
        EXPECT_EQ(texts(), QStringList{"EMPRESA"});
        EXPECT_EQ(printer->paginas, 1);
    }
}

TEST_F(ImprimeTicketTest, AValueThatIsNoTruthOrNumberStopsThePrintWithTheMessage)
{
    struct Case {
        const char *key;
        QVariant value;
    };
    const Case cases[] = {
        {"3_E", QString()}, // a stored "." reads back empty
        {"3_S", QStringLiteral("x")},
        {"3_Y", QStringLiteral("arriba")},
        {"3_B", QStringLiteral("quizas")},
    };
    for (const Case &c : cases) {
        nuevoModelo();
        poner(2, 0, 0, QStringLiteral("Ticket:"));
        poner(3, 200, 0, QStringLiteral("Rte:"));
        poner(4, 400, 0, QStringLiteral("CUIT:"));
        // Written after poner, so the bad value replaces the good one for item 3.
        Guardar_Config(QStringLiteral("Ticket1"), QLatin1String(c.key), c.value);

        // Queues the OK answer for the failure box, so the message does not wait for a user.
        scripted().answer(Msg::OK);
        Imprime_Ticket(1, 2, valores);

        SCOPED_TRACE(c.key);
        expectPrinterFailure();
        // Printing stops at the bad item, so item 4 never reaches the page.
        EXPECT_FALSE(texts().contains(QStringLiteral("CUIT:")));
    }
}

TEST_F(ImprimeTicketTest, APrinterThatRefusesOutputAbortsTheJob)
{
    poner(2, 0, 0, QStringLiteral("Ticket:"));
    poner(3, 200, 0, QStringLiteral("Rte:"));
    // With room for one page, the second copy is refused. The first copy's texts are still
    // recorded before the abort.
    nuevaImpresora(1); // no second page

    scripted().answer(Msg::OK);
    Imprime_Ticket(1, 2, valores);

    expectPrinterFailure();
    EXPECT_EQ(texts(), (QStringList{"Ticket:", "Rte:"}));
}

TEST_F(ImprimeTicketTest, TheModelIsTheOneModTicketNamesWhateverTheScale)
{
    global("ModTicket", 3);
    global("BzaFiscal", 1);
    poner(0, 0, 0, QStringLiteral("MODELO 3"), 3);
    poner(0, 0, 0, QStringLiteral("MODELO 1"), 1);
    poner(0, 0, 0, QStringLiteral("MODELO 5"), 5);

    // ModTicket alone chooses the model. BzaFiscal and the pass kind do not change which model
    // prints.
    Imprime_Ticket(2, 1, valores);

    EXPECT_EQ(texts(), QStringList{"MODELO 3"});
}

TEST_F(ImprimeTicketTest, AnItemWithoutKeysPrintsItsDefaults)
{
    clave(0, "_E", 1);
    QFile file(path("Vorta.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // Removes the 0_E line that clave just wrote, so item 0 has no keys at all. Everything it
    // prints then comes from its defaults: "1" at (1,1) in a bold font named "1" at size 1.
    text.replace(QByteArray("\r\n0_E=1.\r\n"), QByteArray("\r\n")); // item 0 keeps no key at all
    writeFile(QStringLiteral("Vorta.ini"), text);

    Imprime_Ticket(1, 1, valores);

    ASSERT_EQ(texts(), QStringList{"1"});
    const RecordingDevice::Texto t = printer->textos[0];
    EXPECT_EQ(t.lugar.x(), 1);
    EXPECT_NEAR(top(t), 1, 0.01);
    EXPECT_EQ(t.fuente.family(), QStringLiteral("1"));
    EXPECT_EQ(t.fuente.pointSizeF(), 1);
    EXPECT_TRUE(t.fuente.bold());
}

TEST_F(ImprimeTicketTest, DatesPrintInFixedColumnsAndTimesInTheUsersForm)
{
    poner(14, 0, 0, QStringLiteral("Salida "));
    poner(15, 200, 0, QStringLiteral("Entrada "));
    valores[15] = QTime(14, 5, 9);
    valores[16] = QDate(2027, 1, 5);
    struct Case {
        QLocale locale;
        QStringList impreso;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), {"Salida 2:05:09 PM", "Entrada 05/01/2027"}},
        // The short form here is 5/1/27.
        {QLocale(QLocale::Spanish, QLocale::Argentina), {"Salida 14:05:09", "Entrada 05/01/2027"}},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        nuevaImpresora();
        Imprime_Ticket(2, 1, valores);
        EXPECT_EQ(texts(), c.impreso) << c.locale.name().toStdString();
        EXPECT_EQ(Datos_De_Ticket(valores).Fecha, QStringLiteral("05/01/2027"));
        EXPECT_EQ(Texto_Ticket(QDateTime(QDate(2027, 1, 5), QTime(14, 5, 9))).left(11), QStringLiteral("05/01/2027 "));
    }
    // The default locale is shared by the whole process, so it is set back before other tests run.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Ends on a real PDF file: three copies, three pages.
TEST_F(ImprimeTicketTest, APdfOfThreeCopiesHasThreePages)
{
    poner(0, 0, 0, QStringLiteral("EMPRESA"));
    poner(20, 400, 0, QString());
    poner(42, 800, 0, QStringLiteral("Copia "));
    logo(QStringLiteral("Logo1.gif"), 60, 30);
    global("ImpLogo", 1);
    const QString pdf = path("ticket.pdf");
    Printer::instalar([pdf] { return Printer::Pdf(pdf); });

    Imprime_Ticket(1, 3, valores);

    Printer::instalar({});
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromLatin1(file.readAll());
    // "[^s]" excludes the "/Pages" tree node, so only page objects are counted, one for each copy.
    EXPECT_EQ(content.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 3);
}

TEST_F(ImprimeTicketTest, WithoutASystemPrinterTheMessageShows)
{
    // With a real printer present, the system printer would take the job and no message would
    // appear.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    Printer::instalar({});
    poner(0, 0, 0, QStringLiteral("EMPRESA"));

    scripted().answer(Msg::OK);
    Imprime_Ticket(1, 1, valores);

    ASSERT_EQ(scripted().texts(), QStringList{kPrinterMessage});
}

} // namespace

namespace {

// A document number prints blank where the weighing records store 0 for it.
TEST(DocumentoTicket, BlankWhereTheRecordStoresNoNumber)
{
    // Empty, all-zero, letter-only and negative values print blank. Digits, and digits followed by
    // letters, print as given.
    for (const auto &[dni, impreso] :
         {std::pair{"", ""}, {"0", ""}, {"000", ""}, {"abc", ""}, {"-5", ""}, {"123456789", "123456789"}, {"12AB", "12AB"}})
        EXPECT_EQ(Documento_Ticket(QString::fromLatin1(dni)), QString::fromLatin1(impreso)) << dni;
}

} // namespace

namespace {

// The ticket models the installation ships with.
class ModelosEntregadosTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        QFile::remove(path(QStringLiteral("Vorta.ini")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORTA_SOURCE_DIR "/assets/Vorta.ini"), path(QStringLiteral("Vorta.ini"))));
        // Owner write permission lets Guardar_Config save into the copied file.
        QFile::setPermissions(path(QStringLiteral("Vorta.ini")), QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        Printer::instalar({});
        ProgramFolderTest::TearDown();
    }
};

// What a printed text covers: its advance, from the top of its capitals to the foot of its
// descenders.
QRectF Cubre(const RecordingDevice::Texto &t, RecordingDevice &papel)
{
    const QFontMetricsF m(t.fuente, &papel);
    // The descent is taken from the lowest letters, so the box reaches as low as any text could.
    // Its top is the baseline less the capital height.
    const qreal pie = m.tightBoundingRect(QStringLiteral("gjpqy")).bottom();
    return QRectF(t.lugar.x(), t.lugar.y() - m.capHeight(), m.horizontalAdvance(t.texto), m.capHeight() + pie);
}

TEST_F(ModelosEntregadosTest, EveryFieldPrintsClearOfTheOthersWithinTheDefaultPaper)
{
    // The fiscal platform adds " kg" to aux 8 and 9.
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("BzaFiscal"), 1);
    // The default paper, A5 across, with the margins a printer keeps.
    const std::unique_ptr<Printer> pdf = Printer::Pdf(path(QStringLiteral("papel.pdf")));
    // The same paper and orientation codes the defaults ask for in PageSetUpByPaperAndOrientation.
    // The recording page then takes that PDF's printable size.
    ASSERT_TRUE(pdf->setPaperSize(11) && pdf->setOrientation(2));
    RecordingDevice papel(int(pdf->ScaleWidth()), int(pdf->ScaleHeight()));
    papel.instalar();
    const QRectF pagina(0, 0, papel.width(), papel.height());

    // Every slot as wide as the ticket takes it.
    const QString largo(40, QLatin1Char('W'));
    Datos_Ticket datos;
    // Every text slot gets 40 W's, the widest letter, so each field takes as much room as it can.
    for (QString *texto : {&datos.remitente, &datos.cuitRemitente, &datos.destinatario, &datos.cuitDestinatario,
                           &datos.transportista, &datos.cuitTransportista, &datos.patente, &datos.producto, &datos.chofer,
                           &datos.documento, &datos.acoplado, &datos.operador})
        *texto = largo;
    for (std::optional<QString> &aux : datos.aux)
        aux = largo;
    datos.ticket = datos.bruto = datos.tara = datos.neto = QStringLiteral("12345678");
    datos.hora = datos.fecha = Fecha_Y_Hora(QDate(2026, 12, 31), QTime(23, 59, 59));
    datos.observaciones = QString(30, QLatin1Char('W'));
    const ValoresTicket valores = Valores_De_Ticket(datos);

    // Each model is chosen through ModTicket, and the recorded marks are cleared between models.
    for (int modelo = 1; modelo <= 5; ++modelo) {
        SCOPED_TRACE(modelo);
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("ModTicket"), modelo);
        papel.textos.clear();
        papel.rayas.clear();
        Imprime_Ticket(0, 1, valores);
        ASSERT_TRUE(scripted().messages().isEmpty());

        QList<QPair<QString, QRectF>> marcas;
        for (const RecordingDevice::Texto &t : papel.textos)
            marcas.append({t.texto, Cubre(t, papel)});
        for (const RecordingDevice::Raya &r : papel.rayas)
            marcas.append({QStringLiteral("línea"), QRectF(r.linea.p1(), r.linea.p2()).adjusted(0, -r.grosor / 2, 0, r.grosor / 2)});
        // Every mark must lie inside the page, and each pair is checked once for overlap.
        for (qsizetype i = 0; i < marcas.size(); ++i) {
            EXPECT_TRUE(pagina.contains(marcas[i].second)) << marcas[i].first.toStdString();
            for (qsizetype j = i + 1; j < marcas.size(); ++j)
                EXPECT_FALSE(marcas[i].second.intersects(marcas[j].second))
                    << marcas[i].first.toStdString() << " over " << marcas[j].first.toStdString();
        }
    }
}

} // namespace
