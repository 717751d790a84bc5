#pragma once

#include "foundation/Filtros.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The totals of the report table by product, over all completed weighings or over a range
// of completion dates, for every client or for one: the queries of the two totals windows.
// Every function reads through its own connection on DataCSReporte and throws RuntimeError
// when the table cannot be read.

// One result row: product code and name, and the sums of INGRESO, EGRESO and BALANCE in
// kilograms, each the exact decimal sum of its weights (SumaPesos.h).
struct FilaTotal {
    QVariant codigo, nombre, ingreso, egreso, balance;
};

struct Totales {
    QList<FilaTotal> filas; // the rows that have a product name, in the window's order
    int cantidad = 0;       // every result row, those without a product name included
};

// Names of the report table's products (or clients), Null and empty ones left out, in the
// order of Ordenar_Nombres. Clients whose names differ only in case are one entry.
QStringList Productos_Del_Reporte();
QStringList Clientes_Del_Reporte();

// Totals per product: ordered by code without a range, by name within a range (an empty
// condition means no range).
Totales Totales_Por_Producto(const Condicion &rango);
// Totals per product of the weighings booked to `cliente` (compared without regard to case):
// ordered by code without a range, by name within a range.
Totales Totales_Por_Cliente(const QString &cliente, const Condicion &rango);

// A statement and the values of its "?", in order.
struct SentenciaTotales {
    QString sql;
    QVariantList valores;
};
// What Totales_Por_Cliente reads: the client compared as the index of the report's clients with
// their sums holds it, so that the index serves each client's totals (over all time, alone).
SentenciaTotales Sentencia_Totales_Cliente(const QString &cliente, const Condicion &rango);

// The order of names in the windows' sorted lists: Spanish order (Antes_Espaniol).
bool Nombre_Antes(const QString &a, const QString &b);
void Ordenar_Nombres(QStringList &nombres);
