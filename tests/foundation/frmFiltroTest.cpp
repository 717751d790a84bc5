/*
 * Tests the filter dialog frmFiltro on its own and the conditions Arma_Filtro builds from it, with
 * no database. Each test queues actions with whenModal, which run on the dialog once Arma_Filtro
 * opens it for a kind (0 text, 1 number, 3 date); the result is a Condicion holding the SQL, its
 * bound values and a description. The fixture pins the clock, the date format and the last
 * accepted range. That lets the tests show whether a cancel or a refusal leaves Fecha_Desde and
 * Fecha_Hasta as they were. Message boxes go through scripted dialogs, whose answers must be
 * queued before the box appears.
 */
#include "foundation/frmFiltro.h"
#include "foundation/Globals.h"

#include "common/ModalDialogs.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogs.h"
#include "common/Teclado.h"
#include "platform/Clock.h"
#include "platform/TextoSql.h"

#include <QAction>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class FiltroDialog : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // A fixed now makes both date boxes open on 10/03/2024, which the date test checks.
        Clock::setNow(QDateTime(QDate(2024, 3, 10), QTime(9, 30)));
        // Fecha_Frm is a global, so it is saved here and restored in TearDown; DD/MM/YYYY fixes
        // descriptions such as " entre 01/03/2024 y 05/03/2024".
        previousFrm_ = Fecha_Frm;
        Fecha_Frm = QStringLiteral("DD/MM/YYYY");
        // A known range that no test accepts: finding it unchanged proves that a cancel or a
        // refused date wrote nothing.
        Fecha_Desde = QDate(2000, 1, 1);
        Fecha_Hasta = QDate(2000, 1, 31);
    }
    void TearDown() override
    {
        Fecha_Frm = previousFrm_;
        ProgramFolderTest::TearDown();
    }

    // Types `texto` over what the date box held, as the operator does: select all, erase, type.
    static void teclearFecha(CajaFecha *caja, const QString &texto)
    {
        // Ctrl+A then Backspace erases the date the box was showing, so the typed text stands
        // alone.
        Enfocar(caja);
        Pulsar_Foco(Qt::Key_A, Qt::ControlModifier);
        Pulsar_Foco(Qt::Key_Backspace);
        Teclear_Foco(texto);
    }

    // Accepts a date range in the dialog with Enter.
    static void enterDates(frmFiltro &d, QDate from, QDate to)
    {
        d.Fecha1->setDate(from);
        d.Fecha2->setDate(to);
        // Enter is pressed in the second box, where the operator ends, so the dialog accepts from
        // there.
        QTest::keyClick(d.Fecha2, Qt::Key_Return);
    }

private:
    QString previousFrm_;
};

// Kind 3 shows FrmTipo_2, not a frame numbered 3; only the frame of the kind is both visible and
// enabled.
TEST_F(FiltroDialog, ShowsOnlyTheFrameOfItsKind)
{
    const struct {
        int tipo;
        const char *frame;
        const char *ok;
        const char *first; // where the operator types first
    } cases[] = {{0, "FrmTipo_0", "CmdOkDato", "TxtDato"},
                 {1, "FrmTipo_1", "CmdOkNumero", "TxtNumero_0"},
                 {3, "FrmTipo_2", "CmdOkFecha", "Fecha1"}};
    for (const auto &c : cases) {
        frmFiltro d;
        d.Tipo = c.tipo;
        d.show();
        // Activating the window and processing events lets Qt give the focus before focusWidget is
        // read.
        d.activateWindow();
        QApplication::processEvents();
        ASSERT_NE(d.focusWidget(), nullptr) << c.tipo;
        EXPECT_EQ(d.focusWidget()->objectName(), QLatin1String(c.first)) << c.tipo;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Filtro de datos"));
        for (QGroupBox *f : {d.FrmTipo_0, d.FrmTipo_1, d.FrmTipo_2}) {
            const bool mine = f->objectName() == QLatin1String(c.frame);
            EXPECT_EQ(f->isVisible(), mine) << c.tipo << " " << f->objectName().toStdString();
            EXPECT_EQ(f->isEnabled(), mine) << c.tipo << " " << f->objectName().toStdString();
        }
        EXPECT_TRUE(d.findChild<QPushButton *>(QLatin1String(c.ok))->isDefault()) << c.tipo;
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        // The expected height works out as (2175 + 500 - 425) / 15 = 2250 / 15 = 150.
        EXPECT_EQ(d.height(), (2175 + 500 - 425) / 15);
    }
}

TEST_F(FiltroDialog, TextKindGivesABoundPatternAndTheTypedDescription)
{
    whenModal<frmFiltro>([](frmFiltro &d) {
        QTest::keyClicks(d.TxtDato, QStringLiteral("AB*"));
        QTest::keyClick(d.TxtDato, Qt::Key_Return);
    });
    const Condicion c = Arma_Filtro(QStringLiteral("PATENTE"), 0);
    // Both the column and the parameter pass through Mayusculas_SQL, so the match ignores case.
    // The typed "*" is bound as "%", while the description keeps the text as typed.
    EXPECT_EQ(c.sql, QStringLiteral("(%1 LIKE (SELECT %2) ESCAPE '\\')")
                         .arg(Mayusculas_SQL(QStringLiteral("PATENTE")), Mayusculas_SQL(QStringLiteral("?"))));
    EXPECT_EQ(c.valores, QVariantList{QStringLiteral("AB%")});
    EXPECT_EQ(c.texto, QStringLiteral(" = AB*"));
}

TEST_F(FiltroDialog, NumberKindRewritesTheBoxesItAccepts)
{
    whenModal<frmFiltro>([](frmFiltro &d) {
        // "abc" is no number: it is read as 0 and the box is rewritten to "0" before the dialog
        // closes with OK set.
        d.TxtNumero_0->setText(QStringLiteral("abc"));
        d.TxtNumero_1->setText(QStringLiteral("25"));
        d.CmdOkNumero->click();
        EXPECT_EQ(d.TxtNumero_0->text(), QStringLiteral("0"));
        EXPECT_TRUE(d.OK);
    });
    const Condicion c = Arma_Filtro(QStringLiteral("TICKET"), 1);
    EXPECT_EQ(c.sql, QStringLiteral("(TICKET BETWEEN CAST(? AS DOUBLE PRECISION) AND CAST(? AS DOUBLE PRECISION))"));
    // Both bounds are bound as doubles and cast in the SQL, so a fractional bound stays
    // fractional.
    EXPECT_EQ(c.valores, (QVariantList{0.0, 25.0}));
    EXPECT_EQ(c.texto, QStringLiteral(" entre 0 y 25"));
}

TEST_F(FiltroDialog, DateKindStartsOnTodayAndSetsTheRange)
{
    whenModal<frmFiltro>([](frmFiltro &d) {
        EXPECT_EQ(d.Fecha1->date(), QDate(2024, 3, 10));
        EXPECT_EQ(d.Fecha2->date(), QDate(2024, 3, 10));
        enterDates(d, QDate(2024, 3, 1), QDate(2024, 3, 5));
    });
    const Condicion c = Arma_Filtro(QStringLiteral("FECHA_2"), 3);
    EXPECT_EQ(c.sql, QStringLiteral("(FECHA_2 BETWEEN ? AND ?)"));
    EXPECT_EQ(c.valores, (QVariantList{QDate(2024, 3, 1), QDate(2024, 3, 5)}));
    EXPECT_EQ(c.texto, QStringLiteral(" entre 01/03/2024 y 05/03/2024"));
    EXPECT_EQ(Fecha_Desde, QDate(2024, 3, 1));
    EXPECT_EQ(Fecha_Hasta, QDate(2024, 3, 5));

    // Enter with both boxes still on today gives a single day: the description uses " = " and both
    // globals become today.
    whenModal<frmFiltro>([](frmFiltro &d) { QTest::keyClick(d.Fecha1, Qt::Key_Return); });
    const Condicion today = Arma_Filtro(QStringLiteral("FECHA_2"), 3);
    EXPECT_EQ(today.texto, QStringLiteral(" = 10/03/2024"));
    EXPECT_EQ(Fecha_Desde, QDate(2024, 3, 10));
    EXPECT_EQ(Fecha_Hasta, QDate(2024, 3, 10));
}

TEST_F(FiltroDialog, ReversedDatesAreRefusedAndTheDialogStaysOpen)
{
    // The answer is queued before the refusal's message box opens, so that box closes without
    // blocking.
    scripted().answer(Msg::OK);
    whenModal<frmFiltro>([](frmFiltro &d) {
        // Focus starts in Fecha2 so the test can show that the refusal moves it back to Fecha1.
        d.Fecha2->setFocus();
        enterDates(d, QDate(2024, 3, 5), QDate(2024, 3, 1));
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(d.Fecha1->date(), QDate(2024, 3, 5));
        EXPECT_EQ(d.Fecha2->date(), QDate(2024, 3, 1));
        EXPECT_EQ(d.focusWidget(), d.Fecha1);
        // While the dialog stays open after the refusal, the range it refused has not reached the
        // globals.
        EXPECT_EQ(Fecha_Desde, QDate(2000, 1, 1));
        // Escape closes the dialog, so Arma_Filtro returns an empty condition.
        QTest::keyClick(d.Fecha1, Qt::Key_Escape);
    });
    const Condicion c = Arma_Filtro(QStringLiteral("FECHA_1"), 3);
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Error en el rango de fechas"));
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(scripted().messages()[0].style, int(Msg::Critical));
    EXPECT_TRUE(c.vacia());
    EXPECT_EQ(Fecha_Desde, QDate(2000, 1, 1));
    EXPECT_EQ(Fecha_Hasta, QDate(2000, 1, 31));
}

TEST_F(FiltroDialog, CancelGivesNothingAndKeepsTheLastRange)
{
    const struct {
        int tipo;
        // Each case cancels one kind in its own way, by its cancel button or by Escape, after
        // changing a box.
        std::function<void(frmFiltro &)> cancel;
    } cases[] = {
        {0,
         [](frmFiltro &d) {
             d.TxtDato->setText(QStringLiteral("X"));
             d.CmdCancelDato->click();
         }},
        {0,
         [](frmFiltro &d) {
             d.TxtDato->setText(QStringLiteral("X"));
             QTest::keyClick(d.TxtDato, Qt::Key_Escape);
         }},
        {1,
         [](frmFiltro &d) {
             d.TxtNumero_0->setText(QStringLiteral("4"));
             d.CmdCancelNumero->click();
         }},
        {3,
         [](frmFiltro &d) {
             d.Fecha1->setDate(QDate(2024, 1, 1));
             d.CmdCancelFecha->click();
         }},
        {3, [](frmFiltro &d) { QTest::keyClick(d.Fecha2, Qt::Key_Escape); }},
    };
    for (const auto &c : cases) {
        whenModal<frmFiltro>(c.cancel);
        // The column name does not matter here: a cancelled dialog gives no SQL, values or
        // description.
        const Condicion cond = Arma_Filtro(QStringLiteral("COLUMNA"), c.tipo);
        EXPECT_TRUE(cond.vacia()) << c.tipo;
        EXPECT_TRUE(cond.valores.isEmpty()) << c.tipo;
        EXPECT_TRUE(cond.texto.isEmpty()) << c.tipo;
        EXPECT_EQ(Fecha_Desde, QDate(2000, 1, 1));
        EXPECT_EQ(Fecha_Hasta, QDate(2000, 1, 31));
    }
}

// A date typed as a person writes it is read as written, or refused with a message and the
// focus back in its box; it never becomes another date.
TEST_F(FiltroDialog, TypedDatesAreReadAsWrittenOrRefused)
{
    const struct {
        const char *tecleado;
        bool desde;  // typed into "Desde:", else into "Hasta:"
        // A default-constructed QDate is invalid and marks a text the dialog must refuse.
        QDate leida; // invalid: refused
    } casos[] = {
        {"30/11/26", false, {2026, 11, 30}},
        {"30/11/2026", false, {2026, 11, 30}},
        {"301126", false, {2026, 11, 30}},
        {"30112026", false, {2026, 11, 30}},
        {"1/3/24", true, {2024, 3, 1}},
        {"05-01-27", false, {2027, 1, 5}},
        {"31.12.99", true, {1999, 12, 31}},
        {" 29/2/2024", true, {2024, 2, 29}},
        {"29/02/2023", true, {}},
        {"31/11/26", false, {}},
        {"30/13/26", false, {}},
        {"00/11/26", false, {}},
        {"3011", false, {}},
        {"3011202", false, {}},
        {"30/11/026", false, {}},
        {"3O/11/26", false, {}},
        {"30/11", true, {}},
        {"", true, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tecleado);
        scripted().clear();
        // The globals are reset for each case, because an accepted date overwrites one of them.
        Fecha_Desde = QDate(2000, 1, 1);
        Fecha_Hasta = QDate(2000, 1, 31);
        // Only a refused text opens a message box, so only then is an answer queued.
        if (!c.leida.isValid())
            scripted().answer(Msg::OK);
        whenModal<frmFiltro>([&c](frmFiltro &d) {
            CajaFecha *caja = c.desde ? d.Fecha1 : d.Fecha2;
            (c.desde ? d.Fecha2 : d.Fecha1)->setDate(c.desde ? QDate(2099, 12, 31) : QDate(1990, 1, 1));
            teclearFecha(caja, QString::fromLatin1(c.tecleado));
            Pulsar_Foco(Qt::Key_Return);
            // An accepted date closes the dialog, so there is nothing left to press.
            if (c.leida.isValid())
                return;
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(QApplication::focusWidget(), caja);
            EXPECT_EQ(caja->text(), QString::fromLatin1(c.tecleado)) << "kept as typed";
            // The refused dialog is still open; Escape closes it so whenModal and Arma_Filtro can
            // return.
            Pulsar_Foco(Qt::Key_Escape);
        });
        const Condicion cond = Arma_Filtro(QStringLiteral("FECHA_2"), 3);
        if (c.leida.isValid()) {
            EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join(" | ").toStdString();
            // Only the global of the box that was typed into is checked against the date read.
            EXPECT_EQ(c.desde ? Fecha_Desde : Fecha_Hasta, c.leida);
        } else {
            EXPECT_TRUE(cond.vacia());
            EXPECT_EQ(Fecha_Desde, QDate(2000, 1, 1));
            ASSERT_EQ(scripted().messages().size(), 1);
            EXPECT_EQ(scripted().messages()[0].text,
                      QStringLiteral("Esta fecha %1 no es valida.\nIngrese otra como dd/mm/aa o dd/mm/aaaa.")
                          .arg(c.desde ? "DESDE" : "HASTA"));
            EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Error"));
        }
    }
}

// Leaving a date box shows the date it read whole; a text it cannot read stays as it was typed.
TEST_F(FiltroDialog, ALeftDateBoxShowsTheDateItRead)
{
    // The dialog is shown directly rather than modally, so the test drives it step by step.
    frmFiltro d;
    d.Tipo = 3;
    d.show();
    teclearFecha(d.Fecha1, QStringLiteral("301126"));
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.Fecha2);
    // Leaving the box by Tab rewrites "301126" to the full DD/MM/YYYY date it read.
    EXPECT_EQ(d.Fecha1->text(), QStringLiteral("30/11/2026"));
    teclearFecha(d.Fecha2, QStringLiteral("31/11/26"));
    Pulsar_Foco(Qt::Key_Backtab, Qt::ShiftModifier);
    // Leaving by Shift+Tab does not rewrite an impossible date like 31/11/26.
    EXPECT_EQ(d.Fecha2->text(), QStringLiteral("31/11/26"));
}

// The arrow of a date box opens a calendar on its date; a day chosen there becomes its date.
TEST_F(FiltroDialog, TheCalendarOpensOnTheBoxsDateAndSetsTheDayChosen)
{
    frmFiltro d;
    d.Tipo = 3;
    d.show();
    d.Fecha2->setDate(QDate(2026, 11, 30));
    Enfocar(d.Fecha2);
    d.Fecha2->findChild<QAction *>(QStringLiteral("Calendario"))->trigger();
    auto *calendario = qobject_cast<QCalendarWidget *>(QApplication::activePopupWidget());
    ASSERT_TRUE(calendario);
    EXPECT_EQ(calendario->selectedDate(), QDate(2026, 11, 30));
    // Right moves the calendar's selection one day, from 30/11/2026 to 01/12/2026, and Enter sets
    // it and closes the popup.
    Pulsar_Foco(Qt::Key_Right);
    Pulsar_Foco(Qt::Key_Return);
    EXPECT_EQ(d.Fecha2->date(), QDate(2026, 12, 1));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
