#pragma once

#include "common/EngineDatabase.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// A column as a schema file creates it.
struct ColumnaEsquema {
    enum Tipo { Texto, Entero16, Entero32, Doble, Fecha, Hora, Logico };
    QString tabla;
    QString nombre;
    Tipo tipo = Texto;
    // The declared length of a text column; 0 for a text of no declared length.
    int largo = 0;
};

struct TablaEsquema {
    QString nombre;
    QList<ColumnaEsquema> columnas; // in their order, the surrogate key ID left out
    bool conFilas = false;          // the schema file adds its rows (installation data)
};

// The tables a schema file creates, in its order. A column of a type this reader does not know
// fails the test that reads it, so that a new type is given its widest value.
QList<TablaEsquema> Tablas_Del_Esquema(const QString &archivo);

// The widest value a column takes, built from its declaration alone, for row `fila` (0 or 1) of
// a run written in `letra` ('W' or 'M'):
// - a text: as many of `letra` as the column holds (`sinLargo` for a text of no declared
//   length), the second row ending in the other of W and M, so that two rows differ only at
//   their end;
// - a whole number: its type's largest value, one less on the second row;
// - a double-precision number: the largest 32-bit whole number (a code typed with ten digits;
//   the program reads some of these columns as 32-bit whole numbers), on the second row below
//   nought and with a weight's three decimals;
// - a date and a time: the last day of a month of the last quarter, a minute before midnight;
// - a Boolean: true in the W run, false in the M run, so that both captions are shown.
QVariant Valor_Mas_Ancho(const ColumnaEsquema &columna, QChar letra, int fila, int sinLargo);

// The value a test gives a column of one of the two widest rows (0 or 1) instead, where the
// program reads a meaning into it; none to keep the widest. Asked with -1 for the rows of
// everyday width, where none keeps Valor_Angosto.
using Valor_Propio = std::function<std::optional<QVariant>(const ColumnaEsquema &columna, int fila)>;

// A value of everyday width for row `fila` (1, 2, ...) of rows that come before the widest in
// every order: a text of the row's number (as much of it as the column holds), the number
// itself, the widest rows' date and time, false.
QVariant Valor_Angosto(const ColumnaEsquema &columna, int fila);

// Writes into every table the schema of `base` creates empty the two rows of Valor_Mas_Ancho,
// each column holding the test's own value where it gives one: a column added to the schema
// later is filled with no change to the test. `omitir` names tables left empty.
void Llenar_Del_Esquema(const TestDatabase &base, QChar letra, int sinLargo, const Valor_Propio &propio,
                        const QStringList &omitir = {});
// Adds to the same tables `n` rows of Valor_Angosto (rows numbered 1 to n).
void Agregar_Angostas(const TestDatabase &base, int n, const Valor_Propio &propio, const QStringList &omitir = {});
