#pragma once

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
