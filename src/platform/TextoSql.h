#pragma once

#include "platform/Conexion.h"
#include "platform/Textos.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Text compared and sorted in SQL alike on both engines and by every SQLite tool.
//
// A database file is shared with other tools (the sqlite3 shell, imports, repairs), which
// compute SQLite's own upper() on the letters a to z only. So the program never replaces that
// function: the small letters with accents and ñ are turned into capitals with replace(),
// which every tool computes the same way, and an index on such an expression holds the same
// keys whoever wrote the row. A query that names the very expression of an index uses it.

// `expresion` in capitals: the letters a to z and á é í ó ú ü ñ ç à è ì ò ù â ê ô. The schema's
// indexes on names are made on Mayusculas_SQL of the column.
QString Mayusculas_SQL(const QString &expresion);
// The same for finding `buscado` in the capitals of `expresion`: only the accented letters that
// `buscado` holds, in either case, are turned into capitals, for no other can change whether
// it is found. A search through every row costs a few functions a row instead of 17.
QString Mayusculas_SQL_Para(const QString &expresion, const QString &buscado);

// "<columna in capitals> = <? in capitals>": equality without regard to case through the
// column's index.
QString Igual_Sin_Caso(const QString &columna);

// How many characters of a text's keys the indexes of the columns a browser filters by text
// hold: PostgreSQL refuses an index key over 2,704 bytes, and three keys of this many characters
// of at most four bytes each (2,400 bytes) stay under it, whatever text the column takes. A pattern
// needs only its literal start, and rows alike in this many characters are rare.
constexpr int kCaracteresClave = 200;

// The first kCaracteresClave characters of Mayusculas_SQL of `expresion`, as the text filters
// compare them with a range of keys: byte by byte, so that the keys that start with a text lie
// between that text and the text whose last character comes next. SQLite compares texts so
// already; on PostgreSQL it carries the collation "C", so that the database's locale does not
// reorder it.
QString Clave_Filtro_SQL(const QString &expresion, Motor motor);
// The capitals Mayusculas_SQL gives of the longest start of `texto` that every engine turns
// into capitals alike, whatever its locale: the characters of ASCII and the letters
// Mayusculas_SQL names. The first character past them (a Greek letter, say, which one engine
// turns into a capital and the other leaves) ends it.
QString Mayusculas_Comunes(const QString &texto);
// The key Orden_Espaniol_SQL gives of the longest start of `texto` whose every text of the same
// Mayusculas_SQL has that key on every engine: the characters of ASCII and the letters of
// Spanish (á é í ó ú ü ñ in either case). A letter that one engine's upper() leaves small (ç, à)
// ends it. So a text whose capitals start with those of `texto` has a key that starts with this.
QString Orden_Espaniol_Comun(const QString &texto);

// An expression that sorts texts in Spanish order when its values are compared byte by byte:
// without regard to case, accented letters beside their plain letter, Ñ after N and before O.
// On PostgreSQL it carries the collation "C", so that the database's locale does not reorder it.
// Only for text: a number or a date sorts by itself. SQLite's parser takes no more nested
// functions, so only the accents of Spanish (á é í ó ú ü) sort beside their letter here.
QString Orden_Espaniol_SQL(const QString &expresion, Motor motor);
// Its first kCaracteresClave characters, which the indexes hold.
QString Inicio_Orden_Espaniol_SQL(const QString &expresion, Motor motor);
// Whether PostgreSQL holds a text column whose declared type takes at most `largo` characters
// (-1: any length) whole in the keys of its index: a VARCHAR no longer than the keys' cut
// start. The order and the index then name the column itself in place of that start, because
// PostgreSQL reads a page far into a list from an index alone only when the index holds every
// column the statement names.
bool Entera_En_Indice(Motor motor, int largo);
// The terms of an ORDER BY on a column (checked and quoted): a text column by the first
// kCaracteresClave characters of its Spanish key, then of itself as stored (itself whole when
// Entera_En_Indice), and then of its Clave_Filtro_SQL, which follows from them, so that one
// index holds the order whatever the text's length. Texts alike in those characters follow one
// another in the order of their rows. Any other column as it is. `largo` as Entera_En_Indice.
QStringList Terminos_Orden(const QString &columna, bool texto, Motor motor, int largo = -1);
// What the index of a text column that a browser sorts or filters by is made on: the terms of
// its order (Terminos_Orden), then the row key, so that a page far into the list is reached by
// walking that index alone (SQLite keeps the row key in every index already). A text pattern is
// a range of its first key, which the list is read in the order of; the capitals decide among
// them without reading the rows.
QString Indice_Texto_SQL(const QString &columna, Motor motor, int largo = -1);
// On PostgreSQL the order index of a text column of any length holds its cut start, and its rows
// are read as a page far into the list is walked. A second index holds the whole text of the rows
// whose text fits a key (Cabe_En_Clave_SQL), and a third the rows whose text does not
// (Excede_Clave_SQL): while none does, a list sorted by the whole text, which equals the cut start
// on every row, is walked in that second index alone.
QString Cabe_En_Clave_SQL(const QString &columna);
QString Excede_Clave_SQL(const QString &columna);
// A statement that gives a row when a row of `tabla` (its SQL name) holds a text in `columna`
// too long for a key. It is read in that third index, by ID, which looks at such rows alone: an
// EXISTS is planned as a scan of the table that stops at the first such row, and when there is
// none it reads the whole table.
QString Alguna_Excede_Clave_SQL(const QString &tabla, const QString &columna);

// The same order for lists sorted in the program: every accent beside its letter, Ñ after N,
// without regard to case; texts with one key keep their order by code points.
QString Clave_Espaniol(const QString &texto);
bool Antes_Espaniol(const QString &a, const QString &b);
void Ordenar_Espaniol(QStringList &textos);
// The positions of `textos` in that order, first to last.
std::vector<int> Orden_Espaniol(const Textos &textos);

class QSqlDatabase;

// One change that brings a database's indexes in line with the schema: an index made again,
// made, or dropped, named `indice`. `dar` makes it and throws RuntimeError with the engine's
// text when it cannot; `fallo` says what could not be done then.
struct Paso_Indices {
    QString indice;
    QString fallo;
    std::function<void()> dar;
};

// What brings a database made before the indexes on names were built on Mayusculas_SQL in line,
// one index a step, found by reading the catalogue alone (none when all is in line): every
// index on upper() of a column alone (made when the program replaced SQLite's upper(), so its
// keys may not be those any other tool computes) is dropped and made again on Mayusculas_SQL
// of that column, unique as it was; the case-insensitive indexes of the names that must be
// unique (products, clients, transport companies) become unique, or stay plain where stored
// names already clash without regard to case. Each index is changed in a transaction of its
// own, so that two workstations opening at once do it once. Indexes the schema gained since
// (the pending rows' plate, the report's columns the browser filters by text, its sums by
// product and by client, on PostgreSQL its tickets with their row keys, the orders of the
// report's other text columns, of its numbers and dates, of the plates of chassis and trailers
// and of the names of transport companies) are made where missing, the report's text indexes made on whole keys or without the
// list's order, and on PostgreSQL its orders' indexes without the row key, are made again, and
// the product index that the sums' index starts with is dropped.
// A catalogue that cannot be read is logged and gives no steps. The steps use `db`: they run
// while it is open.
QList<Paso_Indices> Pasos_Indices(const QSqlDatabase &db, Motor motor);
// Where a database's indexes stand: `pasos`, what Pasos_Indices gives, of `total` changes of
// those kinds the database takes, `hechos` of them made. The total stays the same while the
// steps are made, by this run or another workstation's: every start counts the same.
struct Estado_Indices {
    QList<Paso_Indices> pasos;
    int total = 0;
    int hechos = 0;
};
Estado_Indices Leer_Estado_Indices(const QSqlDatabase &db, Motor motor);
// Makes one step. A failure is logged with the engine's text of the statement that failed,
// and the database stays usable as it is: the next step goes on.
void Dar_Paso(const Paso_Indices &paso);
// Every step of Pasos_Indices, one after another: what the first connection of a run to a
// database does (Conexion) unless start-up has done it. With nothing to change it only reads
// the catalogue.
void Alinear_Indices(const QSqlDatabase &db, Motor motor);
