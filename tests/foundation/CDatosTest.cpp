/*
 * Tests the CDatos data wrapper and the recordset it holds on both database engines, along with
 * Proximo_Codigo and database compaction. Each test opens a connection with AbrirBase and a
 * recordset with AbreRegistro. It then works through AgregaRegistros, EditaRegistros, the
 * recordset's moves, or SetField followed by Update. It closes the recordset before the connection
 * and checks the stored rows through the fixture's own `base` handle, which works outside CDatos.
 * CompactarTest works on a single file database and checks the scripted message boxes and any
 * leftover temporary files instead.
 */
#include "common/TestDatabase.h"
#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "platform/RuntimeError.h"

#include "common/ScriptedDialogs.h"
#include "platform/TextoSql.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>

namespace {

// Each TEST_P below takes this fixture, so the rows written through `base` and the ones read
// through CDatos live in the same test database.
class CDatosTest : public BothEnginesTest
{
protected:
    // Queries handed to CDatos name the table through Tabla_SQL, while the direct statements
    // through `base` use the plain name.
    QString productos() const { return Tabla_SQL(QStringLiteral("Productos")); }

    // A CDatos opened on the products table with a query that finds no row.
    void abrirProductosVacios(CDatos &datos) const
    {
        datos.AbrirBase(DataCS(QStringLiteral("Productos")));
        // No product has code -1, so the recordset is open but empty, and AgregaRegistros can add
        // to it without a current row in the way.
        datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = ?").arg(productos()), {-1});
        // An ASSERT inside a helper returns only from the helper, so the calling test goes on; the
        // message shows UltimoError to tell why the open failed.
        ASSERT_TRUE(datos.registro.IsOpen()) << datos.UltimoError().toStdString();
    }

    void agregarProducto(int codigo, const QString &nombre) const
    {
        // Writes outside CDatos, so the row already exists when a CDatos opens the table.
        base->ejecutar(QStringLiteral("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (?, ?)"), {codigo, nombre});
    }
};
VORTA_ON_BOTH_ENGINES(CDatosTest);

TEST_P(CDatosTest, AgregaRegistrosWritesFirstPairAlwaysAndEmptyValuesAsEmptyText)
{
    CDatos datos;
    abrirProductosVacios(datos);
    EXPECT_TRUE(datos.AgregaRegistros({{"CODIGO", 7}}));
    // The pair with an empty name adds no column, and both "" and an invalid QVariant reach the
    // database as the empty text.
    EXPECT_TRUE(
        datos.AgregaRegistros({{"CODIGO", 8}, {"NOMBRE", ""}, {"INFO", QVariant()}, {"", "skipped"}, {"OPERADOR", "ANA"}}));
    datos.CierraRegistro();
    datos.CerrarBase();

    // Qt reads Null and the empty text alike: only the database tells them apart.
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Productos WHERE CODIGO = 7 AND NOMBRE IS NULL AND INFO IS NULL").toInt(), 1);
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Productos WHERE CODIGO = 8 AND NOMBRE = '' AND INFO = ''").toInt(), 1);
    EXPECT_EQ(base->valor("SELECT OPERADOR FROM Productos WHERE CODIGO = 8").toString(), "ANA");
    // Two rows, one per call: the skipped pair did not make a row of its own.
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Productos").toInt(), 2);
}

TEST_P(CDatosTest, AgregaRegistrosRefusedRowIsRolledBackAndReported)
{
    agregarProducto(1, "ARENA");
    CDatos datos;
    abrirProductosVacios(datos);
    // A duplicate code: the row must not stay, and the caller must be able to tell.
    EXPECT_FALSE(datos.AgregaRegistros({{"CODIGO", 1}, {"NOMBRE", "CAL"}}));
    EXPECT_FALSE(datos.UltimoError().isEmpty());
    // The object is usable afterwards: the transaction did not stay open.
    EXPECT_TRUE(datos.AgregaRegistros({{"CODIGO", 2}, {"NOMBRE", "CAL"}}));
    datos.CierraRegistro();
    datos.CerrarBase();
    // The ARENA row and the code-2 row; the refused CAL with code 1 was not kept.
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Productos").toInt(), 2);
    EXPECT_EQ(base->valor("SELECT NOMBRE FROM Productos WHERE CODIGO = 2").toString(), "CAL");
}

TEST_P(CDatosTest, AgregaRegistrosRowWithAValueOfTheWrongTypeIsNotStored)
{
    CDatos datos;
    // Chasis has numeric columns such as TARA and TIPO, which Productos is not used for.
    datos.AbrirBase(DataCS(QStringLiteral("Chasis")));
    // No chassis has plate "X", so the recordset opens empty, ready for additions.
    datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE PATENTE = ?").arg(Tabla_SQL("Chasis")), {"X"});
    // A weight that is no number, and one too large for its column: no half row is left.
    EXPECT_FALSE(datos.AgregaRegistros({{"PATENTE", "AB1"}, {"TARA", "pesado"}, {"MARCA", "IVECO"}}));
    EXPECT_FALSE(datos.UltimoError().isEmpty());
    EXPECT_FALSE(datos.AgregaRegistros({{"PATENTE", "AB2"}, {"TIPO", 40000}}));
    // A field the table lacks is skipped, as it always was; the row goes on.
    EXPECT_TRUE(datos.AgregaRegistros({{"PATENTE", "AB3"}, {"NO_ES_CAMPO", 1}, {"TARA", 7000}}));
    datos.CierraRegistro();
    datos.CerrarBase();
    // Only AB3 was stored; AB1 and AB2 left nothing behind.
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Chasis").toInt(), 1);
    EXPECT_EQ(base->valor("SELECT TARA FROM Chasis WHERE PATENTE = 'AB3'").toDouble(), 7000.0);
}

TEST_P(CDatosTest, ARowDeletedMeanwhileIsNeverTakenForANewOne)
{
    agregarProducto(1, "ARENA");
    agregarProducto(2, "CAL");
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Productos")));
    // The recordset now holds row 2 as read before the other workstation acts.
    datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = ?").arg(productos()), {2});
    ASSERT_TRUE(datos.Existe_Registro());
    // Another workstation deletes that row and adds a new one: the new row gets a key of
    // its own, so neither a change nor a deletion of the stale row reaches it.
    base->ejecutar("DELETE FROM Productos WHERE CODIGO = 2");
    agregarProducto(3, "YESO");
    datos.registro.SetField("NOMBRE", "CAL VIVA");
    EXPECT_THROW(datos.registro.Update(), RuntimeError);
    // Drops the pending NOMBRE change before the deletion is tried.
    datos.registro.CancelUpdate();
    EXPECT_THROW(datos.Eliminar_Registro(), RuntimeError);
    datos.CierraRegistro();
    datos.CerrarBase();
    EXPECT_EQ(base->valor("SELECT NOMBRE FROM Productos WHERE CODIGO = 3").toString(), "YESO");
}

TEST_P(CDatosTest, OperationsOnAnUnopenedObject)
{
    CDatos datos;
    // A file database that does not exist: AbrirBase raises nothing and leaves the connection
    // closed.
    datos.AbrirBase(QStringLiteral("Provider=SQLite;Data Source=missing.db"));
    EXPECT_FALSE(datos.conexion.IsOpen());
    datos.AbreRegistro(QStringLiteral("SELECT * FROM Productos"));
    EXPECT_FALSE(datos.registro.IsOpen());
    // Of the calls on an unopened object, AgregaRegistros and Cant_Registros answer quietly with
    // false and 0; the others below raise RuntimeError.
    EXPECT_FALSE(datos.AgregaRegistros({{"CODIGO", 1}})); // raises nothing
    EXPECT_EQ(datos.Cant_Registros(), 0);
    EXPECT_THROW(datos.Existe_Registro(), RuntimeError);
    EXPECT_THROW(datos.registro.Fields("CODIGO"), RuntimeError);
    // Even closing raises here, so a caller must not close what failed to open.
    EXPECT_THROW(datos.CierraRegistro(), RuntimeError);
    EXPECT_THROW(datos.CerrarBase(), RuntimeError);

    // A query that fails on an open connection leaves the recordset closed.
    datos.AbrirBase(DataCS(QStringLiteral("Productos")));
    ASSERT_TRUE(datos.conexion.IsOpen());
    datos.AbreRegistro(QStringLiteral("SELECT * FROM no_such_table"));
    EXPECT_FALSE(datos.registro.IsOpen());
    EXPECT_THROW(datos.Existe_Registro(), RuntimeError);
    datos.CerrarBase();
}

TEST_P(CDatosTest, CountsPresenceAndMoves)
{
    for (int i = 1; i <= 3; ++i)
        agregarProducto(i, QStringLiteral("P%1").arg(i));
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Productos")));
    // Ordered by code, so the rows come as 1, 2, 3.
    datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 ORDER BY CODIGO").arg(productos()));
    EXPECT_TRUE(datos.Existe_Registro());
    datos.registro.MoveLast();
    // Counting after MoveLast gives 3 and leaves the recordset on the first row, so a count moves
    // the cursor.
    EXPECT_EQ(datos.Cant_Registros(), 3);
    EXPECT_EQ(datos.registro.Fields("CODIGO").toInt(), 1); // left on the first row
    datos.registro.MoveNext();
    datos.registro.MoveNext();
    // Field names match without regard to case.
    EXPECT_EQ(datos.registro.Fields("nombre").toString(), "P3");
    datos.registro.MoveNext();
    EXPECT_TRUE(datos.registro.Eof());
    // Past the last row, moving on and reading a field both raise.
    EXPECT_THROW(datos.registro.MoveNext(), RuntimeError);
    EXPECT_THROW(datos.registro.Fields("CODIGO"), RuntimeError);
    // From Eof, one step back lands on the last row.
    datos.registro.MovePrevious();
    EXPECT_EQ(datos.registro.Fields("CODIGO").toInt(), 3);
    EXPECT_THROW(datos.registro.Fields("NO_ES_CAMPO"), RuntimeError);

    // Reopening on the same object replaces the recordset; no code is above 10, so it is empty.
    datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE CODIGO > ?").arg(productos()), {10});
    EXPECT_FALSE(datos.Existe_Registro());
    // An empty recordset is at Bof as well as having no current row.
    EXPECT_TRUE(datos.registro.Bof());
    EXPECT_EQ(datos.Cant_Registros(), 0);
    datos.CierraRegistro();
    datos.CerrarBase();
}

TEST_P(CDatosTest, DeletesExactlyTheCurrentRow)
{
    // Two rows alike but for the surrogate key: only the current one goes.
    for (int i = 0; i < 2; ++i)
        base->ejecutar("INSERT INTO Pendientes (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) "
                       "VALUES ('AAA111', 1000, ?, ?, 5, 'B1', ?)",
                       {QDate(2024, 3, 10), QTime(8, 30), true});
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Pendientes")));
    datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE PATENTE = ? ORDER BY ID").arg(Tabla_SQL("Pendientes")),
                       {"AAA111"});
    const int segundo = [&] {
        datos.registro.MoveNext();
        return datos.registro.Fields("ID").toInt();
    }();
    datos.registro.MoveFirst();
    // Deletes the first row only; the two rows differ in nothing but ID.
    datos.Eliminar_Registro();
    EXPECT_THROW(datos.registro.Fields("PATENTE"), RuntimeError); // the deleted row is gone
    // One step from the deleted row reaches the second row.
    datos.registro.MoveNext();
    EXPECT_EQ(datos.registro.Fields("ID").toInt(), segundo);
    datos.CierraRegistro();
    datos.CerrarBase();
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Pendientes").toInt(), 1);
    EXPECT_EQ(base->valor("SELECT ID FROM Pendientes").toInt(), segundo);
}

TEST_P(CDatosTest, UpdateIsRefusedWhenAnotherWorkstationChangedTheRow)
{
    agregarProducto(1, "ARENA");
    CDatos a;
    CDatos b;
    // Two objects read the same row, one per workstation.
    for (CDatos *d : {&a, &b}) {
        d->AbrirBase(DataCS(QStringLiteral("Productos")));
        d->AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = ?").arg(productos()), {1});
    }
    a.registro.SetField("NOMBRE", "ARENA FINA");
    // a writes first, so its change is stored.
    a.registro.Update();
    b.registro.SetField("NOMBRE", "ARENA GRUESA");
    try {
        // b still holds the NOMBRE it read, now out of date, so the write raises; ADD_FAILURE runs
        // only if it went through.
        b.registro.Update();
        ADD_FAILURE() << "a stale row was written";
    } catch (const RuntimeError &e) {
        // The error number tells a conflict apart from other failures.
        EXPECT_EQ(e.number(), ErrorDatos::Conflicto);
    }
    // a's value survives b's refused write.
    EXPECT_EQ(base->valor("SELECT NOMBRE FROM Productos WHERE CODIGO = 1").toString(), "ARENA FINA");
    // A change of another column than the one changed meanwhile goes through.
    b.AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE CODIGO = ?").arg(productos()), {1});
    a.registro.SetField("INFO", "lavada");
    a.registro.Update();
    b.registro.SetField("OPERADOR", "JUAN");
    // a changed INFO and b changes OPERADOR, columns that do not overlap, so b's write is
    // accepted.
    b.registro.Update();
    EXPECT_EQ(b.registro.Fields("INFO").toString(), "lavada"); // the stored row is read back
    EXPECT_EQ(base->valor("SELECT OPERADOR FROM Productos WHERE CODIGO = 1").toString(), "JUAN");
}

TEST_P(CDatosTest, ValuesReadAndWrittenAlikeOnBothEngines)
{
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Chasis")));
    datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE PATENTE = ?").arg(Tabla_SQL("Chasis")), {"X"});
    // AddNew on the empty recordset starts a new row.
    datos.registro.AddNew();
    datos.registro.SetField("PATENTE", "ABC123");
    // Values are given in other types than their columns: "8500.5" text into TARA reads back as
    // 8500.5, 3.0 into TIPO as 3, -1 into BOCINA as true, and 42 into MARCA as "42".
    datos.registro.SetField("TARA", "8500.5");
    datos.registro.SetField("TIPO", 3.0);
    datos.registro.SetField("BOCINA", -1);
    datos.registro.SetField("VPOLIZA", QDate(2025, 1, 31));
    datos.registro.SetField("MARCA", 42);
    datos.registro.Update();
    EXPECT_THROW(datos.registro.SetField("TIPO", 40000), RuntimeError); // too large for the column
    EXPECT_THROW(datos.registro.SetField("TARA", "pesado"), RuntimeError);
    // Discards whatever the refused SetField calls left pending.
    datos.registro.CancelUpdate();
    datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE PATENTE = ?").arg(Tabla_SQL("Chasis")), {"ABC123"});
    ASSERT_TRUE(datos.Existe_Registro());
    EXPECT_EQ(datos.registro.Fields("TARA"), QVariant(8500.5));
    EXPECT_EQ(datos.registro.Fields("TIPO"), QVariant(3));
    EXPECT_EQ(datos.registro.Fields("BOCINA"), QVariant(true));
    EXPECT_EQ(datos.registro.Fields("VPOLIZA"), QVariant(QDate(2025, 1, 31)));
    EXPECT_EQ(datos.registro.Fields("MARCA"), QVariant(QStringLiteral("42")));
    // A column never set reads back Null.
    EXPECT_TRUE(datos.registro.Fields("VRECIBO").isNull());
    datos.CierraRegistro();
    datos.CerrarBase();
}

TEST_P(CDatosTest, NamesCompareAccentedLettersWithoutCase)
{
    agregarProducto(1, QStringLiteral("Peña Ñandú"));
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Productos")));
    // Igual_Sin_Caso builds the NOMBRE condition; its single bound value differs from the stored
    // name only in the case of accented and plain letters.
    datos.AbreRegistro(
        QStringLiteral("SELECT * FROM %1 WHERE %2").arg(productos(), Igual_Sin_Caso(QStringLiteral("NOMBRE"))),
        {QStringLiteral("PEÑA ñANDÚ")});
    EXPECT_TRUE(datos.Existe_Registro());
    datos.CierraRegistro();
    datos.CerrarBase();
}

struct CodigoCase {
    const char *name;
    QList<QVariant> codes; // codes of rows in the Vehiculos table (FICHA); Null allowed
    QVariant expected;
};

TEST_P(CDatosTest, ProximoCodigo)
{
    // An empty table starts codes at 1.
    EXPECT_EQ(Proximo_Codigo(DataCS("Productos"), DataTb("Productos"), "CODIGO"), QVariant(1));
    agregarProducto(41, "A");
    agregarProducto(9, "B");
    // The highest code is 41, so the next is 42.
    EXPECT_EQ(Proximo_Codigo(DataCS("Productos"), DataTb("Productos"), "CODIGO"), QVariant(42));
    // A numeric key orders 10 above 9 (a text key would have answered 10 again).
    agregarProducto(10, "C");
    base->ejecutar("DELETE FROM Productos WHERE CODIGO = 41");
    // With 41 gone, the highest of 9 and 10 taken as numbers is 10, so the next is 11.
    EXPECT_EQ(Proximo_Codigo(DataCS("Productos"), DataTb("Productos"), "CODIGO"), QVariant(11));
    // Empty values count only when every row is empty; a text that is not a number gives "".
    base->ejecutar("INSERT INTO Detalles (FICHA, TICKET, P_CODIGO) VALUES (1, NULL, 'abc')");
    EXPECT_EQ(Proximo_Codigo(DataCS("Detalles"), DataTb("Detalles"), "TICKET"), QVariant(QString()));
    base->ejecutar("INSERT INTO Detalles (FICHA, TICKET, P_CODIGO) VALUES (2, 7, 'abc')");
    // A row with TICKET 7 next to a Null one gives 8.
    EXPECT_EQ(Proximo_Codigo(DataCS("Detalles"), DataTb("Detalles"), "TICKET"), QVariant(8));
    EXPECT_EQ(Proximo_Codigo(DataCS("Detalles"), DataTb("Detalles"), "P_CODIGO"), QVariant(QString()));
    // A text column takes the larger text: "9" above "10".
    base->ejecutar("UPDATE Detalles SET P_CODIGO = CASE FICHA WHEN 1 THEN '9' ELSE '10' END");
    // Compared as text, "9" is above "10", so the next code is 10.
    EXPECT_EQ(Proximo_Codigo(DataCS("Detalles"), DataTb("Detalles"), "P_CODIGO"), QVariant(10));
    // A table name carrying a second statement raises instead of being run.
    EXPECT_THROW(Proximo_Codigo(DataCS("Detalles"), "Detalles; DROP TABLE x", "FICHA"), RuntimeError);
}

} // namespace

namespace {

// Checks that an empty text becomes '' in text columns and Null in number and date columns, both
// through AgregaRegistros and through EditaRegistros.
TEST_P(CDatosTest, AnEmptyTextStoresTheEmptyTextInTextColumnsAndNullInOthers)
{
    CDatos datos;
    datos.AbrirBase(DataCS("Chasis"));
    datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE PATENTE = ?").arg(Tabla_SQL("Chasis")), {"X"});
    ASSERT_TRUE(datos.AgregaRegistros({{"PATENTE", "AB1"}, {"MARCA", ""}, {"TARA", ""}, {"VPOLIZA", ""}}))
        << datos.UltimoError().toStdString();
    // A change of the row through the recordset keeps the same rule; a null QString is a text too.
    ASSERT_TRUE(datos.EditaRegistros({{"MODELO", ""}, {"SEGURO", QString()}, {"VRECIBO", ""}, {"TIPO", ""}}))
        << datos.UltimoError().toStdString();
    datos.CierraRegistro();
    datos.CerrarBase();
    const QString fila = QStringLiteral("SELECT COUNT(*) FROM Chasis WHERE PATENTE = 'AB1' AND ");
    // MARCA, MODELO and SEGURO are text columns, so they hold ''.
    for (const char *texto : {"MARCA", "MODELO", "SEGURO"})
        EXPECT_EQ(base->valor(fila + texto + " = ''").toInt(), 1) << texto;
    // TARA, VPOLIZA, VRECIBO and TIPO are not text columns, so the empty text went in as Null.
    for (const char *otro : {"TARA", "VPOLIZA", "VRECIBO", "TIPO"})
        EXPECT_EQ(base->valor(fila + otro + " IS NULL").toInt(), 1) << otro;
}

TEST_P(CDatosTest, EmptyTextIntoANumberColumnStoresNullAndEditaRegistrosChangesTheRow)
{
    agregarProducto(5, "YESO");
    CDatos datos;
    datos.AbrirBase(DataCS("Chasis"));
    datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 WHERE PATENTE = ?").arg(Tabla_SQL("Chasis")), {"X"});
    EXPECT_TRUE(datos.AgregaRegistros({{"PATENTE", "AB1"}, {"TARA", ""}, {"TIPO", QVariant()}, {"BOCINA", ""}}));
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Chasis WHERE TARA IS NULL AND TIPO IS NULL AND BOCINA IS NULL").toInt(), 1);
    EXPECT_TRUE(datos.Existe_Registro()); // the added row is the current one
    // The change reaches the row just added, because the added row stays current; the pair with no
    // name is skipped.
    EXPECT_TRUE(datos.EditaRegistros({{"MARCA", "IVECO"}, {"", "ignored"}, {"TARA", 7000}}))
        << datos.UltimoError().toStdString();
    datos.CierraRegistro();
    datos.CerrarBase();
    EXPECT_EQ(base->valor("SELECT MARCA FROM Chasis").toString(), "IVECO");
    EXPECT_EQ(base->valor("SELECT TARA FROM Chasis").toDouble(), 7000.0);
}

// Works on one file database in the test folder rather than on both engines.
class CompactarTest : public DatabaseTest
{
protected:
    QString archivo() const { return path("data.db"); }
};

TEST_F(CompactarTest, CompactsInPlaceKeepingTheRows)
{
    // A 100000-character INFO then cleared leaves free space in the file, so compacting should
    // make the file smaller.
    base->ejecutar("INSERT INTO Productos (CODIGO, NOMBRE, INFO) VALUES (1, 'A', ?)", {QString(100000, 'x')});
    base->ejecutar("UPDATE Productos SET INFO = NULL");
    const qint64 antes = QFileInfo(archivo()).size();
    CDatos datos;
    // Takes a bare file name, which here reaches the fixture's data.db.
    datos.CompactaryReparar("data.db");
    EXPECT_TRUE(scripted().messages().isEmpty());
    EXPECT_LT(QFileInfo(archivo()).size(), antes);
    EXPECT_EQ(base->valor("SELECT NOMBRE FROM Productos WHERE CODIGO = 1").toString(), "A");
    // No DBT_ file is left beside the database.
    EXPECT_EQ(QDir(folder.path()).entryList({"DBT_*"}).size(), 0);
}

TEST_F(CompactarTest, FailureKeepsTheOriginalAndShowsTheMessage)
{
    // A file that is no database, so compacting fails.
    writeFile("roto.db", "esto no es una base de datos");
    CDatos datos;
    // The answer is queued before the message box appears.
    scripted().answer(Msg::OK);
    datos.CompactaryReparar(path("roto.db"));
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_TRUE(scripted().messages()[0].text.startsWith("Error al compactar la base de datos:\r\n"));
    EXPECT_EQ(scripted().messages()[0].title, "Error al compactar la base de datos");
    EXPECT_EQ(scripted().messages()[0].style, Msg::Exclamation);
    // The failed compaction left the original bytes as they were.
    EXPECT_EQ(readFile("roto.db"), "esto no es una base de datos");
    EXPECT_EQ(QDir(folder.path()).entryList({"DBT_*"}).size(), 0);

    scripted().answer(Msg::OK);
    // A missing file also shows one message, and compacting does not create the file.
    datos.CompactaryReparar(path("no_existe.db"));
    EXPECT_EQ(scripted().messages().size(), 2);
    EXPECT_FALSE(QFile::exists(path("no_existe.db")));
}

} // namespace
