/*
 * Tests for the controlled-vehicle list window frmControlados. The main fixture runs on both
 * database engines; a second fixture runs on SQLite alone and covers failed deletion, the grid
 * view and a restored database file. Each test inserts rows through the Controlado helper, opens
 * the window with abrir, then drives it through the navigation buttons, caption double-clicks and
 * the delete button. Answers to message boxes are queued with scripted().answer before the click
 * that raises them. Lista_Abierta is set true in each SetUp so a test can check that closing the
 * window clears it.
 */
#include "records/frmControlados.h"

#include "PatentesLista.h"
#include "common/CopiaBase.h"
#include "common/ModalDialogs.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "foundation/frmDataGrid.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QToolButton>

namespace {

// A fixed day keeps FECHA_1 values and their ticket text stable; rows a day earlier sort ahead of
// it by date.
const QDate HOY(2026, 12, 14);

class ControladosTest : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        BothEnginesTest::SetUp();
        Lista_Abierta = true;
    }
    // A controlled-vehicle row with its control number, plate, first pass and the given columns.
    void Controlado(int ticket, const QString &patente, const QDate &fecha, const QTime &hora,
                    const QList<QPair<QString, QVariant>> &mas = {})
    {
        // Every row gets these five columns; CONTROLV defaults to false, which the window shows as
        // "NO PASO".
        QStringList nombres{"TICKET", "PATENTE", "FECHA_1", "HORA_1", "CONTROLV"};
        QVariantList valores{ticket, patente, fecha, hora, false};
        for (const auto &[nombre, valor] : mas) {
            // A column already in the defaults has its value replaced in place, so {"CONTROLV",
            // true} overwrites index 4 instead of naming the column twice in the INSERT.
            if (const qsizetype i = nombres.indexOf(nombre); i >= 0) {
                valores[i] = valor;
            } else {
                nombres << nombre;
                valores << valor;
            }
        }
        // One "?" per column keeps the placeholders in the same order as valores.
        QStringList marcas(nombres.size(), QStringLiteral("?"));
        base->ejecutar(QStringLiteral("INSERT INTO Controlados (%1) VALUES (%2)").arg(nombres.join(','), marcas.join(',')),
                       valores);
    }
    std::unique_ptr<frmControlados> abrir()
    {
        auto w = std::make_unique<frmControlados>();
        // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros cannot return from a
        // function that returns a value; a failed load still hands back the window.
        EXPECT_TRUE(w->Form_Load());
        return w;
    }
    // Counts every row in the table, not just those the window shows.
    int filas() { return base->valor(QStringLiteral("SELECT COUNT(*) FROM Controlados")).toInt(); }
};

VORTA_ON_BOTH_ENGINES(ControladosTest);

// Tickets are inserted as 12, 11, 13 but the window opens on ticket 11, so the rows are read in
// ticket order rather than insertion order.
TEST_P(ControladosTest, ShowsOneRecordAtATimeInTicketOrder)
{
    Guardar_Config("Global", "ModTicket", "2");
    // With ticket model 2, the caption at label 10 is the text configured under Ticket2/9_T.
    Guardar_Config("Ticket2", "9_T", "Chapa:");
    Controlado(12, "EGR1", HOY, QTime(8, 0), {{"ING_EGR", "E"}, {"CONTROLV", true}, {"CHOFER", "JUAN"}, {"DNI", 123.0}});
    Controlado(11, "ING1", HOY, QTime(9, 30), {{"ING_EGR", "I"}, {"T_NOMBRE", "TRANS SUR"}, {"ACOPLADO", "ACO12345678"}});
    Controlado(13, "NADA1", HOY.addDays(-1), QTime(7, 0), {{"ING_EGR", "-"}});
    auto w = abrir();
    EXPECT_EQ(w->windowTitle(), "Controlados");
    EXPECT_EQ(w->Lbl_Campo.value(10)->text(), "Chapa:");
    EXPECT_EQ(w->Lbl_Campo.value(8)->text(), "1");
    EXPECT_EQ(w->Lbl_Campo.value(40)->text(), "Chofer:");
    EXPECT_FALSE(w->Lbl_Campo.contains(17)) << "no weight in this list";

    EXPECT_EQ(w->Data1->Caption(), "Controlado: 1/3");
    EXPECT_EQ(Patente(*w), "ING1");
    // ACOPLADO fills data label 0 and T_NOMBRE fills data label 8.
    EXPECT_EQ(w->Lbl_Dato.value(0)->text(), "ACO12345678");
    EXPECT_EQ(w->Lbl_Dato.value(8)->text(), "TRANS SUR");
    EXPECT_EQ(w->Lbl_Dato.value(16)->text(), Texto_Fecha_Ticket(HOY));
    EXPECT_EQ(w->Lbl_Dato.value(15)->text(), Texto_Hora(QTime(9, 30)));
    // ING_EGR "I" shows as "Ingreso" and "E" as "Egreso"; CONTROLV false shows "NO PASO" and true
    // shows "PASO".
    EXPECT_EQ(w->Label12->text(), "Ingreso");
    EXPECT_EQ(w->lblCV->text(), "NO PASO");

    w->Data1->cmdSiguiente->click();
    EXPECT_EQ(w->Data1->Caption(), "Controlado: 2/3");
    EXPECT_EQ(w->Label12->text(), "Egreso");
    EXPECT_EQ(w->lblCV->text(), "PASO");
    EXPECT_EQ(w->Lbl_Dato.value(40)->text(), "JUAN");
    // A DNI stored as 123.0 shows without decimals.
    EXPECT_EQ(w->Lbl_Dato.value(1)->text(), "123");
    // The egreso row has no ACOPLADO, so label 0 is emptied rather than keeping the previous row's
    // trailer.
    EXPECT_TRUE(w->Lbl_Dato.value(0)->text().isEmpty());

    // The "-" the station stores for neither direction shows as no direction.
    w->Data1->cmdSiguiente->click();
    EXPECT_EQ(w->Label12->text(), "-----");
    // Rejecting the window clears Lista_Abierta, which SetUp set true.
    w->reject();
    EXPECT_FALSE(Lista_Abierta);
}

TEST_P(ControladosTest, CaptionsSortAscendingEmptyValuesFirst)
{
    Controlado(1, "CCC", HOY, QTime(9, 0), {{"R_NOMBRE", "BETA"}});
    Controlado(2, "AAA", HOY.addDays(-1), QTime(23, 0), {{"R_NOMBRE", QVariant(QMetaType::fromType<QString>())}});
    Controlado(3, "BBB", HOY.addDays(-1), QTime(7, 0), {{"R_NOMBRE", "ALFA"}});
    Controlado(4, "DDD", HOY, QTime(6, 0), {{"R_NOMBRE", ""}});
    auto w = abrir();
    // Double-clicking a caption sorts by that field. Caption 10 orders by plate: AAA, BBB, CCC,
    // DDD.
    w->Lbl_Campo_DblClick(10);
    EXPECT_EQ(Patentes(*w), (QStringList{"AAA", "BBB", "CCC", "DDD"}));
    // Caption 16 orders by date, and same-day rows by hour. BBB (yesterday 07:00) comes before AAA
    // (yesterday 23:00), then DDD (today 06:00) before CCC (today 09:00).
    w->Lbl_Campo_DblClick(16);
    EXPECT_EQ(Patentes(*w), (QStringList{"BBB", "AAA", "DDD", "CCC"}));
    // Caption 4 sorts R_NOMBRE. AAA's null and DDD's empty string both come before ALFA and BETA.
    w->Lbl_Campo_DblClick(4);
    EXPECT_EQ(Patentes(*w), (QStringList{"AAA", "DDD", "BBB", "CCC"}));
    // Caption 3 puts the rows back in ticket order, 1 to 4.
    w->Lbl_Campo_DblClick(3);
    EXPECT_EQ(Patentes(*w), (QStringList{"CCC", "AAA", "BBB", "DDD"}));
}

TEST_P(ControladosTest, ANameCaptionSortsInSpanishOrder)
{
    // Expected order is Aceite, ALIMENTO, Álvarez Íñigo, Nube, Ñame. Case and the accent on Á do
    // not matter, and Ñ sorts after N.
    const char *nombres[] = {"Ñame", "ALIMENTO", "Nube", "Aceite", "Álvarez Íñigo"};
    for (int t = 0; t < 5; ++t)
        Controlado(t + 1, QStringLiteral("P%1").arg(t + 1), HOY, QTime(8, t), {{"R_NOMBRE", QString::fromUtf8(nombres[t])}});
    auto w = abrir();
    w->Lbl_Campo_DblClick(4);
    EXPECT_EQ(Patentes(*w), (QStringList{"P4", "P2", "P5", "P3", "P1"}));
}

TEST_P(ControladosTest, DeletingAsksKeepsOnCancelRemovesOnOk)
{
    for (int t = 1; t <= 3; ++t)
        Controlado(t, QStringLiteral("PAT%1").arg(t), HOY, QTime(8, t));
    auto w = abrir();
    w->Data1->cmdSiguiente->click();
    // Cancel leaves all three rows in place. The prompt names the plate of the row shown, which is
    // PAT2 after one step forward.
    scripted().answer(Msg::Cancel);
    w->cmdDelete->click();
    EXPECT_EQ(scripted().texts(), QStringList{"Desea eliminar el controlado PAT2 ? "});
    EXPECT_EQ(scripted().messages()[0].title, "Atencion");
    EXPECT_EQ(scripted().messages()[0].style, Msg::OKCancel | Msg::Critical | Msg::DefaultButton2);
    EXPECT_EQ(filas(), 3);

    scripted().answer(Msg::OK);
    // After OK the window moves to the row that followed the deleted one, PAT3, now the second of
    // two.
    w->cmdDelete->click();
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Controlados WHERE PATENTE = 'PAT2'").toInt(), 0);
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(Patente(*w), "PAT3");
    EXPECT_EQ(w->Data1->Caption(), "Controlado: 2/2");
}

TEST_P(ControladosTest, AnEmptyListAsksAboutNoPlateAndDeletesNothing)
{
    auto w = abrir();
    EXPECT_EQ(w->Data1->Caption(), "Controlado: 0/0");
    EXPECT_TRUE(w->lblCV->text().isEmpty());
    // With no rows the prompt carries an empty plate, hence two spaces before "?". Answering OK
    // deletes nothing and the caption stays at 0/0.
    scripted().answer(Msg::OK);
    w->cmdDelete->click();
    EXPECT_EQ(scripted().texts(), QStringList{"Desea eliminar el controlado  ? "});
    EXPECT_EQ(w->Data1->Caption(), "Controlado: 0/0");
}

// ---------------------------------------------------------------- on SQLite alone

class ControladosVentanaTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // Two rows, tickets 1 and 2 with plates PAT1 and PAT2, are present before each test's
        // window opens.
        DatabaseTest::SetUp();
        Lista_Abierta = true;
        for (int t = 1; t <= 2; ++t)
            base->ejecutar("INSERT INTO Controlados (TICKET, PATENTE, CONTROLV) VALUES (?, ?, 0)",
                           {t, QStringLiteral("PAT%1").arg(t)});
    }
};

TEST_F(ControladosVentanaTest, AFailedDeletionIsReportedAndTheRowStays)
{
    // The trigger aborts every DELETE on the table, so the window's deletion fails.
    base->ejecutar("CREATE TRIGGER guarda BEFORE DELETE ON Controlados BEGIN SELECT RAISE(ABORT, 'guardado'); END");
    frmControlados w;
    ASSERT_TRUE(w.Form_Load());
    // The first OK confirms the deletion and the second dismisses the error message.
    scripted().answer(Msg::OK);
    scripted().answer(Msg::OK);
    w.cmdDelete->click();
    EXPECT_EQ(scripted().texts().last(), "No se pudo eliminar el controlado.");
    EXPECT_EQ(scripted().messages().last().style, Msg::Critical);
    // On failure the window keeps showing the same row at the same position, and the table still
    // holds both rows.
    EXPECT_EQ(w.Lbl_Dato.value(10)->text(), "PAT1");
    EXPECT_EQ(w.Data1->Caption(), "Controlado: 1/2");
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Controlados").toInt(), 2);
}

TEST_F(ControladosVentanaTest, TheGridShowsTheSameRowsUnderItsTitle)
{
    frmControlados w;
    ASSERT_TRUE(w.Form_Load());
    QString titulo;
    bool enPrimera = false;
    // The callback runs when frmDataGrid is shown modally. It records the grid's title and whether
    // the grid stands on the first row, then rejects it so the click returns.
    whenModal<frmDataGrid>([&](frmDataGrid &grid) {
        titulo = grid.windowTitle();
        enPrimera = grid.Data1->text() == QStringLiteral("Dato: 1/2");
        grid.reject();
    });
    w.cmdGrid->click();
    EXPECT_EQ(titulo, "Tabla de Controlados");
    EXPECT_TRUE(enPrimera);
}

// The database file is replaced under the open list by a copy made before PAT3 was registered;
// PAT4 is registered in the copy since, under the ID PAT3 had. The grid shows the copy's rows,
// standing on the row shown, found by its plate; a row the copy does not hold is said to be
// gone, logged, and no grid is shown.
TEST_F(ControladosVentanaTest, AfterARestoreTheGridShowsTheRestoredFile)
{
    const QString ausente = QStringLiteral("El registro ya no está en la base de datos.");
    struct Case {
        const char *name;
        // The number of forward steps is posicion minus one before the database file is replaced.
        int posicion; // in the list read from the file the list opened: PAT1, PAT2, PAT3
        QStringList grilla;
        QStringList textos;
        // An empty log means no entry is expected; QList::value returns an empty QString when the
        // list is empty.
        QString log; // the last block's message and routine
        // The plate the window shows after the grid request; empty when the row is reported gone.
        QString mostrada;
    };
    const Case cases[] = {
        {"a row the copy holds", 2, {"PAT1", "*PAT2", "PAT4"}, {}, {}, "PAT2"},
        {"a row the copy lacks", 3, {}, {ausente}, ausente + "\r\nRutina: cmdGrid_Click (Formulario frmControlados)", ""},
    };
    const auto registrar = [this](int ticket) {
        base->ejecutar("INSERT INTO Controlados (TICKET, PATENTE, CONTROLV) VALUES (?, ?, 0)",
                       {ticket, QStringLiteral("PAT%1").arg(ticket)});
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table and no Datos.log, so any logged message comes from
        // this case alone.
        base->ejecutar("DELETE FROM Controlados");
        QFile::remove(path("Datos.log"));
        registrar(1);
        registrar(2);
        // The copy holds only PAT1 and PAT2, so PAT3 exists only in the file the window opened on.
        Copiar_Base(*base, path("copia.db"));
        registrar(3);
        frmControlados w;
        ASSERT_TRUE(w.Form_Load());
        for (int i = 1; i < c.posicion; ++i)
            w.Data1->cmdSiguiente->click();
        ASSERT_EQ(Patente(w), QStringLiteral("PAT%1").arg(c.posicion));
        // The copy replaces data.db while the window is still open on the old rows.
        Poner_Copia(path("copia.db"), path("data.db"));
        registrar(4);
        scripted().clear();
        // An OK is queued only when a message is expected; pending() at the end checks that no
        // queued answer was left unused.
        if (!c.textos.isEmpty())
            scripted().answer(Msg::OK);

        EXPECT_EQ(Patentes_Grilla(w), c.grilla);
        EXPECT_EQ(scripted().texts(), c.textos);
        EXPECT_EQ(avisosLog().value(avisosLog().size() - 1), c.log);
        EXPECT_EQ(Patente(w), c.mostrada);
        EXPECT_EQ(scripted().pending(), 0);
    }
}

} // namespace
