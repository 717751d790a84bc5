/*
 * Keeps the conditions and order of the report list and turns them into SQL, and supplies sample
 * texts that size value labels for columns of the weighing tables. Conditions enter through
 * Iniciar and Filtrar; Filtro_SQL joins their SQL and Valores their bound values in the same
 * order, so each placeholder meets its value. Consulta adds the order of Campo_Orden with ID last.
 * The free functions classify columns by name to choose the widest texts each can show.
 */
#include "records/ListaReporte.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/TextHelpers.h"
#include "records/Totales.h"
#include "vehicles/ColumnasPartes.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <limits>

QString ListaReporte::Filtro_SQL() const
{
    // No conditions give no WHERE at all.
    if (condiciones.isEmpty())
        return {};
    QStringList partes;
    for (const Condicion &c : condiciones)
        partes << c.sql;
    return QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "));
}

QVariantList ListaReporte::Valores() const
{
    QVariantList valores;
    // Values are appended in condition order, the order of their placeholders in Filtro_SQL.
    for (const Condicion &c : condiciones)
        valores << c.valores;
    return valores;
}

QStringList ListaReporte::Columnas_Orden() const
{
    QStringList columnas;
    // "TICKET, FECHA_2" gives TICKET and FECHA_2.
    for (const QString &c : Campo_Orden.split(QLatin1Char(','), Qt::SkipEmptyParts))
        columnas << c.trimmed();
    return columnas;
}

QStringList ListaReporte::Terminos_Orden() const
{
    QStringList terminos;
    for (const QString &c : Columnas_Orden())
        terminos << Orden_Columna(QStringLiteral("Reporte"), c);
    return terminos;
}

QString ListaReporte::Seleccion(const QString &columnas) const
{
    return QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + Tabla_SQL(QStringLiteral("Reporte"))
           + Filtro_SQL();
}

ListaReporte::Orden ListaReporte::Orden_En(const Conexion &conexion) const
{
    Orden orden;
    QStringList condicionesOrden;
    for (const QString &c : Columnas_Orden())
        orden.terminos << Orden_Lista(conexion, QStringLiteral("Reporte"), c, condicionesOrden);
    if (!condicionesOrden.isEmpty())
        orden.condicion = QLatin1Char('(') + condicionesOrden.join(QStringLiteral(") AND (")) + QLatin1Char(')');
    // A pattern compared row by row keeps a share of its range that only its value tells.
    const QString primera = Columnas_Orden().value(0);
    // Stays true only when every condition is a non-pattern one on the first order column; with no
    // conditions it stays true.
    orden.valoresEnOrden = true;
    for (const Condicion &c : condiciones)
        if (c.patron || c.columna.compare(primera, Qt::CaseInsensitive) != 0)
            orden.valoresEnOrden = false;
    return orden;
}

QString ListaReporte::Consulta(const QString &columnas) const
{
    QStringList orden;
    for (const QString &termino : Terminos_Orden())
        orden << termino + QStringLiteral(" ASC");
    // ID last gives rows with equal order values a fixed order.
    orden << Identificador(QStringLiteral("ID")) + QStringLiteral(" ASC");
    return Seleccion(columnas) + QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
}

void ListaReporte::Iniciar(const QVariant &contador)
{
    Quitar_Filtro();
    Campo_Orden = QStringLiteral("TICKET");
    bool ok = false;
    const double n = contador.toString().trimmed().toDouble(&ok);
    // Only a counter above 100 filters: 250 gives tickets 150 to 250, and 250.9 is cut to the
    // same. Text that reads as no number, or 100 and below, leaves the whole list in ticket order.
    if (!ok || !(n > 100))
        return;
    const qint64 hasta = qint64(n);
    const qint64 desde = hasta - 100;
    condiciones << Condicion{QStringLiteral("(TICKET BETWEEN ? AND ?)"), {desde, hasta}, {}, QStringLiteral("TICKET")};
    Filtro_Texto = QStringLiteral(" (Ticket entre %1 y %2)").arg(desde).arg(hasta);
}

void ListaReporte::Filtrar(const Condicion &condicion, int campo, const QString &titulo, bool agregar)
{
    if (condicion.vacia()) {
        Quitar_Filtro();
        return;
    }
    QString c = titulo.trimmed();
    // The title's last character is dropped, e.g. "Ticket:" becomes "Ticket".
    c.chop(1);
    // Adding to an empty filter starts a new one, so the text never begins with " y (".
    if (agregar && !condiciones.isEmpty()) {
        condiciones << condicion;
        // campos keeps each field once.
        if (!campos.contains(campo))
            campos << campo;
        Filtro_Texto += QStringLiteral(" y (") + c + condicion.texto + QLatin1Char(')');
    } else {
        condiciones = {condicion};
        campos = {campo};
        Filtro_Texto = QStringLiteral(" (") + c + condicion.texto + QLatin1Char(')');
    }
}

void ListaReporte::Quitar_Filtro()
{
    condiciones.clear();
    campos.clear();
    Filtro_Texto.clear();
}

namespace {

// The characters a text column of the weighing tables holds; 0 for none of those.
int Largo_Texto(const QString &tabla, const QString &columna)
{
    static const QRegularExpression aux(QStringLiteral("^AUX[1-9]$"));
    // The control station stores the trailer as its box holds it, up to a plate column's length.
    if (columna == QLatin1String("ACOPLADO") && tabla == QLatin1String("Controlados"))
        return LARGO_NOMBRE;
    if (columna == QLatin1String("PATENTE") || columna == QLatin1String("ACOPLADO"))
        return LARGO_PATENTE;
    if (columna.endsWith(QLatin1String("_CUIT")))
        return LARGO_CUIT;
    if (columna.endsWith(QLatin1String("_NOMBRE")) || columna == QLatin1String("CHOFER")
        || columna == QLatin1String("OPERADOR") || aux.match(columna).hasMatch())
        return LARGO_NOMBRE;
    return 0;
}

bool Entero(const QString &columna)
{
    return columna == QLatin1String("TICKET") || columna == QLatin1String("PESOTEORICO")
           || columna == QLatin1String("ULTIMALECTURAMALA") || columna == QLatin1String("CANTPASADASMALAS");
}

bool Doble(const QString &columna)
{
    return columna.endsWith(QLatin1String("_CODIGO")) || columna == QLatin1String("DNI") || columna == QLatin1String("PESO")
           || columna == QLatin1String("BRUTO") || columna == QLatin1String("TARA") || columna == QLatin1String("NETO");
}

} // namespace

QStringList Textos_Mas_Anchos(const QString &tabla, const QString &columna)
{
    if (const int largo = Largo_Texto(tabla, columna))
        return {QString(largo, QLatin1Char('W')), QString(largo, QLatin1Char('M'))};
    if (Entero(columna))
        return {Texto_Dato(qint64(std::numeric_limits<qint32>::max())), Texto_Dato(qint64(std::numeric_limits<qint32>::min()))};
    if (Doble(columna))
        return {Texto_Dato(-(double(std::numeric_limits<qint32>::max()) + 0.999))};
    if (columna.startsWith(QLatin1String("FECHA_")))
        return {Texto_Dato(QDate(2026, 11, 30))};
    if (columna.startsWith(QLatin1String("HORA_")))
        return {Texto_Dato(QTime(10, 58, 58)), Texto_Dato(QTime(22, 58, 58))};
    return {};
}

QString Diferencia_Mas_Ancha()
{
    // -2147483648 - 2147483647 = -4294967295, the widest difference two 32-bit values give.
    return Texto_Dato(double(std::numeric_limits<qint32>::min()) - double(std::numeric_limits<qint32>::max()));
}

void Ensanchar_Para_Columna(Etiqueta *valor, const QString &tabla, const QString &columna)
{
    for (const QString &texto : Textos_Mas_Anchos(tabla, columna))
        Ensanchar_Para(valor, texto);
}

bool Marcado(const QVariant &valor)
{
    // Null or invalid values count as unmarked.
    if (valor.isNull() || !valor.isValid())
        return false;
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool();
    bool ok = false;
    // Other values are read as numbers: "1" and 2 mark, while "0", 0 and text that reads as no
    // number do not.
    const double n = valor.toDouble(&ok);
    return ok && n != 0;
}
