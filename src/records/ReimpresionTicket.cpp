#include "records/ReimpresionTicket.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"

ValoresTicket Valores_Reimpresion(const Reporte_Mostrado &r, const QVariant &fechaHora, const QString &infoChofer,
                                  const QDateTime &ahora)
{
    auto dato = [&r](int indice, int ancho = -1) { return r.dato.value(indice).left(ancho); };
    ValoresTicket v;
    v[1] = QString();
    v[2] = QString();
    v[3] = Derecha(dato(3));
    v[4] = dato(4, 25);
    v[5] = dato(5, 15);
    v[6] = dato(6, 25);
    v[7] = dato(7, 15);
    v[8] = dato(8, 25);
    v[9] = dato(9, 15);
    v[10] = dato(10, 8);
    v[11] = dato(11, 25);
    for (int k = 12; k <= 14; ++k)
        v[size_t(k)] = dato(k, 30);
    if (CDbl(fechaHora) == 0) {
        v[15] = dato(35);
        v[16] = dato(36);
    } else {
        v[15] = dato(36) + QStringLiteral(" - ") + dato(35);
        v[16] = dato(16) + QStringLiteral(" - ") + dato(15);
    }
    v[17] = Peso_Ticket(dato(17));
    v[18] = Peso_Ticket(dato(18));
    v[19] = Peso_Ticket(dato(19));
    v[20] = QString();
    for (int k = 26; k <= 28; ++k)
        v[size_t(k)] = dato(k, 30);
    v[29] = Chofer_Ticket(dato(21, 25));
    // The weighing records keep nine digits of the document number and eight characters of the
    // trailer plate: the widths of the weighing window's ticket show both whole.
    v[30] = Documento_Ticket(dato(22, 25));
    v[31] = dato(20, 8);
    v[33] = dato(33, 25);
    // Remarks break their lines with CR LF, as the label printer splits them.
    QString observaciones = r.observaciones;
    observaciones.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    v[34] = observaciones.left(255);
    for (int k = 38; k <= 40; ++k)
        v[size_t(k)] = dato(k + 2, 30);
    v[41] = Fecha_Y_Hora(ahora.date(), ahora.time()).left(30);
    QString info = infoChofer;
    const std::array<QString, 3> partes = Dato_Compuesto(info, QString(), QStringLiteral("D"));
    v[42] = partes[2].left(30);
    v[43] = partes[1].left(30);
    return v;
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
