#include "records/ReimpresionTicket.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"

ValoresTicket Valores_Reimpresion(const Reporte_Mostrado &r, const QVariant &fechaHora, const QString &infoChofer,
                                  const QDateTime &ahora)
{
    auto dato = [&r](int indice) { return r.dato.value(indice); };
    Datos_Ticket d;
    d.ticket = dato(3);
    d.remitente = dato(4);
    d.cuitRemitente = dato(5);
    d.destinatario = dato(6);
    d.cuitDestinatario = dato(7);
    d.transportista = dato(8);
    d.cuitTransportista = dato(9);
    d.patente = dato(10);
    d.producto = dato(11);
    // The browser numbers its value labels as the slots they print into, but for aux 7 to 9.
    for (int n = 1; n <= 6; ++n)
        d.aux[size_t(n - 1)] = dato(int(Casilla_Aux(n)));
    for (int n = 7; n <= 9; ++n)
        d.aux[size_t(n - 1)] = dato(int(Casilla_Aux(n)) + 2);
    d.aux[9] = Fecha_Y_Hora(ahora.date(), ahora.time());
    QString info = infoChofer;
    const std::array<QString, 3> partes = Dato_Compuesto(info, QString(), QStringLiteral("D"));
    d.aux[10] = partes[2];
    d.aux[11] = partes[1];
    if (CDbl(fechaHora) == 0) {
        d.hora = dato(35);
        d.fecha = dato(36);
    } else {
        d.hora = dato(36) + QStringLiteral(" - ") + dato(35);
        d.fecha = dato(16) + QStringLiteral(" - ") + dato(15);
    }
    d.bruto = dato(17);
    d.tara = dato(18);
    d.neto = dato(19);
    // The weighing records keep nine digits of the document number and eight characters of the
    // trailer plate: the widths of the weighing window's ticket show both whole.
    d.chofer = dato(21);
    d.documento = dato(22);
    d.acoplado = dato(20);
    d.operador = dato(33);
    // Remarks break their lines with CR LF, as the label printer splits them.
    d.observaciones = r.observaciones;
    d.observaciones.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return Valores_De_Ticket(d);
}

QString Info_Chofer(const QString &dni)
{
    if (dni.trimmed().isEmpty())
        return {};
    const qint64 numero = qint64(CDbl(dni));
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Choferes")));
    datos.AbreRegistro(QStringLiteral("SELECT INFO FROM ") + Tabla_SQL(QStringLiteral("Choferes"))
                           + QStringLiteral(" WHERE DNI = ?"),
                       {numero});
    const QString info = datos.registro.Eof() ? QString() : datos.registro.Fields(QStringLiteral("INFO")).toString();
    datos.CierraRegistro();
    datos.CerrarBase();
    return info;
}
