#pragma once

#include "tickets/Pesada.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class QDate;
class QTime;

// The printable values of one weighing, slots 0 to 45; an invalid QVariant is an empty slot.
using ValoresTicket = std::array<QVariant, 46>;

// The slots of the ticket values by what they hold. The numbers are those the ticket models and
// the label template address, so they never change; the slots named Libre are never written.
namespace Casilla {
enum : size_t {
    Libre_0 = 0,
    Vacia_1 = 1,
    Vacia_2 = 2,
    Ticket = 3,
    Remitente = 4,
    Cuit_Remitente = 5,
    Destinatario = 6,
    Cuit_Destinatario = 7,
    Transportista = 8,
    Cuit_Transportista = 9,
    Patente = 10,
    Producto = 11,
    Aux1 = 12,
    Aux2 = 13,
    Aux3 = 14,
    Hora = 15,  // the exit time, or the exit date and time
    Fecha = 16, // the date, or the entry date and time
    Bruto = 17,
    Tara = 18,
    Neto = 19,
    Vacia_20 = 20,
    Libre_21 = 21,
    Libre_22 = 22,
    Libre_23 = 23,
    Libre_24 = 24,
    Libre_25 = 25,
    Aux4 = 26,
    Aux5 = 27,
    Aux6 = 28,
    Chofer = 29,
    Documento = 30,
    Acoplado = 31,
    Libre_32 = 32,
    Operador = 33,
    Observaciones = 34,
    Libre_35 = 35,
    Libre_36 = 36,
    Libre_37 = 37,
    Aux7 = 38,
    Aux8 = 39,
    Aux9 = 40,
    Aux10 = 41, // the moment of printing
    Aux11 = 42, // the driver's nationality
    Aux12 = 43, // the driver's document type
    Libre_44 = 44,
    Libre_45 = 45,
};
} // namespace Casilla

// The slot of auxiliary field `n` (1 to 12).
constexpr size_t Casilla_Aux(int n)
{
    return n <= 3 ? Casilla::Aux1 + size_t(n - 1) : n <= 6 ? Casilla::Aux4 + size_t(n - 4) : Casilla::Aux7 + size_t(n - 7);
}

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

// The characters of a weight slot before its " kg". The slot keeps the last ones of a longer
// text, so a weight must fit it whole to print as stored.
constexpr int Ancho_Peso_Ticket = 8;

// A weight slot: the text right-aligned in Ancho_Peso_Ticket, then " kg".
QString Peso_Ticket(const QString &text);

// True when `kg`, written as the program writes weights (Texto_Peso), fits a weight slot whole.
// A pass refuses a weight that does not before it takes a ticket number.
bool Peso_Cabe_En_Ticket(double kg);

// A driver's name and document number as a ticket prints them: the weighing records keep "-"
// for a weighing without a driver's name and the number 0 for one without a document number,
// and both print as the empty text.
QString Chofer_Ticket(const QString &nombre);
QString Documento_Ticket(const QString &dni);

// A date text as tickets write it, " - " and a time text in the user's form.
QString Fecha_Y_Hora(const QDate &date, const QTime &time);

// What a ticket prints of one weighing, as its source holds it: the pass tab at the weighing
// window, the row a browser shows at a reprint. Texts come whole; the builder cuts them to the
// ticket's widths.
struct Datos_Ticket {
    QString ticket;
    QString remitente, cuitRemitente, destinatario, cuitDestinatario, transportista, cuitTransportista;
    QString patente, producto;
    // Auxiliary fields 1 to 12; none where the source has no such field, and its slot stays empty.
    std::array<std::optional<QString>, 12> aux;
    // The time and date slots as the source writes them (values or texts, by FechaHora).
    QVariant hora, fecha;
    // The weights as their texts.
    QString bruto, tara, neto;
    QString chofer, documento, acoplado, operador;
    // With the line breaks the label printer splits them at.
    QString observaciones;
};

// What a ticket prints of a captured or stored weighing: its tab's texts, the weights as the
// program writes them, the remarks with CR LF line breaks. The operator, the date and time slots
// and aux fields 10 to 12 are the caller's, as each source has them.
Datos_Ticket Datos_De_Pesada(const Pesada &pesada);

// The ticket values of a weighing: every written slot filled from `datos`, cut to its width.
ValoresTicket Valores_De_Ticket(const Datos_Ticket &datos);

// The label-printer data of a ticket, taken from its value slots: the weights without their
// " kg", the date and time of slots 16 and 15 as text, the two columns, every code "0", and the
// remarks of slot 34 cut at each carriage return into at most nine lines (the character after
// the carriage return, its line feed, is dropped).
Datos_Etiqueta Datos_De_Ticket(const ValoresTicket &valores);
