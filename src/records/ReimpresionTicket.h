#pragma once

#include "tickets/Pesada.h"
#include "tickets/ValoresTicket.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

// A column of a stored weighing row, by its name.
using Campo_Fila = std::function<QVariant(const QString &columna)>;

// The tab of a stored weighing as the pass that stored it held it, from the columns the pending
// and the report rows share: texts as stored, codes and the document number written as the
// program writes numbers into fields (empty where the row holds none).
Datos_Pendiente Tab_Guardado(const Campo_Fila &campo);

// A report row as the weighing it stores: the weights straight from their columns, the ticket,
// the moment of the second pass.
Pesada Pesada_De_Reporte(const Campo_Fila &campo);

// A pending row as the first pass it stores: its one weight as gross, tare and net alike, the
// ticket, the moment of the first pass.
Pesada Pesada_De_Pendiente(const Campo_Fila &campo);

// The ticket values of a reprint of a report row: the weighing the row stores, built and cut as
// the weighing window's own ticket; the dates and times by `fechaHora` (0: the exit time and
// date; any other number: the exit and the entry as date " - " time; a text that is no number
// throws RuntimeError); the stored operator; the remarks `observaciones` (as the browser's box
// holds them); the driver's document type and nationality split from `infoChofer`, and the
// moment of the reprint `ahora`.
ValoresTicket Valores_Reimpresion(const Campo_Fila &campo, const QString &observaciones, const QVariant &fechaHora,
                                  const QString &infoChofer, const QDateTime &ahora);

// INFO of the driver with the stored document number `dni` in Choferes: the empty text for no
// number (0) or a number without a driver. Failures of the database throw.
QString Info_Chofer(double dni);
