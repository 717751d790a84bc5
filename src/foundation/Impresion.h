#pragma once

#include <QString>

#include <functional>

class QObject;

class Printer;

// Prints with `imprimir` on the default printer. When anything fails, what the printer had is
// cancelled, so that nothing half-printed comes out, and the printer message is shown and
// logged as the failure of `rutina` of `ventana` (Mensaje_Impresora); the caller is not told.
void Imprimir_O_Avisar(const QString &rutina, const QObject *ventana, const std::function<void(Printer &)> &imprimir);

// The printer message: nothing could be printed and the printer wants looking at. Called where
// the failure is handled, its block in "Datos.log" names `rutina` of `ventana` (none: the
// routine alone) and gives the printer's own words for it.
void Mensaje_Impresora(const QString &rutina, const QObject *ventana);
