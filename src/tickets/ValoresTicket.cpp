/*
 * Turns one weighing into the texts a ticket prints, and those texts into what the label printer
 * prints. Datos_De_Pesada copies a captured or stored Pesada into a Datos_Ticket, with remarks
 * rewritten to CR LF breaks and weights written by Texto_Peso. Valores_De_Ticket then cuts each
 * text to its slot's width and stores it at its Casilla index. Datos_De_Ticket reads those slots
 * back into a Datos_Etiqueta, splitting the remarks into lines. The small helpers right-align
 * weights, blank a missing driver or document and join a date with a time.
 */
#include "tickets/ValoresTicket.h"

#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "tickets/ImprimeTicket.h"
#include "platform/Textos.h"

#include <QDate>
#include <QTime>

#include <cmath>

QString Derecha(const QString &text, int n)
{
    // Worked example with the default n = 8: "1234" gives "    1234", and "123456789" gives
    // "23456789", losing its first digit.
    return (QString(n, QLatin1Char(' ')) + text).right(n);
}

QString Peso_Ticket(const QString &text)
{
    return Derecha(text, Ancho_Peso_Ticket) + QStringLiteral(" kg");
}

bool Peso_Cabe_En_Ticket(double kg)
{
    // NaN and infinities are refused before their text is measured. A text longer than 8
    // characters would lose its leading digits in Peso_Ticket.
    return std::isfinite(kg) && Texto_Peso(kg).size() <= Ancho_Peso_Ticket;
}

QString Chofer_Ticket(const QString &nombre)
{
    // Trimming first means " - " is blanked too; any other name, the empty one included, passes
    // unchanged.
    return nombre.trimmed() == QLatin1String("-") ? QString() : nombre;
}

QString Documento_Ticket(const QString &dni)
{
    // Blank where the record stores 0: no driver was given.
    return Numero_Registro(dni) == 0 ? QString() : dni;
}

QString Fecha_Y_Hora(const QDate &date, const QTime &time)
{
    return Texto_Fecha_Ticket(date) + QStringLiteral(" - ") + Texto_Hora(time);
}

Datos_Ticket Datos_De_Pesada(const Pesada &pesada)
{
    const Datos_Pendiente &t = pesada.tab;
    Datos_Ticket d;
    // Plain decimal text; Valores_De_Ticket right-aligns it in 8 characters.
    d.ticket = QString::number(pesada.ticket);
    d.remitente = t.Remitente;
    d.cuitRemitente = t.R_Cuit;
    d.destinatario = t.Destinatario;
    d.cuitDestinatario = t.D_Cuit;
    d.transportista = t.Transportista;
    d.cuitTransportista = t.T_Cuit;
    d.patente = t.Patente;
    d.producto = t.Producto;
    d.chofer = t.Chofer;
    d.documento = t.DNI;
    d.acoplado = t.Acoplado;
    // The label printer splits the remarks at CR LF, whichever break the box or the row holds.
    d.observaciones = QString(t.Memo)
                          .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                          .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Only aux fields 1 to 9 come from the tab. Fields 10 to 12 stay unset, and their slots stay
    // empty unless the caller fills them.
    for (int n = 1; n <= 9; ++n)
        d.aux[size_t(n - 1)] = t.Aux[size_t(n - 1)];
    // Written the same way Peso_Cabe_En_Ticket measured them, so a weight that passed that check
    // fits its slot whole.
    d.bruto = Texto_Peso(pesada.pesos.bruto);
    d.tara = Texto_Peso(pesada.pesos.tara);
    d.neto = Texto_Peso(pesada.pesos.neto);
    return d;
}

ValoresTicket Valores_De_Ticket(const Datos_Ticket &d)
{
    using namespace Casilla;
    ValoresTicket v;
    // The Vacia slots hold an empty string, which is not the same as the invalid QVariant left in
    // the Libre slots.
    v[Vacia_1] = QString();
    v[Vacia_2] = QString();
    v[Ticket] = Derecha(d.ticket);
    v[Remitente] = Cortar_Texto(d.remitente, 25);
    v[Cuit_Remitente] = Cortar_Texto(d.cuitRemitente, 15);
    v[Destinatario] = Cortar_Texto(d.destinatario, 25);
    v[Cuit_Destinatario] = Cortar_Texto(d.cuitDestinatario, 15);
    v[Transportista] = Cortar_Texto(d.transportista, 25);
    v[Cuit_Transportista] = Cortar_Texto(d.cuitTransportista, 15);
    v[Patente] = Cortar_Texto(d.patente, 8);
    v[Producto] = Cortar_Texto(d.producto, 25);
    // An unset aux leaves its slot invalid. A set one keeps its first 30 characters, even when it
    // is empty.
    for (int n = 1; n <= 12; ++n)
        if (const std::optional<QString> &aux = d.aux[size_t(n - 1)])
            v[Casilla_Aux(n)] = aux->left(30);
    // Passed as the source built them: QTime and QDate values, or texts, depending on FechaHora.
    v[Hora] = d.hora;
    v[Fecha] = d.fecha;
    v[Bruto] = Peso_Ticket(d.bruto);
    v[Tara] = Peso_Ticket(d.tara);
    v[Neto] = Peso_Ticket(d.neto);
    v[Vacia_20] = QString();
    // The name is cut to 25 characters before it is compared with "-".
    v[Chofer] = Chofer_Ticket(Cortar_Texto(d.chofer, 25));
    v[Documento] = Documento_Ticket(Cortar_Texto(d.documento, 25));
    v[Acoplado] = Cortar_Texto(d.acoplado, 8);
    v[Operador] = Cortar_Texto(d.operador, 25);
    v[Observaciones] = Cortar_Texto(d.observaciones, 255);
    return v;
}

Datos_Etiqueta Datos_De_Ticket(const ValoresTicket &v)
{
    Datos_Etiqueta e;
    // Removes every " kg" in the slot, not only the trailing one.
    auto sinKg = [](const QVariant &slot) { return Texto_Ticket(slot).remove(QStringLiteral(" kg")); };
    e.Ticket = Texto_Ticket(v[Casilla::Ticket]);
    e.Bruto = sinKg(v[Casilla::Bruto]);
    e.Tara = sinKg(v[Casilla::Tara]);
    e.Neto = sinKg(v[Casilla::Neto]);
    e.Fecha = Texto_Ticket(v[Casilla::Fecha]);
    e.Hora = Texto_Ticket(v[Casilla::Hora]);
    using namespace Casilla;
    // The two columns pair each party with its CUIT, the plate with the trailer and the driver
    // with the document. Producto pairs with Libre_32, which Valores_De_Ticket never writes.
    constexpr size_t columna1[9] = {Remitente, Destinatario, Transportista, Producto, Patente, Chofer, Aux1, Aux3, Aux5};
    constexpr size_t columna2[9] = {
        Cuit_Remitente, Cuit_Destinatario, Cuit_Transportista, Libre_32, Acoplado, Documento, Aux2, Aux4, Aux6};
    for (size_t i = 0; i < 9; ++i) {
        e.Codigo[i] = QStringLiteral("0");
        e.Columna1[i] = Texto_Ticket(v[columna1[i]]);
        e.Columna2[i] = Texto_Ticket(v[columna2[i]]);
    }
    e.Memo = Texto_Ticket(v[Casilla::Observaciones]);
    // Trace: "A\r\nB\r\nC" gives LineaMemo "A", "B", "C". From a tenth line on, the count goes up
    // but the characters are dropped.
    size_t linea = 0;
    for (qsizetype i = 0; i < e.Memo.size(); ++i) {
        if (e.Memo.at(i) == QLatin1Char('\r')) {
            ++linea;
            ++i; // the line feed of the line break
        } else if (linea < e.LineaMemo.size()) {
            e.LineaMemo[linea] += e.Memo.at(i);
        }
    }
    e.Operador = Texto_Ticket(v[Casilla::Operador]);
    return e;
}
