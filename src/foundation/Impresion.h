#pragma once

#include <functional>

class Printer;

// Prints with `imprimir` on the default printer. When anything fails, what the printer had is
// cancelled, so that nothing half-printed comes out, and the printer message is shown; the
// caller is not told.
void Imprimir_O_Avisar(const std::function<void(Printer &)> &imprimir);

// The printer message: nothing could be printed and the printer wants looking at.
void Mensaje_Impresora();
