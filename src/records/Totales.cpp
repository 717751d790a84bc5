#include "records/Totales.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "records/SumaPesos.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QString REPORTE = QStringLiteral("Reporte");

// Opens `sql` on the report table's connection; a failure the database object swallowed
// comes back here as an error.
void Abrir(CDatos &datos, const QString &sql, const QVariantList &valores)
{
    datos.AbrirBase(DataCS(REPORTE));
    // A connection that could not be opened is the failure's cause, in the engine's words.
    const QString apertura = datos.conexion.IsOpen() ? QString() : datos.UltimoError();
    datos.AbreRegistro(sql, valores);
    if (!datos.registro.IsOpen())
        throw RuntimeError(QStringLiteral("La referencia de datos es incorrecta. ") + datos.UltimoError(),
                           ErrorDatos::Operacion, apertura);
}

void Cerrar(CDatos &datos)
{
    datos.CierraRegistro();
    datos.CerrarBase();
}

// The names that `sql` gives with their keys (rows of a name and its key), Null and empty ones
// left out, one per key: the first spelling in the order of Nombre_Antes.
QStringList Nombres(const QString &sql)
{
    CDatos datos;
    Abrir(datos, sql, {});
    QHash<QString, QString> porClave;
    for (; !datos.registro.Eof(); datos.registro.MoveNext()) {
        const QString nombre = datos.registro.Fields(0).toString();
        if (nombre.isEmpty())
            continue;
        QString &elegido = porClave[datos.registro.Fields(1).toString()];
        if (elegido.isEmpty() || Nombre_Antes(nombre, elegido))
            elegido = nombre;
    }
    Cerrar(datos);
    QStringList nombres = porClave.values();
    Ordenar_Nombres(nombres);
    return nombres;
}

bool Nulo_Antes(const QVariant &a, const QVariant &b)
{
    return a.isNull() && !b.isNull();
}

bool Codigo_Antes(const FilaTotal &a, const FilaTotal &b)
{
    if (a.codigo.isNull() || b.codigo.isNull())
        return Nulo_Antes(a.codigo, b.codigo);
    return a.codigo.toDouble() < b.codigo.toDouble();
}

bool Nombre_Fila_Antes(const FilaTotal &a, const FilaTotal &b)
{
    return Nombre_Antes(a.nombre.toString(), b.nombre.toString());
}

// Sorted here rather than by the engine, so both engines give one order.
void Ordenar(QList<FilaTotal> &filas, bool porNombre)
{
    std::stable_sort(filas.begin(), filas.end(), [porNombre](const FilaTotal &a, const FilaTotal &b) {
        if (porNombre)
            return Nombre_Fila_Antes(a, b) || (!Nombre_Fila_Antes(b, a) && Codigo_Antes(a, b));
        return Codigo_Antes(a, b) || (!Codigo_Antes(b, a) && Nombre_Fila_Antes(a, b));
    });
}

// The statement of the totals per product of the rows that `condicion` picks (empty: every row).
SentenciaTotales Sentencia_Totales(const QString &condicion, const QVariantList &valores)
{
    return {QStringLiteral("SELECT P_CODIGO, P_NOMBRE, %1 AS TOTAL_INGRESO, %2 AS TOTAL_EGRESO, %3 AS TOTAL_BALANCE "
                           "FROM %4%5 GROUP BY P_NOMBRE, P_CODIGO")
                .arg(Suma_Pesos_SQL(QStringLiteral("INGRESO")), Suma_Pesos_SQL(QStringLiteral("EGRESO")),
                     Suma_Pesos_SQL(QStringLiteral("BALANCE")), Tabla_SQL(REPORTE),
                     condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion),
            valores};
}

Totales Leer_Totales(const SentenciaTotales &sentencia, bool porNombre)
{
    CDatos datos;
    Abrir(datos, sentencia.sql, sentencia.valores);
    Totales totales;
    for (; !datos.registro.Eof(); datos.registro.MoveNext()) {
        ++totales.cantidad;
        const Recordset &r = datos.registro;
        if (r.Fields(1).isNull())
            continue;
        totales.filas.append(
            {r.Fields(0), r.Fields(1), Kilos_Suma(r.Fields(2)), Kilos_Suma(r.Fields(3)), Kilos_Suma(r.Fields(4))});
    }
    Cerrar(datos);
    Ordenar(totales.filas, porNombre);
    return totales;
}

// The names of the report's `columna`, each found as the least one after the last found through
// an index that starts with the column: a few look-ups per name, not a walk of every weighing.
// Each comes with `clave`, an expression of the name ("nombre"), for Nombres.
QString Nombres_Del_Reporte(const QString &columna, const QString &clave)
{
    return QStringLiteral("WITH RECURSIVE nombres(nombre) AS (SELECT MIN(%1) FROM %2 UNION ALL "
                          "SELECT (SELECT MIN(%1) FROM %2 WHERE %1 > nombre) FROM nombres "
                          "WHERE nombre IS NOT NULL) SELECT nombre, %3 FROM nombres")
        .arg(columna, Tabla_SQL(REPORTE), clave);
}

} // namespace

QStringList Productos_Del_Reporte()
{
    // Through the index the products' sums are read from.
    return Nombres(Nombres_Del_Reporte(QStringLiteral("P_NOMBRE"), QStringLiteral("nombre")));
}

QStringList Clientes_Del_Reporte()
{
    // Through the client index, each name keyed by the expression the client totals match on, so
    // that each entry's totals are exactly its own rows and the entries add up to what is stored.
    return Nombres(Nombres_Del_Reporte(QStringLiteral("C_NOMBRE"), Mayusculas_SQL(QStringLiteral("nombre"))));
}

Totales Totales_Por_Producto(const Condicion &rango)
{
    return Leer_Totales(Sentencia_Totales(rango.sql, rango.valores), !rango.vacia());
}

Totales Totales_Por_Cliente(const QString &cliente, const Condicion &rango)
{
    return Leer_Totales(Sentencia_Totales_Cliente(cliente, rango), !rango.vacia());
}

SentenciaTotales Sentencia_Totales_Cliente(const QString &cliente, const Condicion &rango)
{
    QString condicion = Igual_Sin_Caso(QStringLiteral("C_NOMBRE"));
    QVariantList valores{cliente};
    if (!rango.vacia()) {
        condicion = rango.sql + QStringLiteral(" AND ") + condicion;
        valores = rango.valores + valores;
    }
    return Sentencia_Totales(condicion, valores);
}

bool Nombre_Antes(const QString &a, const QString &b)
{
    return Antes_Espaniol(a, b);
}

void Ordenar_Nombres(QStringList &nombres)
{
    std::stable_sort(nombres.begin(), nombres.end(), Nombre_Antes);
}
