#pragma once

#include <QString>

// What a completed weighing teaches the master data: the vehicle combination that was weighed,
// so that the next plate entry of the same truck proposes its company, trailer and driver, and
// the driver himself when he is new.

// Registers the combination of a transport company, a plate, a trailer plate ("" for none) and
// a driver's document number (0 for none) in `Vehiculos` when no row holds it, under the next
// FICHA drawn inside the insert (two workstations never store one number), then the driver.
// Failures (a table that cannot be opened or read, a row refused) reach the caller; a failure
// of the combination skips the driver.
void Registrar_Vehiculo(qint32 transporte, const QString &patente, const QString &acoplado, qint32 dni,
                        const QString &chofer);

// Registers a driver in `Choferes` with no document dates (Fec_Defecto) when the number and the
// name say who he is (a number other than 0, a name that is not blank) and no driver holds that
// number: a document number is one driver. A driver another workstation registered meanwhile
// is no failure; any other refused row reaches the caller.
void Registrar_Chofer(qint32 dni, const QString &nombre);
