/*
 * Exercises the pending-records browser frmPENDFILE against a test database: opening and captions,
 * sorting by caption, plate search, deletion by level, entry of the sixth auxiliary value, the
 * five-hour list, the ticket reprint, the printed list, the spreadsheet export, the layout of its
 * widgets, and its behaviour after the database file is replaced under the open window. Rows are
 * inserted through Pendiente, and the fixtures set the globals, locale and clock that the window
 * reads before it is opened. Dialog answers, typed texts and file choices are queued on scripted()
 * before the click that raises them, and they are consumed in that order. BothEnginesTest suites
 * repeat their tests on each database engine.
 */
#include "records/frmPENDFILE.h"
#include "records/frmControlados.h"
#include "records/frmPLANILLA.h"

#include "PatentesLista.h"
#include "common/CopiaBase.h"
#include "common/ModalDialogs.h"
#include "common/Openpyxl.h"
#include "common/OtraHerramienta.h"
#include "common/Indicador.h"
#include "common/LugarVentana.h"
#include "common/RecordingPrinter.h"
#include "common/RevisionDisenio.h"
#include "common/Rotulos.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "common/XlsxRead.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/frmBusqueda.h"
#include "platform/Clock.h"
#include "platform/RuntimeError.h"
#include "platform/Spreadsheet.h"

#include <QDate>
#include <QFile>
#include <QFrame>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QPushButton>
#include <QTime>
#include <QToolButton>

namespace {

using Columnas = QList<QPair<QString, QVariant>>;

// A pending row with its ticket, plate, first pass and the given columns.
void Pendiente(const TestDatabase &base, int ticket, const QString &patente, const QDate &fecha, const QTime &hora,
               const Columnas &mas = {})
{
    // Default columns for every pending row. VALOR3 holds the first pass as minutes since
    // midnight, so 09:30 gives 570. PESO is 1000 plus the ticket, so ticket 12 weighs 1012, which
    // the first test reads back from the weight label.
    QStringList nombres{"TICKET", "PATENTE", "FECHA_1", "HORA_1", "VALOR3", "PESO", "CONTROLV", "BALPAS1"};
    QVariantList valores{ticket, patente, fecha, hora, hora.hour() * 60 + hora.minute(), 1000 + ticket, false, "Bal 1"};
    // An override whose column is already listed replaces that column's default value in place.
    // Any other override is appended as a new column, so the names and values stay paired by
    // position.
    for (const auto &[nombre, valor] : mas) {
        const qsizetype i = nombres.indexOf(nombre);
        if (i >= 0) {
            valores[i] = valor;
        } else {
            nombres << nombre;
            valores << valor;
        }
    }
    // One "?" placeholder per column, so ejecutar binds valores to the columns in the same order.
    QStringList marcas(nombres.size(), QStringLiteral("?"));
    base.ejecutar(QStringLiteral("INSERT INTO Pendientes (%1) VALUES (%2)").arg(nombres.join(','), marcas.join(',')),
                  valores);
}

// Fixed reference day for the rows. The tests that set Clock place "now" relative to this day, so
// the five-hour windows and the list header are reproducible.
const QDate HOY(2024, 6, 7);

class PendientesTest : public DatabaseTest
{
protected:
    // The window reads these globals. Lista_Abierta starts true so that the tests can check that
    // closing the window, or failing to open it, clears the flag. Operador is a level that does
    // not show the delete button.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Lista_Abierta = true;
        Nivel_Usuario = QStringLiteral("Operador");
        Usuario_Actual = QStringLiteral("JUAN");
    }

    // Form_Load must succeed for every test that uses this helper. The caller owns the window and
    // it is destroyed at the end of the scope.
    std::unique_ptr<frmPENDFILE> abrir()
    {
        auto w = std::make_unique<frmPENDFILE>();
        EXPECT_TRUE(w->Form_Load());
        return w;
    }
    // Tickets go to the label printer at `pty`, printed from `plantilla`.
    void etiquetadora(const Pty &pty, const char *plantilla)
    {
        // Com7 is pointed at the pseudo-terminal and PuertoImp 7 selects that port. Ticket.txt is
        // the label template that the reprint fills, so the bytes read back from the pty are the
        // filled template.
        Guardar_Config("Puertos", "Com7", pty.device());
        Guardar_Config("Global", "PuertoImp", 7);
        Guardar_Config("Global", "ModoIDAP", 3);
        writeFile("Ticket.txt", plantilla);
    }
    void Buscar(frmPENDFILE &w, const QString &texto)
    {
        // The handler must be registered before the double-click, because the search dialog is
        // modal. It types the text and confirms. The double-click on the plate value (key 10) is
        // what opens the search.
        whenModal<frmBusqueda>([texto](frmBusqueda &d) {
            d.TxtDato->setText(texto);
            d.CmdOkDato->click();
        });
        w.Lbl_Dato_DblClick(10);
    }
};

TEST_F(PendientesTest, OpensInTicketOrderWithTheModelsCaptionsAndTheRowsTexts)
{
    // ModTicket "2" makes the captions come from the Ticket2 section. A key "n_T" lands on caption
    // n+1, so 9_T labels the plate caption at key 10.
    Guardar_Config("Global", "ModTicket", "2");
    Guardar_Config("Ticket2", "9_T", "Chapa:");
    // Inserted first but with the higher ticket, so the browser's ticket order must show AAA111
    // first.
    Pendiente(*base, 12, "BBB222", HOY, QTime(8, 0), {{"ING_EGR", "E"}, {"CONTROLV", true}, {"R_NOMBRE", "ACME"}});
    Pendiente(*base, 11, "AAA111", HOY, QTime(9, 30), {{"ING_EGR", "-"}});
    auto w = abrir();
    EXPECT_EQ(w->Lbl_Campo.value(10)->text(), "Chapa:");
    EXPECT_EQ(w->Lbl_Campo.value(4)->text(), "1");
    EXPECT_EQ(w->Lbl_Campo.value(16)->text(), "F&H 1º pasada:");
    EXPECT_EQ(w->Data1->Caption(), "Pendiente: 1/2");
    EXPECT_EQ(Patente(*w), "AAA111");
    // An ING_EGR of "-" shows dashes and "E" shows "Egreso". CONTROLV false reads "NO PASO" and
    // true reads "PASO".
    EXPECT_EQ(w->Label12->text(), "-----");
    EXPECT_EQ(w->lblCV->text(), "NO PASO");
    w->Data1->cmdSiguiente->click();
    EXPECT_EQ(w->Label12->text(), "Egreso");
    EXPECT_EQ(w->lblCV->text(), "PASO");
    EXPECT_EQ(w->Lbl_Dato.value(4)->text(), "ACME");
    EXPECT_EQ(w->Lbl_Dato.value(17)->text(), "1012");
    // Rejecting the window is expected to clear Lista_Abierta.
    w->reject();
    EXPECT_FALSE(Lista_Abierta);
}

TEST_F(PendientesTest, CaptionsEndBeforeTheirValuesAndButtonsShowTheirsWhole)
{
    // The shipped model's texts.
    Guardar_Config("Ticket1", "9_T", "PATENTE:");
    // Only the plate and ticket captions are set. The other captions keep the texts the window
    // gives them.
    Guardar_Config("Ticket1", "2_T", "TICKET:");
    auto w = abrir();
    // Every caption must end before the value label of the same key begins. The failing caption's
    // text is printed on error.
    for (auto i = w->Lbl_Campo.cbegin(); i != w->Lbl_Campo.cend(); ++i)
        EXPECT_TRUE(Termina_Antes(i.value(), w->Lbl_Dato.value(i.key()))) << i.value()->text().toStdString();
    // Only the window's direct children are checked, each for a caption slack of at least
    // Holgura_Minima.
    for (const QPushButton *boton : w->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        EXPECT_GE(Holgura_Rotulo(boton), Holgura_Minima) << boton->text().toStdString();
}

// The buttons of the last row are drawn in one font, each its caption whole, apart from each
// other and no further right than the remarks box.
TEST_F(PendientesTest, TheLastRowsButtonsShareOneFontAndStandApart)
{
    auto w = abrir();
    // Left-to-right order of the bottom row. Each button must share the first button's font and
    // start at least one pixel after the right edge of the button before it.
    const QList<QPushButton *> fila = {w->Cmd_Ticket, w->cmd_Imprimir, w->cmdGrid, w->Cmd_Exportar};
    for (qsizetype i = 1; i < fila.size(); ++i) {
        EXPECT_TRUE(fila[i]->font() == fila[0]->font()) << fila[i]->text().toStdString();
        EXPECT_GT(fila[i]->x(), fila[i - 1]->geometry().right() + 1) << fila[i]->text().toStdString();
    }
    EXPECT_LE(fila.last()->geometry().right(), w->Txt_Info->geometry().right());
}

TEST_F(PendientesTest, AWrongTableSaysSoAndOpensNoWindow)
{
    // The pending table is pointed at a name that is not in the database. exec must then show a
    // single OK message and return Rejected without showing the browser.
    Fijar_Tabla("Pendientes", base->cadena(), "NoHay");
    scripted().answer(Msg::OK);
    frmPENDFILE w;
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    EXPECT_EQ(scripted().texts(), QStringList{"La referencia de datos es incorrecta."});
    EXPECT_FALSE(Lista_Abierta);
}

TEST_F(PendientesTest, DeleteButtonFollowsTheLevelSpelledExactly)
{
    // The comparison is exact and case-sensitive: "superior" in lower case hides the button just
    // as the other levels do.
    const std::pair<const char *, bool> niveles[] = {
        {"Instalador", true}, {"Superior", true}, {"superior", false}, {"Operador", false}, {"Gerencia", false}};
    for (const auto &[nivel, visible] : niveles) {
        Nivel_Usuario = nivel;
        auto w = abrir();
        EXPECT_EQ(!w->cmdDelete->isHidden(), visible) << nivel;
    }
}

TEST_F(PendientesTest, DeletingAsksKeepsOnCancelRemovesOnOkAndReportsAFailure)
{
    Nivel_Usuario = "Superior";
    for (int t = 1; t <= 3; ++t)
        Pendiente(*base, t, QStringLiteral("PAT%1").arg(t), HOY, QTime(8, t));
    auto w = abrir();
    // Moves to PAT2, the second row in ticket order.
    w->Data1->cmdSiguiente->click();
    scripted().answer(Msg::Cancel);
    w->cmdDelete->click();
    EXPECT_EQ(scripted().texts(), QStringList{"Desea eliminar el pendiente PAT2 ? "});
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Pendientes").toInt(), 3);

    // After the deletion the browser stands on the following row, PAT3.
    scripted().answer(Msg::OK);
    w->cmdDelete->click();
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Pendientes WHERE PATENTE = 'PAT2'").toInt(), 0);
    EXPECT_EQ(Patente(*w), "PAT3");

    // Another workstation removed the row meanwhile.
    base->ejecutar("DELETE FROM Pendientes WHERE PATENTE = 'PAT3'");
    // Two OK answers are queued: one for the confirmation and one for the failure message that
    // follows, because the row is gone. The browser stays on PAT3.
    scripted().clear();
    scripted().answer(Msg::OK);
    scripted().answer(Msg::OK);
    w->cmdDelete->click();
    EXPECT_EQ(scripted().texts().last(), "No se pudo eliminar el pendiente.");
    EXPECT_EQ(Patente(*w), "PAT3");
}

TEST_F(PendientesTest, SixthAuxiliaryValueStoresTheLeadingNumberInBothColumns)
{
    // The caption for key 27 becomes both the prompt ("Ingrese " plus the caption) and the title
    // of the input box that double-clicking value 28 opens.
    Guardar_Config("Ticket1", "27_T", "Humedad:");
    Pendiente(*base, 1, "AAA", HOY, QTime(8, 0));
    auto w = abrir();
    // Only the leading number is taken. "12.5 t" gives 12.5. "12,5" stops at the comma and gives
    // 12. "abc" gives 0. " 1 2" skips the blanks and gives 12. "-3e2" reads the exponent and gives
    // -300. Each result goes into both VALOR1 and AUX6 and into the label.
    const std::pair<const char *, double> casos[] = {
        {"12.5 t", 12.5}, {"12,5", 12}, {"abc", 0}, {" 1 2", 12}, {"-3e2", -300}};
    for (const auto &[texto, numero] : casos) {
        scripted().type(QString::fromUtf8(texto));
        w->Lbl_Dato_DblClick(28);
        EXPECT_EQ(base->valor("SELECT VALOR1 FROM Pendientes").toDouble(), numero) << texto;
        EXPECT_EQ(base->valor("SELECT AUX6 FROM Pendientes").toDouble(), numero) << texto;
        EXPECT_EQ(w->Lbl_Dato.value(28)->text().toDouble(), numero) << texto;
    }
    EXPECT_EQ(scripted().messages().first().text, "Ingrese Humedad:");
    EXPECT_EQ(scripted().messages().first().title, "Humedad:");
    // A blank entry or a cancelled box (no text) writes nothing, so the last stored -300 stays.
    for (const std::optional<QString> &nada : {std::optional<QString>("   "), std::optional<QString>()}) {
        scripted().type(nada);
        w->Lbl_Dato_DblClick(28);
        EXPECT_EQ(base->valor("SELECT VALOR1 FROM Pendientes").toDouble(), -300);
    }
}

TEST_F(PendientesTest, PlateSearchTakesStarForAnyRunAndEverythingElseLiterally)
{
    // The plates hold a "%" and a quote, to show that the search treats these as plain characters
    // and not as SQL pattern or string syntax.
    Pendiente(*base, 1, "AB%12", HOY, QTime(8, 0));
    Pendiente(*base, 2, "XY'9", HOY, QTime(8, 0));
    Pendiente(*base, 3, "AC312", HOY, QTime(8, 0));
    auto w = abrir();
    // The cases show a case-insensitive match anywhere in the plate, with "*" standing for any run
    // of characters. "y'" matches XY'9 in the middle. "C%" matches nothing, because "%" is taken
    // literally.
    const std::pair<const char *, const char *> casos[] = {
        {"a*12", "AB%12"}, {"c*2", "AC312"}, {"y'", "XY'9"}, {"B%1", "AB%12"}, {"C%", ""}};
    for (const auto &[texto, patente] : casos) {
        // Each search starts from the first row, so an earlier match does not carry over.
        w->Data1->cmdPrimero->click();
        Buscar(*w, texto);
        EXPECT_EQ(Patente(*w), patente) << texto;
    }
    // After the failed last search there is no current row: the caption counts 0 of 3 and the
    // weight and control labels are empty.
    EXPECT_EQ(w->Data1->Caption(), "Pendiente: 0/3");
    EXPECT_EQ(w->Lbl_Dato.value(17)->text(), "");
    EXPECT_EQ(w->lblCV->text(), "");
}

TEST_F(PendientesTest, CaptionSortsAscendingByItsColumn)
{
    Pendiente(*base, 1, "CCC", HOY, QTime(9, 0), {{"R_NOMBRE", "BETA"}});
    Pendiente(*base, 2, "AAA", HOY.addDays(-1), QTime(23, 0), {{"R_NOMBRE", "ALFA"}});
    Pendiente(*base, 3, "BBB", HOY.addDays(-1), QTime(7, 0), {{"R_NOMBRE", "GAMA"}});
    auto w = abrir();
    // Caption 10 sorts by plate. Caption 16 sorts by the first pass's date and time: yesterday
    // 07:00, yesterday 23:00, then today. Caption 4 sorts by sender: ALFA, BETA, GAMA.
    w->Lbl_Campo_DblClick(10);
    EXPECT_EQ(Patentes(*w), (QStringList{"AAA", "BBB", "CCC"}));
    w->Lbl_Campo_DblClick(16);
    EXPECT_EQ(Patentes(*w), (QStringList{"BBB", "AAA", "CCC"}));
    w->Lbl_Campo_DblClick(4);
    EXPECT_EQ(Patentes(*w), (QStringList{"AAA", "CCC", "BBB"}));
}

// ---------------------------------------------------------------- the five-hour list

class CincoHoras : public BothEnginesTest
{
};

TEST_P(CincoHoras, ListsTheTrucksInThePlantForMoreThanFiveHours)
{
    // A fatal failure in the engine's SetUp leaves no usable database, so the test stops here.
    if (HasFatalFailure())
        return;
    Lista_Abierta = true;
    const QDate ayer = HOY.addDays(-1);
    // Rows sit on either side of the five-hour boundaries of the cases below, including rows from
    // the day before to check the boundary across midnight.
    Pendiente(*base, 1, "HOY0459", HOY, QTime(4, 59));
    Pendiente(*base, 2, "HOY0500", HOY, QTime(5, 0));
    Pendiente(*base, 3, "AYER2229", ayer, QTime(22, 29));
    Pendiente(*base, 4, "AYER2300", ayer, QTime(23, 0));
    Pendiente(*base, 5, "ANTES", ayer.addDays(-3), QTime(23, 59));
    Pendiente(*base, 6, "AYER0100", ayer, QTime(1, 0));
    struct Caso {
        QTime hora;
        QStringList patentes;
    };
    // The expected plates come in first-pass order, not ticket order. At 10:00 the cutoff is 05:00
    // today: 04:59 is listed and 05:00, exactly five hours earlier, is not. At 05:00 the cutoff is
    // midnight. At 03:30 the cutoff is 22:30 yesterday, so 22:29 is listed and 23:00 is not.
    const Caso casos[] = {
        {QTime(10, 0), {"ANTES", "AYER0100", "AYER2229", "AYER2300", "HOY0459"}},
        {QTime(5, 0), {"ANTES", "AYER0100", "AYER2229", "AYER2300"}},
        {QTime(3, 30), {"ANTES", "AYER0100", "AYER2229"}},
    };
    for (const Caso &c : casos) {
        // A new window is opened for each clock time, so each list is built fresh from that "now".
        Clock::setNow(QDateTime(HOY, c.hora));
        frmPENDFILE w;
        ASSERT_TRUE(w.Form_Load());
        // Double-clicking value 15 switches the browser to the five-hour list. The loop reads each
        // listed plate while stepping forward.
        w.Lbl_Dato_DblClick(15);
        QStringList patentes;
        for (int i = 0; i < w.Data1->Cantidad(); ++i) {
            patentes << w.Lbl_Dato.value(10)->text();
            w.Data1->cmdSiguiente->click();
        }
        EXPECT_EQ(patentes, c.patentes) << c.hora.toString().toStdString();
        // Double-clicking caption 3 brings back all six rows, with ticket 1 (HOY0459) first.
        w.Lbl_Campo_DblClick(3);
        EXPECT_EQ(w.Data1->Cantidad(), 6);
        EXPECT_EQ(w.Lbl_Dato.value(10)->text(), "HOY0459");
    }
}

VORTA_ON_BOTH_ENGINES(CincoHoras);

// The pending reprint prints the weight the row stores, as the first print wrote it, not the
// text the browser shows: another tool wrote it with digits below the millionth.
class ReimpresionPendienteMotor : public BothEnginesTest
{
};

TEST_P(ReimpresionPendienteMotor, TheWeightComesFromTheStoredRowAsTheFirstPrintWritesIt)
{
    if (HasFatalFailure())
        return;
    Lista_Abierta = true;
    // Otra_Herramienta writes the row with literal SQL, so the weight is stored with digits beyond
    // the millionth and not as a bound double.
    Otra_Herramienta(*base, "INSERT INTO Pendientes (TICKET, PATENTE, FECHA_1, HORA_1, PESO, CONTROLV, BALPAS1, DNI) "
                            "VALUES (41, 'AB123', '2024-06-07', '08:05:09', 7800.1000004, FALSE, 'Bal 1', 123456789)");
    frmPENDFILE w;
    ASSERT_TRUE(w.Form_Load());
    // The browser shows the stored number whole. The reprint slots 17 to 19 carry it right-aligned
    // in eight characters with one decimal, followed by " kg".
    EXPECT_EQ(w.Lbl_Dato.value(17)->text(), "7800.1000004");
    const ValoresTicket v = w.Valores_Reimpresion();
    for (size_t i : {17, 18, 19})
        EXPECT_EQ(v[i].toString(), "  7800.1 kg") << i;
    EXPECT_EQ(v[30].toString(), "123456789");
}

VORTA_ON_BOTH_ENGINES(ReimpresionPendienteMotor);

// ---------------------------------------------------------------- the reprint

class ReimpresionTest : public PendientesTest
{
protected:
    void SetUp() override
    {
        PendientesTest::SetUp();
        // A UK locale gives "." decimals and the dd/MM/yyyy dates that the expectations use.
        // TearDown restores the C locale so that later tests are not affected.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // One row with every printed field filled. INFO mixes CRLF and LF line ends so that the
        // remarks slot can be seen to keep them as stored.
        Pendiente(*base, 12345, "AB123CD", QDate(2024, 6, 1), QTime(8, 5, 9),
                  {{"PESO", 14520},
                   {"DNI", 123456789},
                   {"ACOPLADO", "TRL12345"},
                   {"CHOFER", "PEREZ"},
                   {"R_NOMBRE", "REMITENTE DE NOMBRE MUY LARGO SA"},
                   {"AUX1", "a1"},
                   {"AUX2", "a2"},
                   {"AUX3", "a3"},
                   {"AUX4", "a4"},
                   {"AUX5", "a5"},
                   {"AUX6", "a6"},
                   {"AUX7", "a7"},
                   {"AUX8", "a8"},
                   {"AUX9", "a9"},
                   {"INFO", QString("l1\r\nl2\nmas\r\nl3")}});
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        PendientesTest::TearDown();
    }
};

TEST_F(ReimpresionTest, SlotsComeFromTheLabelsAsShown)
{
    Usuario_Actual = "OPERADOR DE TURNO LARGO";
    auto w = abrir();
    // FechaHora "0" puts the time in slot 15 and the date in slot 16. "1" leaves slot 15 empty and
    // joins them as "date - time" in slot 16.
    for (const char *fechaHora : {"0", "1"}) {
        Guardar_Config("Global", "FechaHora", fechaHora);
        const ValoresTicket v = w->Valores_Reimpresion();
        const bool juntas = QString(fechaHora) == "1";
        EXPECT_EQ(v[15].toString(), juntas ? "" : "08:05:09") << fechaHora;
        EXPECT_EQ(v[16].toString(), juntas ? "01/06/2024 - 08:05:09" : "01/06/2024") << fechaHora;
    }
    const ValoresTicket v = w->Valores_Reimpresion();
    // The ticket is right-aligned in eight characters. The sender is cut to 25 characters and the
    // user to 15, as slots 4 and 33 show.
    EXPECT_EQ(v[3].toString(), "   12345");
    EXPECT_EQ(v[4].toString(), "REMITENTE DE NOMBRE MUY L");
    EXPECT_EQ(v[10].toString(), "AB123CD");
    // The first six aux fields in their slots; the ones a first pass does not print stay empty.
    const std::pair<size_t, const char *> auxiliares[] = {{12, "a1"}, {13, "a2"}, {14, "a3"}, {26, "a4"}, {27, "a5"},
                                                          {28, "a6"}, {38, ""},   {39, ""},   {40, ""}};
    for (const auto &[slot, texto] : auxiliares)
        EXPECT_EQ(v[slot].toString().toStdString(), texto) << "slot " << slot;
    for (size_t i : {17, 18, 19})
        EXPECT_EQ(v[i].toString(), "   14520 kg") << i;
    EXPECT_EQ(v[29].toString(), "PEREZ");
    EXPECT_EQ(v[30].toString(), "123456789");
    EXPECT_EQ(v[31].toString(), "TRL12345");
    EXPECT_EQ(v[33].toString(), "OPERADOR DE TUR");
    EXPECT_EQ(v[34].toString(), "l1\r\nl2\nmas\r\nl3");
    // Slot 0 is never filled.
    EXPECT_FALSE(v[0].isValid());
}

TEST_F(ReimpresionTest, AFractionalWeightAFixedDateAndNoDriver)
{
    // Another tool's row: a first weighing without a driver, a name of "-".
    Pendiente(*base, 5, "NOCHOFER", QDate(2027, 1, 5), QTime(8, 5, 9), {{"PESO", 12345.6}, {"DNI", 0}, {"CHOFER", "-"}});
    // Set before opening, so the Argentine locale's comma decimal separator shows in the weight
    // slot (" 12345,6 kg").
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    auto w = abrir();
    // Ticket 5 sorts before 12345, so this row is the one shown.
    ASSERT_EQ(w->Lbl_Dato.value(10)->text(), "NOCHOFER");
    const ValoresTicket v = w->Valores_Reimpresion();
    EXPECT_EQ(v[16].toString(), "05/01/2027");
    EXPECT_EQ(v[17].toString(), " 12345,6 kg");
    EXPECT_EQ(v[29].toString(), "");
    EXPECT_EQ(v[30].toString(), "");
}

TEST_F(ReimpresionTest, PrintsOnThePrinterOrTheLabelPrinterAfterYes)
{
    RecordingDevice dispositivo;
    dispositivo.instalar();
    auto w = abrir();
    // "No" prints nothing. "Yes" sends text containing the ticket number to the recording printer.
    scripted().answer(Msg::No);
    w->Cmd_Ticket->click();
    EXPECT_TRUE(dispositivo.textos.isEmpty());
    EXPECT_EQ(scripted().messages().last().text, "Desea imprimir Ticket? ");

    scripted().answer(Msg::Yes);
    w->Cmd_Ticket->click();
    bool ticket = false;
    for (const RecordingDevice::Texto &t : dispositivo.textos)
        ticket = ticket || t.texto.contains("12345");
    EXPECT_TRUE(ticket);

    Pty pty;
    ASSERT_TRUE(pty.ok());
    // With the label printer configured, the filled template is written to the pty instead.
    etiquetadora(pty, "I[I 080]B[B 080]N[N 080]{final}\r\n[L103][L203][L303]");
    scripted().answer(Msg::Yes);
    w->Cmd_Ticket->click();
    EXPECT_EQ(pty.read(), QByteArray("I   12345B   14520N   14520\r\nl1 l2\nl3 "));
}

// The settings of the ticket read as at the weighing window: a FechaHora that is no number joins
// date and time, a ModoIDAP that is no number prints nothing.
TEST_F(ReimpresionTest, SettingsThatAreNoNumberReadAsAtTheWeighingWindow)
{
    RecordingDevice dispositivo;
    dispositivo.instalar();
    auto w = abrir();
    // A non-numeric FechaHora behaves like "1" and joins date and time in slot 16.
    Guardar_Config("Global", "FechaHora", "x");
    const ValoresTicket v = w->Valores_Reimpresion();
    EXPECT_EQ(v[15].toString(), "");
    EXPECT_EQ(v[16].toString(), "01/06/2024 - 08:05:09");
    // A non-numeric ModoIDAP makes the reprint ask nothing and print nothing.
    Guardar_Config("Global", "ModoIDAP", "x");
    w->Cmd_Ticket->click();
    EXPECT_TRUE(scripted().messages().isEmpty());
    EXPECT_TRUE(dispositivo.textos.isEmpty());
}

TEST_F(ReimpresionTest, NoRecordShownPrintsNothing)
{
    RecordingDevice dispositivo;
    dispositivo.instalar();
    auto w = abrir();
    // A plate search that finds nothing leaves the rows after the last.
    w->Data1->Registros().MoveLast();
    w->Data1->Registros().MoveNext();
    w->Data1->Movido();
    ASSERT_FALSE(w->Data1->Hay_Registro());
    w->Cmd_Ticket->click();
    // An empty table is the second case in which the reprint must neither ask nor print.
    base->ejecutar("DELETE FROM Pendientes");
    auto vacia = abrir();
    vacia->Cmd_Ticket->click();
    EXPECT_TRUE(scripted().messages().isEmpty());
    EXPECT_TRUE(dispositivo.textos.isEmpty());
}

TEST_F(ReimpresionTest, ALabelPrinterThatCannotBeOpenedIsReported)
{
    // The port path does not exist. After "Yes", opening the label printer fails, and the error is
    // shown (answered by the queued OK) and logged with the routine's name.
    Guardar_Config("Puertos", "Com7", path("no-hay-puerto"));
    Guardar_Config("Global", "PuertoImp", 7);
    Guardar_Config("Global", "ModoIDAP", 1);
    auto w = abrir();
    scripted().answer(Msg::Yes);
    scripted().answer(Msg::OK);
    w->Cmd_Ticket->click();
    EXPECT_EQ(scripted().texts().last(), "No es posible imprimir!\nVerifique el correcto funcionamiento de la impresora.");
    EXPECT_EQ(avisosLog(), QStringList{"No es posible imprimir!\nVerifique el correcto funcionamiento de la impresora.\r\n"
                                       "Rutina: Cmd_Ticket_Click (Formulario frmPENDFILE)"});
}

} // namespace

// ---------------------------------------------------------------- printed list and export

namespace {

// A line holding each text at its column.
QString Linea_En(const QList<QPair<int, QString>> &textos)
{
    // Columns are 1-based. Padding to column-1 places the text at that column, but if the line is
    // already longer, leftJustified does not cut it and the text follows directly. For example,
    // {{2,"Ticket"},{11,"Patente"}} gives " Ticket" padded to ten characters, then "Patente".
    QString linea;
    for (const auto &[columna, texto] : textos)
        linea = linea.leftJustified(columna - 1, QLatin1Char(' ')) + texto;
    return linea;
}

class ListaPendientesTest : public PendientesTest
{
protected:
    void SetUp() override
    {
        PendientesTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The clock is fixed at 10:00 on HOY, so the list header reads "07/06/2024 - 10:00:00" and
        // the five-hour list is predictable.
        Clock::setNow(QDateTime(HOY, QTime(10, 0)));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        PendientesTest::TearDown();
    }
    // The printed lines (page, text) with each text at its column, trailing blanks dropped.
    static QList<QPair<int, QString>> Lineas(const RecordingDevice &d)
    {
        QList<QPair<int, QString>> lineas;
        // Texts are grouped by page and baseline. Each text is placed at the column the device
        // computes for it, and trailing blanks are cut so that lines compare equal to Linea_En's
        // output.
        for (const auto &[pagina, base] : d.baselines()) {
            QString linea;
            for (const RecordingDevice::Texto &t : d.linea(pagina, base))
                linea = linea.leftJustified(d.columna(t) - 1, QLatin1Char(' ')) + t.texto;
            while (linea.endsWith(QLatin1Char(' ')))
                linea.chop(1);
            lineas << qMakePair(pagina, linea);
        }
        return lineas;
    }
    static QStringList Textos(const RecordingDevice &d)
    {
        QStringList textos;
        for (const auto &[pagina, linea] : Lineas(d))
            textos << linea;
        return textos;
    }
};

TEST_F(ListaPendientesTest, PrintedListFollowsTheBrowsersOrderAndCutsItsColumns)
{
    // Every field in this row is longer than its printed column. The ticket and the weight keep
    // their rightmost digits (23456789, 234567), the plate keeps eight characters, and the
    // transport and product names keep fifteen.
    Pendiente(*base, 123456789, "ABCDEFGHIJ", HOY, QTime(8, 5, 9),
              {{"PESO", 1234567},
               {"T_NOMBRE", "TRANSPORTES DEL SUR"},
               {"R_NOMBRE", "ZETA"},
               {"D_NOMBRE", "DESTINO"},
               {"P_NOMBRE", "MAIZ AMARILLO EN GRANO"}});
    Pendiente(*base, 7, "AAA111", HOY.addDays(-2), QTime(9, 0), {{"R_NOMBRE", "ALFA"}});
    Pendiente(*base, 8, "BBB222", HOY, QTime(9, 30), {{"R_NOMBRE", "BETA"}});
    RecordingDevice dispositivo(17000, 11000);
    dispositivo.instalar();
    auto w = abrir();
    // The browser is moved off the first row so that the test can check that printing leaves it on
    // BBB222.
    w->Data1->cmdSiguiente->click();
    ASSERT_EQ(Patente(*w), "BBB222");

    scripted().answer(Msg::OK);
    w->cmd_Imprimir->click();
    QStringList lineas = Textos(dispositivo);
    // Six lines: title, date line, heading, then the three rows in ticket order (7, 8, 123456789).
    ASSERT_EQ(lineas.size(), 6) << lineas.join('\n').toStdString();
    EXPECT_EQ(lineas[0], " Listado de pendientes");
    EXPECT_EQ(lineas[1], "  07/06/2024 - 10:00:00");
    EXPECT_EQ(lineas[2], Linea_En({{2, "Ticket"},
                                   {11, "Patente"},
                                   {23, "Fecha"},
                                   {35, "Hora"},
                                   {43, "Transporte"},
                                   {64, "Remitente"},
                                   {85, "Destino"},
                                   {106, "Producto"},
                                   {127, "Peso"}}));
    EXPECT_EQ(lineas[3],
              Linea_En({{8, "7"}, {11, "AAA111"}, {21, "05/06/2024"}, {34, "09:00"}, {62, "ALFA"}, {126, "1007"}}));
    EXPECT_EQ(lineas[5], Linea_En({{1, "23456789"},
                                   {11, "ABCDEFGH"},
                                   {21, "07/06/2024"},
                                   {34, "08:05"},
                                   {41, "TRANSPORTES DEL"},
                                   {62, "ZETA"},
                                   {83, "DESTINO"},
                                   {104, "MAIZ AMARILLO E"},
                                   {124, "234567"}}));
    // Only strokes as long as the device's 17000 width count as rules. Three are expected.
    int reglas = 0;
    for (const RecordingDevice::Raya &r : dispositivo.rayas)
        reglas += r.linea.length() == 17000 ? 1 : 0;
    EXPECT_EQ(reglas, 3);
    EXPECT_EQ(dispositivo.textos.first().fuente.pointSizeF(), 10);
    EXPECT_EQ(dispositivo.ajustes.last().codigo, 2);
    EXPECT_EQ(Patente(*w), "BBB222");

    // After a sort by sender and after the five-hour list.
    w->Lbl_Campo_DblClick(4);
    dispositivo.textos.clear();
    scripted().answer(Msg::OK);
    w->cmd_Imprimir->click();
    lineas = Textos(dispositivo);
    EXPECT_TRUE(lineas[3].contains("AAA111") && lineas[4].contains("BBB222") && lineas[5].contains("ABCDEFGH"));
    w->Lbl_Dato_DblClick(15);
    dispositivo.textos.clear();
    scripted().answer(Msg::OK);
    w->cmd_Imprimir->click();
    lineas = Textos(dispositivo);
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_TRUE(lineas[3].contains("AAA111"));
}

TEST_F(ListaPendientesTest, LongListsGoOnOnTheNextPageWithoutAHeadingAndAFailureIsSaid)
{
    for (int t = 1; t <= 40; ++t)
        Pendiente(*base, t, QStringLiteral("P%1").arg(t), HOY, QTime(8, 0));
    // The shorter device forces the 40 rows onto more than one page. The second page starts with a
    // row and does not repeat the heading. The total of 43 lines is three header lines plus 40
    // rows.
    RecordingDevice dispositivo(17000, 6000);
    dispositivo.instalar();
    auto w = abrir();
    // Standing on the last row lets the test check that a failed print leaves the browser where it
    // was (P40).
    w->Data1->cmdUltimo->click();
    scripted().answer(Msg::OK);
    w->cmd_Imprimir->click();
    const QList<QPair<int, QString>> lineas = Lineas(dispositivo);
    ASSERT_GT(dispositivo.paginas, 1);
    QStringList segunda;
    for (const auto &[pagina, linea] : lineas)
        if (pagina == 2)
            segunda << linea;
    ASSERT_FALSE(segunda.isEmpty());
    EXPECT_FALSE(segunda.first().contains("Ticket"));
    EXPECT_EQ(lineas.size(), 43);

    // The printer factory now throws. The first OK answers the question and the second answers the
    // failure message, which is also logged with the routine's name.
    Printer::instalar([]() -> std::unique_ptr<Printer> { throw RuntimeError("sin impresora"); });
    scripted().answer(Msg::OK);
    scripted().answer(Msg::OK);
    w->cmd_Imprimir->click();
    EXPECT_EQ(scripted().texts().last(), "No es posible imprimir!\nVerifique el correcto funcionamiento de la impresora.");
    EXPECT_EQ(avisosLog(), QStringList{"No es posible imprimir!\nVerifique el correcto funcionamiento de la impresora.\r\n"
                                       "Rutina: cmd_Imprimir_Click (Formulario frmPENDFILE)"});
    EXPECT_EQ(Patente(*w), "P40");
    // The recording printer is installed again in place of the throwing factory.
    dispositivo.instalar();
}

class ExportaPendientes : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        if (HasFatalFailure())
            return;
        Lista_Abierta = true;
        Clock::setNow(QDateTime(HOY, QTime(10, 0)));
        // The template from the sources is copied into the working directory under the name that
        // the export reads.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORTA_SOURCE_DIR "/assets/PENDIENTES.xlsx"), path("PENDIENTES.xlsx")));
        destino = path("salida.xlsx");
    }
    XlsxSheet Exportar(frmPENDFILE &w)
    {
        // The export first asks for confirmation and then asks for the target file. Afterwards the
        // progress box must be hidden and the label must still read "EXPORTANDO".
        scripted().answer(Msg::Yes);
        scripted().choose(destino);
        w.Cmd_Exportar->click();
        EXPECT_TRUE(w.CUADRO->isHidden());
        EXPECT_EQ(w.Label1->text(), "EXPORTANDO");
        return readXlsxSheet(destino, "REPORTE");
    }
    QString destino;
};

TEST_P(ExportaPendientes, EveryRecordInTicketOrderWithItsTypes)
{
    {
        // A text is put in the template where the second data row's plate goes. The null plate of
        // ticket 20 must leave that template text in place, as B9 shows.
        Spreadsheet plantilla(path("PENDIENTES.xlsx"), "REPORTE");
        plantilla.setText(9, 2, "SIN PATENTE");
        plantilla.save(path("PENDIENTES.xlsx"));
    }
    Pendiente(*base, 30, "ZZZ", HOY, QTime(9, 0), {{"T_NOMBRE", "T"}, {"P_NOMBRE", "MAIZ"}});
    Pendiente(*base, 20, "", HOY.addDays(-1), QTime(12, 0));
    base->ejecutar("UPDATE Pendientes SET PATENTE = NULL WHERE TICKET = 20");
    Pendiente(*base, 10, "AAA", HOY, QTime(9, 59));
    frmPENDFILE w;
    ASSERT_TRUE(w.Form_Load());
    // The browser shows one record, but the export must still write all three rows, in ticket
    // order, starting at row 8.
    w.Lbl_Dato_DblClick(15); // the five-hour list: one record
    ASSERT_EQ(w.Data1->Cantidad(), 1);
    const XlsxSheet hoja = Exportar(w);
    ASSERT_TRUE(hoja.found) << hoja.error.toStdString();
    // The cells are typed: numbers are "n" and texts are inline strings. The date is a day serial
    // (45450 is 2024-06-07) and the time is a fraction of a day, so 09:59 is 599/1440, about
    // 0.415972. Only the first 14 characters are compared.
    const struct {
        const char *celda, *tipo, *texto;
    } esperadas[] = {
        {"A8", "n", "10"},
        {"B8", "inlineStr", "AAA"},
        {"C8", "n", "45450"},
        {"D8", "n", "0.415972222222"},
        {"I8", "n", "1010"},
        {"A9", "n", "20"},
        {"B9", "inlineStr", "SIN PATENTE"},
        {"C9", "n", "45449"},
        {"D9", "n", "0.5"},
        {"A10", "n", "30"},
        {"E10", "inlineStr", "T"},
        {"H10", "inlineStr", "MAIZ"},
    };
    for (const auto &e : esperadas) {
        EXPECT_EQ(hoja.cells.value(e.celda).type, e.tipo) << e.celda;
        EXPECT_EQ(hoja.text(e.celda).left(14), QString::fromLatin1(e.texto).left(14)) << e.celda;
    }
    EXPECT_NE(hoja.cells.value("C8").numberFormat, 0);
    // Nothing is written past the last row or to the right of column I. The template's heading in
    // A7 stays.
    EXPECT_FALSE(hoja.has("A11"));
    EXPECT_FALSE(hoja.has("J8"));
    EXPECT_EQ(hoja.text("A7"), "Ticket");
    // As a spreadsheet shows them: the template's columns make the date values dates and times.
    const PyxlBook leida = readWithOpenpyxl(path("salida.xlsx"), "REPORTE");
    ASSERT_TRUE(leida.error.isEmpty()) << leida.error.toStdString();
    expectCells(leida, {{"A8", "n", 10},
                        {"C8", "d", "2024-06-07T00:00:00"},
                        {"D8", "d", "09:59:00"},
                        {"C9", "d", "2024-06-06T00:00:00"},
                        {"A7", "s", "Ticket", true}});

    // The second export of the opening starts from "EXPORTANDO" and an empty table gives the template.
    base->ejecutar("DELETE FROM Pendientes");
    Exportar(w);
    EXPECT_EQ(readFile("salida.xlsx"), readFile("PENDIENTES.xlsx"));
}

VORTA_ON_BOTH_ENGINES(ExportaPendientes);

class ExportaPendientesFallos : public PendientesTest
{
};

// Three failures: the file choice is cancelled (empty choice), the template is missing, or the
// template has no REPORTE sheet. Each must show the message, log it under Exportar_Pendientes,
// leave the existing target untouched and hide the progress box.
TEST_F(ExportaPendientesFallos, AFailureSaysSoAndLeavesTheTargetAsItWas)
{
    Pendiente(*base, 1, "AAA", HOY, QTime(8, 0));
    const QString destino = path("salida.xlsx");
    const QString plantilla = path("PENDIENTES.xlsx");
    struct Caso {
        const char *nombre;
        std::function<void()> preparar;
        QString elegido;
    };
    const Caso casos[] = {
        {"cancelled", [] {}, ""},
        {"no template", [&] { QFile::remove(plantilla); }, destino},
        {"no sheet", [&] { Spreadsheet::createEmpty(plantilla, "OTRA"); }, destino},
    };
    for (const Caso &c : casos) {
        // The template is restored on every pass, because earlier cases delete it or replace it.
        QFile::remove(plantilla);
        QFile::copy(QStringLiteral(VORTA_SOURCE_DIR "/assets/PENDIENTES.xlsx"), plantilla);
        writeFile("salida.xlsx", "anterior");
        c.preparar();
        auto w = abrir();
        scripted().clear();
        // The queued answers are Yes to the question, the chosen file, and OK to the failure
        // message.
        scripted().answer(Msg::Yes);
        scripted().choose(c.elegido);
        scripted().answer(Msg::OK);
        w->Cmd_Exportar->click();
        EXPECT_EQ(scripted().texts().last(), "No se pudo exportar los datos a formato Excel.") << c.nombre;
        EXPECT_TRUE(avisosLog().endsWith(
            "No se pudo exportar los datos a formato Excel.\r\nRutina: Exportar_Pendientes (Formulario frmPENDFILE)"))
            << c.nombre;
        EXPECT_EQ(readFile("salida.xlsx"), "anterior") << c.nombre;
        EXPECT_TRUE(w->CUADRO->isHidden());
    }
}

TEST_F(ExportaPendientesFallos, FortyThousandRowsAreExportedWhole)
{
    // 40000 rows are generated in one statement. Ticket i has plate "P"||i and weight i.
    base->ejecutar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                   "INSERT INTO Pendientes (TICKET, PATENTE, FECHA_1, HORA_1, PESO, CONTROLV, BALPAS1) "
                   "SELECT i, 'P' || i, '2024-06-07', '08:00:00', i, 0, 'B' FROM n");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORTA_SOURCE_DIR "/assets/PENDIENTES.xlsx"), path("PENDIENTES.xlsx")));
    auto w = abrir();
    scripted().answer(Msg::Yes);
    scripted().choose(path("salida.xlsx"));
    w->Cmd_Exportar->click();
    const XlsxSheet hoja = readXlsxSheet(path("salida.xlsx"), "REPORTE");
    ASSERT_TRUE(hoja.found) << hoja.error.toStdString();
    // Data begins at row 8, so ticket 40000 lands in A40007. I32775 holds weight 32768, the
    // 32768th record, which is one past the range of a signed 16-bit row count.
    EXPECT_EQ(hoja.text("A40007"), "40000");
    EXPECT_EQ(hoja.text("I32775"), "32768");
    EXPECT_FALSE(hoja.has("A40008"));
}

// The record lists show the longest code a code box takes and a tax number of fifteen
// characters whole, wherever what follows them in their rows then stands.
TEST_F(PendientesTest, TheLongestCodesAndTaxNumbersShowWhole)
{
    // The longest code (the largest 32-bit int) and tax numbers of fifteen characters, with long
    // names in every party.
    const Columnas partes = {{"T_NOMBRE", "TRANSPORTES DEL SUR S.R.L."}, {"T_CODIGO", 2147483647},
                             {"T_CUIT", "999999999999999"},           {"R_NOMBRE", "COOPERATIVA AGRICOLA"},
                             {"R_CODIGO", 2147483647},                {"R_CUIT", "30-71234567-999"},
                             {"D_NOMBRE", "ACEITERA GENERAL DEHEZA SA"}, {"D_CODIGO", 2147483647},
                             {"D_CUIT", "999999999999999"},           {"P_NOMBRE", "GIRASOL ALTO OLEICO"},
                             {"P_CODIGO", 2147483647}};
    Pendiente(*base, 1, QStringLiteral("AB123CD"), HOY, QTime(8, 0), partes);
    // The same row goes into Controlados and Reporte as literal SQL. Strings are quoted and
    // numbers are written bare, and the three leading columns are written out by hand.
    QStringList columnas{"TICKET", "PATENTE", "CONTROLV"};
    QStringList marcas{"1", "'AB123CD'", "0"};
    for (const auto &[columna, valor] : partes) {
        columnas << columna;
        marcas << (valor.typeId() == QMetaType::QString ? "'" + valor.toString() + "'" : valor.toString());
    }
    for (const char *tabla : {"Controlados", "Reporte"})
        Otra_Herramienta(*base, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(QString::fromLatin1(tabla), columnas.join(','), marcas.join(',')));
    const std::function<QWidget *()> ventanas[] = {[] { return new frmPENDFILE; }, [] { return new frmControlados; },
                                                   [] { return new frmPLANILLA; }};
    for (const auto &abrirVentana : ventanas) {
        std::unique_ptr<QWidget> w(abrirVentana());
        // frmPLANILLA's Form_Load is called through its own type, and the two browsers are loaded
        // through NavegadorRegistros.
        const bool cargada = qobject_cast<frmPLANILLA *>(w.get()) ? static_cast<frmPLANILLA *>(w.get())->Form_Load()
                                                                   : static_cast<NavegadorRegistros *>(w.get())->Form_Load();
        ASSERT_TRUE(cargada) << w->objectName().toStdString();
        // The window is shown before the check, so its widgets have their final geometry.
        w->show();
        EXPECT_EQ(Faltas_De_Disenio(w.get()), QStringList()) << w->objectName().toStdString();
    }
}


// The remarks of a record list wrap at the box's width and scroll down: a remark of the 255
// characters the remarks box takes reads whole, none of it past the box's right edge.
void Esperar_Notas_Legibles(const QPlainTextEdit *notas, const QString &texto, const std::string &ventana)
{
    // The remarks must be wrapped at the widget width with nothing to scroll sideways, must scroll
    // vertically, and the first block must be laid out in more than one line.
    ASSERT_NE(notas, nullptr) << ventana;
    EXPECT_EQ(notas->toPlainText(), texto) << ventana;
    EXPECT_EQ(notas->lineWrapMode(), QPlainTextEdit::WidgetWidth) << ventana;
    EXPECT_EQ(notas->horizontalScrollBar()->maximum(), 0) << ventana << ": a line runs past the box";
    EXPECT_TRUE(notas->verticalScrollBar()->isVisible()) << ventana << ": the box does not scroll";
    // Every line is as wide as the box lets it be: the text is wrapped, not cut.
    const QTextBlock bloque = notas->document()->firstBlock();
    ASSERT_NE(bloque.layout(), nullptr) << ventana;
    EXPECT_GT(bloque.layout()->lineCount(), 1) << ventana;
}

// Every value the record lists show takes the longest its column holds, in either of the
// widest letters: texts at their declared length, whole numbers at their type's limit, codes,
// documents and weights of ten digits with three decimals and a sign; the remarks wrap.
TEST_F(PendientesTest, EveryValueShowsTheLongestItsColumnHoldsWhole)
{
    // At this level the delete button is shown too, so it takes part in the layout check.
    Nivel_Usuario = QStringLiteral("Instalador");
    // The whole check runs once with W and once with M, both wide letters.
    for (const QChar letra : {QLatin1Char('W'), QLatin1Char('M')}) {
        const auto texto = [letra](int largo) { return QString(largo, letra); };
        // Ten integer digits, three decimals and a sign: -2147483647.999.
        const double doble = -(2147483647 + 0.999);
        const Columnas comunes = {
            {"PATENTE", texto(8)},  {"ACOPLADO", texto(8)}, {"T_NOMBRE", texto(30)}, {"T_CODIGO", doble},
            {"T_CUIT", texto(15)},  {"R_NOMBRE", texto(30)}, {"R_CODIGO", doble},    {"R_CUIT", texto(15)},
            {"D_NOMBRE", texto(30)}, {"D_CODIGO", doble},    {"D_CUIT", texto(15)},  {"P_CODIGO", doble},
            {"P_NOMBRE", texto(30)}, {"AUX1", texto(30)},    {"AUX2", texto(30)},    {"AUX3", texto(30)},
            {"AUX4", texto(30)},    {"AUX5", texto(30)},    {"AUX6", texto(30)},    {"ING_EGR", "E"},
            {"FECHA_1", HOY},       {"HORA_1", QTime(23, 58, 48)}, {"TICKET", 2147483647}, {"INFO", texto(255)},
            {"OPERADOR", texto(30)}, {"CHOFER", texto(30)}, {"DNI", doble},         {"CONTROLV", true}};
        // Each table is emptied first, so each letter's pass holds exactly one row per table.
        const auto insertar = [this](const char *tabla, const Columnas &columnas) {
            QStringList nombres;
            QVariantList valores;
            for (const auto &[nombre, valor] : columnas) {
                nombres << nombre;
                valores << valor;
            }
            base->ejecutar(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(tabla)));
            base->ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QString::fromLatin1(tabla), nombres.join(','),
                                    QStringList(nombres.size(), QStringLiteral("?")).join(',')),
                           valores);
        };
        const Columnas otrosAux = {{"AUX7", texto(30)}, {"AUX8", texto(30)}, {"AUX9", texto(30)}};
        // VALOR3 1438 is 23 × 60 + 58, matching the first pass at 23:58:48.
        insertar("Pendientes", comunes + otrosAux + Columnas{{"PESO", doble}, {"VALOR3", 1438}, {"BALPAS1", texto(5)}});
        // The control station keeps the trailer as its box holds it, and some aux values shorter.
        Columnas controlado = comunes;
        for (auto &[nombre, valor] : controlado) {
            if (nombre == "ACOPLADO")
                valor = texto(30);
            else if (nombre == "AUX1" || nombre == "AUX4")
                valor = texto(8);
            else if (nombre == "AUX2" || nombre == "AUX5")
                valor = texto(10);
        }
        insertar("Controlados", controlado);
        // The report row adds the second-pass fields. Whole-number columns are set to their
        // limits, including the most negative 32-bit value.
        insertar("Reporte", comunes + otrosAux
                                + Columnas{{"PLANTA", texto(5)},          {"BALPAS1", texto(5)},
                                           {"BALPAS2", texto(5)},         {"FECHA_2", HOY},
                                           {"HORA_2", QTime(23, 58, 48)}, {"BRUTO", doble},
                                           {"TARA", doble},               {"NETO", doble},
                                           {"PESOTEORICO", 2147483647},   {"CANTPASADASMALAS", 2147483647},
                                           {"ULTIMALECTURAMALA", -2147483647 - 1}, {"DIFIEREPT", true}});
        const std::function<QWidget *()> ventanas[] = {[] { return new frmPENDFILE; }, [] { return new frmControlados; },
                                                       [] { return new frmPLANILLA; }};
        for (const auto &abrirVentana : ventanas) {
            std::unique_ptr<QWidget> w(abrirVentana());
            auto *planilla = qobject_cast<frmPLANILLA *>(w.get());
            const bool cargada = planilla ? planilla->Form_Load() : static_cast<NavegadorRegistros *>(w.get())->Form_Load();
            ASSERT_TRUE(cargada) << w->objectName().toStdString();
            w->show();
            const std::string nombre = (w->objectName() + QLatin1Char(' ') + letra).toStdString();
            EXPECT_EQ(Faltas_De_Disenio(w.get()), QStringList()) << nombre;
            Esperar_Notas_Legibles(w->findChild<QPlainTextEdit *>(), texto(255), nombre);
            // Wider as it is, the window stands whole on the smallest screen.
            EXPECT_EQ(Faltas_De_Lugar(w.get(), std::nullopt), QStringList()) << nombre;
        }
    }
}

// A copy of the database put in the place of the file the window opened (a restore): the sixth
// value and a deletion go into the file the name gives now, on the row of the same ID; a row
// the copy does not hold is said to be gone, logged, and nothing else is written.
TEST_F(PendientesTest, AfterARestoreUnderTheWindowItsWritesGoIntoTheRestoredFile)
{
    // At this level the delete button is available. The sixth value's caption is set so that the
    // expected prompt text is known.
    Nivel_Usuario = "Superior";
    Guardar_Config("Ticket1", "27_T", "Humedad:");
    for (int t = 1; t <= 3; ++t)
        Pendiente(*base, t, QStringLiteral("PAT%1").arg(t), HOY, QTime(8, t));
    auto w = abrir();
    // The current database is copied and the copy is then put in place of data.db, so the window's
    // file is replaced under it.
    const auto restaurar = [this] {
        Copiar_Base(*base, path("copia.db"));
        Poner_Copia(path("copia.db"), path("data.db"));
    };
    const auto aux6 = [this](const char *patente) {
        return base->valor(QStringLiteral("SELECT AUX6 FROM Pendientes WHERE PATENTE = ?"), {QLatin1String(patente)});
    };

    restaurar();
    // The value typed after the restore goes into the restored file, on PAT1's row.
    scripted().type(QStringLiteral("12.3"));
    w->Lbl_Dato_DblClick(28);
    EXPECT_EQ(scripted().texts(), QStringList{"Ingrese Humedad:"});
    EXPECT_EQ(aux6("PAT1").toDouble(), 12.3);
    EXPECT_EQ(Patente(*w), "PAT1");

    // The deletion after a second restore removes PAT2 from the file now in place and leaves two
    // rows.
    w->Data1->cmdSiguiente->click();
    restaurar();
    scripted().clear();
    scripted().answer(Msg::OK);
    w->cmdDelete->click();
    EXPECT_EQ(scripted().texts(), QStringList{"Desea eliminar el pendiente PAT2 ? "});
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Pendientes WHERE PATENTE = 'PAT2'").toInt(), 0);
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Pendientes").toInt(), 2);

    // The row shown is not in the copy put in place.
    ASSERT_EQ(Patente(*w), "PAT3");
    // PAT3 is deleted before the copy is taken, so the copy lacks the row the browser shows.
    // Typing 45.6 then fails, and OK answers the failure message, which is logged with its cause
    // in Datos.log.
    base->ejecutar("DELETE FROM Pendientes WHERE PATENTE = 'PAT3'");
    restaurar();
    scripted().clear();
    scripted().type(QStringLiteral("45.6"));
    scripted().answer(Msg::OK);
    w->Lbl_Dato_DblClick(28);
    EXPECT_EQ(scripted().texts(), (QStringList{"Ingrese Humedad:", "No se pudo guardar el valor en el pendiente."}));
    EXPECT_EQ(avisosLog(), QStringList{"No se pudo guardar el valor en el pendiente.\r\nRutina: Ingreso_Aux6 (Formulario "
                                       "frmPENDFILE)"});
    EXPECT_TRUE(readFile("Datos.log").contains("Causa: El registro ya no est\xE1 en la base de datos.\r\n"))
        << readFile("Datos.log").toStdString();
    // No row at all receives the value.
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Pendientes WHERE AUX6 = '45.6'").toInt(), 0);
}

// A copy restored under the window may give the ID of the pending row shown to another row stored
// in it since: a write on the row shown never lands on that other row.
TEST_F(PendientesTest, AfterARestoreAWriteNeverLandsOnAnotherRowOfTheSameID)
{
    Nivel_Usuario = "Superior";
    Guardar_Config("Ticket1", "27_T", "Humedad:");
    const auto cuenta = [this](const char *condicion) {
        return base->valor(QStringLiteral("SELECT COUNT(*) FROM Pendientes WHERE ") + QLatin1String(condicion)).toInt();
    };
    struct Case {
        const char *name;
        std::function<void(frmPENDFILE &)> escribir;
        QStringList textos;
    };
    const Case cases[] = {
        {"the sixth value",
         [](frmPENDFILE &w) {
             scripted().type(QStringLiteral("45.6"));
             scripted().answer(Msg::OK);
             w.Lbl_Dato_DblClick(28);
         },
         {"Ingrese Humedad:", "No se pudo guardar el valor en el pendiente."}},
        {"the deletion",
         [](frmPENDFILE &w) {
             scripted().answer(Msg::OK);
             scripted().answer(Msg::OK);
             w.cmdDelete->click();
         },
         {"Desea eliminar el pendiente PAT3 ? ", "No se pudo eliminar el pendiente."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        base->ejecutar("DELETE FROM Pendientes");
        for (int t = 1; t <= 2; ++t)
            Pendiente(*base, t, QStringLiteral("PAT%1").arg(t), HOY, QTime(8, t));
        // The copy is taken before PAT3 is stored, so after the copy is put in place, PAT4 takes
        // the highest ID, the one the test comment says PAT3 had.
        Copiar_Base(*base, path("copia.db"));
        Pendiente(*base, 3, "PAT3", HOY, QTime(8, 3));
        auto w = abrir();
        // The browser stands on PAT3 from the original file when the copy replaces that file.
        w->Data1->cmdUltimo->click();
        ASSERT_EQ(Patente(*w), "PAT3");
        Poner_Copia(path("copia.db"), path("data.db"));
        Pendiente(*base, 4, "PAT4", HOY, QTime(8, 4));
        // Checks that PAT4 holds the highest ID in the restored file.
        ASSERT_EQ(cuenta("PATENTE = 'PAT4' AND ID = (SELECT MAX(ID) FROM Pendientes)"), 1);

        scripted().clear();
        c.escribir(*w);
        EXPECT_EQ(scripted().texts(), c.textos);
        // The write meant for PAT3 must neither change PAT4 nor delete any row, and every queued
        // answer must be consumed.
        EXPECT_EQ(cuenta("PATENTE = 'PAT4' AND AUX6 IS NULL"), 1) << "the other row is as it was";
        EXPECT_EQ(cuenta("1 = 1"), 3);
        EXPECT_EQ(scripted().pending(), 0);
    }
}

// The database file is replaced under the open browser by a copy made before PAT3 was stored and
// before PAT2's weight was corrected; PAT4 is stored in the copy since, under the ID PAT3 had.
// The reprint, the printed list and the grid read the copy, standing on the row shown, found by
// its plate; a row the copy does not hold is said to be gone, logged, and nothing is printed or
// shown.
TEST_F(ListaPendientesTest, AfterARestoreTheReprintTheListAndTheGridReadTheRestoredFile)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    // The label template prints only the ticket and the weight, separated by "|", so the reprint's
    // output shows which row and weight were read.
    etiquetadora(pty, "[I 080]|[B 080]");
    RecordingDevice dispositivo(17000, 11000);
    dispositivo.instalar();
    const QString ausente = QStringLiteral("El registro ya no está en la base de datos.");
    const QString aviso = ausente + QStringLiteral("\r\nRutina: %1 (Formulario frmPENDFILE)");
    const auto reimprimir = [&](frmPENDFILE &w) {
        w.Cmd_Ticket->click();
        return QString::fromLatin1(pty.read(200));
    };
    const auto listar = [&](frmPENDFILE &w) {
        dispositivo.textos.clear();
        w.cmd_Imprimir->click();
        QStringList patentes;
        // The three header lines are skipped. The plate occupies columns 11 to 18 of each row
        // line.
        for (const QString &linea : Textos(dispositivo).mid(3))
            patentes << linea.mid(10, 8).trimmed();
        return patentes.join(' ');
    };
    const auto grilla = [](frmPENDFILE &w) { return Patentes_Grilla(w).join(' '); };
    const QString pregunta = QStringLiteral("Desea imprimir Ticket? ");
    const QString preguntaLista = QStringLiteral("¿Desea imprimir la lista de pendientes? ");
    struct Case {
        const char *name;
        int posicion; // in the list read from the file the browser opened: PAT1, PAT2, PAT3; 0 none
        std::function<QString(frmPENDFILE &)> accion; // what the action printed or showed
        QList<int> respuestas;
        QString visto;
        QStringList textos;
        QString log;      // the last block's message and routine
        QString mostrado; // the plate and the weight the browser shows afterwards
    };
    // In the copy, PAT2 weighs 14520.3, and the original's later 99999.6 must not appear. The grid
    // marks the shown row with "*". A row the copy lacks gives the "gone" message, a log entry
    // naming the routine, no output, and afterwards an empty plate and weight.
    const Case cases[] = {
        {"reprint of a row the copy holds", 2, reimprimir, {Msg::Yes}, "       2| 14520.3", {pregunta}, {}, "PAT2|14520.3"},
        {"printed list", 2, listar, {Msg::OK}, "PAT1 PAT2 PAT4", {preguntaLista}, {}, "PAT2|14520.3"},
        {"grid", 2, grilla, {}, "PAT1 *PAT2 PAT4", {}, {}, "PAT2|14520.3"},
        {"printed list with no row shown", 0, listar, {Msg::OK}, "PAT1 PAT2 PAT4", {preguntaLista}, {}, "|"},
        {"reprint of a row the copy lacks", 3, reimprimir, {Msg::OK}, {}, {ausente}, aviso.arg("Cmd_Ticket_Click"), "|"},
        {"printed list on a row the copy lacks", 3, listar, {Msg::OK, Msg::OK}, {}, {preguntaLista, ausente},
         aviso.arg("cmd_Imprimir_Click"), "|"},
        {"grid on a row the copy lacks", 3, grilla, {Msg::OK}, {}, {ausente}, aviso.arg("cmdGrid_Click"), "|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        base->ejecutar("DELETE FROM Pendientes");
        QFile::remove(path("Datos.log"));
        Pendiente(*base, 1, "PAT1", HOY, QTime(8, 1));
        Pendiente(*base, 2, "PAT2", HOY, QTime(8, 2), {{"PESO", 14520.3}});
        // The copy holds PAT1 and PAT2 before PAT3 is added and before PAT2's weight is changed in
        // the original.
        Copiar_Base(*base, path("copia.db"));
        Pendiente(*base, 3, "PAT3", HOY, QTime(8, 3));
        base->ejecutar("UPDATE Pendientes SET PESO = 99999.6 WHERE PATENTE = 'PAT2'");
        auto w = abrir();
        for (int i = 1; i < c.posicion; ++i)
            w->Data1->cmdSiguiente->click();
        // Position 0 means a search that finds nothing has left no current row.
        if (c.posicion == 0)
            Buscar(*w, "ZZZ"); // finds no plate
        ASSERT_EQ(Patente(*w), c.posicion == 0 ? QString() : QStringLiteral("PAT%1").arg(c.posicion));
        Poner_Copia(path("copia.db"), path("data.db"));
        Pendiente(*base, 4, "PAT4", HOY, QTime(8, 4));
        scripted().clear();
        for (int respuesta : c.respuestas)
            scripted().answer(respuesta);

        EXPECT_EQ(c.accion(*w), c.visto);
        EXPECT_EQ(scripted().texts(), c.textos);
        // value() returns an empty string when nothing was logged, which matches the cases with no
        // log.
        EXPECT_EQ(avisosLog().value(avisosLog().size() - 1), c.log);
        // The plate and weight shown afterwards show whether the browser moved to the copy's row
        // or was left with no current row.
        EXPECT_EQ(Patente(*w) + '|' + w->Lbl_Dato.value(17)->text(), c.mostrado);
        EXPECT_EQ(scripted().pending(), 0);
    }
}

} // namespace
