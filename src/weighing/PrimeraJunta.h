#pragma once

#include "foundation/CDatos.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// A first pass on PostgreSQL in two exchanges with the server: what it reads before the accept
// question in one statement, and its writes and the lists it refills after the answer in one
// pipeline. Both give nothing where they do not apply or the server refused them; the caller
// then takes the careful path, whose checks and failures give the pass's messages.

// The database of every table of `palabras` when they share one on PostgreSQL, open on
// `conexion`; false otherwise.
bool Abrir_Juntas(Conexion &conexion, const QStringList &palabras);

// What the pass reads before asking: the counter Ticket as the capture line shows it, and
// whether the plate has a pending row.
struct Antes_De_Primera {
    QString contador;
    bool pendiente = false;
};

// Both in one statement, where the settings and pending tables share a PostgreSQL database;
// nothing elsewhere or when the statement fails.
std::optional<Antes_De_Primera> Leer_Antes_De_Primera(const QString &patente);

// What the pass's writes gave.
struct Primera_Junta {
    qint32 ticket = 0;
    // The control-station rows removed, when the removal ran; else it is left to
    // Eliminar_Controlado, which tells why it fails.
    std::optional<int> controlados;
    std::optional<QList<Textos>> listas; // the two lists `listas` reads (Conexion::Leer_Listas), when they came
};

// Stores the pending row `campos` (its TICKET column ignored) where the settings, report and
// pending tables share a PostgreSQL database: in one transaction the pending table locked as
// Guardar_Pendiente locks it, a number taken from the counter Ticket only when no report or
// pending row holds it and no pending row has the plate, and the row stored under it; then the
// first control-station row of `controlada` removed (when that table lies there too) and the
// statement `listas` read, when there is one. Gives nothing when no row was stored: on SQLite,
// with the tables apart, with a counter the one-statement take cannot advance, a number or
// plate taken, or a statement the server refused; then neither the counter nor the table
// changed. A connection that breaks throws RuntimeError.
std::optional<Primera_Junta> Guardar_Primera_Junta(const QList<CampoValor> &campos, const QString &controlada,
                                                   const QString &listas);
