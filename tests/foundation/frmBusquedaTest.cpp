/*
 * Tests the search dialog frmBusqueda and Arma_Busqueda, which opens it modally and turns what was
 * typed into a Criterio. The lambda given to whenModal drives the dialog that the following
 * Arma_Busqueda call opens. Kind 0 asks for a number and kind 1 for a text.
 */
#include "foundation/frmBusqueda.h"

#include "common/ModalDialogs.h"
#include "common/ProgramFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using BusquedaDialog = ProgramFolderTest;

TEST_F(BusquedaDialog, AsksByKindWithTheLabelCentred)
{
    const struct {
        int tipo;
        const char *label;
    } cases[] = {{0, "Ingrese el Valor Numérico"}, {1, "Ingrese el criterio de busqueda."}};
    // Each kind is shown directly rather than through Arma_Busqueda. processEvents lets focus and
    // layout settle before the checks.
    for (const auto &c : cases) {
        frmBusqueda d;
        d.Tipo = c.tipo;
        d.show();
        d.activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(d.focusWidget(), d.TxtDato) << c.tipo;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Buscar"));
        EXPECT_EQ(d.LblDato->text(), QString::fromUtf8(c.label));
        const int x = d.LblDato->mapTo(&d, QPoint()).x();
        EXPECT_GE(x, 0);
        // The label's centre must lie within one pixel of the dialog's centre, which allows for
        // the integer halving of both widths.
        EXPECT_NEAR(x + d.LblDato->width() / 2, d.width() / 2, 1);
        EXPECT_TRUE(d.CmdOkDato->isDefault());
    }
}

TEST_F(BusquedaDialog, TextKindFindsTheTypedTextLiterally)
{
    // Quotes and wildcard characters only ever stand for themselves.
    const QString typed = QStringLiteral("O'B*%_");
    whenModal<frmBusqueda>([typed](frmBusqueda &d) {
        QTest::keyClicks(d.TxtDato, typed);
        QTest::keyClick(d.TxtDato, Qt::Key_Return);
    });
    const Criterio c = Arma_Busqueda(QStringLiteral("NOMBRE"), 1);
    ASSERT_FALSE(c.vacio());
    EXPECT_EQ(c.campo, QStringLiteral("NOMBRE"));
    EXPECT_EQ(c.texto, typed);
    // Matching is a case-insensitive search for the text anywhere in the value, so the lowercase
    // copy inside a longer string matches.
    EXPECT_TRUE(c.matches(QStringLiteral("sr. o'b*%_ y cia")));
    // '*' and '%' are not wildcards: the rest of the typed text is still required, so "O'BRIEN"
    // does not match.
    EXPECT_FALSE(c.matches(QStringLiteral("O'BRIEN")));
    // '_' matches only a literal underscore, not any single character.
    EXPECT_FALSE(c.matches(QStringLiteral("O'B*%X")));
}

TEST_F(BusquedaDialog, NumberKindReadsTheLeadingNumber)
{
    const struct {
        const char *typed;
        double number;
    } cases[] = {{"15", 15}, {"", 0}, {"12abc", 12}, {"abc", 0}, {"2.5", 2.5}};
    for (const auto &c : cases) {
        whenModal<frmBusqueda>([&c](frmBusqueda &d) {
            d.TxtDato->setText(QString::fromLatin1(c.typed));
            d.CmdOkDato->click();
        });
        const Criterio crit = Arma_Busqueda(QStringLiteral("CODIGO"), 0);
        EXPECT_EQ(crit.campo, QStringLiteral("CODIGO")) << c.typed;
        EXPECT_EQ(crit.tipo, int(Criterio::Numero)) << c.typed;
        EXPECT_DOUBLE_EQ(crit.numero, c.number) << c.typed;
        EXPECT_TRUE(crit.matches(c.number)) << c.typed;
    }
}

TEST_F(BusquedaDialog, CancelAndEscapeGiveNoCriterion)
{
    whenModal<frmBusqueda>([](frmBusqueda &d) {
        d.TxtDato->setText(QStringLiteral("X"));
        d.CmdCancelDato->click();
    });
    // Cancel gives an empty criterion even though text was typed.
    EXPECT_TRUE(Arma_Busqueda(QStringLiteral("NOMBRE"), 1).vacio());

    whenModal<frmBusqueda>([](frmBusqueda &d) {
        d.TxtDato->setText(QStringLiteral("X"));
        QTest::keyClick(d.TxtDato, Qt::Key_Escape);
    });
    const Criterio c = Arma_Busqueda(QStringLiteral("NOMBRE"), 1);
    EXPECT_TRUE(c.vacio());
    // An empty criterion matches nothing, not even the text that was typed before Escape.
    EXPECT_FALSE(c.matches(QStringLiteral("X")));
}

} // namespace
