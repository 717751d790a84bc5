/*
 * Runs the record-window grid and the row search against a real recordset on a test database
 * table. The fixture inserts four Productos rows and opens a recordset ordered by CODIGO. This
 * puts codes 10, 15, 20 and 150 at positions 1 to 4, with a null NOMBRE at 20. The tests check how
 * AbsolutePosition counts rows and reports the two states off the ends. They check that
 * frmDataGrid reads the recordset without moving it, yet moves it as the operator moves in the
 * grid. They also check which row Criterio_Busqueda and Buscar_Registro choose.
 */
#include "foundation/Filtros.h"
#include "foundation/frmDataGrid.h"

#include "common/ModalDialogs.h"
#include "common/TestDatabase.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"

#include <QLabel>
#include <QTableView>
#include <QTest>
#include <functional>

namespace {

// The grid and the search on the rows of a record window's own recordset.
class RecordsetRows : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // If the base setup could not build the database, inserting into it would only add
        // failures that hide the real one.
        if (HasFatalFailure())
            return;
        // The null NOMBRE at code 20 shows that a search passes over a row with no name and does
        // not fail on it.
        const struct {
            int codigo;
            QVariant nombre;
        } rows[] = {{10, QStringLiteral("ARENA")},
                    {15, QStringLiteral("CAL 50%")},
                    {20, QVariant(QMetaType::fromType<QString>())},
                    {150, QStringLiteral("Arena fina")}};
        for (const auto &r : rows)
            base->ejecutar(QStringLiteral("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (?, ?)"), {r.codigo, r.nombre});
        // The rows are inserted before the recordset opens, so its query sees all four.
        conexion.Open(base->cadena());
        registros.Open(QStringLiteral("SELECT CODIGO, NOMBRE FROM Productos ORDER BY CODIGO"), conexion);
    }

    Conexion conexion;
    Recordset registros;
};

TEST_F(RecordsetRows, PositionIsCountedAmongTheRowsLeft)
{
    EXPECT_EQ(registros.AbsolutePosition(), 1);
    registros.SetAbsolutePosition(3);
    EXPECT_EQ(registros.Fields("CODIGO").toInt(), 20);
    EXPECT_EQ(registros.AbsolutePosition(), 3);
    // From position 3, three steps back pass rows 2 and 1 and land before the first row, which
    // reads -2 rather than 0.
    registros.MovePrevious();
    registros.MovePrevious();
    registros.MovePrevious();
    EXPECT_EQ(registros.AbsolutePosition(), -2);
    registros.MoveLast();
    registros.MoveNext();
    // Past the last row the position reads -3, a different value from the one before the first
    // row.
    EXPECT_EQ(registros.AbsolutePosition(), -3);
    // Only positions 1 to 4 are accepted; 5 and 0 throw instead of moving off the ends.
    EXPECT_THROW(registros.SetAbsolutePosition(5), RuntimeError);
    EXPECT_THROW(registros.SetAbsolutePosition(0), RuntimeError);
}

TEST_F(RecordsetRows, TheGridShowsTheRowsAndTheRecordsetFollowsIt)
{
    registros.SetAbsolutePosition(2);
    frmDataGrid grid;
    grid.setWindowTitle(QStringLiteral("Tabla de Productos"));
    grid.Asignar_Registros(registros);
    EXPECT_EQ(registros.AbsolutePosition(), 2); // reading the rows does not move it
    whenModal<frmDataGrid>([this](frmDataGrid &g) {
        const QAbstractItemModel *m = g.grdDataGrid->model();
        ASSERT_EQ(m->rowCount(), 4);
        ASSERT_EQ(m->columnCount(), 2);
        EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString().toUpper(), QStringLiteral("NOMBRE"));
        EXPECT_EQ(m->index(3, 1).data().toString(), QStringLiteral("Arena fina"));
        EXPECT_EQ(g.Data1->text(), QStringLiteral("Dato: 2/4"));
        // Two Down keys take the grid from row 2 to row 4, and the recordset follows, so its
        // CODIGO reads 150.
        QTest::keyClick(g.grdDataGrid, Qt::Key_Down);
        QTest::keyClick(g.grdDataGrid, Qt::Key_Down);
        EXPECT_EQ(g.Data1->text(), QStringLiteral("Dato: 4/4"));
        EXPECT_EQ(registros.Fields("CODIGO").toInt(), 150);
        QTest::keyClick(g.grdDataGrid, Qt::Key_Up);
        g.close();
    });
    grid.exec();
    // The final Up key left the recordset on row 3; closing the grid does not put back row 2,
    // where it opened.
    EXPECT_EQ(registros.AbsolutePosition(), 3);
    EXPECT_EQ(registros.Fields("CODIGO").toInt(), 20);
}

TEST_F(RecordsetRows, TheGridHidesTheRowKeyOfTheTable)
{
    // The row key is the program's own, not a column of the operator's table.
    Recordset todo;
    todo.Open(QStringLiteral("SELECT * FROM Productos ORDER BY CODIGO"), conexion);
    // This makes sure the table really has an ID column, so the hidden-column check below cannot
    // pass with nothing to hide.
    ASSERT_GE(todo.FieldIndex(QStringLiteral("ID")), 0);
    frmDataGrid grid;
    grid.Asignar_Registros(todo);
    const QAbstractItemModel *m = grid.grdDataGrid->model();
    int shown = 0;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString name = m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(grid.grdDataGrid->isColumnHidden(c), name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            << name.toStdString();
        shown += grid.grdDataGrid->isColumnHidden(c) ? 0 : 1;
    }
    // Every column but that one shows.
    EXPECT_EQ(shown, todo.FieldCount() - 1);
}

TEST_F(RecordsetRows, TheGridLeavesTheRecordsetBeforeOrPastItsRowsWhereItWas)
{
    // Before the first row, on the last and past the last: reading the rows for the grid
    // walks the recordset, which must end where the caller had it.
    const struct {
        std::function<void(Recordset &)> place;
        int position;
        const char *title;
    } cases[] = {
        {[](Recordset &r) {
             r.MoveFirst();
             r.MovePrevious();
         },
         -2, "Dato: 0/4"},
        {[](Recordset &r) { r.MoveLast(); }, 4, "Dato: 4/4"},
        {[](Recordset &r) {
             r.MoveLast();
             r.MoveNext();
         },
         -3, "Dato: 0/4"},
    };
    // Each case places the same recordset, then checks that the grid leaves it there and that the
    // label counts 0 when it is off either end.
    for (const auto &c : cases) {
        c.place(registros);
        frmDataGrid grid;
        grid.Asignar_Registros(registros);
        EXPECT_EQ(registros.AbsolutePosition(), c.position);
        EXPECT_EQ(grid.Data1->text(), QString::fromLatin1(c.title)) << c.position;
    }

    Recordset closed;
    frmDataGrid grid;
    // A recordset that was never opened throws instead of showing an empty grid.
    EXPECT_THROW(grid.Asignar_Registros(closed), RuntimeError);
}

TEST_F(RecordsetRows, SearchMovesToTheFirstRowThatMeetsTheCriterion)
{
    // Type 1 matches the typed text anywhere in the field, whatever its case, with % and _ read
    // literally: "5_%" finds nothing, and an empty text matches the first row. Type 0 compares
    // numbers: "15" finds 15 and not 150, and "150abc" reads as 150.
    const struct {
        const char *campo;
        int tipo;
        const char *typed;
        int codigo; // 0: past the last row
    } cases[] = {
        {"NOMBRE", 1, "arena", 10}, {"NOMBRE", 1, "FINA", 150}, {"NOMBRE", 1, "50%", 15},     {"NOMBRE", 1, "5_%", 0},
        {"NOMBRE", 1, "", 10},      {"CODIGO", 0, "15", 15},    {"CODIGO", 0, "150abc", 150}, {"CODIGO", 0, "16", 0},
    };
    for (const auto &c : cases) {
        // Every case starts on the last row, yet each hit is the first match from the top, so the
        // search begins at the first row.
        registros.MoveLast();
        const Criterio criterio = Criterio_Busqueda(QString::fromLatin1(c.campo), c.tipo, QString::fromLatin1(c.typed));
        EXPECT_EQ(Buscar_Registro(registros, criterio), c.codigo != 0) << c.typed;
        if (c.codigo == 0) {
            // A miss leaves the recordset past its last row, not on the row it started from.
            EXPECT_TRUE(registros.Eof()) << c.typed;
        } else {
            EXPECT_EQ(registros.Fields("CODIGO").toInt(), c.codigo) << c.typed;
        }
    }

    registros.SetAbsolutePosition(3);
    EXPECT_FALSE(Buscar_Registro(registros, Criterio())); // cancelled: the row stays
    EXPECT_EQ(registros.AbsolutePosition(), 3);
}

} // namespace
