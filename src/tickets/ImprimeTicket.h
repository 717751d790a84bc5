#pragma once

#include "foundation/Impresion.h"
#include "tickets/ValoresTicket.h"

#include <QString>
#include <QVariant>
#include <optional>

class Printer;

// Prints `pasada`'s ticket (0 single pass with manual tare, 1 first pass, 2 second pass; any
// other kind prints as 1) with the active model, `copias` pages in one document, the logo of
// scale `nbalanza`. A failure shows the printer message and drops the document, logged as the
// failure of this routine of `ventana`, the window that prints; the caller is never told.
void Imprime_Ticket(int pasada, int copias, const ValoresTicket &valores, int nbalanza = 1,
                    const QObject *ventana = nullptr);

// Prints `texto` at (X, Y) twips, -1 keeping that coordinate, in the font given; a missing
// font property stays as the printer has it. Failures pass to the caller.
void Imprime_Texto(Printer &printer, double X, double Y, const QString &texto,
                   const std::optional<QString> &fuente = std::nullopt, std::optional<double> tamanio = std::nullopt,
                   std::optional<bool> negrita = std::nullopt);

// A value slot as the ticket prints it: dates as `Texto_Fecha_Ticket`, times in the user's
// long-time form, the empty text for an empty slot.
QString Texto_Ticket(const QVariant &valor);
