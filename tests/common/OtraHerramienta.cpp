/*
 * Changes and inspects a test database from outside the program's own code path: SQLite files
 * through the sqlite3 library or its shell, other engines through the database's ejecutar.
 * Otra_Herramienta picks the path by engine; Otra_Herramienta_Rechaza and Base_Vieja build on it
 * to plant rejecting triggers or an older index layout. Indices_Base reads index definitions back
 * through the program's Conexion, normalised so both engines' catalogs compare alike. Errors
 * become test failures while the calls still return what they got.
 */
#include "common/OtraHerramienta.h"

#include "common/EngineDatabase.h"
#include "platform/Conexion.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Opens read-write without creating, so a missing file fails; the 30-second busy timeout lets a
// statement wait out a lock the program under test holds.
sqlite3 *abrir(const QString &archivo)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "sqlite3 no abre " << archivo.toStdString() << ": " << (db ? sqlite3_errmsg(db) : "");
        // The handle is closed even on failure, as sqlite3_open_v2 may hand back one that must be
        // released.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 30000);
    return db;
}

// sqlite3_exec callback: keeps only the first column of each result row, a SQL NULL as a null
// QString.
int agregarFila(void *destino, int, char **valores, char **)
{
    static_cast<QStringList *>(destino)->append(valores[0] ? QString::fromUtf8(valores[0]) : QString());
    return 0;
}

QStringList ejecutar(const QString &archivo, const QString &sql)
{
    QStringList filas;
    sqlite3 *db = abrir(archivo);
    if (!db)
        return filas;
    char *error = nullptr;
    // Rows of every statement in sql append to the same list; an error stops at the failing
    // statement and fails the test with the SQL shown.
    if (sqlite3_exec(db, sql.toUtf8().constData(), agregarFila, &filas, &error) != SQLITE_OK)
        ADD_FAILURE() << "sqlite3: " << (error ? error : "") << "\n" << sql.toStdString();
    sqlite3_free(error);
    sqlite3_close(db);
    return filas;
}

} // namespace

QString Archivo_De(const QString &cadena)
{
    return CadenaConexion::leer(cadena).archivo;
}

void Sqlite3_Ejecutar(const QString &archivo, const QString &sql)
{
    ejecutar(archivo, sql);
}

QStringList Sqlite3_Columna(const QString &archivo, const QString &sql)
{
    return ejecutar(archivo, sql);
}

QString Sqlite3_Integridad(const QString &archivo)
{
    // integrity_check returns the single row "ok" for a sound file, else one row per problem,
    // joined here by newlines.
    return ejecutar(archivo, QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char('\n'));
}

QString Sqlite3_Shell(const QString &archivo, const QString &entrada)
{
    QProcess shell;
    // -bail stops the shell at its first error, so a failing script ends with a non-zero exit that
    // the check below reports.
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), archivo});
    if (!shell.waitForStarted()) {
        ADD_FAILURE() << "No se puede ejecutar sqlite3 (scripts/deps lo instala)";
        return QString();
    }
    shell.write(entrada.toUtf8());
    // Closing stdin ends the shell's input, so it runs what it got and exits.
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    const QString salida = QString::fromUtf8(shell.readAllStandardOutput());
    EXPECT_TRUE(shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0)
        << "sqlite3: " << shell.readAllStandardError().toStdString();
    return salida;
}

void Otra_Herramienta(const TestDatabase &base, const QString &sql)
{
    if (base.motor() == Motor::SQLite)
        Sqlite3_Ejecutar(Archivo_De(base.cadena()), sql);
    else
        base.ejecutar(sql);
}

void Otra_Herramienta_Rechaza(const TestDatabase &base, const QString &tabla, const QString &evento, const QString &mensaje)
{
    // The trigger name comes from table and event, lower-cased: Clientes and INSERT give
    // rechaza_clientes_insert.
    const QString nombre = QStringLiteral("rechaza_%1_%2").arg(tabla, evento).toLower();
    if (base.motor() == Motor::SQLite) {
        Otra_Herramienta(base, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                                   .arg(nombre, evento, tabla, mensaje));
        return;
    }
    // On PostgreSQL a trigger runs a function, so one raising the message is created first; the
    // message's quotes are doubled because the body is itself a quoted string.
    Otra_Herramienta(base, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS "
                                          "'BEGIN RAISE EXCEPTION ''%2''; END'")
                               .arg(nombre, mensaje));
    Otra_Herramienta(
        base,
        QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()").arg(nombre, evento, tabla));
}

QStringList Base_Vieja(const TestDatabase &base)
{
    // Swaps current indexes for older ones and adds rows with non-ASCII text; the list returned
    // names the five indexes dropped or created.
    for (const char *sql : {"DROP INDEX ux_clientes_nombre_ci", "CREATE INDEX ix_clientes_nombre_ci ON Clientes (UPPER(NOMBRE))",
                            "DROP INDEX ix_pendientes_patente_ci", "DROP INDEX ix_reporte_producto_sumas",
                            "DROP INDEX ix_reporte_patente_ci",
                            "CREATE INDEX ix_reporte_producto ON Reporte (P_NOMBRE, P_CODIGO)",
                            "INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (1, 'Peña Ñandú')",
                            "INSERT INTO Reporte (TICKET, PATENTE, P_NOMBRE, NETO) VALUES (1, 'ñu 4', 'Maíz', 12000.3)"})
        Otra_Herramienta(base, QString::fromUtf8(sql));
    return {QStringLiteral("ix_clientes_nombre_ci"), QStringLiteral("ix_pendientes_patente_ci"),
            QStringLiteral("ix_reporte_producto_sumas"), QStringLiteral("ix_reporte_patente_ci"),
            QStringLiteral("ix_reporte_producto")};
}

QMap<QString, QString> Indices_Base(const TestDatabase &base)
{
    // Opened through the program's own connection class with the database's connection string.
    Conexion conexion;
    conexion.Open(base.cadena());
    QSqlQuery q(conexion.db());
    EXPECT_TRUE(q.exec(base.motor() == Motor::SQLite
                           ? QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")
                           : QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema()")));
    static const QRegularExpression sobra(QStringLiteral("[\\s\"]"));
    QMap<QString, QString> indices;
    while (q.next()) {
        const QString definicion = q.value(1).toString();
        // Names are lower-cased and a definition is kept from its first parenthesis with spaces
        // and double quotes removed, prefixed with UNIQUE where it says so: CREATE UNIQUE INDEX x
        // ON t ("A", b) becomes UNIQUE (A,b).
        indices.insert(q.value(0).toString().toLower(),
                       (definicion.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive) ? "UNIQUE " : "")
                           + definicion.mid(definicion.indexOf(QLatin1Char('('))).remove(sobra));
    }
    return indices;
}
