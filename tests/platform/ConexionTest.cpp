/*
 * Tests reading connection strings into their fields, comparing two strings by the database they
 * name, and checking and quoting identifiers. A further test covers a SQLite connection: a missing
 * file fails to open and is not created, and Close on an unopened connection throws.
 */
#include "common/ProgramFolder.h"
#include "platform/Conexion.h"
#include "platform/RuntimeError.h"

#include <QFile>

namespace {

TEST(CadenaConexionTest, ReadsTheAdoForms)
{
    // Key and provider names are read regardless of case, with spaces around keys and values
    // trimmed and a trailing semicolon allowed.
    const CadenaConexion sqlite = CadenaConexion::leer(" provider = sqlite ; Data Source=C:\\Vorta\\data.db;");
    EXPECT_EQ(sqlite.motor, Motor::SQLite);
    EXPECT_EQ(sqlite.archivo, "C:\\Vorta\\data.db");

    // A double-quoted value keeps the semicolon and equals sign inside it, and its quotes are
    // dropped.
    const CadenaConexion pg = CadenaConexion::leer("Provider=PostgreSQL;Server=db.planta;Port=5433;Database=vorta;User "
                                                   "Id=balanza;Password=\"a;b=c\";Connect Timeout=3");
    EXPECT_EQ(pg.motor, Motor::PostgreSQL);
    EXPECT_EQ(pg.servidor, "db.planta");
    EXPECT_EQ(pg.puerto, 5433);
    EXPECT_EQ(pg.base, "vorta");
    EXPECT_EQ(pg.usuario, "balanza");
    EXPECT_EQ(pg.clave, "a;b=c");
    EXPECT_EQ(pg.espera, 3);

    // Host is read like Server. With no Port the port is -1, and with no Connect Timeout the wait
    // is 10.
    const CadenaConexion sinClave = CadenaConexion::leer("Provider=PostgreSQL;Host=/run/postgresql;Database=vorta");
    EXPECT_EQ(sinClave.servidor, "/run/postgresql");
    EXPECT_EQ(sinClave.puerto, -1);
    EXPECT_TRUE(sinClave.clave.isEmpty());
    EXPECT_EQ(sinClave.espera, 10);

    // Each is rejected: an empty string, another provider, SQLite without a Data Source,
    // PostgreSQL without a Database, a port that is not a number, a zero timeout, and a timeout
    // written as 1s.
    for (const char *mala : {"", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=data.mdb", "Provider=SQLite",
                             "Provider=PostgreSQL;Server=x", "Provider=PostgreSQL;Database=v;Port=abc",
                             "Provider=PostgreSQL;Database=v;Connect Timeout=0", "Provider=PostgreSQL;Database=v;Timeout=1s"})
        EXPECT_THROW(CadenaConexion::leer(QString::fromLatin1(mala)), RuntimeError) << mala;
}

TEST(MismaBase, ComparesTheDatabaseNotTheText)
{
    // The cases show which differences matter: a leading ./ and the case of keys or of the server
    // name do not, but file name, provider, port and database do. Two empty strings name no
    // database and so are never the same.
    const struct {
        const char *a;
        const char *b;
        bool misma;
    } cases[] = {
        {"Provider=SQLite;Data Source=data.db", "provider=sqlite;data source=./data.db", true},
        {"Provider=SQLite;Data Source=data.db", "Provider=SQLite;Data Source=otra.db", false},
        {"Provider=SQLite;Data Source=data.db", "Provider=PostgreSQL;Server=h;Database=data.db", false},
        {"Provider=PostgreSQL;Server=H;Port=5432;Database=v;User Id=u",
         "Provider=PostgreSQL;Server=h;Port=5432;Database=v;User Id=u", true},
        {"Provider=PostgreSQL;Server=h;Port=5432;Database=v", "Provider=PostgreSQL;Server=h;Port=5433;Database=v", false},
        {"Provider=PostgreSQL;Server=h;Database=v", "Provider=PostgreSQL;Server=h;Database=w", false},
        {"", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Misma_Base(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.misma) << c.a << " | " << c.b;
}

TEST(IdentificadorTest, ChecksAndQuotesNames)
{
    // Accepted names are lowercased and double-quoted. Rejected are empty names, a leading digit,
    // spaces, quotes, punctuation, a non-ASCII letter, and control characters.
    EXPECT_EQ(Identificador("Tabla_Global"), "\"tabla_global\"");
    EXPECT_EQ(Identificador("T2"), "\"t2\"");
    EXPECT_EQ(Identificador("_aux9"), "\"_aux9\"");
    for (const char *malo : {"", "2T", "Clientes; DROP TABLE Reporte", "Cli entes", "Cli\"entes", "Clientes--", "Peña",
                             "Clientes\n", "Clientes\x7f"})
        EXPECT_THROW(Identificador(QString::fromUtf8(malo)), RuntimeError) << malo;
}

using ConexionTest = ProgramFolderTest;

TEST_F(ConexionTest, SQLiteFileIsFoundInTheWorkingDirectoryAndNeverCreated)
{
    Conexion c;
    // Opening a missing SQLite file throws and leaves no file behind, and the connection stays
    // closed.
    EXPECT_THROW(c.Open("Provider=SQLite;Data Source=data.db"), RuntimeError);
    EXPECT_FALSE(QFile::exists(path("data.db")));
    EXPECT_FALSE(c.IsOpen());
    EXPECT_THROW(c.Close(), RuntimeError);

    // Written under an upper-case name and then opened as data.db, which the test expects to
    // succeed.
    writeFile("DATA.DB", "");
    c.Open("Provider=SQLite;Data Source=data.db");
    EXPECT_TRUE(c.IsOpen());
    c.Execute("CREATE TABLE t (ID INTEGER PRIMARY KEY, N TEXT)");
    c.BeginTrans();
    c.Execute("INSERT INTO t (N) VALUES (?)", {"uno"});
    c.RollbackTrans();
    // The rollback discarded the insert, so the table is empty and the update touches zero rows.
    EXPECT_EQ(c.Execute("UPDATE t SET N = 'x'"), 0);
    c.Close();
    EXPECT_FALSE(c.IsOpen());
}

} // namespace
