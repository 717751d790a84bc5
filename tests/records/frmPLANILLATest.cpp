/*
 * Exercises frmPLANILLA, a report browser dialog over the Reporte table, by loading it against a
 * test database and driving its data control, labels, filter dialog, remarks box and keys. The
 * ReporteTest fixture and ReporteFiltros (run on both engines) reset the globals the window reads
 * on load (Lista_Abierta, Nivel_Usuario, Fecha_Chr, Fecha_Frm) before each Form_Load. The Tickets
 * helper reads the list back by walking it with the arrows. Filtrar arms a scripted handler for
 * the modal frmFiltro before the double-click that opens it. Other tests change the database under
 * the open window through other connections, a swapped file or a rejecting trigger, then check
 * what the window shows, writes and says.
 */
#include "records/frmPLANILLA.h"

#include "common/CopiaBase.h"
#include "common/ModalDialogs.h"
#include "common/OtraHerramienta.h"
#include "common/ScriptedDialogs.h"
#include "common/Teclado.h"
#include "common/EngineDatabase.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/ListaPaginada.h"
#include "foundation/Settings.h"
#include "foundation/frmFiltro.h"
#include "FilasReporte.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// A null QVariant, passed as a column value to store NULL in that column.
const QVariant NULO;

// The tickets of the list in its order, walked with the data control's arrows.
QStringList Tickets(frmPLANILLA &w)
{
    QStringList tickets;
    if (w.Data1->Cantidad() == 0)
        return tickets;
    w.Data1->cmdPrimero->click();
    // Cantidad() is asked again on each pass rather than read once before the loop.
    for (int i = 0; i < w.Data1->Cantidad(); ++i) {
        tickets << w.Lbl_Dato.value(3)->text();
        w.Data1->cmdSiguiente->click();
    }
    return tickets;
}

// Base fixture for tests on a single database; every test builds its own windows after SetUp.
class ReporteTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The window reads these globals on load. Resetting them here keeps one test's values,
        // such as a user level or an opening on the last record, from carrying into the next.
        Lista_Abierta = false;
        Nivel_Usuario = QStringLiteral("Operador");
        Fecha_Chr = QStringLiteral("#");
        Fecha_Frm = QStringLiteral("DD/MM/YYYY");
    }

    // Stores the ticket counter that decides the load-time range. In the cases below, a counter
    // above 100 limits the list to tickets from counter-100 to counter; 100 or less loads every
    // ticket.
    void Contador(int n) const { Guardar_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), n, false, true); }

    // Uses a non-fatal check, so a failed load still returns the window and lets the test go on to
    // report its own failures.
    std::unique_ptr<frmPLANILLA> abrir() const
    {
        auto w = std::make_unique<frmPLANILLA>();
        EXPECT_TRUE(w->Form_Load());
        return w;
    }
};

// ---------------------------------------------------------------- opening

TEST_F(ReporteTest, OpensOnTheRangeOfTheCounterAndOnTheLastRecordWhenAsked)
{
    // Forty reports, tickets 21 to 60.
    for (int t = 21; t <= 60; ++t)
        Insertar(*base, t);
    struct Caso {
        int contador;
        bool abierta;
        const char *titulo;
        const char *contadorTexto;
        const char *ticket;
    };
    // Traced case: counter 130 gives the range 30 to 130, which holds tickets 30 to 60 (31 rows).
    // With Lista_Abierta false the window stands on the first one, hence "1/31" and ticket 30.
    // With Lista_Abierta true it stands on the last row (60, "40/40"). Counters 100 and 15 keep
    // the general title and no range text.
    const Caso casos[] = {
        {100, true, "Reporte General de Pesadas realizadas", "Reporte: 40/40  ", "60"},
        {101, true, "Reporte Parcial de Pesadas realizadas", "Reporte: 40/40   (Ticket entre 1 y 101)", "60"},
        {130, false, "Reporte Parcial de Pesadas realizadas", "Reporte: 1/31   (Ticket entre 30 y 130)", "30"},
        {15, false, "Reporte General de Pesadas realizadas", "Reporte: 1/40  ", "21"},
    };
    for (const Caso &c : casos) {
        Contador(c.contador);
        Lista_Abierta = c.abierta;
        {
            // The inner block destroys the window before Lista_Abierta is checked, so the check
            // sees the state the window left behind when it closed.
            frmPLANILLA w;
            ASSERT_TRUE(w.Form_Load()) << c.contador;
            EXPECT_EQ(w.windowTitle(), c.titulo) << c.contador;
            EXPECT_EQ(w.Data1->Caption(), c.contadorTexto) << c.contador;
            EXPECT_EQ(w.Lbl_Dato.value(3)->text(), c.ticket) << c.contador;
            w.reject();
        }
        // The flag is false after each window closes, even in the cases that set it true before
        // loading.
        EXPECT_FALSE(Lista_Abierta) << c.contador;
    }
}

TEST_F(ReporteTest, CaptionsComeFromTheActiveTicketModel)
{
    // ModTicket picks the "Ticket3" section. Its "N_T" keys land on caption index N+1 (2_T on 3,
    // 9_T on 10, 37_T on 42), and the "Ticket1" key stays unused because that model is not active.
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("ModTicket"), QStringLiteral("3"));
    Guardar_Config(QStringLiteral("Ticket3"), QStringLiteral("2_T"), QStringLiteral("Nro Ticket:"));
    Guardar_Config(QStringLiteral("Ticket3"), QStringLiteral("9_T"), QStringLiteral("Chapa:"));
    Guardar_Config(QStringLiteral("Ticket3"), QStringLiteral("37_T"), QStringLiteral("Tara camion:"));
    Guardar_Config(QStringLiteral("Ticket1"), QStringLiteral("3_T"), QStringLiteral("Otro modelo:"));
    auto w = abrir();
    EXPECT_EQ(w->Lbl_Campo.value(3)->text(), "Nro Ticket:");
    EXPECT_EQ(w->Lbl_Campo.value(10)->text(), "Chapa:");
    EXPECT_EQ(w->Lbl_Campo.value(42)->text(), "Tara camion:");
    // Index 17 has no key in any section, yet it reads "Bruto:".
    EXPECT_EQ(w->Lbl_Campo.value(4)->text(), "1"); // no key in the active model
    EXPECT_EQ(w->Lbl_Campo.value(17)->text(), "Bruto:");
}

// The buttons of the last row are drawn in the window's font, each its caption whole, apart from
// each other.
TEST_F(ReporteTest, TheLastRowsButtonsShowTheirCaptionsWholeInTheWindowsFont)
{
    auto w = abrir();
    // The four buttons in their left-to-right order; the loop checks each one against the one
    // before it.
    const QList<QPushButton *> fila = {w->Cmd_Ticket, w->cmd_Imprimir, w->cmdGrid, w->Cmd_Exportar};
    for (qsizetype i = 0; i < fila.size(); ++i) {
        EXPECT_TRUE(fila[i]->font() == w->font()) << fila[i]->text().toStdString();
        // Ancho_Necesario is the width the caption needs; a narrower button would clip its text.
        EXPECT_LE(Ancho_Necesario(fila[i]), fila[i]->width()) << fila[i]->text().toStdString();
        if (i > 0) {
            // geometry().right() is x+width-1, so x greater than right+1 means at least one free
            // pixel between neighbours.
            EXPECT_GT(fila[i]->x(), fila[i - 1]->geometry().right() + 1) << fila[i]->text().toStdString();
        }
    }
    // The last button ends within the window's width.
    EXPECT_LE(fila.last()->geometry().right(), w->width());
}

TEST_F(ReporteTest, EmptyListShowsNothingAndDetailButtonFollowsTheDetailTable)
{
    {
        auto w = abrir();
        // With no rows the counter reads position -1 of 0, and the value labels and flags are
        // cleared.
        EXPECT_EQ(w->Data1->Caption(), "Reporte: -1/0  ");
        EXPECT_EQ(w->Lbl_Dato.value(10)->text(), "");
        EXPECT_TRUE(w->Label16->isHidden());
        EXPECT_EQ(w->lblCV->text(), "");
        // cmdDetalle follows the Detalles table, not the Reporte rows: it stays hidden here and
        // shows below once Detalles holds a row, while the product list still counts zero.
        EXPECT_TRUE(w->cmdDetalle->isHidden());
        w->Lbl_Campo_DblClick(10); // sorting an empty list fails nothing
        // No message was scripted, so an empty message list proves the double-click raised none.
        EXPECT_TRUE(scripted().messages().isEmpty());
    }
    base->ejecutar(QStringLiteral("INSERT INTO Detalles (FICHA, TICKET) VALUES (1, 5)"));
    auto w = abrir();
    EXPECT_FALSE(w->cmdDetalle->isHidden());
    EXPECT_EQ(w->Data_Reporte_Productos->Cantidad(), 0);
}

TEST_F(ReporteTest, FailedOpeningSaysSoAndClearsTheOpenList)
{
    Insertar(*base, 1);
    // Points the Reporte table at a table that does not exist, so the load's query fails.
    Fijar_Tabla(QStringLiteral("Reporte"), base->cadena(), QStringLiteral("NoHay"));
    // The OK answer is queued before exec so the error message box is answered without blocking.
    scripted().answer(Msg::OK);
    Lista_Abierta = true;
    frmPLANILLA w;
    // exec() returns Rejected because the load failed, and the window never stays open.
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    EXPECT_EQ(scripted().texts(), QStringList{"La referencia de datos es incorrecta."});
    EXPECT_FALSE(Lista_Abierta);
    // The log block uses CRLF line ends and names the routine and form. Its cause is the engine's
    // own text, which gives the table name in lower case.
    EXPECT_TRUE(readFile("Datos.log").contains("La referencia de datos es incorrecta.\r\nRutina: Form_Load (Formulario "
                                               "frmPLANILLA)\r\nCausa: no such table: nohay\r\n\r\n"))
        << readFile("Datos.log").toStdString();
}

// ---------------------------------------------------------------- filters on both engines

class ReporteFiltros : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        // A fatal failure in the base SetUp, such as an engine that could not open, leaves no
        // database to fill, so the rows are skipped.
        if (HasFatalFailure())
            return;
        Tecla_Inicial();
        Guardar_Config(QStringLiteral("Ticket1"), QStringLiteral("2_T"), QStringLiteral("Ticket:"));
        // The stored caption has surrounding spaces; the filter descriptions below show it as
        // "Remitente", without them.
        Guardar_Config(QStringLiteral("Ticket1"), QStringLiteral("3_T"), QStringLiteral(" Remitente: "));
        Guardar_Config(QStringLiteral("Ticket1"), QStringLiteral("9_T"), QStringLiteral("Patente:"));
        // Plates, senders and dates were chosen for the cases below: a plate that is a prefix of
        // others (AB), an apostrophe, a literal percent sign, a day and month that swap
        // (2024-03-05 against 2024-05-03), a year boundary, and one NULL direction.
        const Columnas filas[] = {
            {{"PATENTE", "ABC123"},
             {"R_NOMBRE", "ACME SA"},
             {"FECHA_1", QDate(2024, 5, 3)},
             {"HORA_1", QTime(8, 0)},
             {"ING_EGR", "I"}},
            {{"PATENTE", "ABD999"},
             {"R_NOMBRE", "O'BRIEN"},
             {"FECHA_1", QDate(2024, 3, 5)},
             {"HORA_1", QTime(9, 0)},
             {"ING_EGR", "E"}},
            {{"PATENTE", "XAB100"},
             {"R_NOMBRE", "100% MAIZ"},
             {"FECHA_1", QDate(2023, 12, 31)},
             {"HORA_1", QTime(23, 0)},
             {"ING_EGR", "-"}},
            {{"PATENTE", "ZZZ000"},
             {"R_NOMBRE", "1000 MAIZ"},
             {"FECHA_1", QDate(2024, 1, 1)},
             {"HORA_1", QTime(0, 30)},
             {"ING_EGR", "E"}},
            {{"PATENTE", "AB"},
             {"R_NOMBRE", "ACME SRL"},
             {"FECHA_1", QDate(2024, 5, 3)},
             {"HORA_1", QTime(7, 0)},
             {"ING_EGR", NULO}},
        };
        // Pre-increment makes the first row ticket 201.
        int ticket = 200;
        for (const Columnas &f : filas)
            Insertar(*base, ++ticket, f); // tickets 201 to 205
    }
    // The same global reset as ReporteTest::SetUp, since this fixture does not derive from it.
    void Tecla_Inicial()
    {
        Lista_Abierta = false;
        Nivel_Usuario = QStringLiteral("Operador");
        Fecha_Chr = QStringLiteral("#");
        Fecha_Frm = QStringLiteral("DD/MM/YYYY");
    }
};

// One double-click on a value and what the filter dialog is given.
struct Paso {
    int valor;
    QString texto;      // kind 0; kind 1 as "desde|hasta"
    QDate desde, hasta; // kind 3
    // When true, the window is told Shift is held, so the new condition is added to those in force
    // instead of replacing them.
    bool shift = false;
    bool cancelar = false;
};

// Builds a text or number step; a number range is the two bounds joined by '|'.
Paso Texto(int valor, const QString &texto, bool shift = false)
{
    Paso p;
    p.valor = valor;
    p.texto = texto;
    p.shift = shift;
    return p;
}

// Date step; its text is empty because the date kind reads only desde and hasta.
Paso Fechas(int valor, QDate desde, QDate hasta)
{
    Paso p = Texto(valor, {});
    p.desde = desde;
    p.hasta = hasta;
    return p;
}

// A step whose dialog is rejected. Shift is kept, since a cancelled filter still goes through the
// same double-click.
Paso Cancelar(int valor, bool shift)
{
    Paso p = Texto(valor, {}, shift);
    p.cancelar = true;
    return p;
}

// The handler must be armed before the double-click, because the double-click opens frmFiltro
// modally and does not return until the dialog closes. The dialog's Tipo, chosen by the window
// from the clicked value, decides which fields are filled and which OK button is pressed.
void Filtrar(frmPLANILLA &w, const Paso &p)
{
    whenModal<frmFiltro>([p](frmFiltro &d) {
        if (p.cancelar) {
            d.reject();
        } else if (d.Tipo == frmFiltro::TipoTexto) {
            d.TxtDato->setText(p.texto);
            d.CmdOkDato->click();
        } else if (d.Tipo == frmFiltro::TipoNumero) {
            // For "202|204", section 0 gives "202" and section 1 gives "204"; a text without '|'
            // leaves the upper bound empty.
            d.TxtNumero_0->setText(p.texto.section('|', 0, 0));
            d.TxtNumero_1->setText(p.texto.section('|', 1, 1));
            d.CmdOkNumero->click();
        } else {
            d.Fecha1->setDate(p.desde);
            d.Fecha2->setDate(p.hasta);
            d.CmdOkFecha->click();
        }
    });
    // Tecla_Shift is set directly rather than by a key event, so the step controls whether the
    // condition is added.
    w.Tecla_Shift = p.shift;
    w.Lbl_Dato_DblClick(p.valor);
}

TEST_P(ReporteFiltros, ListHoldsTheRowsOfItsConditions)
{
    struct Caso {
        const char *que;
        int contador;
        QList<Paso> pasos;
        QStringList tickets;
        QString descripcion;
        const char *orden;
    };
    const QString parcial = QStringLiteral("Reporte Parcial de Pesadas realizadas");
    // Traced cases: "AB*" matches AB, ABC123 and ABD999, listed in plate order as 205, 201, 202.
    // "*ab*" also matches XAB100 (203), because case is ignored. "100%*" matches "100% MAIZ" but
    // not "1000 MAIZ", because the percent sign is literal. With counter 203, Shift adds the plate
    // pattern to the load range 103 to 203, which leaves out 205 and keeps 201 and 202. The "E"
    // direction matches 202 and 204.
    const Caso casos[] = {
        {"a star typed", 1, {Texto(10, "AB*")}, {"205", "201", "202"}, " (Patente = AB*)", "PATENTE"},
        {"lower case against capitals",
         1,
         {Texto(10, "*ab*")},
         {"205", "201", "202", "203"},
         " (Patente = *ab*)",
         "PATENTE"},
        {"an apostrophe", 1, {Texto(4, "O'BRIEN")}, {"202"}, " (Remitente = O'BRIEN)", "R_NOMBRE"},
        {"a percent sign stands for itself", 1, {Texto(4, "100%*")}, {"203"}, " (Remitente = 100%*)", "R_NOMBRE"},
        {"an empty entry", 1, {Texto(10, "")}, {"205", "201", "202", "203", "204"}, " (Patente = )", "PATENTE"},
        {"a day unequal to its month",
         1,
         {Fechas(16, {2024, 3, 5}, {2024, 3, 5})},
         {"202"},
         " (F&H 1º pasada = 05/03/2024)",
         "FECHA_1, HORA_1"},
        {"across a year, in date order",
         1,
         {Fechas(16, {2023, 12, 30}, {2024, 1, 2})},
         {"203", "204"},
         " (F&H 1º pasada entre 30/12/2023 y 02/01/2024)",
         "FECHA_1, HORA_1"},
        {"a ticket range", 1, {Texto(3, "202|204")}, {"202", "203", "204"}, " (Ticket entre 202 y 204)", "TICKET"},
        {"Shift with no condition in force",
         1,
         {Texto(10, "A*", true)},
         {"205", "201", "202"},
         " (Patente = A*)",
         "PATENTE"},
        {"Shift adds to a condition",
         1,
         {Texto(10, "A*"), Texto(4, "*SRL", true)},
         {"205"},
         " (Patente = A*) y (Remitente = *SRL)",
         "R_NOMBRE"},
        {"without Shift a condition replaces",
         1,
         {Texto(10, "A*"), Texto(4, "*SRL")},
         {"205"},
         " (Remitente = *SRL)",
         "R_NOMBRE"},
        {"Shift adds to the load-time range",
         203,
         {Texto(10, "A*", true)},
         {"201", "202"},
         " (Ticket entre 103 y 203) y (Patente = A*)",
         "PATENTE"},
        {"the direction under its caption", 1, {Texto(37, "E")}, {"202", "204"}, " (Sentido = E)", "ING_EGR"},
        {"the trailer under its hidden caption", 1, {Texto(20, "*")}, {}, " (Acoplado = *)", "ACOPLADO"},
    };
    for (const Caso &c : casos) {
        // The same counter write as ReporteTest::Contador, repeated because this fixture lacks
        // that helper.
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), c.contador, false, true);
        frmPLANILLA w;
        ASSERT_TRUE(w.Form_Load()) << c.que;
        for (const Paso &p : c.pasos)
            Filtrar(w, p);
        EXPECT_EQ(Tickets(w), c.tickets) << c.que;
        EXPECT_EQ(w.Lista.Filtro_Texto, c.descripcion) << c.que;
        EXPECT_EQ(w.Lista.Campo_Orden, c.orden) << c.que;
        // Every case, even the empty entry that keeps all five rows, switches the title to the
        // partial one.
        EXPECT_EQ(w.windowTitle(), parcial) << c.que;
        // The counter text is the counter, two spaces, then the description, which starts with its
        // own space.
        EXPECT_TRUE(w.Data1->Caption().endsWith(QStringLiteral("  ") + c.descripcion)) << c.que;
    }
}

// The order's column types come from the browser's own connection: a filter takes no other one
// from the pool, which would be a new connection while the browser holds its own.
TEST_P(ReporteFiltros, AFilterReadsOnTheBrowsersOwnConnection)
{
    frmPLANILLA w;
    ASSERT_TRUE(w.Form_Load());
    // Closes every idle pooled connection, so any idle connection counted afterwards was opened or
    // returned by the filter.
    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    Filtrar(w, Texto(4, "acme*"));
    // "acme*" matches "ACME SA" and "ACME SRL" regardless of case, in sender order.
    EXPECT_EQ(Tickets(w), (QStringList{"201", "205"}));
    EXPECT_EQ(Conexion::Inactivas(), 0);
}

// A filter of many rows shows its first row at once, and its counter once another connection
// has counted them: the browser's own connection counts nothing, the count holds the rows
// another workstation wrote, and the arrows go on from the first row.
TEST_P(ReporteFiltros, AFilterOfManyRowsShowsItsFirstRowWhileAnotherConnectionCountsThem)
{
    frmPLANILLA w;
    ASSERT_TRUE(w.Form_Load());
    // Six rows more than one page of the paginated list, so the filtered rows do not fit in a
    // single page.
    const int filas = ListaPaginada::kTamanioPagina + 6;
    // Written through the test's own connection after the window has loaded, so the browser has
    // not seen these rows before the filter runs.
    base->ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO Reporte (TICKET, CHOFER) SELECT 300 + i, 'PEÑA ' || (1000 + i) FROM n")
                       .arg(filas));
    const Conexion &propia = w.Data1->Conexion_Datos();
    // Counts COUNT(*) statements prepared on the browser's connection before the filter, to
    // compare with the count after it.
    const int cuentas = Preparadas(propia, QStringLiteral("COUNT(*)"));
    Filtrar(w, Texto(21, "peña*"));
    EXPECT_EQ(w.Lbl_Dato.value(21)->text(), QStringLiteral("PEÑA 1001"));
    EXPECT_EQ(Preparadas(propia, QStringLiteral("COUNT(*)")), cuentas) << "the browser's connection counts nothing";
    // The first row is already shown while the caption stays empty until the count arrives.
    EXPECT_EQ(w.Data1->Caption(), QString()) << "no counter before the count";

    // The count covers every inserted row. Delivering posted events afterwards lets the caption
    // take the count and show position 1 of it.
    EXPECT_EQ(w.Data1->Cantidad(), filas);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Reporte: 1/%1   (Chofer = peña*)").arg(filas));
    // The next arrow goes on from the first row to the second, and the caption follows the new
    // position.
    w.Data1->cmdSiguiente->click();
    EXPECT_EQ(w.Lbl_Dato.value(21)->text(), QStringLiteral("PEÑA 1002"));
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Reporte: 2/%1   (Chofer = peña*)").arg(filas));
}

// The browser opens on its last report without waiting for the count of every report, which
// another connection counts. Another workstation deletes three reports among the others and adds
// one in their place and two after the last, before the count is heard of: "<" shows the reports before the one
// shown as the table holds them now, each once, and the counter, once the count comes, places
// the row shown by it.
TEST_P(ReporteFiltros, TheBrowserStandsOnItsLastReportAndGoesBackBeforeItsCountComes)
{
    // Tickets 1001 to 1200 after the fixture's 201 to 205: 205 reports.
    Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1001 UNION ALL SELECT n + 1 FROM t WHERE n < 1200) "
                                           "INSERT INTO Reporte (TICKET) SELECT n FROM t"));
    // Counter 1 loads every report, and Lista_Abierta true makes the window open on the last one.
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), 1, false, true);
    Lista_Abierta = true;
    frmPLANILLA w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.Lbl_Dato.value(3)->text(), "1200");
    // Contada() stays false: standing on the last row did not wait for a count.
    EXPECT_FALSE(w.Data1->Contada()) << "the last report needs no count";
    EXPECT_EQ(w.Data1->Caption(), QString()) << "no counter before the count";
    // One transaction, so that the count, on its own thread, sees all of it or none.
    Otra_Herramienta(*base, QStringLiteral("BEGIN; DELETE FROM Reporte WHERE TICKET BETWEEN 1100 AND 1102; "
                                           "INSERT INTO Reporte (TICKET) VALUES (1201), (1202), (1101); COMMIT"));
    QStringList anteriores;
    for (int i = 0; i < 3; ++i) {
        w.Data1->cmdAnterior->click();
        anteriores << w.Lbl_Dato.value(3)->text();
    }
    // The rows before 1200 are read as the table now holds them; 1201 and 1202 come after the
    // shown row, so they are never met going back.
    EXPECT_EQ(anteriores, (QStringList{"1199", "1198", "1197"}));
    EXPECT_FALSE(w.Data1->Contada()) << "the arrows back from the last report need no count";

    // As many reports were added as deleted: whether the count saw them or not, 205.
    EXPECT_EQ(w.Data1->Cantidad(), 205);
    QCoreApplication::sendPostedEvents();
    // 202 is the place 1197 held among the reports before the other tool's change: 5 fixture
    // tickets plus 1001 to 1197.
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Reporte: 202/205  "));

    QStringList esperados;
    // The expected walk from 1196 down to 1001 skips the deleted 1100 and 1102 but includes the
    // re-added 1101, each ticket once.
    for (int t = 1196; t >= 1001; --t) {
        if (t < 1100 || t > 1102 || t == 1101)
            esperados << QString::number(t);
    }
    anteriores.clear();
    for (int i = 0; i < esperados.size(); ++i) {
        w.Data1->cmdAnterior->click();
        anteriores << w.Lbl_Dato.value(3)->text();
    }
    EXPECT_EQ(anteriores, esperados);
}

// Values that bound only the column the list is sorted by bound a range of the order's index:
// the browser's list then keeps one plan for its reads on from a row and learns its places
// while idle. Values on another column bound nothing the order's index walks, and a pattern
// compared row by row keeps a share of its range that only its value tells.
TEST_P(ReporteFiltros, OnlyConditionsOnTheSortedColumnBoundTheOrdersIndex)
{
    // Counter 203 gives the load-time range 103 to 203 on the ticket column, which is also the
    // opening sort.
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), 203, false, true);
    frmPLANILLA w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_TRUE(w.Data1->Valores_En_Orden) << "the load-time range in ticket order";
    // Sorting by sender leaves the ticket range bounding a column other than the sorted one.
    w.Lbl_Campo_DblClick(4);
    EXPECT_FALSE(w.Data1->Valores_En_Orden) << "the load-time range in sender order";
    // The filter also sorts by plate, so the plate prefix bounds the sorted column.
    Filtrar(w, Texto(10, "A*"));
    EXPECT_EQ(Tickets(w), (QStringList{"205", "201", "202"}));
    EXPECT_TRUE(w.Data1->Valores_En_Orden) << "a plate pattern in plate order";
    // "A*3" has text after its star, so each row must be compared against it; Valores_En_Orden is
    // false.
    Filtrar(w, Texto(10, "A*3"));
    EXPECT_EQ(Tickets(w), (QStringList{"201"}));
    EXPECT_FALSE(w.Data1->Valores_En_Orden) << "a plate pattern compared row by row";
    Filtrar(w, Texto(10, "A*"));
    // With Shift the sender pattern is added and the sort moves to the sender, so the plate
    // condition no longer bounds the sorted column.
    Filtrar(w, Texto(4, "*SRL", true));
    EXPECT_EQ(Tickets(w), (QStringList{"205"}));
    EXPECT_FALSE(w.Data1->Valores_En_Orden) << "a plate pattern and a sender pattern in sender order";
    // A date filter without Shift replaces both patterns and sorts by date, which it bounds.
    Filtrar(w, Fechas(16, {2024, 3, 5}, {2024, 3, 5}));
    EXPECT_EQ(Tickets(w), (QStringList{"202"}));
    EXPECT_TRUE(w.Data1->Valores_En_Orden) << "a day in date order";
}

TEST_P(ReporteFiltros, ANameCaptionSortsInSpanishOrder)
{
    // Inserted as tickets 206 to 210 in this order, next to the fixture's five senders.
    const char *nombres[] = {"Ñame", "ALIMENTO", "Aceite", "Álvarez Íñigo", "Nube"};
    for (int t = 0; t < 5; ++t)
        Insertar(*base, 206 + t, {{"R_NOMBRE", QString::fromUtf8(nombres[t])}}); // tickets 206 to 210
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), 1, false, true);
    frmPLANILLA w;
    ASSERT_TRUE(w.Form_Load());
    w.Lbl_Campo_DblClick(4);
    // Traced order: the numeric senders (203, 204) come first, then Aceite, ACME SA, ACME SRL,
    // ALIMENTO and Álvarez (case and accents ignored), then Nube, then Ñame after N, then O'BRIEN.
    EXPECT_EQ(Tickets(w), (QStringList{"203", "204", "208", "201", "205", "207", "209", "210", "206", "202"}));
}

// The browser in plate order on the last row of a page: another workstation renames that
// row's plate to come first, deletes a row after it and adds one; the next arrow goes on with
// the rows that follow it as the browser read it, not with the first rows of the list.
TEST_P(ReporteFiltros, TheNextArrowAfterARowAnotherWorkstationRenamedShowsTheRowsThatFollowedIt)
{
    // Tickets 1001 to 2500 in plate order after the three plates of "A" (places 4 to 1503).
    Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1001 UNION ALL SELECT n + 1 FROM t WHERE n < 2500) "
                                           "INSERT INTO Reporte (TICKET, PATENTE) SELECT n, 'B' || n FROM t"));
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), 1, false, true);
    frmPLANILLA w;
    ASSERT_TRUE(w.Form_Load());
    // Sorts by plate: AB, ABC123, ABD999, then B1001 upward, then XAB100 and ZZZ000.
    w.Lbl_Campo_DblClick(10);
    // 639 next clicks from place 1 reach place 640; 640-4 = 636 places into the B plates, which is
    // ticket 1001+636 = 1637.
    for (int lugar = 1; lugar < 640; ++lugar)
        w.Data1->cmdSiguiente->click();
    ASSERT_EQ(w.Lbl_Dato.value(3)->text(), "1637");
    // 1637 moves to the front as "A000", 1639 disappears, and "B1638A" sorts between B1638 and
    // B1640.
    for (const char *cambio : {"UPDATE Reporte SET PATENTE = 'A000' WHERE TICKET = 1637",
                               "DELETE FROM Reporte WHERE TICKET = 1639",
                               "INSERT INTO Reporte (TICKET, PATENTE) VALUES (3000, 'B1638A')"})
        Otra_Herramienta(*base, QString::fromLatin1(cambio));
    QStringList siguientes;
    for (int i = 0; i < 3; ++i) {
        w.Data1->cmdSiguiente->click();
        siguientes << w.Lbl_Dato.value(3)->text();
    }
    // The arrow continues from the plate 1637 had when it was read: next comes B1638, the new
    // B1638A (3000), then B1640, skipping the deleted 1639.
    EXPECT_EQ(siguientes, (QStringList{"1638", "3000", "1640"}));
}

TEST_P(ReporteFiltros, CancelledFilterDropsEveryConditionButKeepsItsOrder)
{
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), 203, false, true);
    frmPLANILLA w;
    ASSERT_TRUE(w.Form_Load());
    // The load-time range 103 to 203 holds 201, 202 and 203, in ticket order.
    EXPECT_EQ(Tickets(w), (QStringList{"201", "202", "203"}));
    Filtrar(w, Cancelar(16, true));
    // The cancel drops the load-time range too, yet the date order chosen by the double-clicked
    // value stays: 203 (2023-12-31), 204 (2024-01-01), 202 (2024-03-05), then 205 at 07:00 before
    // 201 at 08:00 on 2024-05-03.
    EXPECT_EQ(Tickets(w), (QStringList{"203", "204", "202", "205", "201"}));
    EXPECT_EQ(w.Lista.Filtro_Texto, "");
    EXPECT_EQ(w.Filtro_SQL(), "");
    EXPECT_EQ(w.windowTitle(), "Reporte General de Pesadas realizadas");
}

TEST_P(ReporteFiltros, RemarksAreWrittenWhenTheEditEnds)
{
    frmPLANILLA w;
    ASSERT_TRUE(w.Form_Load());
    // 300 characters, more than the typing limit in another test, set with setPlainText, which
    // bypasses the keyboard.
    const QString largo(300, QLatin1Char('x'));
    const auto info = [this](int ticket) {
        return base->valor(QStringLiteral("SELECT INFO FROM Reporte WHERE TICKET = ?"), {ticket}).toString();
    };
    // Opens the edit on the shown record and puts the text in the box without ending the edit.
    const auto editar = [&w](const QString &texto) {
        w.txt_Dato_DblClick();
        ASSERT_TRUE(w.Editando_Observaciones());
        w.txt_Dato_0->setPlainText(texto);
    };

    editar(QStringLiteral("perdio el foco"));
    // Losing focus ends the edit and writes it; the box keeps showing what was written.
    w.txt_Dato_LostFocus();
    EXPECT_FALSE(w.Editando_Observaciones());
    EXPECT_EQ(info(201), "perdio el foco");
    EXPECT_EQ(w.txt_Dato_0->toPlainText(), "perdio el foco");

    editar(largo);
    // Moving with the arrow writes the edit first; the 300 characters are stored whole.
    w.Data1->cmdSiguiente->click();
    EXPECT_EQ(info(201), largo);
    EXPECT_EQ(w.Lbl_Dato.value(3)->text(), "202");
    w.Data1->cmdAnterior->click();
    EXPECT_EQ(w.txt_Dato_0->toPlainText(), largo);

    // The window is back on 201, so this text belongs to 201 and must be written before the sort
    // changes the shown row.
    editar(QStringLiteral("antes de ordenar"));
    w.Lbl_Campo_DblClick(10);
    EXPECT_EQ(info(201), "antes de ordenar");

    editar(QStringLiteral("al cerrar"));
    // After the plate sort the shown row is read from the label, since the sort may have moved the
    // window to another ticket.
    const QString ticket = w.Lbl_Dato.value(3)->text();
    // Closing the window also writes the edit that is still open.
    w.reject();
    EXPECT_EQ(info(ticket.toInt()), "al cerrar");
}

// The database is there: what it cannot or will not store is said as such, never as a lost
// connection, and the text stays in the box to be mended.
TEST_P(ReporteFiltros, RemarksTheDatabaseRefusesSayWhatWasRefused)
{
    frmPLANILLA w;
    ASSERT_TRUE(w.Form_Load());
    // Makes the database reject UPDATEs on Reporte with this message, as another workstation's
    // rule would.
    Otra_Herramienta_Rechaza(*base, QStringLiteral("Reporte"), QStringLiteral("UPDATE"),
                             QStringLiteral("Reporte cerrado por auditoria"));
    const struct {
        QString texto;
        QString mensaje;
    } casos[] = {
        {QStringLiteral("CARGA") + QChar(0) + QStringLiteral("SECA"),
         QStringLiteral("El texto contiene un carácter nulo, que la base de datos no admite. Quítelo e intente de "
                        "nuevo. Las observaciones siguen en edición.")},
        {QStringLiteral("CARGA SECA"),
         QStringLiteral("La base de datos rechazó las observaciones: Reporte cerrado por auditoria\nLas observaciones "
                        "siguen en edición y se guardarán al terminar la edición.")},
    };
    // A single edit covers both cases: after each refusal the edit is still open for the next try.
    w.txt_Dato_DblClick();
    for (const auto &c : casos) {
        scripted().clear();
        w.txt_Dato_0->setPlainText(c.texto);
        scripted().answer(Msg::OK);
        w.txt_Dato_LostFocus();
        EXPECT_EQ(scripted().texts(), QStringList{c.mensaje}) << scripted().texts().value(0).toStdString();
        EXPECT_TRUE(w.Editando_Observaciones());
        EXPECT_EQ(w.txt_Dato_0->toPlainText(), c.texto);
    }
    const QByteArray log = readFile("Datos.log");
    // The log is written in Latin-1, so "rechazó" appears as the byte \xF3.
    EXPECT_TRUE(log.contains("La base de datos rechaz\xF3 las observaciones.\r\nRutina: Terminar_Edicion\r\nCausa: ")
                && log.contains("Reporte cerrado por auditoria"))
        << log.toStdString();
    // Each refusal the operator was told has its block.
    EXPECT_EQ(avisosLog(), (QStringList{QStringLiteral("El texto contiene un carácter nulo, que la base de datos no "
                                                       "admite. Quítelo e intente de nuevo.\r\nRutina: Terminar_Edicion"),
                                        QStringLiteral("La base de datos rechazó las observaciones.\r\nRutina: "
                                                       "Terminar_Edicion")}));
    // Neither attempt stored any remarks.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM Reporte WHERE INFO IS NOT NULL AND INFO <> ''")).toInt(), 0);
    // Destroying the window at the end of the test retries the write, which fails again and shows
    // one more message.
    scripted().answer(Msg::OK); // the window's end tries once more
}

VORTA_ON_BOTH_ENGINES(ReporteFiltros);

TEST_F(ReporteTest, FailedRemarksWriteIsReportedAndKeepsTheText)
{
    Insertar(*base, 7, {{"INFO", "antes"}});
    auto w = abrir();
    w->txt_Dato_DblClick();
    w->txt_Dato_0->setPlainText(QStringLiteral("nuevo"));
    // Points the table at a database file under a missing directory, so the write cannot connect.
    Fijar_Tabla(QStringLiteral("Reporte"), QStringLiteral("Provider=SQLite;Data Source=") + path("no/hay.db"),
                QStringLiteral("reporte"));
    scripted().answer(Msg::OK);
    w->txt_Dato_LostFocus();
    EXPECT_EQ(scripted().texts(), QStringList{"No hay conexión con la bases de datos. Las observaciones siguen en "
                                              "edición y se guardarán al terminar la edición."});
    // The cause logged names the unreachable file.
    EXPECT_TRUE(readFile("Datos.log").contains(path("no/hay.db").toLatin1())) << "the cause is logged";
    EXPECT_EQ(w->txt_Dato_0->toPlainText(), "nuevo");
    EXPECT_EQ(base->valor(QStringLiteral("SELECT INFO FROM Reporte")).toString(), "antes");
    // The table back, the window's end writes what the edit kept.
    Fijar_Tabla(QStringLiteral("Reporte"), base->cadena(), QStringLiteral("reporte"));
    w.reset();
    EXPECT_EQ(base->valor(QStringLiteral("SELECT INFO FROM Reporte")).toString(), "nuevo");
}

TEST_F(ReporteTest, FailedRemarksWriteKeepsTheTextAndTheEditUntilWritten)
{
    Insertar(*base, 7, {{"INFO", "antes"}});
    Insertar(*base, 8, {{"INFO", "otro"}});
    const auto info = [this](int ticket) {
        return base->valor(QStringLiteral("SELECT INFO FROM Reporte WHERE TICKET = ?"), {ticket}).toString();
    };
    // The trigger's RAISE text "no" appears after the colon.
    const QString fallo = QStringLiteral("La base de datos rechazó las observaciones: no\nLas observaciones siguen en "
                                         "edición y se guardarán al terminar la edición.");
    auto w = abrir();
    ASSERT_EQ(w->Lbl_Dato.value(3)->text(), "7");
    w->txt_Dato_DblClick();
    w->txt_Dato_0->setPlainText(QStringLiteral("nuevo"));
    // Makes every UPDATE on Reporte abort from now on, which also fails the remarks write.
    base->ejecutar(
        QStringLiteral("CREATE TRIGGER no_escribir BEFORE UPDATE ON Reporte BEGIN SELECT RAISE(ABORT, 'no'); END"));

    // Losing the focus, an arrow, a sort: each says it and keeps the record, the text and the edit.
    scripted().answer(Msg::OK);
    w->txt_Dato_LostFocus();
    scripted().answer(Msg::OK);
    w->Data1->cmdSiguiente->click();
    scripted().answer(Msg::OK);
    w->Lbl_Campo_DblClick(10);
    EXPECT_EQ(scripted().texts(), QStringList({fallo, fallo, fallo}));
    // The failed write stops the arrow and the sort from leaving record 7.
    EXPECT_EQ(w->Lbl_Dato.value(3)->text(), "7");
    EXPECT_TRUE(w->Editando_Observaciones());
    EXPECT_EQ(w->txt_Dato_0->toPlainText(), "nuevo");
    EXPECT_EQ(info(7), "antes");

    // Closing asks; No keeps the window open with the edit.
    w->setResult(42);
    // OK answers the failed write, then No answers the question whether to close without saving.
    scripted().answer(Msg::OK);
    scripted().answer(Msg::No);
    w->reject();
    EXPECT_EQ(scripted().messages().last().text,
              QStringLiteral("Las observaciones no se guardaron. ¿Cerrar sin guardarlas?"));
    EXPECT_EQ(w->result(), 42); // not closed
    EXPECT_TRUE(w->Editando_Observaciones());

    // The database takes it again: the next end of the edit writes it, and the arrow moves.
    base->ejecutar(QStringLiteral("DROP TRIGGER no_escribir"));
    scripted().clear();
    w->Data1->cmdSiguiente->click();
    EXPECT_TRUE(scripted().messages().isEmpty());
    EXPECT_EQ(info(7), "nuevo");
    EXPECT_FALSE(w->Editando_Observaciones());
    EXPECT_EQ(w->Lbl_Dato.value(3)->text(), "8");
    EXPECT_EQ(w->txt_Dato_0->toPlainText(), "otro");
}

TEST_F(ReporteTest, RemarksTakeNoTypingPastTheirLimitAndOpenOnlyByDoubleClick)
{
    Insertar(*base, 7);
    auto w = abrir();
    EXPECT_FALSE(w->Editando_Observaciones());
    w->txt_Dato_DblClick();
    // The box turns light yellow while the remarks are being edited.
    EXPECT_EQ(Fondo(w->txt_Dato_0), QColor(255, 255, 192));
    // 254 characters set directly, then three typed: only "b" fits, making 255, and "cd" are
    // refused.
    w->txt_Dato_0->setPlainText(QString(254, QLatin1Char('a')));
    w->txt_Dato_0->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->txt_Dato_0, QStringLiteral("bcd"));
    EXPECT_EQ(w->txt_Dato_0->toPlainText(), QString(254, QLatin1Char('a')) + QLatin1Char('b'));
}

TEST_F(ReporteTest, TabLeavesTheRemarksAndEndsTheirEdit)
{
    Insertar(*base, 7, {{"INFO", "antes"}});
    auto w = abrir();
    // Shown so that focus and Tab key events reach real widgets.
    w->show();
    w->txt_Dato_DblClick();
    Enfocar(w->txt_Dato_0);
    w->txt_Dato_0->moveCursor(QTextCursor::End);
    // Typed at the end of "antes", so the stored text is the old one plus the typed words.
    Teclear_Foco(QStringLiteral(" y despues"));
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w->txt_Dato_0);
    EXPECT_FALSE(w->Editando_Observaciones());
    EXPECT_EQ(base->valor(QStringLiteral("SELECT INFO FROM Reporte")).toString(), "antes y despues");
}

// ---------------------------------------------------------------- showing a record

TEST_F(ReporteTest, RecordFlagsFollowTheShownRecord)
{
    struct Caso {
        const char *que;
        Columnas columnas;
        bool tm, pm, pi, manual;
        const char *cv, *pesoMax;
        bool planHabilitado;
        QColor planColor;
        bool reingresos;
        const char *diferencia;
        const char *direccion;
    };
    const QColor azul(0, 0, 255), rojo(255, 0, 0), azulOscuro(0, 0, 128);
    // Cases read from these rows: Label16 follows TM and lblPesoManual follows OPCION1. Row flags
    // appear when CANTPASADASMALAS is above zero (2 and 1, not 0 or NULL). Direction "I" reads
    // Ingreso, "E" Egreso, and anything else "------". The plan label is blue, red or dark blue as
    // the CTRLPESOTEORICO and DIFIEREPT values of each case give.
    const Caso casos[] = {
        {"all true",
         {{"TM", true},
          {"OPCION1", true},
          {"PM", true},
          {"PI", true},
          {"CONTROLV", true},
          {"CTRLPESOMAX", true},
          {"CTRLPESOTEORICO", true},
          {"DIFIEREPT", true},
          {"CANTPASADASMALAS", 2},
          {"PESOTEORICO", 30000},
          {"ULTIMALECTURAMALA", 29800},
          {"ING_EGR", "I"}},
         true,
         true,
         true,
         true,
         "PASO",
         "PASO",
         true,
         azul,
         true,
         "200",
         "Ingreso"},
        {"all false",
         {{"TM", false},
          {"OPCION1", false},
          {"PM", false},
          {"PI", false},
          {"CONTROLV", false},
          {"CTRLPESOMAX", false},
          {"CTRLPESOTEORICO", false},
          {"DIFIEREPT", true},
          {"CANTPASADASMALAS", 0},
          {"PESOTEORICO", 0},
          {"ULTIMALECTURAMALA", 0},
          {"ING_EGR", "E"}},
         false,
         false,
         false,
         false,
         "NO PASO",
         "NO PASO",
         true,
         rojo,
         false,
         "0",
         "Egreso"},
        {"a manual tare: Null everywhere",
         {{"TM", NULO},
          {"OPCION1", NULO},
          {"PM", NULO},
          {"PI", NULO},
          {"CONTROLV", NULO},
          {"CTRLPESOMAX", NULO},
          {"CTRLPESOTEORICO", NULO},
          {"DIFIEREPT", NULO},
          {"CANTPASADASMALAS", NULO},
          {"PESOTEORICO", 500},
          {"ULTIMALECTURAMALA", NULO},
          {"ING_EGR", "-"}},
         false,
         false,
         false,
         false,
         "NO PASO",
         "NO PASO",
         false,
         azulOscuro,
         false,
         "",
         "------"},
        {"a plan neither kept nor overridden",
         {{"CTRLPESOTEORICO", false},
          {"DIFIEREPT", false},
          {"CANTPASADASMALAS", 1},
          {"PESOTEORICO", NULO},
          {"ULTIMALECTURAMALA", 29000},
          {"ING_EGR", ""}},
         false,
         false,
         false,
         false,
         "NO PASO",
         "NO PASO",
         false,
         azulOscuro,
         true,
         "",
         "------"},
        {"another direction",
         {{"ING_EGR", "X"}},
         false,
         false,
         false,
         false,
         "NO PASO",
         "NO PASO",
         false,
         azulOscuro,
         false,
         "",
         "------"},
    };
    // Tickets 1 to 5 follow the case order; the window opens on ticket 1 and one next click after
    // each case moves to the next.
    int ticket = 0;
    for (const Caso &c : casos)
        Insertar(*base, ++ticket, c.columnas);
    auto w = abrir();
    for (const Caso &c : casos) {
        EXPECT_EQ(!w->Label16->isHidden(), c.tm) << c.que;
        EXPECT_EQ(!w->lblPesoManual->isHidden(), c.manual) << c.que;
        EXPECT_EQ(!w->lblPM->isHidden(), c.pm) << c.que;
        EXPECT_EQ(!w->lblPI->isHidden(), c.pi) << c.que;
        EXPECT_EQ(w->lblCV->text(), c.cv) << c.que;
        EXPECT_EQ(w->lblPesoMax->text(), c.pesoMax) << c.que;
        EXPECT_EQ(w->Lbl_Campo.value(0)->isEnabled(), c.planHabilitado) << c.que;
        EXPECT_EQ(w->Lbl_Dato.value(0)->ForeColor(), c.planColor) << c.que;
        for (QWidget *fila : {static_cast<QWidget *>(w->Lbl_Campo.value(1)), static_cast<QWidget *>(w->Lbl_Dato.value(2)),
                              static_cast<QWidget *>(w->lblDiferencia), static_cast<QWidget *>(w->lblDiferencia2)})
            EXPECT_EQ(!fila->isHidden(), c.reingresos) << c.que;
        EXPECT_EQ(w->lblDiferencia->text(), c.diferencia) << c.que;
        EXPECT_EQ(w->Lbl_Dato.value(37)->text(), c.direccion) << c.que;
        w->Data1->cmdSiguiente->click();
    }
}

TEST_F(ReporteTest, CaptionSortsWhileEnabledAndValuesFormatAsTheTicketPrintsThem)
{
    // The Spanish (Argentina) locale gives the decimal comma in "12345,5"; "1234567" shows no
    // group separator.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    Insertar(*base, 1,
             {{"PATENTE", "BBB"},
              {"NETO", 12345.5},
              {"BRUTO", 1234567.0},
              {"FECHA_2", QDate(2024, 3, 5)},
              {"HORA_2", QTime(14, 5, 9)},
              {"R_NOMBRE", NULO}});
    Insertar(*base, 2, {{"PATENTE", "AAA"}, {"CTRLPESOTEORICO", true}, {"PESOTEORICO", 1}});
    auto w = abrir();
    EXPECT_EQ(w->Lbl_Dato.value(19)->text(), "12345,5");
    EXPECT_EQ(w->Lbl_Dato.value(17)->text(), "1234567");
    EXPECT_EQ(w->Lbl_Dato.value(36)->text(), "05/03/2024");
    EXPECT_EQ(w->Lbl_Dato.value(35)->text(), "14:05:09");
    EXPECT_EQ(w->Lbl_Dato.value(4)->text(), "");
    // The default locale is restored once the labels have been read, so later tests format as
    // usual.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // Ticket 1 has no plan, so its plan caption is disabled and the double-click changes nothing.
    w->Lbl_Campo_DblClick(0); // greyed on ticket 1: no sort
    EXPECT_EQ(w->Lista.Campo_Orden, "TICKET");
    w->Lbl_Campo_DblClick(10);
    EXPECT_EQ(w->Lista.Campo_Orden, "PATENTE");
    EXPECT_EQ(Tickets(*w), (QStringList{"2", "1"}));
    // After the plate sort the first record is ticket 2 (AAA), whose CTRLPESOTEORICO makes the
    // plan caption sortable.
    w->Data1->cmdPrimero->click();
    w->Lbl_Campo_DblClick(0); // ticket 2 keeps its plan: sorts
    EXPECT_EQ(w->Lista.Campo_Orden, "PESOTEORICO");
    // No frmFiltro handler is armed, so a filter dialog opened by any of these values would block
    // the test; returning and keeping the sort proves none opened.
    for (int sinAccion : {5, 17, 22, 29, 33, 40, 0})
        w->Lbl_Dato_DblClick(sinAccion); // no filter dialog comes up
    EXPECT_EQ(w->Lista.Campo_Orden, "PESOTEORICO");
}

TEST_F(ReporteTest, UnreadableSortSaysSoAndStaysOpen)
{
    Insertar(*base, 1);
    auto w = abrir();
    // The window has already loaded; only the next read, the sort, meets the missing table.
    Fijar_Tabla(QStringLiteral("Reporte"), base->cadena(), QStringLiteral("NoHay"));
    scripted().answer(Msg::OK);
    w->Lbl_Campo_DblClick(10);
    EXPECT_EQ(scripted().texts(), QStringList{"La referencia de datos es incorrecta."});
    // The failed read leaves an empty list, and the window stays open.
    EXPECT_EQ(w->Data1->Caption(), "Reporte: -1/0  ");
    EXPECT_TRUE(readFile("Datos.log").contains("La referencia de datos es incorrecta.\r\nRutina: Leer_Lista (Formulario "
                                               "frmPLANILLA)\r\nCausa: no such table: nohay\r\n\r\n"))
        << readFile("Datos.log").toStdString();
}

TEST_F(ReporteTest, HighlightFollowsTheMouse)
{
    Insertar(*base, 1);
    auto w = abrir();
    const QColor fondo = w->Lbl_Dato.value(3)->BackColor();
    // Only values 3, 16 and 37 turn cyan under the mouse; 23 and 17 keep their background.
    for (int i : {3, 16, 37, 23, 17}) {
        w->Lbl_Dato_MouseMove(i);
        const bool resalta = i == 3 || i == 16 || i == 37;
        EXPECT_EQ(w->Lbl_Dato.value(i)->BackColor(), resalta ? QColor(192, 255, 255) : fondo) << i;
    }
    // Moving over the form clears the highlight.
    w->Form_MouseMove();
    for (int i : {3, 16, 37})
        EXPECT_EQ(w->Lbl_Dato.value(i)->BackColor(), fondo) << i;
}

TEST_F(ReporteTest, TheValuesOfTheFilterInForceStayCyanAndNoOthers)
{
    for (int t = 1; t <= 3; ++t)
        Insertar(*base, t, {{"PATENTE", QStringLiteral("AB%1").arg(t)}, {"R_NOMBRE", "REM"}, {"P_NOMBRE", "MAIZ"}});
    auto w = abrir();
    const QColor celeste(192, 255, 255);
    // Collects the keys of every value label currently cyan, in map key order.
    const auto celestes = [&w, &celeste] {
        QList<int> indices;
        for (auto i = w->Lbl_Dato.cbegin(); i != w->Lbl_Dato.cend(); ++i)
            if (i.value()->BackColor() == celeste)
                indices << i.key();
        return indices;
    };
    const struct {
        const char *que;
        std::function<void()> hacer;
        QList<int> esperados;
    } pasos[] = {
        {"a filter", [&] { Filtrar(*w, Texto(10, "AB*")); }, {10}},
        {"the mouse over the window", [&] { w->Form_MouseMove(); }, {10}},
        {"a new filter without Shift", [&] { Filtrar(*w, Texto(4, "REM")); }, {4}},
        {"a filter with Shift", [&] { Filtrar(*w, Texto(10, "AB*", true)); }, {4, 10}},
        {"a cancelled filter", [&] { Filtrar(*w, Cancelar(11, false)); }, {}},
        {"a filter again", [&] { Filtrar(*w, Texto(11, "MAIZ")); }, {11}},
        {"the list reset by the delete button", [&] { w->cmdDelete_Click(); }, {}},
    };
    for (const auto &paso : pasos) {
        paso.hacer();
        EXPECT_EQ(celestes(), paso.esperados) << paso.que;
    }
}

// ---------------------------------------------------------------- keys

TEST_F(ReporteTest, DeleteButtonByLevelAndDatabase)
{
    struct Caso {
        const char *nivel;
        const char *fechaChr;
        bool alCargar;
        bool conCtrlE;
    };
    // The button shows on load only for "Instalador" (case as written) with "#" as Fecha_Chr;
    // Ctrl+E also shows it with "'", and no other level ever shows it.
    const Caso casos[] = {
        {"Instalador", "#", true, true}, {"Instalador", "'", false, true}, {"instalador", "#", false, false},
        {"Operador", "#", false, false}, {"Superior", "#", false, false},  {"Gerencia", "#", false, false},
    };
    for (const Caso &c : casos) {
        Nivel_Usuario = QString::fromLatin1(c.nivel);
        Fecha_Chr = QString::fromLatin1(c.fechaChr);
        auto w = abrir();
        EXPECT_EQ(!w->cmdDelete->isHidden(), c.alCargar) << c.nivel << c.fechaChr;
        // Ctrl+Shift+E is checked first to prove the extra Shift keeps it from acting as Ctrl+E.
        QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(!w->cmdDelete->isHidden(), c.alCargar) << "Ctrl+Shift+E " << c.nivel;
        QTest::keyClick(w.get(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(!w->cmdDelete->isHidden(), c.conCtrlE) << c.nivel << c.fechaChr;
    }
}

TEST_F(ReporteTest, ShiftStateFollowsKeyDownAndUp)
{
    auto w = abrir();
    const auto tecla = [&w](QEvent::Type tipo, int key, Qt::KeyboardModifiers mods) {
        QKeyEvent e(tipo, key, mods);
        QApplication::sendEvent(w.get(), &e);
    };
    // Events go through sendEvent, so the window's key handlers see a real press and release.
    tecla(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_TRUE(w->Tecla_Shift);
    // Pressing and releasing another key while Shift is down leaves Tecla_Shift set; only Shift's
    // own release clears it.
    tecla(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier); // another key while Shift is held
    tecla(QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_TRUE(w->Tecla_Shift);
    tecla(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(w->Tecla_Shift);

    // Modifier mask 1|2 with the Shift key leaves Tecla_Shift false.
    w->Form_KeyDown(Qt::Key_Shift, 1 | 2); // Ctrl+Shift is not Shift
    EXPECT_FALSE(w->Tecla_Shift);
    w->Form_KeyDown(Qt::Key_Shift, 1);
    // A key-up with mask 1|2 clears the flag set by the Shift-only key-down.
    w->Form_KeyUp(Qt::Key_Control, 1 | 2);
    EXPECT_FALSE(w->Tecla_Shift);
}

// A copy of the database put in the place of the file the window opened (a restore): the
// remarks go into the file the name gives now, and the window goes on over that file's rows.
TEST_F(ReporteTest, RemarksWrittenAfterARestoreUnderTheWindowGoIntoTheRestoredFile)
{
    Insertar(*base, 7, {{"INFO", "antes"}});
    Insertar(*base, 8, {{"INFO", "otro"}});
    auto w = abrir();
    w->Data1->cmdPrimero->click();
    ASSERT_EQ(w->Lbl_Dato.value(3)->text(), "7");
    // The copy holds 7 "antes" and 8 "otro"; the change to 8 below is made only in the original
    // file.
    Copiar_Base(*base, path("copia.db"));
    // The file the window opened holds another text for ticket 8, the copy put in its place a
    // ticket 9 more.
    base->ejecutar(QStringLiteral("UPDATE Reporte SET INFO = 'restaurado' WHERE TICKET = 8"));
    // Puts the copy in place of the window's data file while the window is open.
    Poner_Copia(path("copia.db"), path("data.db"));
    // Inserted into the restored file, so ticket 9 exists only there.
    Insertar(*base, 9);

    w->txt_Dato_DblClick();
    w->txt_Dato_0->setPlainText(QStringLiteral("nuevo"));
    w->Data1->cmdSiguiente->click();
    // The write after the swap raises no message.
    EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join('\n').toStdString();
    EXPECT_EQ(base->valor(QStringLiteral("SELECT INFO FROM Reporte WHERE TICKET = 7")).toString(), "nuevo");
    EXPECT_EQ(w->Lbl_Dato.value(3)->text(), "8");
    // Ticket 8 shows the copy's "otro", not "restaurado", so the window reads the restored file.
    EXPECT_EQ(w->txt_Dato_0->toPlainText(), "otro") << "the row as the restored file holds it";
    w->Data1->cmdSiguiente->click();
    EXPECT_EQ(w->Lbl_Dato.value(3)->text(), "9");
}

// The restored copy keeps the report whose remarks are edited under its ticket, but may hold it
// under another ID and give its ID to another report: the remarks go to the report of their
// ticket, never to the report of their ID, and a report the copy does not hold is said to be gone.
TEST_F(ReporteTest, RemarksAfterARestoreGoToTheReportOfTheirTicketInTheCopy)
{
    const auto info = [this](int ticket) {
        // COALESCE turns NULL remarks into "-"; a missing ticket gives a null value, read as an
        // empty string.
        return base->valor(QStringLiteral("SELECT COALESCE(INFO, '-') FROM Reporte WHERE TICKET = ?"), {ticket}).toString();
    };
    const QString siguen = QStringLiteral(" Las observaciones siguen en edición.");
    struct Case {
        const char *name;
        QList<int> enCopia; // stored in the copy after the restore, in this order
        QStringList mensajes;
        QString info7, info8; // as the copy holds them after the edit ends
    };
    const Case cases[] = {
        {"under another ID", {7, 8}, {}, QStringLiteral("-"), QStringLiteral("nuevo")},
        {"its ID given to another report", {7}, {REGISTRO_AUSENTE + siguen}, QStringLiteral("-"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, so the copy holds only ticket 6, and ticket 8
        // exists only in the file that is replaced.
        base->ejecutar(QStringLiteral("DELETE FROM Reporte"));
        Insertar(*base, 6);
        Copiar_Base(*base, path("copia.db"));
        Insertar(*base, 8, {{"INFO", "antes"}});
        auto w = abrir();
        w->Data1->cmdUltimo->click();
        ASSERT_EQ(w->Lbl_Dato.value(3)->text(), "8");
        Poner_Copia(path("copia.db"), path("data.db"));
        // Added to the restored file in this order; in the second case ticket 8 never comes back.
        for (int ticket : c.enCopia)
            Insertar(*base, ticket);

        scripted().clear();
        // One OK queued per expected message, so each message box is answered.
        for (int i = 0; i < c.mensajes.size(); ++i)
            scripted().answer(Msg::OK);
        w->txt_Dato_DblClick();
        w->txt_Dato_0->setPlainText(QStringLiteral("nuevo"));
        w->txt_Dato_LostFocus();
        // With 8 back, the remarks reach ticket 8 and ticket 7 stays "-"; without it,
        // REGISTRO_AUSENTE is shown, nothing is written, and 8 reads empty because no row exists.
        EXPECT_EQ(scripted().texts(), c.mensajes);
        EXPECT_EQ(info(7), c.info7);
        EXPECT_EQ(info(8), c.info8);
        if (!c.mensajes.isEmpty()) {
            // The last log block is the absent-record warning and its routine.
            EXPECT_EQ(avisosLog().value(avisosLog().size() - 1), REGISTRO_AUSENTE + "\r\nRutina: Terminar_Edicion");
            // The edit is still open, so destroying the window retries the write and shows the
            // message once more.
            scripted().answer(Msg::OK); // the window's end tries once more
        }
        w.reset();
        // No queued answer is left over: every message box the test expected was shown.
        EXPECT_EQ(scripted().pending(), 0);
    }
}

} // namespace
