#pragma once

#include "tickets/ValoresTicket.h"

#include <QByteArray>
#include <QString>

class PuertoSerie;

// The label printer on a serial port. The program sends no printer command of its own: the
// template "Ticket.txt" of the program folder holds whatever the printer needs, and its field
// tags take the ticket's texts.

// The output of one copy: the template's bytes unchanged but for its constructs. "{" opens text
// for final tickets (pass kinds 0 and 2; any other kind drops everything up to the next "}"),
// "}" is dropped, and a field tag "[" letter parameters ... "]" prints a field of `datos`:
// F date, H time, M the manual-tare note (kind 0), I ticket, B gross, T tare, N net (a blank,
// a width of two digits and a fill digit, 7 padding with zeros), C code n (n, width, fill),
// D, E first and second column n, L remark line n (n and a width). The texts go out as
// Latin-1. A negative width throws RuntimeError.
QByteArray Plantilla_Etiqueta(const QByteArray &plantilla, const Datos_Etiqueta &datos, int pasada);

// The whole content of a file, byte for byte; empty when the file does not exist or is empty.
// A file that exists and cannot be read throws RuntimeError.
QByteArray Tx(const QString &archivo);

// Prints `copias` copies of the ticket in `datos` on the label printer through `Comm3`: sets
// the port up from PuertoImp and PueImpSet, opens it, writes the template's output once per
// copy (each drained for at most 2000 ms) and closes it again. An output longer than the
// printer's buffer is said (and logged, naming the window that owns the port) and sent all
// the same. Failures throw to the caller with the port
// left as it stood.
void ImpEltron(PuertoSerie &Comm3, const Datos_Etiqueta &datos, int pasada, int copias);

// The size of the printer port's output buffer.
constexpr int Buffer_Etiquetadora = 8192;
