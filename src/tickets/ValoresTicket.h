#pragma once

#include <QString>
#include <QVariant>
#include <array>

class QDate;
class QTime;

// The printable values of one weighing, slots 0 to 45; an invalid QVariant is an empty slot.
using ValoresTicket = std::array<QVariant, 46>;

// What the label printer prints of a ticket: the ticket, the weights, the date and time, the
// codes, two columns of nine texts and the remarks, whole and as nine lines.
struct Datos_Etiqueta {
    QString Ticket, Bruto, Tara, Neto, Fecha, Hora;
    std::array<QString, 9> Codigo, Columna1, Columna2, LineaMemo;
    QString Memo, Operador;
};

// The last `n` characters of `n` blanks followed by `text`: right-aligned, a longer text
// keeping its last characters.
QString Derecha(const QString &text, int n = 8);

// A weight slot: the text right-aligned in 8, then " kg".
QString Peso_Ticket(const QString &text);

// A driver's name and document number as a ticket prints them: the weighing records keep "-"
// for a weighing without a driver's name and the number 0 for one without a document number,
// and both print as the empty text.
QString Chofer_Ticket(const QString &nombre);
QString Documento_Ticket(const QString &dni);

// A date text as tickets write it, " - " and a time text in the user's form.
QString Fecha_Y_Hora(const QDate &date, const QTime &time);

// The label-printer data of a ticket, taken from its value slots: the weights without their
// " kg", the date and time of slots 16 and 15 as text, the two columns, every code "0", and the
// remarks of slot 34 cut at each carriage return into at most nine lines (the character after
// the carriage return, its line feed, is dropped).
Datos_Etiqueta Datos_De_Ticket(const ValoresTicket &valores);
