/*
 * Tests frmDataGrid over plain Qt item models, without a database. Asignar_Registros takes a model
 * and the 0-based row to open on. The Data1 label counts the current row 1-based out of the total,
 * and Fila gives back the 0-based row that was current when the window closed. Other tests build
 * their own models to check several things: the window's size against the screen, how the grid
 * follows window resizes, how values become text under the default locale, and that column widths
 * fit the headings and the values in sight. Free helpers measure what a cell or a heading needs.
 */
#include "foundation/frmDataGrid.h"

#include "common/ModalDialogs.h"
#include "common/ProgramFolder.h"
#include "common/Teclado.h"

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

namespace {

class DataGrid : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        model.setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("NOMBRE")});
        for (int i = 1; i <= 4; ++i)
            model.appendRow({new QStandardItem(QString::number(i)), new QStandardItem(QStringLiteral("N%1").arg(i))});
    }
    QStandardItemModel model;
};

TEST_F(DataGrid, ShowsTheCallersRowsFromItsCurrentRowAndGivesBackTheLast)
{
    frmDataGrid grid;
    grid.setWindowTitle(QStringLiteral("Tabla de Productos"));
    // Opening on row index 2 makes the label read 3/4, the third of four rows.
    grid.Asignar_Registros(&model, 2);
    whenModal<frmDataGrid>([](frmDataGrid &g) {
        EXPECT_EQ(g.grdDataGrid->model()->rowCount(), 4);
        EXPECT_EQ(g.grdDataGrid->model()->columnCount(), 2);
        // Data1 stays hidden, but its text still follows the current row.
        EXPECT_FALSE(g.Data1->isVisible());
        EXPECT_EQ(g.Data1->text(), QStringLiteral("Dato: 3/4"));
        QTest::keyClick(g.grdDataGrid, Qt::Key_Down);
        EXPECT_EQ(g.Data1->text(), QStringLiteral("Dato: 4/4"));
        // Ctrl+Home jumps to row 0, which Fila still reports after the window closes.
        QTest::keyClick(g.grdDataGrid, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(g.Data1->text(), QStringLiteral("Dato: 1/4"));
        g.close();
    });
    grid.exec();
    EXPECT_EQ(grid.windowTitle(), QStringLiteral("Tabla de Productos"));
    EXPECT_EQ(grid.Fila(), 0);
    // The caller's model keeps its own values after the grid closes.
    EXPECT_EQ(model.item(0, 1)->text(), QStringLiteral("N1"));
}

// The row current in the grid stays highlighted whatever key brought the grid to it: Ctrl with
// End or Home moves to the last or first row, never takes the highlight off the row it lands on,
// also when that row was current already.
TEST_F(DataGrid, TheRowCtrlEndOrHomeLandsOnStaysHighlighted)
{
    const struct {
        int abre;
        Qt::Key tecla;
        int fila;
    } casos[] = {{3, Qt::Key_End, 3}, {0, Qt::Key_Home, 0}, {1, Qt::Key_End, 3}, {2, Qt::Key_Home, 0}};
    for (const auto &caso : casos) {
        frmDataGrid grid;
        grid.Asignar_Registros(&model, caso.abre);
        whenModal<frmDataGrid>([&caso](frmDataGrid &g) {
            Enfocar(g.grdDataGrid);
            Pulsar_Foco(caso.tecla, Qt::ControlModifier);
            EXPECT_EQ(g.Fila(), caso.fila) << caso.abre;
            EXPECT_TRUE(g.grdDataGrid->selectionModel()->isRowSelected(caso.fila)) << caso.abre;
            EXPECT_EQ(g.grdDataGrid->selectionModel()->selectedRows().size(), 1) << caso.abre;
            g.close();
        });
        grid.exec();
    }
}

// A model of `columnas` columns and `filas` rows.
void Llenar(QStandardItemModel &tabla, int columnas, int filas)
{
    // Only the shape and the headings are set, and the cells stay empty; the sizing test needs
    // nothing more.
    tabla.setColumnCount(columnas);
    tabla.setRowCount(filas);
    for (int c = 0; c < columnas; ++c)
        tabla.setHeaderData(c, Qt::Horizontal, QStringLiteral("COLUMNA_%1").arg(c));
}

TEST_F(DataGrid, OpensLargeEnoughForItsColumnsAndRowsWithinTheScreen)
{
    // This is the window's designed size. It must never open smaller than this, nor larger than
    // the screen's free area.
    const QSize disenio(436, 280);
    const struct {
        int columnas, filas;
        bool todasLasColumnas;
    } casos[] = {{2, 4, true}, {5, 4, true}, {56, 4, false}, {3, 500, true}, {56, 5000, false}};
    for (const auto &caso : casos) {
        QStandardItemModel tabla;
        Llenar(tabla, caso.columnas, caso.filas);
        frmDataGrid grid;
        grid.Asignar_Registros(&tabla);
        grid.show();
        const std::string nombre = std::to_string(caso.columnas) + "x" + std::to_string(caso.filas);
        const QRect libre = grid.screen()->availableGeometry();
        EXPECT_GE(grid.width(), disenio.width()) << nombre;
        EXPECT_GE(grid.height(), disenio.height()) << nombre;
        EXPECT_LE(grid.width(), libre.width()) << nombre;
        EXPECT_LE(grid.height(), libre.height()) << nombre;
        if (caso.todasLasColumnas) {
            EXPECT_EQ(grid.grdDataGrid->horizontalScrollBar()->maximum(), 0) << nombre << ": every column shows";
        } else {
            EXPECT_GT(grid.width(), libre.width() * 3 / 4) << nombre << ": as wide as the screen allows";
        }
        if (caso.filas > 100) {
            EXPECT_GT(grid.height(), libre.height() * 3 / 4) << nombre << ": as tall as the screen allows";
        }
    }
}

TEST_F(DataGrid, EmptyRowsCountZero)
{
    QStandardItemModel empty;
    frmDataGrid grid;
    grid.Asignar_Registros(&empty);
    // With no rows the label counts 0 of 0, and Fila returns -1 because no row is current.
    EXPECT_EQ(grid.Data1->text(), QStringLiteral("Dato: 0/0"));
    EXPECT_EQ(grid.Fila(), -1);
}

TEST_F(DataGrid, TheGridFillsTheWindowUnlessMinimised)
{
    frmDataGrid grid;
    grid.Asignar_Registros(&model);
    grid.show();
    grid.resize(500, 300);
    // Form_Resize is called after each resize here, and in the normal state it lays the grid over
    // the whole window.
    grid.Form_Resize();
    EXPECT_EQ(grid.grdDataGrid->geometry(), QRect(0, 0, 500, 300));

    // While the window is minimised, Form_Resize leaves the grid at 500 by 300 instead of
    // shrinking it to the 200 by 100 window.
    grid.setWindowState(Qt::WindowMinimized);
    grid.resize(200, 100);
    grid.Form_Resize();
    EXPECT_EQ(grid.grdDataGrid->geometry(), QRect(0, 0, 500, 300));

    // Back in the normal state, the grid again takes whatever size the window has.
    grid.setWindowState(Qt::WindowNoState);
    grid.Form_Resize();
    EXPECT_EQ(grid.grdDataGrid->geometry(), QRect(QPoint(0, 0), grid.size()));
}

// The text the grid paints in a cell: its delegate's text of the cell's value.
QString Mostrado(const QTableView &vista, int fila, int columna)
{
    // The cast expects the view's delegate to be a QStyledItemDelegate. The view's locale is
    // passed so the text matches what the view paints.
    const auto *delegado = qobject_cast<QStyledItemDelegate *>(vista.itemDelegate());
    return delegado->displayText(vista.model()->index(fila, columna).data(), vista.locale());
}

// Whether the text of a cell shows whole in its column: the width the view lays it out in, in its
// font and with its margins, within the column less the grid's line.
bool Cabe_En_Columna(const QTableView &vista, int fila, int columna)
{
    // sizeHintForIndex gives the width the view needs for the cell, in its font and margins. One
    // pixel comes off the column when the grid line is drawn.
    const int necesita = vista.sizeHintForIndex(vista.model()->index(fila, columna)).width();
    return necesita <= vista.columnWidth(columna) - (vista.showGrid() ? 1 : 0);
}

// Whether a column's heading shows whole, in bold as it shows over the current row.
bool Cabe_El_Titulo(const QTableView &vista, int columna)
{
    const QHeaderView *titulos = vista.horizontalHeader();
    QFont negrita = titulos->font();
    negrita.setBold(true);
    // The header margin is counted on both sides of the heading text.
    const int margen = titulos->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titulos);
    const QString titulo = vista.model()->headerData(columna, Qt::Horizontal).toString();
    return QFontMetricsF(negrita).horizontalAdvance(titulo) + 2 * margen <= titulos->sectionSize(columna);
}

TEST_F(DataGrid, ShowsEveryValueAsTheRecordWindowsWriteIt)
{
    const QLocale antes;
    // Argentine Spanish writes decimals with a comma, so these texts show that the grid follows
    // the default locale. The previous default is restored at the end.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    // No thousands separator may appear (99999999, not 99.999.999). 30000.3 - 0.2 is not exactly
    // 30000.1 in binary floating point, yet it must show as 30000,1. A null double shows as empty
    // text, not as 0.
    const struct {
        QVariant valor;
        const char *texto;
    } casos[] = {
        {99999999.0, "99999999"},
        {-99999999.0, "-99999999"},
        {99999.999, "99999,999"},
        {88888.888, "88888,888"},
        {0.1, "0,1"},
        {30000.3 - 0.2, "30000,1"},
        {qint64(2147483647), "2147483647"},
        {QDate(2026, 11, 30), "30/11/2026"},
        {QStringLiteral("WWWWWWWW"), "WWWWWWWW"},
        {QVariant(QMetaType::fromType<double>()), ""},
    };
    QStandardItemModel tabla(int(std::size(casos)), 1);
    for (int f = 0; f < tabla.rowCount(); ++f)
        tabla.setData(tabla.index(f, 0), casos[f].valor);
    frmDataGrid grid;
    grid.Asignar_Registros(&tabla);
    for (int f = 0; f < tabla.rowCount(); ++f)
        EXPECT_EQ(Mostrado(*grid.grdDataGrid, f, 0), QString::fromUtf8(casos[f].texto)) << casos[f].texto;
    QLocale::setDefault(antes);
}

TEST_F(DataGrid, EachColumnIsAsWideAsItsHeadingAndItsLongestValueOnThePage)
{
    const QStringList titulos{QStringLiteral("DEPARTAMENTO"), QStringLiteral("PATENTE"), QStringLiteral("PESO"),
                              QStringLiteral("C"), QStringLiteral("PAIS")};
    // Two hundred rows are more than one page holds, so rows far down are out of sight when the
    // grid opens at the top.
    QStandardItemModel tabla(200, int(titulos.size()));
    tabla.setHorizontalHeaderLabels(titulos);
    for (int f = 0; f < tabla.rowCount(); ++f) {
        tabla.setData(tabla.index(f, 0), QStringLiteral("A"));
        tabla.setData(tabla.index(f, 1), QStringLiteral("AB1"));
        tabla.setData(tabla.index(f, 2), 1.5);
        tabla.setData(tabla.index(f, 3), f);
        // Its last letter reaches past its advance.
        tabla.setData(tabla.index(f, 4), QStringLiteral("ARGENTINA"));
    }
    // The widest values a column takes: some on the rows the grid opens on, others on a row far
    // down that it opens on, or scrolls to.
    tabla.setData(tabla.index(5, 0), QString(30, QLatin1Char('W')));
    tabla.setData(tabla.index(6, 1), QStringLiteral("WWWWWWWW"));
    tabla.setData(tabla.index(7, 2), -99999999.999);
    tabla.setData(tabla.index(150, 0), QString(30, QLatin1Char('M')));
    tabla.setData(tabla.index(199, 1), QString(12, QLatin1Char('W')));
    // Every heading, and every cell in sight, among them those of row `fila`, show whole.
    auto revisar = [&tabla](const QTableView &vista, int fila) {
        // rowAt(0) is the first row in sight. At the viewport's bottom pixel, rowAt gives -1 when
        // the rows end above it, and then the last row counts as the bottom one.
        const int arriba = vista.rowAt(0);
        int abajo = vista.rowAt(vista.viewport()->height() - 1);
        abajo = abajo < 0 ? tabla.rowCount() - 1 : abajo;
        ASSERT_TRUE(fila >= arriba && fila <= abajo) << fila << " is out of sight";
        for (int c = 0; c < tabla.columnCount(); ++c) {
            EXPECT_TRUE(Cabe_El_Titulo(vista, c)) << c;
            for (int f = arriba; f <= abajo; ++f)
                EXPECT_TRUE(Cabe_En_Columna(vista, f, c)) << f << ", " << c << ": " << Mostrado(vista, f, c).toStdString();
        }
    };

    // Opened at the top, rows 5 to 7 with the wide values are in sight, and their cells must fit.
    frmDataGrid arriba;
    arriba.Asignar_Registros(&tabla);
    arriba.show();
    revisar(*arriba.grdDataGrid, 7);

    frmDataGrid lejos;
    // Opened on row 150, the grid must bring that row into view and fit its thirty Ms in column 0.
    lejos.Asignar_Registros(&tabla, 150);
    lejos.show();
    revisar(*lejos.grdDataGrid, 150);
    // Scrolling to the end brings row 199 into sight. Its twelve Ws must fit column 1 although
    // they lie far below the page the grid opened on.
    lejos.grdDataGrid->verticalScrollBar()->setValue(lejos.grdDataGrid->verticalScrollBar()->maximum());
    revisar(*lejos.grdDataGrid, 199);
}

} // namespace
