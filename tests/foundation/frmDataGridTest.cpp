#include "foundation/frmDataGrid.h"

#include "common/ModalDialogs.h"
#include "common/ProgramFolder.h"

#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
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
    grid.Asignar_Registros(&model, 2);
    whenModal<frmDataGrid>([](frmDataGrid &g) {
        EXPECT_EQ(g.grdDataGrid->model()->rowCount(), 4);
        EXPECT_EQ(g.grdDataGrid->model()->columnCount(), 2);
        EXPECT_FALSE(g.Data1->isVisible());
        EXPECT_EQ(g.Data1->text(), QStringLiteral("Dato: 3/4"));
        QTest::keyClick(g.grdDataGrid, Qt::Key_Down);
        EXPECT_EQ(g.Data1->text(), QStringLiteral("Dato: 4/4"));
        QTest::keyClick(g.grdDataGrid, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(g.Data1->text(), QStringLiteral("Dato: 1/4"));
        g.close();
    });
    grid.exec();
    EXPECT_EQ(grid.windowTitle(), QStringLiteral("Tabla de Productos"));
    EXPECT_EQ(grid.Fila(), 0);
    EXPECT_EQ(model.item(0, 1)->text(), QStringLiteral("N1"));
}

// A model of `columnas` columns and `filas` rows.
void Llenar(QStandardItemModel &tabla, int columnas, int filas)
{
    tabla.setColumnCount(columnas);
    tabla.setRowCount(filas);
    for (int c = 0; c < columnas; ++c)
        tabla.setHeaderData(c, Qt::Horizontal, QStringLiteral("COLUMNA_%1").arg(c));
}

TEST_F(DataGrid, OpensLargeEnoughForItsColumnsAndRowsWithinTheScreen)
{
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
    EXPECT_EQ(grid.Data1->text(), QStringLiteral("Dato: 0/0"));
    EXPECT_EQ(grid.Fila(), -1);
}

TEST_F(DataGrid, TheGridFillsTheWindowUnlessMinimised)
{
    frmDataGrid grid;
    grid.Asignar_Registros(&model);
    grid.show();
    grid.resize(500, 300);
    grid.Form_Resize();
    EXPECT_EQ(grid.grdDataGrid->geometry(), QRect(0, 0, 500, 300));

    grid.setWindowState(Qt::WindowMinimized);
    grid.resize(200, 100);
    grid.Form_Resize();
    EXPECT_EQ(grid.grdDataGrid->geometry(), QRect(0, 0, 500, 300));

    grid.setWindowState(Qt::WindowNoState);
    grid.Form_Resize();
    EXPECT_EQ(grid.grdDataGrid->geometry(), QRect(QPoint(0, 0), grid.size()));
}

} // namespace
