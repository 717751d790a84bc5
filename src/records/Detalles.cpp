/*
 * Writes, reads and sums the product-detail lines of a weighing, keyed by its ticket number.
 * Agregar_Detalle cuts each text to its column's length in characters and hands the row to
 * Agregar_Con_Codigo with FICHA named. Lineas_Detalle gives the lines in FICHA order, which
 * Suma_Detalle adds up and Desvio_Detalle compares with the net.
 */
#include "records/Detalles.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "platform/Textos.h"

#include <cmath>

namespace {

const QString kPalabra = QStringLiteral("Detalles");

QVariant ticketNumero(const QString &ticket)
{
    const std::optional<qint64> n = Numero_Ticket(ticket);
    // A ticket text that Numero_Ticket cannot read becomes a typed null integer, so TICKET = ?
    // matches no row and an inserted row carries a null ticket.
    return n ? QVariant(*n) : QVariant(QMetaType(QMetaType::LongLong));
}

} // namespace

void Agregar_Detalle(const QString &ticket, const Linea_Detalle &linea)
{
    Agregar_Con_Codigo(kPalabra, QStringLiteral("FICHA"),
                       {{QStringLiteral("P_NOMBRE"), Cortar_Texto(linea.producto, LARGO_PRODUCTO_DETALLE)},
                        {QStringLiteral("P_CODIGO"), Cortar_Texto(linea.codigo, LARGO_CODIGO_DETALLE)},
                        {QStringLiteral("REMITO"), Cortar_Texto(linea.remito, LARGO_REMITO)},
                        {QStringLiteral("NETO"), Cortar_Texto(linea.neto, LARGO_NETO_DETALLE)},
                        {QStringLiteral("TICKET"), ticketNumero(ticket)}});
}

QList<Linea_Detalle> Lineas_Detalle(const QString &ticket)
{
    CDatos datos;
    datos.AbrirBase(DataCS(kPalabra));
    datos.AbreRegistro(QStringLiteral("SELECT P_NOMBRE, REMITO, NETO, P_CODIGO FROM ") + Tabla_SQL(kPalabra)
                           + QStringLiteral(" WHERE TICKET = ? ORDER BY FICHA"),
                       {ticketNumero(ticket)});
    QList<Linea_Detalle> lineas;
    // A table that could not be opened fails at its first test, as the caller's error.
    for (; !datos.registro.Eof(); datos.registro.MoveNext()) {
        auto texto = [&](const char *campo) { return datos.registro.Fields(QString::fromLatin1(campo)).toString(); };
        lineas.append({texto("P_NOMBRE"), texto("P_CODIGO"), texto("REMITO"), texto("NETO")});
    }
    datos.CierraRegistro();
    datos.CerrarBase();
    return lineas;
}

double Suma_Detalle(const QString &ticket)
{
    double suma = 0;
    for (const Linea_Detalle &l : Lineas_Detalle(ticket)) {
        // Leading digits only: a weight box takes nothing else.
        QString digitos;
        // Digits are taken up to the first other character: " 1250 kg" gives 1250, "1.5" gives 1
        // and "kg" gives 0. Digits outside ASCII stop the scan too.
        for (const QChar c : l.neto.trimmed()) {
            if (!c.isDigit() || c.unicode() > 127)
                break;
            digitos += c;
        }
        suma += digitos.isEmpty() ? 0 : digitos.toDouble();
    }
    return suma;
}

std::optional<double> Desvio_Detalle(double suma, double neto)
{
    if (neto == 0 || !std::isfinite(neto))
        return std::nullopt;
    // The percentage by which the sum passes the net: a sum of 1050 on a net of 1000 gives 5, and
    // 950 gives -5.
    return suma / neto * 100 - 100;
}
