#pragma once

#include "tickets/ValoresTicket.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>

// What a browser shows of a completed weighing, as a reprint of its ticket reads it: the text
// of each value label by its index, and the remarks.
struct Reporte_Mostrado {
    QMap<int, QString> dato;
    QString observaciones;
};

// The ticket values of a reprint: the shown texts cut to the widths of the weighing window's
// own ticket, the dates and times by `fechaHora` (0: the exit time and date; any other number:
// the exit and the entry as date " - " time; a text that is no number throws RuntimeError),
// the driver's document type and nationality split from `infoChofer`, and the moment of the
// reprint `ahora`.
ValoresTicket Valores_Reimpresion(const Reporte_Mostrado &reporte, const QVariant &fechaHora,
                                  const QString &infoChofer, const QDateTime &ahora);

// INFO of the driver with the document number `dni` in Choferes: the empty text for an empty
// number or a number without a driver. Failures (a number that is no number, the database)
// throw.
QString Info_Chofer(const QString &dni);
