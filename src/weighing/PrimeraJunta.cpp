/*
 * Runs a first pass's reads and writes in single round trips when their tables share one
 * PostgreSQL database. Abrir_Juntas checks that the tables share a connection string and that its
 * engine is PostgreSQL. Leer_Antes_De_Primera reads the counter and whether the plate is pending
 * in one SELECT. Guardar_Primera_Junta pipelines a transaction that takes a ticket from the
 * counter and inserts the pending row under it, then may remove the control-station row and read
 * lists. When a step is refused the transaction is rolled back and nothing is returned, which
 * leaves the caller to its slower path.
 */
#include "weighing/PrimeraJunta.h"

#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Conexion.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "vehicles/ColumnasPartes.h"
#include "weighing/RegistroPendiente.h"
#include "weighing/RegistroReporte.h"

namespace {

// The VARIABLE name of the counter row in the settings table.
const QString kContador = QStringLiteral("Ticket");

bool verdadero(const QVariant &texto)
{
    // Booleans arrive in PostgreSQL's text form; only "t" counts as true, so Null and "f" are
    // false.
    return texto.toString() == QLatin1String("t");
}

} // namespace

bool Abrir_Juntas(Conexion &conexion, const QStringList &palabras)
{
    // The first name's connection string is the reference. `palabras` must not be empty, since
    // first() is called on it.
    const QString cadena = DataCS(palabras.first());
    for (const QString &palabra : palabras)
        if (DataCS(palabra) != cadena)
            return false;
    if (CadenaConexion::leer(cadena).motor != Motor::PostgreSQL)
        return false;
    // Open can throw, and nothing here catches it; Leer_Antes_De_Primera catches it,
    // Guardar_Primera_Junta lets it through.
    conexion.Open(cadena);
    return true;
}

std::optional<Antes_De_Primera> Leer_Antes_De_Primera(const QString &patente)
{
    try {
        Conexion conexion;
        if (!Abrir_Juntas(conexion, {QStringLiteral("Global"), QStringLiteral("Pendientes")}))
            return std::nullopt;
        // The counter's row as Leer_Config_Tabla finds it, and whether it was found.
        const QString sql =
            QStringLiteral("SELECT contador.VALOR, contador.ID IS NOT NULL, EXISTS (SELECT 1 FROM %1 WHERE %2) "
                           "FROM (SELECT 1) AS uno LEFT JOIN (SELECT ID, VALOR FROM %3 WHERE %4 ORDER BY ID LIMIT 1) "
                           "AS contador ON TRUE")
                .arg(Tabla_SQL(QStringLiteral("Pendientes")), Igual_Sin_Caso(QStringLiteral("PATENTE")),
                     Tabla_SQL(QStringLiteral("Global")), Igual_Sin_Caso(QStringLiteral("VARIABLE")));
        // The LEFT JOIN against a one-row derived table always yields one row, even when the
        // counter has no row; its second column says whether the counter row was there. The plate
        // binds the EXISTS and the counter name binds the join, in that order. value(0) gives an
        // empty Resultado when no result came back.
        const Conexion::Resultado r = conexion.Canalizar({{sql, {patente, kContador}}}).value(0);
        conexion.Close();
        // Anything other than one row in a completed result, whether a refusal or an empty result,
        // falls back to the caller's separate reads.
        if (!r.hecho || r.filas.size() != 1)
            return std::nullopt;
        const QVariantList &fila = r.filas.first();
        // The capture line shows the counter as the settings store reads it: "1" without a row.
        return Antes_De_Primera{verdadero(fila.value(1)) ? Texto_Valor(fila.value(0)) : QStringLiteral("1"),
                                verdadero(fila.value(2))};
    } catch (const std::exception &) {
        // Any failure, including the connection failing, gives nothing instead of an error.
        return std::nullopt;
    }
}

std::optional<Primera_Junta> Guardar_Primera_Junta(const QList<CampoValor> &campos, const QString &controlada,
                                                   const QString &listas)
{
    const QString pendientes = Tabla_SQL(QStringLiteral("Pendientes"));
    Conexion conexion;
    if (!Abrir_Juntas(conexion, {QStringLiteral("Pendientes"), QStringLiteral("Global"), QStringLiteral("Reporte")}))
        return std::nullopt;

    // The take advances the counter only when the row can be stored under its number.
    const QString libre = QStringLiteral("COALESCE((%1), 0) = 0 AND NOT EXISTS (SELECT 1 FROM %2 WHERE %3)")
                              .arg(Consulta_Ticket_Tomado({QStringLiteral("Reporte"), QStringLiteral("Pendientes")}),
                                   pendientes, Condicion_Una_Por_Patente());
    // The TICKET column is not bound: its value is the take's VALOR minus one, so a VALOR of 42
    // stores ticket 41.
    QStringList columnas, marcas;
    // These two values bind the placeholders of the take, which come before the column markers in
    // the statement; the column values follow in column order.
    QVariantList valores{kContador, Patente_De(campos)};
    for (const CampoValor &campo : campos) {
        columnas << Identificador(campo.first);
        if (campo.first == QLatin1String("TICKET")) {
            marcas << QStringLiteral("CAST(toma.VALOR AS INTEGER) - 1");
        } else {
            marcas << QStringLiteral("?");
            valores << campo.second;
        }
    }
    // Without a row stored the statement fails, so that nothing after it in the exchange runs:
    // no commit, no removal of the plate's control-station row, no list read.
    const QString alta =
        QStringLiteral("WITH toma AS (%1), alta AS (INSERT INTO %2 (%3) SELECT %4 FROM toma RETURNING TICKET) "
                       "SELECT CAST(COALESCE((SELECT CAST(TICKET AS TEXT) FROM alta), 'sin alta') AS INTEGER)")
            .arg(Sentencia_Toma_Directa(Motor::PostgreSQL, libre), pendientes, columnas.join(QStringLiteral(", ")),
                 marcas.join(QStringLiteral(", ")));
    // The results are read by position: 0 BEGIN, 1 the lock, 2 the insert, 3 COMMIT, then the
    // optional delete and the list read. The indices used below depend on this order.
    QList<Conexion::Sentencia> sentencias = {{QStringLiteral("BEGIN"), {}},
                                             {Bloqueo_Escritura(pendientes), {}},
                                             {alta, valores},
                                             {QStringLiteral("COMMIT"), {}}};
    // The removal joins the pipeline only when the control-station table lies in the pending
    // table's database; otherwise `controlados` stays empty.
    const bool conControlados = DataCS(QStringLiteral("Controlados")) == DataCS(QStringLiteral("Pendientes"));
    if (conControlados) {
        const QString tabla = Tabla_SQL(QStringLiteral("Controlados"));
        // Only the plate's first row by ID is deleted, not every row of the plate.
        sentencias.append({QStringLiteral("DELETE FROM %1 WHERE ID = (SELECT ID FROM %1 WHERE %2 ORDER BY ID LIMIT 1)")
                               .arg(tabla, Igual_Sin_Caso(QStringLiteral("PATENTE"))),
                           {controlada}});
    }
    // The list read comes after COMMIT, so it sees the new row committed.
    if (!listas.isEmpty())
        sentencias.append({listas, {}, 2, true});

    const QList<Conexion::Resultado> r = conexion.Canalizar(sentencias);
    // The row counts as stored only when the insert gave its one row and COMMIT succeeded. With
    // nothing inserted, casting 'sin alta' to an integer fails, so the insert statement gives no
    // row.
    const bool guardado = r.value(2).filas.size() == 1 && r.value(3).hecho;
    if (!guardado) {
        // A refused statement leaves the transaction to be rolled back.
        if (conexion.EnTransaccion())
            conexion.RollbackTrans();
        conexion.Close();
        return std::nullopt;
    }
    Primera_Junta junta;
    junta.ticket = r.value(2).filas.first().value(0).toInt();
    // The list read sits after the optional delete: at position 5 with it, 4 without it.
    const qsizetype siguiente = conControlados ? 5 : 4;
    // A delete that failed leaves `controlados` empty even though the pending row was stored.
    if (conControlados && r.value(4).hecho)
        junta.controlados = r.value(4).cambiadas;
    if (!listas.isEmpty() && r.value(siguiente).hecho)
        junta.listas = r.value(siguiente).textos;
    conexion.Close();
    return junta;
}
