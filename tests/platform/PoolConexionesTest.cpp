#include "common/EngineDatabase.h"
#include "common/RelojPrueba.h"
#include "common/ServidorCaido.h"
#include "common/ServidorPostgres.h"
#include "platform/Conexion.h"
#include "platform/Paths.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"

#include <atomic>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <cstdio>
#include <functional>

namespace {

using namespace std::chrono_literals;

class PoolTest : public OnBothEngines<EngineDatabaseTest>
{
protected:
    // What tells one underlying connection from another: the Qt connection, and on
    // PostgreSQL also the server process serving it.
    static QString enlace(const Conexion &c)
    {
        QString texto = c.db().connectionName();
        if (c.motor() == Motor::PostgreSQL) {
            QSqlQuery q(c.db());
            q.exec("SELECT pg_backend_pid()");
            texto += '/' + (q.next() ? q.value(0).toString() : QString("?"));
        }
        return texto;
    }
    int productos(int codigo) const
    {
        return base->valor("SELECT COUNT(*) FROM Productos WHERE CODIGO = ?", {codigo}).toInt();
    }
};
VORTA_ON_BOTH_ENGINES(PoolTest);

TEST_P(PoolTest, TwoOpenAtOnceNeverShareAndAClosedOneIsTakenAgain)
{
    Conexion a;
    Conexion b;
    a.Open(base->cadena());
    b.Open(base->cadena());
    const QString deA = enlace(a);
    EXPECT_NE(deA, enlace(b));
    a.Close();
    Conexion c;
    c.Open(base->cadena());
    EXPECT_EQ(enlace(c), deA);
    EXPECT_NE(enlace(c), enlace(b));
}

// Statements run by another program: on a connection of its own, outside the pool, to the
// database `programa` is open on.
void otraHerramienta(const Conexion &programa, const QStringList &sentencias)
{
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(programa.db(), "otra");
        ASSERT_TRUE(db.open()) << TextoError(db.lastError()).toStdString();
        QSqlQuery q(db);
        for (const QString &sql : sentencias)
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << TextoError(q.lastError()).toStdString();
    }
    QSqlDatabase::removeDatabase("otra");
}

// A query the program runs again and again is prepared once on its connection and kept, so on
// PostgreSQL it costs one exchange with the server instead of three.
TEST_P(PoolTest, AStatementRunAgainIsPreparedOnceAndKeptOnItsConnection)
{
    base->ejecutar("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (1, 'MAÍZ'), (2, 'SOJA')");
    const QString sql = "SELECT CODIGO, NOMBRE FROM Productos WHERE CODIGO = ?";
    Conexion c;
    c.Open(base->cadena());
    for (int codigo : {1, 2, 1}) {
        Recordset r;
        r.Open(sql, c, {codigo});
        EXPECT_EQ(r.Fields("NOMBRE"), codigo == 1 ? "MAÍZ" : "SOJA");
    }
    c.Execute("UPDATE Productos SET NOMBRE = ? WHERE CODIGO = ?", {"TRIGO", 2});
    c.Execute("UPDATE Productos SET NOMBRE = ? WHERE CODIGO = ?", {"CEBADA", 2});
    EXPECT_EQ(Preparadas(c, "FROM Productos WHERE CODIGO"), 1);
    EXPECT_EQ(Preparadas(c, "UPDATE Productos SET NOMBRE"), 1);
    EXPECT_EQ(base->valor("SELECT NOMBRE FROM Productos WHERE CODIGO = 2"), "CEBADA");
}

// Recordsets of other columns store rows through one kept statement: each reads the row it
// stored back into its own columns, also after another tool moved the table's columns.
TEST_P(PoolTest, RowsAddedThroughOneKeptStatementReadBackIntoEachRecordsetsColumns)
{
    Conexion c;
    c.Open(base->cadena());
    struct Caso {
        const char *consulta;
        int codigo;
        const char *nombre;
    };
    const Caso casos[] = {
        {"SELECT ID, CODIGO, NOMBRE FROM Productos WHERE CODIGO = ?", 1, "MAÍZ"},
        {"SELECT CODIGO, NOMBRE, ID FROM Productos WHERE CODIGO = ?", 2, "SOJA"},
        {"SELECT * FROM Productos WHERE CODIGO = ?", 3, "TRIGO"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.consulta);
        Recordset r;
        r.Open(caso.consulta, c, {-1});
        r.AddNew();
        r.SetField("CODIGO", caso.codigo);
        r.SetField("NOMBRE", caso.nombre);
        r.Update();
        EXPECT_EQ(r.Fields("ID"), base->valor("SELECT ID FROM Productos WHERE CODIGO = ?", {caso.codigo}).toLongLong());
        EXPECT_EQ(r.Fields("CODIGO"), caso.codigo);
        EXPECT_EQ(r.Fields("NOMBRE"), caso.nombre);
    }

    const bool sqlite = GetParam() == Motor::SQLite;
    otraHerramienta(c, {sqlite ? "CREATE TABLE Muestras (ID INTEGER PRIMARY KEY, A VARCHAR(10), B VARCHAR(10), C VARCHAR(10))"
                               : "CREATE TABLE Muestras (ID SERIAL PRIMARY KEY, A VARCHAR(10), B VARCHAR(10), C VARCHAR(10))"});
    auto agregar = [&](const QString &valor) {
        SCOPED_TRACE(valor.toStdString());
        Recordset r;
        r.Open("SELECT ID, C FROM Muestras WHERE ID = ?", c, {-1});
        r.AddNew();
        r.SetField("C", valor);
        r.Update();
        EXPECT_EQ(r.Fields("C"), valor);
        EXPECT_EQ(r.Fields("ID"), base->valor("SELECT ID FROM Muestras WHERE C = ?", {valor}).toLongLong());
    };
    agregar("antes");
    // The column before C goes: C comes one place earlier in the rows returned.
    otraHerramienta(c, sqlite ? QStringList{"ALTER TABLE Muestras RENAME TO Viejas",
                                            "CREATE TABLE Muestras (ID INTEGER PRIMARY KEY, A VARCHAR(10), C VARCHAR(10))",
                                            "INSERT INTO Muestras SELECT ID, A, C FROM Viejas", "DROP TABLE Viejas"}
                              : QStringList{"ALTER TABLE Muestras DROP COLUMN B"});
    agregar("después");
}

// Rows added through recordsets of one kept statement store the fields each of them set, and
// only those, whatever an earlier row of that statement set.
TEST_P(PoolTest, RowsAddedThroughOneKeptStatementStoreTheFieldsEachSet)
{
    Conexion c;
    c.Open(base->cadena());
    otraHerramienta(c, {GetParam() == Motor::SQLite
                            ? "CREATE TABLE Muestras (ID INTEGER PRIMARY KEY, A VARCHAR(10), B VARCHAR(10))"
                            : "CREATE TABLE Muestras (ID SERIAL PRIMARY KEY, A VARCHAR(10), B VARCHAR(10))",
                        "INSERT INTO Muestras (A, B) VALUES ('ajena', 'ajena')"});
    // The fields each row sets, null for a field it leaves alone.
    const QVariantList casos[] = {{"uno", "dos"}, {"tres", QVariant()}, {QVariant(), "cuatro"}, {"cinco", "seis"}};
    for (const QVariantList &caso : casos) {
        Recordset r;
        r.Open("SELECT * FROM Muestras WHERE ID = ?", c, {-1});
        r.AddNew();
        for (int i = 0; i < 2; ++i)
            if (!caso[i].isNull())
                r.SetField(i == 0 ? "A" : "B", caso[i]);
        r.Update();
        const qint64 id = r.Fields("ID").toLongLong();
        SCOPED_TRACE(id);
        EXPECT_EQ(base->valor("SELECT A FROM Muestras WHERE ID = ?", {id}).toString(), caso[0].toString());
        EXPECT_EQ(base->valor("SELECT B FROM Muestras WHERE ID = ?", {id}).isNull(), caso[1].isNull());
        EXPECT_EQ(base->valor("SELECT B FROM Muestras WHERE ID = ?", {id}).toString(), caso[1].toString());
    }
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Muestras").toInt(), 5);
}

// Two connections open at once each run the same text on their own: a row one of them wrote
// in a transaction not yet committed shows only on that one, whichever ran the text first.
TEST_P(PoolTest, AStatementKeptOnOneConnectionNeverRunsOnAnother)
{
    const QString sql = "SELECT NOMBRE FROM Productos WHERE CODIGO = ?";
    for (bool escritoraPrimero : {true, false}) {
        SCOPED_TRACE(escritoraPrimero);
        Conexion escritora;
        Conexion lectora;
        escritora.Open(base->cadena());
        lectora.Open(base->cadena());
        escritora.BeginTrans();
        escritora.Execute("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (?, ?)", {9, "AVENA"});
        Recordset r;
        for (Conexion *c : escritoraPrimero ? QList{&escritora, &lectora} : QList{&lectora, &escritora}) {
            r.Open(sql, *c, {9});
            EXPECT_EQ(r.Eof(), c == &lectora);
        }
        escritora.RollbackTrans();
    }
}

// Another tool changes a table while the program's connection holds its query prepared and its
// column types read: the next read through that connection gives the table as it is now.
TEST_P(PoolTest, ATableAnotherToolChangedReadsAsItIsNowThroughAConnectionThatReadItBefore)
{
    const bool sqlite = GetParam() == Motor::SQLite;
    Conexion c;
    c.Open(base->cadena());
    otraHerramienta(c, {sqlite ? "CREATE TABLE Muestras (ID INTEGER PRIMARY KEY, ALTA VARCHAR(10))"
                               : "CREATE TABLE Muestras (ID SERIAL PRIMARY KEY, ALTA VARCHAR(10))",
                        "INSERT INTO Muestras (ID, ALTA) VALUES (7, '2026-12-13')"});
    const QString sql = "SELECT * FROM Muestras WHERE ID = ?";
    Recordset r;
    r.Open(sql, c, {7});
    ASSERT_EQ(r.Fields("ALTA"), "2026-12-13");
    ASSERT_EQ(r.FieldIndex("PESO"), -1);
    // The text column becomes a date and a number column comes.
    otraHerramienta(c, sqlite ? QStringList{"ALTER TABLE Muestras RENAME TO Viejas",
                                            "CREATE TABLE Muestras (ID INTEGER PRIMARY KEY, ALTA DATE, PESO DOUBLE)",
                                            "INSERT INTO Muestras SELECT ID, ALTA, 12.3 FROM Viejas", "DROP TABLE Viejas"}
                              : QStringList{"ALTER TABLE Muestras ALTER COLUMN ALTA TYPE DATE USING ALTA::date",
                                            "ALTER TABLE Muestras ADD COLUMN PESO DOUBLE PRECISION DEFAULT 12.3"});
    r.Open(sql, c, {7});
    EXPECT_EQ(r.Fields("ALTA"), QVariant(QDate(2026, 12, 13)));
    EXPECT_EQ(r.Fields("PESO"), 12.3);
    // Same columns and types under another name: what was learned of the statement goes too.
    otraHerramienta(c, {"ALTER TABLE Muestras RENAME COLUMN PESO TO NETO"});
    r.Open(sql, c, {7});
    EXPECT_EQ(r.FieldIndex("PESO"), -1);
    EXPECT_EQ(r.Fields("NETO"), 12.3);
}

TEST_P(PoolTest, ATransactionLeftOpenIsNeverSeenByTheNextObject)
{
    struct Caso {
        const char *nombre;
        std::function<void(Conexion &)> empezar;
        bool cerrar; // Close, else only released
    };
    const QList<Caso> casos = {
        {"BeginTrans, closed", [](Conexion &c) { c.BeginTrans(); }, true},
        {"BEGIN statement, released", [](Conexion &c) { c.Execute("BEGIN"); }, false},
    };
    int codigo = 0;
    for (const Caso &caso : casos) {
        ++codigo;
        QString usada;
        {
            Conexion a;
            a.Open(base->cadena());
            usada = enlace(a);
            caso.empezar(a);
            a.Execute("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (?, ?)", {codigo, caso.nombre});
            if (caso.cerrar)
                a.Close();
        }
        Conexion b;
        b.Open(base->cadena());
        EXPECT_EQ(enlace(b), usada) << caso.nombre;
        EXPECT_FALSE(b.EnTransaccion()) << caso.nombre;
        b.Execute("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (?, ?)", {100 + codigo, caso.nombre});
        b.Close();
        EXPECT_EQ(productos(codigo), 0) << caso.nombre;
        // b's own work is stored at once, not held in a transaction it never began.
        EXPECT_EQ(productos(100 + codigo), 1) << caso.nombre;
    }
}

TEST_P(PoolTest, ARecordsetNeverWritesThroughItsConnectionOnceItsObjectClosed)
{
    Conexion a;
    a.Open(base->cadena());
    Recordset r;
    r.Open("SELECT * FROM Productos WHERE CODIGO = ?", a, {-1});
    const QString usada = enlace(a);
    a.Close();
    Conexion b;
    b.Open(base->cadena());
    ASSERT_EQ(enlace(b), usada);
    r.AddNew();
    r.SetField("CODIGO", 5);
    try {
        r.Update();
        ADD_FAILURE() << "the row was stored through another object's connection";
    } catch (const RuntimeError &e) {
        EXPECT_EQ(e.number(), ErrorDatos::Cerrado);
    }
    EXPECT_EQ(productos(5), 0);
}

// A write transaction can begin holding its table's lock: on PostgreSQL in one exchange, and a
// lock that is not granted is never a transaction left half begun.
TEST_P(PoolTest, AWriteTransactionBegunWithItsTablesLockHoldsIt)
{
    Conexion a;
    a.Open(base->cadena());
    a.BeginTransEscritura(Identificador("Productos"));
    EXPECT_TRUE(a.EnTransaccion());
    auto bloqueos = [this] {
        return base
            ->valor("SELECT COUNT(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                    "WHERE c.relname = 'productos' AND l.mode = 'ShareRowExclusiveLock' AND l.granted")
            .toInt();
    };
    if (a.motor() == Motor::PostgreSQL) {
        EXPECT_EQ(bloqueos(), 1);
    }
    a.Execute("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (?, ?)", {1, "MAÍZ"});
    a.RollbackTrans();
    if (a.motor() == Motor::PostgreSQL) {
        EXPECT_EQ(bloqueos(), 0);
    }
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Productos").toInt(), 0);
    if (a.motor() == Motor::PostgreSQL) {
        // SQLite's write transaction holds the whole database and names no table.
        EXPECT_THROW(a.BeginTransEscritura(Identificador("NoHay")), RuntimeError);
        EXPECT_TRUE(a.EnTransaccion());
    }
    a.Close();
    Conexion b;
    b.Open(base->cadena());
    EXPECT_FALSE(b.EnTransaccion());
    EXPECT_EQ(b.Execute("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (?, ?)", {2, "SOJA"}), 1);
}

TEST_P(PoolTest, IdleConnectionsCloseAfterAWhile)
{
    {
        Conexion a;
        a.Open(base->cadena());
        Conexion b;
        b.Open(base->cadena());
    }
    const int inactivas = Conexion::Inactivas();
    ASSERT_GE(inactivas, 2);
    EXPECT_EQ(Conexion::CerrarInactivas(), 0); // just returned
    EXPECT_EQ(Conexion::CerrarInactivas(0ms), inactivas);
    EXPECT_EQ(Conexion::Inactivas(), 0);
    if (GetParam() == Motor::PostgreSQL) {
        // Only the connection asking is left on the server.
        EXPECT_EQ(base->valor("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()").toInt(), 1);
    }
}

// The first look-up after a pause of a few minutes finds a connection ready; more than the one
// kept go after a minute, so a busy moment leaves no crowd of them on the server.
TEST_P(PoolTest, TheLastIdleConnectionOfADatabaseStaysTenMinutesTheOthersOne)
{
    RelojPrueba reloj;
    Conexion::CerrarInactivas(0ms);
    QString ultima;
    {
        Conexion a;
        a.Open(base->cadena());
        Conexion b;
        b.Open(base->cadena());
        ultima = enlace(b);
        a.Close();
    }
    ASSERT_EQ(Conexion::Inactivas(), 2);
    reloj.ms += 59999;
    EXPECT_EQ(Conexion::CerrarInactivas(), 0);
    reloj.ms += 1;
    EXPECT_EQ(Conexion::CerrarInactivas(), 1);
    reloj.ms += 8 * 60000;
    {
        Conexion c;
        c.Open(base->cadena());
        EXPECT_EQ(enlace(c), ultima) << "a pause of nine minutes needs no new connection";
    }
    reloj.ms += 599999;
    EXPECT_EQ(Conexion::CerrarInactivas(), 0);
    reloj.ms += 1;
    EXPECT_EQ(Conexion::CerrarInactivas(), 1);
    EXPECT_EQ(Conexion::Inactivas(), 0);
    if (GetParam() == Motor::PostgreSQL) {
        EXPECT_EQ(base->valor("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()").toInt(), 1);
    }
}

// Work that can wait (learning a list's places while the operator is idle) bounds its
// statements: one still running at the deadline is stopped, one begun past it fails at once, and
// afterwards the connection runs statements as long as they take, with its settings as before.
TEST_P(PoolTest, AStatementPastItsDeadlineIsStoppedAndTheConnectionGoesOnUnbounded)
{
    Conexion c;
    c.Open(base->cadena());
    const auto ajuste = [&c] {
        if (c.motor() != Motor::PostgreSQL)
            return QString();
        QSqlQuery &q = c.Consultar("SELECT current_setting('statement_timeout')", {});
        const QString valor = q.next() ? q.value(0).toString() : QString("?");
        q.finish();
        return valor;
    };
    const QString antes = ajuste();
    // Minutes of work on either engine, none of it on disk.
    const QString larga = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000000) "
                          "SELECT COUNT(*) FROM n";
    {
        const Plazo_Sentencias plazo(c, QDeadlineTimer(50));
        EXPECT_THROW(c.Consultar(larga, {}), RuntimeError);
    }
    {
        const Plazo_Sentencias plazo(c, QDeadlineTimer(0));
        EXPECT_THROW(c.Consultar("SELECT 1", {}), RuntimeError);
        Recordset r;
        EXPECT_THROW(r.Open("SELECT CODIGO FROM Productos", c), RuntimeError);
    }
    EXPECT_EQ(ajuste(), antes);
    QSqlQuery &q = c.Consultar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                               "SELECT COUNT(*) FROM n",
                               {});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 300000);
    q.finish();
}

// A read no longer wanted (a far page the operator scrolled away from) stops its SQLite statement
// once it is told so, and the connection goes on reading; on PostgreSQL the statement runs on.
TEST_P(PoolTest, AStatementNoLongerWantedStopsOnSqlite)
{
    Conexion c;
    c.Open(base->cadena());
    const auto contar = [&c](int hasta) {
        QSqlQuery &q = c.Consultar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                  "WHERE i < %1) SELECT COUNT(*) FROM n")
                                       .arg(hasta),
                                   {});
        const int cuenta = q.next() ? q.value(0).toInt() : -1;
        q.finish();
        return cuenta;
    };
    std::atomic<bool> parar = false;
    {
        const Parada_Sentencias parada(c, [&parar] { return parar.load(); });
        EXPECT_EQ(contar(300000), 300000);
        parar = true;
        if (c.motor() == Motor::SQLite)
            EXPECT_THROW(contar(300000), RuntimeError);
        else
            EXPECT_EQ(contar(300000), 300000);
    }
    EXPECT_EQ(contar(300000), 300000);
}

class PoolPostgresTest : public EngineDatabaseTest
{
protected:
    Motor motorDePrueba() const override { return Motor::PostgreSQL; }
};

TEST_F(PoolPostgresTest, AConnectionTheServerEndedIsDroppedAndANewOneOpened)
{
    Conexion a;
    a.Open(base->cadena());
    QSqlQuery q(a.db());
    ASSERT_TRUE(q.exec("SELECT pg_backend_pid()") && q.next());
    const int pid = q.value(0).toInt();
    q = QSqlQuery();
    a.Close();
    {
        Conexion admin;
        admin.Open(qEnvironmentVariable("VORTA_TEST_PG"));
        QSqlQuery fin(admin.db());
        ASSERT_TRUE(fin.exec(QString("SELECT pg_terminate_backend(%1, 60000)").arg(pid)) && fin.next());
        ASSERT_TRUE(fin.value(0).toBool());
    }
    Conexion b;
    b.Open(base->cadena());
    EXPECT_EQ(b.Execute("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (1, 'A')"), 1);
    QSqlQuery otra(b.db());
    ASSERT_TRUE(otra.exec("SELECT pg_backend_pid()") && otra.next());
    EXPECT_NE(otra.value(0).toInt(), pid);
}

using PoolSQLiteTest = EngineDatabaseTest;

TEST_F(PoolSQLiteTest, AFileReplacedOrRemovedUnderItsNameIsNeverReadThroughAnOldConnection)
{
    ASSERT_TRUE(QFile::copy(path("data.db"), path("vacia.db")));
    {
        Conexion a;
        a.Open("Provider=SQLite;Data Source=data.db");
        a.Execute("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (1, 'A')");
    }
    ASSERT_EQ(std::rename(QFile::encodeName(path("vacia.db")).constData(), QFile::encodeName(path("data.db")).constData()),
              0);
    {
        Conexion b;
        b.Open("Provider=SQLite;Data Source=data.db");
        QSqlQuery q(b.db());
        ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM Productos") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    ASSERT_TRUE(QFile::remove(path("data.db")));
    Conexion c;
    EXPECT_THROW(c.Open("Provider=SQLite;Data Source=data.db"), RuntimeError);
    EXPECT_FALSE(QFile::exists(path("data.db")));
}

// An opening works out a connection string's file once, and sees at every opening whether that
// file is there: another working directory, a name changed in case, a folder in its place.
TEST_F(PoolSQLiteTest, ARelativeFileIsFoundAgainInAnotherFolderOrUnderANameOfAnotherCase)
{
    const QString cadena = "Provider=SQLite;Data Source=data.db";
    ASSERT_TRUE(QDir(path(".")).mkdir("otra"));
    ASSERT_TRUE(QFile::copy(path("data.db"), path("otra/DATA.DB")));
    auto productos = [&cadena] {
        Conexion c;
        c.Open(cadena);
        Recordset r;
        r.Open("SELECT COUNT(*) AS N FROM Productos", c);
        return r.Fields("N").toInt();
    };
    {
        Conexion a;
        a.Open(cadena);
        a.Execute("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (1, 'A')");
    }
    EXPECT_EQ(productos(), 1);
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(Paths::setCurrentDir(path("otra")));
    EXPECT_EQ(productos(), 0);
    ASSERT_TRUE(QFile::rename(path("otra/DATA.DB"), path("otra/Data.db")));
    EXPECT_EQ(productos(), 0);
    ASSERT_TRUE(Paths::setCurrentDir(anterior));
    EXPECT_EQ(productos(), 1);
    ASSERT_TRUE(QFile::remove(path("data.db")));
    ASSERT_TRUE(QDir(path(".")).mkdir("data.db"));
    Conexion c;
    EXPECT_THROW(c.Open(cadena), RuntimeError);
}

} // namespace

// Counts the exchanges of the test's connections while it lives.
struct Contando {
    Contando() { Conexion::Contar_Vueltas(true); }
    ~Contando() { Conexion::Contar_Vueltas(false); }
};

// Statements sent together cost one exchange with the server, new ones prepared in it; the
// first one the server refuses stops the rest without a throw, and its transaction is left
// for the caller to roll back. Statements Qt runs are counted as well.
TEST_F(PoolPostgresTest, StatementsSentTogetherTakeOneExchangeAndStopAtTheFirstRefused)
{
    const Contando contando;
    Conexion a;
    a.Open(base->cadena());
    const QList<Conexion::Sentencia> alta = {
        {"BEGIN", {}},
        {"INSERT INTO Productos (CODIGO, NOMBRE, INFO) VALUES (?, ?, ?)", {1, "MAÍZ", QVariant()}},
        {"SELECT NOMBRE, INFO, CODIGO + 0.3 FROM Productos WHERE CODIGO = ?", {1}},
        {"COMMIT", {}},
    };
    qint64 antes = a.Vueltas();
    QList<Conexion::Resultado> r = a.Canalizar(alta);
    EXPECT_EQ(a.Vueltas() - antes, 1);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[1].cambiadas, 1);
    ASSERT_EQ(r[2].filas.size(), 1);
    EXPECT_EQ(r[2].filas[0], (QVariantList{"MAÍZ", QVariant(), "1.3"}));
    EXPECT_FALSE(a.EnTransaccion());

    // Kept prepared: the same statements again, the insert refused by the unique code.
    antes = a.Vueltas();
    r = a.Canalizar(alta);
    EXPECT_EQ(a.Vueltas() - antes, 1);
    EXPECT_TRUE(r[0].hecho);
    EXPECT_FALSE(r[1].hecho);
    EXPECT_TRUE(r[1].error.contains("uq_productos_codigo")) << r[1].error.toStdString();
    EXPECT_FALSE(r[2].hecho);
    EXPECT_TRUE(r[2].error.isEmpty());
    EXPECT_FALSE(r[3].hecho);
    EXPECT_TRUE(a.EnTransaccion());
    a.RollbackTrans();

    antes = Conexion::Vueltas_Del_Hilo();
    EXPECT_EQ(a.Execute("UPDATE Productos SET NOMBRE = ? WHERE CODIGO = ?", {"SOJA", 1}), 1);
    EXPECT_EQ(a.Execute("UPDATE Productos SET NOMBRE = ? WHERE CODIGO = ?", {"TRIGO", 1}), 1);
    EXPECT_EQ(Conexion::Vueltas_Del_Hilo() - antes, 3) << "a prepare, then one exchange a run";
    EXPECT_EQ(base->valor("SELECT NOMBRE FROM Productos").toString(), "TRIGO");
}

// A statement kept prepared whose table another tool changed in shape is refused once, and
// prepared anew the next time.
TEST_F(PoolPostgresTest, AStatementSentTogetherIsPreparedAnewOnceItsTableChangedShape)
{
    Conexion a;
    a.Open(base->cadena());
    base->ejecutar("INSERT INTO Productos (CODIGO, NOMBRE) VALUES (1, 'MAÍZ')");
    const QList<Conexion::Sentencia> lectura = {{"SELECT * FROM Productos WHERE CODIGO = ?", {1}}};
    const Conexion::Resultado antes = a.Canalizar(lectura).value(0);
    ASSERT_EQ(antes.filas.size(), 1);
    base->ejecutar("ALTER TABLE Productos ADD COLUMN ORIGEN VARCHAR(10)");
    EXPECT_FALSE(a.Canalizar(lectura).value(0).hecho);
    const Conexion::Resultado r = a.Canalizar(lectura).value(0);
    ASSERT_TRUE(r.hecho) << r.error.toStdString();
    ASSERT_EQ(r.filas.size(), 1);
    EXPECT_EQ(r.filas[0].size(), antes.filas[0].size() + 1);
}

// Values sent back typed come as a recordset reads the same row: each of the schema's types, a
// date and time together, a NULL, and the names of the columns.
TEST_F(PoolPostgresTest, ValuesSentBackTypedComeAsARecordsetReadsThem)
{
    base->ejecutar("INSERT INTO Pendientes (PATENTE, T_CODIGO, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, PM, CONTROLV, "
                   "OPCION2, CANTPASADASMALAS, INFO) VALUES ('AB123CD', 7, 12000.3, '2026-12-13', '08:05:09', 41, 'B1', "
                   "NULL, TRUE, 1, 2, 'ÑANDÚ')");
    const QString sql = "SELECT PATENTE, T_CODIGO, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, PM, CONTROLV, OPCION2, "
                        "CANTPASADASMALAS, INFO, CAST(ID AS BIGINT) AS GRANDE, CAST(PESO AS NUMERIC) AS EXACTO, "
                        "FECHA_1 + HORA_1 AS MOMENTO "
                        "FROM Pendientes WHERE PATENTE = ?";
    Conexion a;
    a.Open(base->cadena());
    Conexion::Sentencia lectura{sql, {"AB123CD"}};
    lectura.tipados = true;
    const Conexion::Resultado r = a.Canalizar({lectura}).value(0);
    ASSERT_TRUE(r.hecho) << r.error.toStdString();
    ASSERT_EQ(r.filas.size(), 1);
    Recordset registro;
    registro.Open(sql, a, {"AB123CD"});
    ASSERT_EQ(r.columnas.size(), registro.FieldCount());
    for (int i = 0; i < registro.FieldCount(); ++i) {
        EXPECT_EQ(r.columnas[i], registro.FieldName(i).toLower());
        const QVariant esperado = registro.Fields(i);
        const QVariant leido = r.filas[0].value(i);
        EXPECT_EQ(leido.isNull(), esperado.isNull()) << r.columnas[i].toStdString();
        if (!esperado.isNull()) {
            EXPECT_EQ(leido.metaType(), esperado.metaType()) << r.columnas[i].toStdString();
            EXPECT_EQ(leido, esperado) << r.columnas[i].toStdString();
        }
    }
    EXPECT_EQ(r.filas[0].value(2), QVariant(12000.3));
    EXPECT_EQ(r.filas[0].value(4), QVariant(QTime(8, 5, 9)));
    a.Close();
}

// Rows read straight from SQLite come as Qt's driver gives them: each bound value taken as Qt
// binds it and each read value of the same type, a row written by another tool among them; a
// write that gives rows stores once and a refused one fails with the engine's text.
TEST_F(PoolSQLiteTest, RowsReadStraightFromTheEngineComeAsQtGivesThem)
{
    base->ejecutar("INSERT INTO Productos (CODIGO, NOMBRE, INFO) VALUES (7, 'ÑANDÚ', NULL)");
    const QString sql = "SELECT ID, CODIGO, NOMBRE, INFO, CODIGO + 0.3, X'00FF', ?, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                        "FROM Productos WHERE CODIGO = ?";
    const QVariantList valores = {QDate(2026, 12, 13), QTime(8, 5, 9, 300), QDateTime(QDate(2026, 12, 13), QTime(8, 5)),
                                  true, 12000, 42000.6, QString("MAÍZ"), QString(), QVariant(), QByteArray("ab"), 7};
    Conexion a;
    a.Open(base->cadena());
    QStringList columnas;
    QList<QVariantList> filas;
    ASSERT_TRUE(a.Leer_Filas(sql, valores, columnas, filas));
    ASSERT_EQ(filas.size(), 1);

    QSqlQuery qt(a.db());
    ASSERT_TRUE(qt.prepare(sql));
    for (int i = 0; i < valores.size(); ++i)
        qt.bindValue(i, valores[i]);
    ASSERT_TRUE(qt.exec() && qt.next()) << qt.lastError().text().toStdString();
    ASSERT_EQ(columnas.size(), qt.record().count());
    for (int i = 0; i < columnas.size(); ++i) {
        EXPECT_EQ(columnas[i], qt.record().fieldName(i));
        EXPECT_EQ(filas[0][i].metaType(), qt.value(i).metaType()) << i;
        EXPECT_EQ(filas[0][i].isNull(), qt.value(i).isNull()) << i;
        EXPECT_EQ(filas[0][i], qt.value(i)) << i;
    }
    qt.finish();
    EXPECT_EQ(filas[0][4], QVariant(7.3));

    // A write that gives its row back.
    const QString alta = "INSERT INTO Productos (CODIGO, NOMBRE) VALUES (?, ?) RETURNING CODIGO, NOMBRE";
    filas.clear();
    ASSERT_TRUE(a.Leer_Filas(alta, {8, "SOJA"}, columnas, filas));
    EXPECT_EQ(filas, (QList<QVariantList>{{qint64(8), "SOJA"}}));
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Productos WHERE CODIGO = 8").toInt(), 1);
    filas.clear();
    try {
        a.Leer_Filas(alta, {8, "TRIGO"}, columnas, filas);
        ADD_FAILURE() << "a code taken must be refused";
    } catch (const RuntimeError &e) {
        EXPECT_TRUE(e.description().contains("UNIQUE")) << e.description().toStdString();
    }
    EXPECT_FALSE(a.EnTransaccion());
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Productos").toInt(), 2);

    // Statements that give no rows, or values they do not take, are left to Qt.
    EXPECT_FALSE(a.Leer_Filas("DELETE FROM Productos WHERE CODIGO = ?", {8}, columnas, filas));
    EXPECT_FALSE(a.Leer_Filas("SELECT NOMBRE FROM Productos WHERE CODIGO = ?", {}, columnas, filas));
    EXPECT_EQ(base->valor("SELECT COUNT(*) FROM Productos").toInt(), 2);
    a.Close();
}

// What a recordset learned of a statement read straight from SQLite (its names, its fields'
// types) is kept with it, and learned again when another tool changed the table: here
// inside a transaction begun before the change, where only the engine itself sees it and
// prepares the statement anew at its first step.
TEST_F(PoolSQLiteTest, RowsReadStraightFromTheEngineFollowATableChangedByAnotherTool)
{
    base->ejecutar("INSERT INTO Productos (CODIGO, NOMBRE, INFO) VALUES (7, 'MAIZ', 'A GRANEL')");
    const QString sql = "SELECT * FROM Productos WHERE CODIGO = ?";
    Conexion a;
    a.Open(base->cadena());
    Recordset r;
    r.Open(sql, a, {7});
    ASSERT_EQ(r.Fields("INFO"), "A GRANEL");
    const int info = r.FieldIndex("INFO");
    const int campos = r.FieldCount();
    // As many columns as before, one of another name, once the transaction began.
    a.BeginTrans();
    base->ejecutar("ALTER TABLE Productos RENAME COLUMN INFO TO NOTA");
    r.Open(sql, a, {7});
    EXPECT_EQ(r.FieldCount(), campos);
    EXPECT_EQ(r.FieldIndex("INFO"), -1);
    EXPECT_EQ(r.FieldIndex("NOTA"), info);
    EXPECT_EQ(r.Fields("NOTA"), "A GRANEL");
    QStringList columnas;
    QList<QVariantList> filas;
    ASSERT_TRUE(a.Leer_Filas(sql, {7}, columnas, filas));
    EXPECT_EQ(columnas.value(info), "NOTA");
    r.Close();
    a.CommitTrans();
    a.Close();
}

namespace {

// An action that reaches an unreachable database in several steps tries it once; outside such
// an action every opening tries again, so a server that came back is found.
TEST(SinReintentosTest, AnUnreachableDatabaseIsTriedOnceWhileOneLives)
{
    QTemporaryDir carpeta;
    ServidorCaido caido(carpeta.path());
    ASSERT_TRUE(caido.escuchando());
    auto abrir = [&] {
        Conexion c;
        try {
            c.Open(caido.cadena());
        } catch (const RuntimeError &e) {
            return e.description();
        }
        return QStringLiteral("abierta");
    };
    const QString fallo = abrir();
    EXPECT_NE(fallo, QStringLiteral("abierta"));
    EXPECT_EQ(abrir(), fallo);
    EXPECT_EQ(caido.intentos(), 2);
    {
        const Sin_Reintentos accion;
        EXPECT_EQ(abrir(), fallo);
        {
            const Sin_Reintentos paso;
            EXPECT_EQ(abrir(), fallo);
        }
        EXPECT_EQ(abrir(), fallo);
        EXPECT_EQ(caido.intentos(), 3);
    }
    EXPECT_EQ(abrir(), fallo);
    EXPECT_EQ(caido.intentos(), 4);
}

// A server that stops where it stands (a paused machine, a stuck disk) holds a statement on a
// connection kept open no longer than the connection timeout: the statement fails saying so,
// the transaction it ran in is not kept, the connections idle on that server are not lent to
// wait again, and once the server goes on a new connection works. So does a list read forward.
TEST(EsperaServidorTest, AStoppedServerHoldsAStatementNoLongerThanTheConnectionTimeout)
{
    ServidorPostgres servidor;
    ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
    const QString cadena = servidor.cadena() + QStringLiteral(";Connect Timeout=1");
    const QString corte = QStringLiteral("El servidor de la base de datos no respondió en 1 s: se cortó la conexión.");
    {
        Conexion c;
        c.Open(cadena);
        c.Execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
        c.Execute(QStringLiteral("INSERT INTO t SELECT generate_series(1, 100000)"));
    }
    // What each step of the test does, kept to be told when it fails.
    const auto fallo = [](const std::function<void()> &paso) {
        try {
            paso();
        } catch (const RuntimeError &e) {
            return e.description();
        }
        return QStringLiteral("sin fallo");
    };
    const quint64 cortadas = Conexion::Cortadas_Del_Hilo();
    {
        Conexion ociosa;
        ociosa.Open(cadena);
        Conexion c;
        c.Open(cadena);
        ociosa.Close();
        c.BeginTrans();
        c.Execute(QStringLiteral("INSERT INTO t VALUES (?)"), {-1});
        const Congelado congelado(servidor);
        ASSERT_TRUE(congelado.ok()) << servidor.error().toStdString();
        const Sin_Reintentos unIntento;
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_EQ(fallo([&] { c.Execute(QStringLiteral("SELECT 1")); }), corte);
        // The idle one would wait for the same server: the action tries it no more.
        Conexion otra;
        EXPECT_EQ(fallo([&] { otra.Open(cadena); }), corte);
        EXPECT_LT(reloj.elapsed(), 6000) << "a second's limit, with room for a loaded machine";
        EXPECT_EQ(Conexion::Cortadas_Del_Hilo(), cortadas + 1);
    }
    {
        Conexion d;
        d.Open(cadena);
        QSqlQuery &q = d.Consultar(QStringLiteral("SELECT COUNT(*) FROM t WHERE n < 0"), {});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0) << "the transaction cut is not kept";
        q.finish();
    }

    // A list read forward, far longer than what the network holds on its way: a row the server
    // does not send in time ends it with the failure, never as a list that ended there.
    Recordset lista;
    Conexion e;
    e.Open(cadena);
    lista.OpenForwardOnly(QStringLiteral("SELECT n, repeat('x', 200) FROM t ORDER BY n"), e);
    {
        const Congelado congelado(servidor);
        ASSERT_TRUE(congelado.ok()) << servidor.error().toStdString();
        EXPECT_EQ(fallo([&] {
                      while (!lista.Eof())
                          lista.MoveNext();
                  }),
                  corte);
    }
}

} // namespace
