/*
 * Looks up master rows for the entry fields. Each public lookup builds one statement with "%1"
 * standing for the table. Primera_Fila then opens that table's own connection, binds the single
 * value, hands at most the first row to a row reader and closes again. Leer_Maestra reads
 * companies, clients and products, and Leer_Chofer reads drivers. Because every statement orders
 * by ID, a name or code stored more than once resolves to its lowest-ID row.
 */
#include "vehicles/Busquedas.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Conversion.h"
#include "platform/TextoSql.h"

namespace {

// The first row of `sql` ("%1" standing for the table) on the table of `palabra`, read by `leer`.
template <typename T, typename F>
std::optional<T> Primera_Fila(const QString &palabra, const QString &sql, const QVariant &valor, F &&leer)
{
    // Stays empty when no row matches, so the caller can tell "not found" apart from a row whose
    // columns are empty.
    std::optional<T> fila;
    CDatos datos;
    datos.AbrirBase(DataCS(palabra));
    datos.AbreRegistro(sql.arg(Tabla_SQL(palabra)), {valor});
    if (!datos.registro.Eof())
        fila = leer(datos.registro);
    datos.CierraRegistro();
    datos.CerrarBase();
    return fila;
}

Fila_Maestra Leer_Maestra(const Recordset &r)
{
    Fila_Maestra f;
    f.Codigo = CLng(r.Fields(QStringLiteral("CODIGO")));
    f.Nombre = r.Fields(QStringLiteral("NOMBRE"));
    // Only Transportes and Clientes select CUIT (see Columnas). For Productos the column is
    // absent, FieldIndex is negative and Cuit stays an invalid QVariant.
    if (r.FieldIndex(QStringLiteral("CUIT")) >= 0)
        f.Cuit = r.Fields(QStringLiteral("CUIT"));
    return f;
}

Fila_Chofer Leer_Chofer(const Recordset &r)
{
    Fila_Chofer f;
    f.DNI = CLng(r.Fields(QStringLiteral("DNI")));
    f.Nombre = r.Fields(QStringLiteral("NOMBRE"));
    const QVariant sancionado = r.Fields(QStringLiteral("SANCIONADO"));
    // A Null SANCIONADO counts as not sanctioned instead of being passed to CBool.
    f.Sancionado = !sancionado.isNull() && CBool(sancionado);
    f.Info = Texto_Valor(r.Fields(QStringLiteral("INFO")));
    return f;
}

QString Columnas(const QString &palabra)
{
    // Productos has no CUIT column, so its statement must not name it.
    return palabra == QLatin1String("Productos") ? QStringLiteral("CODIGO, NOMBRE") : QStringLiteral("CODIGO, NOMBRE, CUIT");
}

} // namespace

std::optional<Fila_Maestra> Buscar_Por_Nombre(const QString &palabra, const QString &nombre)
{
    // Igual_Sin_Caso supplies the case-blind comparison of NOMBRE; `nombre` is its one bound
    // value.
    return Primera_Fila<Fila_Maestra>(palabra,
                                      QStringLiteral("SELECT ") + Columnas(palabra) + QStringLiteral(" FROM %1 WHERE ")
                                          + Igual_Sin_Caso(QStringLiteral("NOMBRE")) + QStringLiteral(" ORDER BY ID"),
                                      nombre, Leer_Maestra);
}

std::optional<Fila_Maestra> Buscar_Por_Codigo(const QString &palabra, qint32 codigo)
{
    return Primera_Fila<Fila_Maestra>(
        palabra, QStringLiteral("SELECT ") + Columnas(palabra) + QStringLiteral(" FROM %1 WHERE CODIGO = ? ORDER BY ID"),
        codigo, Leer_Maestra);
}

std::optional<Fila_Chofer> Buscar_Chofer_Por_Nombre(const QString &nombre)
{
    return Primera_Fila<Fila_Chofer>(QStringLiteral("Choferes"),
                                     QStringLiteral("SELECT DNI, NOMBRE, SANCIONADO, INFO FROM %1 WHERE ")
                                         + Igual_Sin_Caso(QStringLiteral("NOMBRE")) + QStringLiteral(" ORDER BY ID"),
                                     nombre, Leer_Chofer);
}

std::optional<Fila_Chofer> Buscar_Chofer_Por_DNI(qint32 dni)
{
    return Primera_Fila<Fila_Chofer>(
        QStringLiteral("Choferes"), QStringLiteral("SELECT DNI, NOMBRE, SANCIONADO, INFO FROM %1 WHERE DNI = ? ORDER BY ID"),
        dni, Leer_Chofer);
}
