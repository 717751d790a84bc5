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
    v[Casilla::Vacia_1] = QString();
    v[Casilla::Vacia_2] = QString();
    v[Casilla::Ticket] = Derecha(dato(3));
    v[Casilla::Remitente] = dato(4, 25);
    v[Casilla::Cuit_Remitente] = dato(5, 15);
    v[Casilla::Destinatario] = dato(6, 25);
    v[Casilla::Cuit_Destinatario] = dato(7, 15);
    v[Casilla::Transportista] = dato(8, 25);
    v[Casilla::Cuit_Transportista] = dato(9, 15);
    v[Casilla::Patente] = dato(10, 8);
    v[Casilla::Producto] = dato(11, 25);
    // The browser numbers its value labels as the slots they print into, but for aux 7 to 9.
    for (int n = 1; n <= 3; ++n)
        v[Casilla_Aux(n)] = dato(int(Casilla_Aux(n)), 30);
    if (CDbl(fechaHora) == 0) {
        v[Casilla::Hora] = dato(35);
        v[Casilla::Fecha] = dato(36);
    } else {
        v[Casilla::Hora] = dato(36) + QStringLiteral(" - ") + dato(35);
        v[Casilla::Fecha] = dato(16) + QStringLiteral(" - ") + dato(15);
    }
    v[Casilla::Bruto] = Peso_Ticket(dato(17));
    v[Casilla::Tara] = Peso_Ticket(dato(18));
    v[Casilla::Neto] = Peso_Ticket(dato(19));
    v[Casilla::Vacia_20] = QString();
    for (int n = 4; n <= 6; ++n)
        v[Casilla_Aux(n)] = dato(int(Casilla_Aux(n)), 30);
    v[Casilla::Chofer] = Chofer_Ticket(dato(21, 25));
    // The weighing records keep nine digits of the document number and eight characters of the
    // trailer plate: the widths of the weighing window's ticket show both whole.
    v[Casilla::Documento] = Documento_Ticket(dato(22, 25));
    v[Casilla::Acoplado] = dato(20, 8);
    v[Casilla::Operador] = dato(33, 25);
    // Remarks break their lines with CR LF, as the label printer splits them.
    QString observaciones = r.observaciones;
    observaciones.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    v[Casilla::Observaciones] = observaciones.left(255);
    for (int n = 7; n <= 9; ++n)
        v[Casilla_Aux(n)] = dato(int(Casilla_Aux(n)) + 2, 30);
    v[Casilla::Aux10] = Fecha_Y_Hora(ahora.date(), ahora.time()).left(30);
    QString info = infoChofer;
    const std::array<QString, 3> partes = Dato_Compuesto(info, QString(), QStringLiteral("D"));
    v[Casilla::Aux11] = partes[2].left(30);
    v[Casilla::Aux12] = partes[1].left(30);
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
