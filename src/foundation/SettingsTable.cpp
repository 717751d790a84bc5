#include "foundation/Settings.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <limits>
#include <optional>

namespace {

QString consultaClave()
{
    // The key compares without regard to case, as the settings table always did.
    return QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY ID")
        .arg(Tabla_SQL(QStringLiteral("Global")), Igual_Sin_Caso(QStringLiteral("VARIABLE")));
}

// The counter's value as a 32-bit whole number that can still be advanced, rounded as the
// original conversion did.
qint32 valorContador(const QVariant &valor, const QString &contador)
{
    if (valor.isNull())
        throw RuntimeError(QStringLiteral("Uso no válido de Null en el contador ") + contador, 94);
    bool ok = false;
    const double numero = valor.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(numero))
        throw RuntimeError(
            QStringLiteral("No coinciden los tipos: el contador %1 vale \"%2\"").arg(contador, valor.toString()), 13);
    const double entero = std::nearbyint(numero);
    if (entero < std::numeric_limits<qint32>::min() || entero >= std::numeric_limits<qint32>::max())
        throw RuntimeError(QStringLiteral("Desbordamiento del contador ") + contador, 6);
    return qint32(entero);
}

// The number a take gives, from the value the settings table's row holds after it.
QString numeroTomado(Motor motor)
{
    return QStringLiteral("(CAST(%1.VALOR AS %2) - 1)")
        .arg(Tabla_SQL(QStringLiteral("Global")),
             motor == Motor::SQLite ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT"));
}

// The common take in one statement: a counter that holds a plain whole number below the
// largest 32-bit one is advanced where it lies and gives its new value, in one round trip
// with no lock held between statements. Gives nothing when the counter is missing or holds
// anything else (Null, blanks, decimals, signs, too large): the careful take then decides.
// With `junto` (see Tomar_Numero_Junto) the statement also gives its value in `valorJunto`.
std::optional<qint32> tomarDirecto(Conexion &conexion, const QString &contador, const QString &junto = {},
                                   QVariant *valorJunto = nullptr)
{
    QString texto = Sentencia_Toma_Directa(conexion.motor());
    if (!junto.isEmpty())
        texto += QStringLiteral(", (") + QString(junto).replace(QStringLiteral("%1"), numeroTomado(conexion.motor()))
                 + QLatin1Char(')');
    QSqlQuery &q = conexion.Preparada(texto);
    Ejecutar(q, {contador});
    std::optional<qint32> numero;
    if (q.next()) {
        numero = qint32(q.value(0).toLongLong() - 1);
        if (valorJunto)
            *valorJunto = q.value(1);
    }
    // Stepping to the end commits SQLite's statement here, where a failure can still be seen.
    while (q.next()) {
    }
    const QSqlError error = q.lastError();
    q.finish();
    if (error.isValid())
        throw RuntimeError(TextoError(error), ErrorDatos::Operacion);
    return numero;
}

// The careful take, inside one transaction that holds the counter's row (or, on SQLite, the
// whole database) until the new value is stored: adds the missing row, reads any value the
// program reads as a number and fails on the others. Gives nothing when another workstation
// added the missing row at the same moment, so the caller tries again.
std::optional<qint32> intentarTomar(Conexion &conexion, const QString &contador)
{
    const bool sqlite = conexion.motor() == Motor::SQLite;
    const QString tabla = Tabla_SQL(QStringLiteral("Global"));
    conexion.BeginTransEscritura();
    try {
        QSqlQuery &q = conexion.Consultar(
            QStringLiteral("SELECT ID, VALOR FROM %1 WHERE %2 ORDER BY ID LIMIT 1%3")
                .arg(tabla, Igual_Sin_Caso(QStringLiteral("VARIABLE")), sqlite ? QString() : QStringLiteral(" FOR UPDATE")),
            {contador});
        if (!q.next()) {
            q.finish();
            // Once per counter: prepared here, where a clash with another workstation's row is told apart.
            QSqlQuery alta(conexion.db());
            Preparar(alta, QStringLiteral("INSERT INTO %1 (VARIABLE, VALOR, DESCRIPCION) VALUES (?, ?, ?)").arg(tabla));
            try {
                Ejecutar(alta, {contador, QStringLiteral("2"), QStringLiteral("-")});
            } catch (const RuntimeError &) {
                if (!Es_Clave_Repetida(alta.lastError()))
                    throw;
                alta.finish();
                conexion.RollbackTrans();
                return std::nullopt;
            }
            alta.finish();
            conexion.CommitTrans();
            return 1;
        }
        const QVariant id = q.value(0);
        const QVariant valor = q.value(1);
        q.finish();
        const qint32 numero = valorContador(valor, contador);
        conexion.Execute(QStringLiteral("UPDATE %1 SET VALOR = ? WHERE ID = ?").arg(tabla),
                         {QString::number(qint64(numero) + 1), id});
        conexion.CommitTrans();
        return numero;
    } catch (...) {
        try {
            if (conexion.EnTransaccion())
                conexion.RollbackTrans();
        } catch (const RuntimeError &) {
            // The connection gives the transaction back rolled back when it closes.
        }
        throw;
    }
}

} // namespace

QString Sentencia_Toma_Directa(Motor motor, const QString &ademas)
{
    const QString tabla = Tabla_SQL(QStringLiteral("Global"));
    const QString fila = QStringLiteral("ID = (SELECT ID FROM %1 WHERE %2 ORDER BY ID LIMIT 1)")
                             .arg(tabla, Igual_Sin_Caso(QStringLiteral("VARIABLE")));
    // The number check comes first in CASE, so no text that is not a number is ever cast.
    const QString tomado = QStringLiteral("CAST(%1.VALOR AS %2)")
                               .arg(tabla, motor == Motor::SQLite ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT"));
    const QString condicion =
        tomado + QStringLiteral(" < 2147483647")
        + (ademas.isEmpty() ? QString() : QStringLiteral(" AND (") + QString(ademas).replace(QStringLiteral("%1"), tomado)
                                              + QLatin1Char(')'));
    const QString sql =
        motor == Motor::SQLite
            ? QStringLiteral("UPDATE %1 SET VALOR = CAST(CAST(VALOR AS INTEGER) + 1 AS TEXT) WHERE %2 AND "
                             "CASE WHEN length(VALOR) BETWEEN 1 AND 10 AND VALOR NOT GLOB '*[^0-9]*' "
                             "THEN %3 ELSE 0 END RETURNING VALOR")
            : QStringLiteral("UPDATE %1 SET VALOR = CAST(CAST(VALOR AS BIGINT) + 1 AS TEXT) WHERE %2 AND "
                             "CASE WHEN VALOR ~ '^[0-9]{1,10}$' THEN %3 ELSE FALSE END RETURNING VALOR");
    return sql.arg(tabla, fila, condicion);
}

QVariant Leer_Config_Tabla(const QString &key, const QVariant &defaultValue)
{
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Global")));
    datos.AbreRegistro(consultaClave(), {key});
    QVariant resultado = defaultValue;
    if (datos.Existe_Registro()) {
        resultado = datos.registro.Fields(QStringLiteral("VALOR"));
    }
    datos.CierraRegistro();
    datos.CerrarBase();
    return resultado;
}

void Guardar_Config_Tabla(const QString &key, const QVariant &value)
{
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Global")));
    datos.AbreRegistro(consultaClave(), {key});
    if (datos.Existe_Registro()) {
        datos.registro.SetField(QStringLiteral("VALOR"), value);
        datos.registro.Update();
    } else {
        datos.AgregaRegistros({{QStringLiteral("VARIABLE"), key},
                               {QStringLiteral("VALOR"), value},
                               {QStringLiteral("DESCRIPCION"), QStringLiteral("-")}});
    }
    datos.CierraRegistro();
    datos.CerrarBase();
}

qint32 Tomar_Numero(const QString &contador)
{
    Conexion conexion;
    conexion.Open(DataCS(QStringLiteral("Global")));
    return Tomar_Numero(conexion, contador);
}

qint32 Tomar_Numero(Conexion &conexion, const QString &contador)
{
    if (const std::optional<qint32> numero = tomarDirecto(conexion, contador))
        return *numero;
    // A clash can only come from two workstations adding the missing row at once; the
    // second one then finds the row and advances it.
    for (int intento = 0; intento < 100; ++intento) {
        if (const std::optional<qint32> numero = intentarTomar(conexion, contador))
            return *numero;
    }
    throw RuntimeError(QStringLiteral("No se pudo tomar un número del contador ") + contador, ErrorDatos::Operacion);
}

Numero_Tomado Tomar_Numero_Junto(Conexion &conexion, const QString &contador, const QString &junto)
{
    Numero_Tomado tomado;
    QVariant valor;
    if (const std::optional<qint32> numero = tomarDirecto(conexion, contador, junto, &valor)) {
        tomado.numero = *numero;
        tomado.junto = valor;
        return tomado;
    }
    tomado.numero = Tomar_Numero(conexion, contador);
    return tomado;
}

bool Fijar_Contador(const QString &contador, const QVariant &esperado, qint32 nuevo, QVariant &actual)
{
    Conexion conexion;
    conexion.Open(DataCS(QStringLiteral("Global")));
    const QString tabla = Tabla_SQL(QStringLiteral("Global"));
    const QString clave = Igual_Sin_Caso(QStringLiteral("VARIABLE"));
    const QString fila = QStringLiteral("ID = (SELECT ID FROM %1 WHERE %2 ORDER BY ID LIMIT 1)").arg(tabla, clave);
    const QString valor = QString::number(nuevo);
    // One statement compares and sets, so no take of another workstation falls in between.
    const int cambiadas =
        esperado.isNull()
            ? conexion.Execute(QStringLiteral("UPDATE %1 SET VALOR = ? WHERE %2 AND VALOR IS NULL").arg(tabla, fila),
                               {valor, contador})
            : conexion.Execute(QStringLiteral("UPDATE %1 SET VALOR = ? WHERE %2 AND VALOR = ?").arg(tabla, fila),
                               {valor, contador, Texto_Valor(esperado)});
    if (cambiadas == 1)
        return true;
    if (!esperado.isNull() && Texto_Valor(esperado) == QLatin1String("1")) {
        const QString sql = QStringLiteral("INSERT INTO %1 (VARIABLE, VALOR, DESCRIPCION) SELECT ?, ?, ? "
                                           "WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %2)")
                                .arg(tabla, clave);
        if (conexion.Execute(sql, {contador, valor, QStringLiteral("-"), contador}) == 1)
            return true;
    }
    QSqlQuery &q = conexion.Consultar(QStringLiteral("SELECT VALOR FROM %1 WHERE %2 ORDER BY ID LIMIT 1").arg(tabla, clave),
                                      {contador});
    actual = q.next() ? q.value(0) : QVariant(QStringLiteral("1"));
    q.finish();
    return false;
}
