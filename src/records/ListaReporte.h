#pragma once

#include "foundation/Filtros.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The list of the report browser: its conditions joined by AND, its order and the readable
// description of its conditions. The browser reads it a page at a time; its deletion, printed
// list and export read the same rows in the same order from the same object.
struct ListaReporte {
    QList<Condicion> condiciones;
    // The fields (by the browser's value index) that the conditions filter, each once; the
    // load-time range names none.
    QList<int> campos;
    QString Campo_Orden = QStringLiteral("TICKET"); // one column, or "FECHA_1, HORA_1"
    QString Filtro_Texto;

    bool Limitada() const { return !condiciones.isEmpty(); }
    // " WHERE (...) AND (...)" with a "?" per value, or the empty text.
    QString Filtro_SQL() const;
    QVariantList Valores() const;
    // The columns of Campo_Orden, in order.
    QStringList Columnas_Orden() const;
    // The terms of the ORDER BY of those columns (Orden_Columna: texts in Spanish order), for a
    // caller that reads the whole list on a connection of its own.
    QStringList Terminos_Orden() const;
    // "SELECT <columnas> FROM <the report table>" with the conditions, without order.
    QString Seleccion(const QString &columnas = QStringLiteral("*")) const;
    // The order of the list as a window reads it a page at a time on `conexion` (Orden_Lista):
    // its terms, and a condition every row meets that lets the order's index serve, or none.
    struct Orden {
        QStringList terminos;
        QString condicion;
        // Every condition is a range of the order's first column, no pattern: its values bound
        // a range of the order's index, whatever they are (ListaPaginada::Abrir).
        bool valoresEnOrden = false;
    };
    Orden Orden_En(const Conexion &conexion) const;
    // The same rows in the list's order (ascending, the row key last).
    QString Consulta(const QString &columnas = QStringLiteral("*")) const;

    // The list at load: with the ticket counter above 100, the tickets from the counter less
    // 100 up to the counter; else every row.
    void Iniciar(const QVariant &contador);
    // An accepted condition on field `campo` captioned `titulo` replaces the conditions, or
    // with `agregar` is added to those in force; an empty one (cancelled) drops them all.
    void Filtrar(const Condicion &condicion, int campo, const QString &titulo, bool agregar);
    // Drops every condition: the whole table.
    void Quitar_Filtro();
};


// The texts a value of column `columna` of the weighing table `tabla` ("Pendientes",
// "Controlados", "Reporte") shows at its widest, each as Texto_Dato writes it: a text column as
// many of the widest letters (W, and M) as it holds, a whole number at its type's limit, a
// double-precision one (a code, a document, a weight) at a 32-bit number's ten digits with a
// weight's three decimals and a sign, a date and a time of either half of the day. None for the
// remarks, which wrap in a box of their own, and for columns of no declared length.
QStringList Textos_Mas_Anchos(const QString &tabla, const QString &columna);
// The widest difference of two whole numbers of 32 bits, as Texto_Dato writes it.
QString Diferencia_Mas_Ancha();
// Widens value label `valor` of column `columna` of `tabla` to show each of its widest texts
// whole.
void Ensanchar_Para_Columna(class Etiqueta *valor, const QString &tabla, const QString &columna);

// Whether a flag column holds true: a value other than 0; Null is false.
bool Marcado(const QVariant &valor);
