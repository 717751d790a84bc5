#pragma once

#include "platform/Conexion.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

class Recordset;

// Conditions of the filter dialog and criteria of the search dialog, free of widgets.

// A condition on one column for the WHERE clause of a list's query. The SQL text carries one
// "?" per value; the values are bound in that order, so nothing the user typed ever becomes
// part of the SQL text. Conditions of several columns are joined with " AND " and their
// values appended in the same order.
struct Condicion {
    QString sql;          // "(COLUMNA BETWEEN ? AND ?)"; empty when the user cancelled
    QVariantList valores; // the values of the placeholders, in order
    QString texto;        // readable form for captions and printed lists: " entre 1 y 5"
    QString columna;      // the column it is on, as the caller named it
    bool patron = false;  // compares each row with a pattern (LIKE): only its value tells how many

    bool vacia() const { return sql.isEmpty(); }
};

// Text pattern: "*" stands for any run of characters and every other character for itself;
// the comparison ignores case. An empty pattern matches every row where the column has a value.
// On the engine `motor` a pattern that starts with text is also a range of the column's
// Clave_Filtro_SQL, which its index serves; with Motor::Ninguno every row is compared.
Condicion Filtro_Texto(const QString &campo, const QString &dato, Motor motor);

// Inclusive number range from the texts of the "Desde:" and "Hasta:" boxes. An empty "Hasta:"
// takes the "Desde:" text and a text that reads as 0 becomes "0"; both boxes are given back as
// they then read, which is also how the description shows them.
Condicion Filtro_Numero(const QString &campo, QString &desde, QString &hasta);

// Inclusive date range; the dates are bound as dates and described in the Fecha_Frm format.
Condicion Filtro_Fechas(const QString &campo, const QDate &desde, const QDate &hasta);

// Equality of a number column with a number: a whole number is compared as one, so that the
// column's index serves; any other as a double.
Condicion Filtro_Igual_Numero(const QString &campo, double numero);

// A search for the first row whose column holds a value: applied to the rows a caller holds
// (Buscar_Registro), or sent to the database as a condition with its value bound
// (Condicion_Busqueda).
struct Criterio {
    enum Tipo { Numero = 0, Texto = 1 };

    QString campo; // empty when the user cancelled
    int tipo = Texto;
    double numero = 0; // kind 0: the value is equal to this number
    QString texto;     // kind 1: the value contains this text, literally and without regard to case

    bool vacio() const { return campo.isEmpty(); }
    bool matches(const QVariant &valor) const;
};

Criterio Criterio_Busqueda(const QString &campo, int tipo, const QString &dato);

// The criterion as a condition on its column (checked and quoted here), as `matches` decides:
// a number equal to the number; a text that contains the text without regard to case (the
// letters Mayusculas_SQL turns into capitals). `texto`: the column holds text; a column of
// another type is searched for as its text.
Condicion Condicion_Busqueda(const Criterio &criterio, bool texto, Motor motor);

// Moves `registros` to its first row whose column meets the criterion, searching from the
// first row forward; past the last row (EOF) when none does. An empty criterion leaves the
// recordset where it is. Gives true when a row was found; failures of the recordset (closed,
// no such column) reach the caller.
bool Buscar_Registro(Recordset &registros, const Criterio &criterio);

// A date written in a format of the settings ("DD/MM/YYYY", "YYYY/MM/DD"): d, dd, ddd, dddd,
// m, mm, mmm, mmmm, yy and yyyy in any case; "/" is the user's date separator; any other
// character stands for itself.
QString Formato_Fecha(const QDate &fecha, const QString &formato);
