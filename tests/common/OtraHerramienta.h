#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Another tool on a database file of the program: statements run through the sqlite3 library
// itself on a connection of its own, with none of the program's settings or functions, as
// the sqlite3 shell, an import or a repair script would run them.

// The file a SQLite connection string names.
QString Archivo_De(const QString &cadena);
// Runs the statements of `sql` (separated by ";"); fails the test on an error.
void Sqlite3_Ejecutar(const QString &archivo, const QString &sql);
// The first column of every row of a query, as text; fails the test on an error.
QStringList Sqlite3_Columna(const QString &archivo, const QString &sql);
// What PRAGMA integrity_check says of the file ("ok" when sound).
QString Sqlite3_Integridad(const QString &archivo);
// The sqlite3 command (the shell) with `entrada` on its standard input; gives its output
// and fails the test when it fails or cannot start.
QString Sqlite3_Shell(const QString &archivo, const QString &entrada);

class TestDatabase;
// Runs `sql` as another tool would on the test's database: on SQLite through the sqlite3
// library, on PostgreSQL (where the server computes every key itself) on a plain connection.
void Otra_Herramienta(const TestDatabase &base, const QString &sql);
// A trigger another tool put on `tabla` that refuses every `evento` (INSERT, UPDATE, DELETE)
// with `mensaje` (no quotes in it), as a rule of the database's owner or a full disk would.
void Otra_Herramienta_Rechaza(const TestDatabase &base, const QString &tabla, const QString &evento, const QString &mensaje);

// Turns the test's database into one an older program made, through another tool: the
// clients' name index on upper() alone, as the program once made it, the pending plates' and
// two of the report's indexes the schema gained since missing, and the product index the sums'
// index replaced still there; with rows in the tables concerned. Gives the indexes a look at
// it finds to change, in the order they are changed.
QStringList Base_Vieja(const TestDatabase &base);
// The indexes of the database as its catalogue holds them, read through a connection of the
// program: by name, whether unique and what each is made on (from its first "(" on, without
// spaces or quotes).
QMap<QString, QString> Indices_Base(const TestDatabase &base);
