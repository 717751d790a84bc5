#include "foundation/Settings.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "platform/RuntimeError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <limits>
#include <optional>

namespace {

QString consultaClave()
{
    // The key compares without regard to case, as the settings table always did.
    return QStringLiteral("SELECT * FROM %1 WHERE UPPER(VARIABLE) = UPPER(?) ORDER BY ID").arg(Tabla_SQL(QStringLiteral("Global")));
}

[[noreturn]] void fallarConsulta(const QSqlQuery &q)
{
    throw RuntimeError(TextoError(q.lastError()), ErrorDatos::Operacion);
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
        throw RuntimeError(QStringLiteral("No coinciden los tipos: el contador %1 vale \"%2\"")
                               .arg(contador, valor.toString()),
                           13);
    const double entero = std::nearbyint(numero);
    if (entero < std::numeric_limits<qint32>::min() || entero >= std::numeric_limits<qint32>::max())
        throw RuntimeError(QStringLiteral("Desbordamiento del contador ") + contador, 6);
    return qint32(entero);
}

bool esClaveRepetida(const QSqlError &error)
{
    const QString codigo = error.nativeErrorCode();
    // 23505: PostgreSQL's unique violation; 2067/1555: SQLite's unique and primary key constraints.
    return codigo == QLatin1String("23505") || codigo == QLatin1String("2067") || codigo == QLatin1String("1555")
           || error.databaseText().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
}

// One attempt at taking a number inside one transaction that holds the counter's row (or,
// on SQLite, the whole database) until the new value is stored. Gives nothing when another
// workstation added the missing row at the same moment, so the caller tries again.
std::optional<qint32> intentarTomar(Conexion &conexion, const QString &contador)
{
    QSqlDatabase db = conexion.db();
    const bool sqlite = conexion.motor() == Motor::SQLite;
    const QString tabla = Tabla_SQL(QStringLiteral("Global"));
    QSqlQuery q(db);
    if (sqlite) {
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            fallarConsulta(q);
    } else if (!db.transaction()) {
        throw RuntimeError(TextoError(db.lastError()), ErrorDatos::Operacion);
    }
    bool abierta = true;
    auto deshacer = [&]() {
        q.finish();
        if (!abierta)
            return;
        abierta = false;
        if (sqlite)
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        else
            db.rollback();
    };
    auto confirmar = [&]() {
        q.finish();
        QSqlQuery fin(db);
        const bool ok = sqlite ? fin.exec(QStringLiteral("COMMIT")) : db.commit();
        if (!ok) {
            const QString texto = TextoError(sqlite ? fin.lastError() : db.lastError());
            deshacer();
            throw RuntimeError(texto, ErrorDatos::Operacion);
        }
        abierta = false;
    };
    try {
        q.prepare(QStringLiteral("SELECT ID, VALOR FROM %1 WHERE UPPER(VARIABLE) = UPPER(?) ORDER BY ID LIMIT 1%2")
                      .arg(tabla, sqlite ? QString() : QStringLiteral(" FOR UPDATE")));
        q.addBindValue(contador);
        if (!q.exec())
            fallarConsulta(q);
        if (!q.next()) {
            q.finish();
            q.prepare(QStringLiteral("INSERT INTO %1 (VARIABLE, VALOR, DESCRIPCION) VALUES (?, ?, ?)").arg(tabla));
            q.addBindValue(contador);
            q.addBindValue(QStringLiteral("2"));
            q.addBindValue(QStringLiteral("-"));
            if (!q.exec()) {
                if (esClaveRepetida(q.lastError())) {
                    deshacer();
                    return std::nullopt;
                }
                fallarConsulta(q);
            }
            confirmar();
            return 1;
        }
        const QVariant id = q.value(0);
        const qint32 numero = valorContador(q.value(1), contador);
        q.finish();
        q.prepare(QStringLiteral("UPDATE %1 SET VALOR = ? WHERE ID = ?").arg(tabla));
        q.addBindValue(QString::number(qint64(numero) + 1));
        q.addBindValue(id);
        if (!q.exec())
            fallarConsulta(q);
        confirmar();
        return numero;
    } catch (...) {
        deshacer();
        throw;
    }
}

} // namespace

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
    // A clash can only come from two workstations adding the missing row at once; the
    // second one then finds the row and advances it.
    for (int intento = 0; intento < 100; ++intento) {
        if (const std::optional<qint32> numero = intentarTomar(conexion, contador))
            return *numero;
    }
    throw RuntimeError(QStringLiteral("No se pudo tomar un número del contador ") + contador, ErrorDatos::Operacion);
}
