#pragma once

#include <QDate>
#include <QString>

#include <functional>

// The document-expiry check of a vehicle: the driver's licence, policy and receipt, the
// chassis's technical inspection, policy, receipt and reverse horn, the trailer's inspection,
// policy and receipt, each part while its switch of section "Control_Vehicular" is on.

// The entry-field texts a check runs over.
struct Vehiculo_Control {
    QString Patente, Acoplado, Chofer, DNI;
};

// Runs the check against `hoy`: rewrites Vencimientos, Bocina_OK and the part flags of the
// document-check state and gives true when no checked document failed. `traza` is rewritten
// with the routine's trace, one line at a time, each ending in CR LF. A table that cannot be
// opened or read throws RuntimeError with the trace so far in `traza`.
bool Controlar_Documentos(const Vehiculo_Control &vehiculo, const QDate &hoy, QString &traza);

// The error values of an entry window (step, message, routine trace).
struct Valores_Error {
    qint32 &Paso;
    QString &Msg;
    QString &Rutina;
};

// The check as an entry window runs it over its fields, against the clock's date: while it runs
// the window's error values hold step 966, its message and the routine's trace. A table that
// cannot be read is reported through `Error_Manager` and does not pass.
bool Control_Vehicular(const Vehiculo_Control &vehiculo, Valores_Error error, const std::function<void()> &Error_Manager);
