#pragma once

#include <QDate>
#include <QString>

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
