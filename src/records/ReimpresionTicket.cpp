/*
 * Turns a stored weighing row, read column by column through a Campo_Fila, back into what the
 * weighing window prints from. Tab_Guardado builds the tab, and Pesada_De_Reporte and
 * Pesada_De_Pendiente wrap it with weights, ticket and moment. Valores_Reimpresion passes a report
 * row through Datos_De_Pesada and Valores_De_Ticket, overriding the reprint moment, the driver
 * parts, the dates and the operator on the way. Info_Chofer reads the driver text that the caller
 * splits, on a connection it opens and closes on each call.
 */
#include "records/ReimpresionTicket.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "records/ListaReporte.h"

namespace {

QString texto(const Campo_Fila &campo, const char *columna)
{
    // A Null column reads as the empty text.
    return campo(QString::fromLatin1(columna)).toString();
}

// A stored code or document number as the tab held it: the program's own text of the number.
QString numero(const Campo_Fila &campo, const char *columna)
{
    const QVariant valor = campo(QString::fromLatin1(columna));
    // Null and absent values both give the empty text rather than the text of 0, so a row without
    // a code or document number prints blank instead of a zero.
    return valor.isNull() || !valor.isValid() ? QString() : Texto_Numero(valor.toDouble());
}

} // namespace

Datos_Pendiente Tab_Guardado(const Campo_Fila &campo)
{
    Datos_Pendiente t;
    t.Patente = texto(campo, "PATENTE");
    t.Acoplado = texto(campo, "ACOPLADO");
    t.Transportista = texto(campo, "T_NOMBRE");
    t.T_Codigo = numero(campo, "T_CODIGO");
    t.T_Cuit = texto(campo, "T_CUIT");
    t.Remitente = texto(campo, "R_NOMBRE");
    t.R_Codigo = numero(campo, "R_CODIGO");
    t.R_Cuit = texto(campo, "R_CUIT");
    t.Destinatario = texto(campo, "D_NOMBRE");
    t.D_Codigo = numero(campo, "D_CODIGO");
    t.D_Cuit = texto(campo, "D_CUIT");
    t.Producto = texto(campo, "P_NOMBRE");
    t.P_Codigo = numero(campo, "P_CODIGO");
    t.Ing_Egr = texto(campo, "ING_EGR");
    // AUX1 to AUX9 fill Aux[0] to Aux[8], read as stored text and not through numero.
    for (int n = 1; n <= 9; ++n)
        t.Aux[size_t(n - 1)] = campo(QStringLiteral("AUX%1").arg(n)).toString();
    t.Memo = texto(campo, "INFO");
    t.Chofer = texto(campo, "CHOFER");
    t.DNI = numero(campo, "DNI");
    t.PM = Marcado(campo(QStringLiteral("PM")));
    t.ControlV = Marcado(campo(QStringLiteral("CONTROLV")));
    return t;
}

Pesada Pesada_De_Reporte(const Campo_Fila &campo)
{
    Pesada p;
    p.tab = Tab_Guardado(campo);
    // A report row holds a finished weighing, so its tab is never taken as a first pass.
    p.tab.Primera = false;
    p.pesos = {campo(QStringLiteral("BRUTO")).toDouble(), campo(QStringLiteral("TARA")).toDouble(),
               campo(QStringLiteral("NETO")).toDouble()};
    p.ticket = campo(QStringLiteral("TICKET")).toInt();
    p.momento = QDateTime(campo(QStringLiteral("FECHA_2")).toDate(), campo(QStringLiteral("HORA_2")).toTime());
    return p;
}

Pesada Pesada_De_Pendiente(const Campo_Fila &campo)
{
    Pesada p;
    p.tab = Tab_Guardado(campo);
    const double peso = campo(QStringLiteral("PESO")).toDouble();
    // The pending row keeps a single weight, so PESO 12500 gives gross, tare and net of 12500
    // each.
    p.pesos = {peso, peso, peso};
    p.ticket = campo(QStringLiteral("TICKET")).toInt();
    p.momento = QDateTime(campo(QStringLiteral("FECHA_1")).toDate(), campo(QStringLiteral("HORA_1")).toTime());
    return p;
}

ValoresTicket Valores_Reimpresion(const Campo_Fila &campo, const QString &observaciones, const QVariant &fechaHora,
                                  const QString &infoChofer, const QDateTime &ahora)
{
    Pesada pesada = Pesada_De_Reporte(campo);
    // The remarks printed are the ones the caller passes, not the stored INFO.
    pesada.tab.Memo = observaciones;
    Datos_Ticket d = Datos_De_Pesada(pesada);
    // Slot 9 carries the moment of the reprint, not any stored moment.
    d.aux[9] = Fecha_Y_Hora(ahora.date(), ahora.time());
    QString info = infoChofer;
    const std::array<QString, 3> partes = Dato_Compuesto(info, QString(), QStringLiteral("D"));
    d.aux[10] = partes[2];
    d.aux[11] = partes[1];
    // The dates and times as the browser shows them.
    auto dato = [&campo](const char *columna) { return Texto_Dato(campo(QString::fromLatin1(columna))); };
    // With a non-zero fechaHora both slots join date and time: d.fecha shows the entry, say "01/03
    // - 08:10", and d.hora shows the exit.
    if (CDbl(fechaHora) == 0) {
        d.hora = dato("HORA_2");
        d.fecha = dato("FECHA_2");
    } else {
        d.hora = dato("FECHA_2") + QStringLiteral(" - ") + dato("HORA_2");
        d.fecha = dato("FECHA_1") + QStringLiteral(" - ") + dato("HORA_1");
    }
    d.operador = texto(campo, "OPERADOR");
    return Valores_De_Ticket(d);
}

QString Info_Chofer(double dni)
{
    // A zero document number returns at once, with no connection opened.
    if (dni == 0)
        return {};
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Choferes")));
    datos.AbreRegistro(QStringLiteral("SELECT INFO FROM ") + Tabla_SQL(QStringLiteral("Choferes"))
                           + QStringLiteral(" WHERE DNI = ?"),
                       {qint64(dni)});
    // Only the first matching driver is read; no match gives the empty text.
    const QString info = datos.registro.Eof() ? QString() : datos.registro.Fields(QStringLiteral("INFO")).toString();
    // The record set is closed before its base.
    datos.CierraRegistro();
    datos.CerrarBase();
    return info;
}
