/*
 * Every CDatos method wraps a Conexion or Recordset call, catches RuntimeError, keeps its text in
 * ultimoError_ and logs it under lcDatos, so callers test results or UltimoError instead of
 * catching. The calls go in order: AbrirBase, then AbreRegistro, then row operations on registro,
 * then CierraRegistro and CerrarBase. Thread-local counters record each opening's outcome for
 * Ultima_Conexion_Fallida. The free functions build ORDER BY terms from a column's stored type,
 * compute a next key, and insert a row under a running number, retrying when a concurrent insert
 * takes it.
 */
#include "foundation/CDatos.h"

#include "foundation/ArchivoBase.h"
#include "foundation/DatosLog.h"
#include "foundation/Globals.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

Q_LOGGING_CATEGORY(lcDatos, "vorta.datos")

namespace {

// A value "compared as text equals the empty text": never set, or an empty text. A Null of
// the database stays Null.
bool vacioComoTexto(const QVariant &v)
{
    if (!v.isValid())
        return true;
    if (v.isNull())
        return false;
    return v.typeId() == QMetaType::QString && v.toString().isEmpty();
}

// Thread-local, so each thread sees only the outcome of its own openings.
thread_local quint64 conexionesLogradas = 0;
thread_local bool ultimaFallida = false;
thread_local quint64 cortadasAlAbrir = 0; // Conexion::Cortadas_Del_Hilo at the last connection opened

} // namespace

quint64 Conexiones_Logradas()
{
    return conexionesLogradas;
}

bool Ultima_Conexion_Fallida()
{
    // Also true after a successful opening if the thread's cut count has moved since: recorded 3
    // at opening and 4 now gives true.
    return ultimaFallida || Conexion::Cortadas_Del_Hilo() != cortadasAlAbrir;
}

void CDatos::registrarFallo(const QString &operacion, const QString &texto)
{
    // Only the latest failure is kept; each call overwrites the text before.
    ultimoError_ = texto;
    qCWarning(lcDatos).noquote() << operacion << ":" << texto;
}

void CDatos::AbrirBase(const QString &nombreBase)
{
    try {
        conexion.Open(nombreBase);
        ++conexionesLogradas;
        ultimaFallida = false;
        // Updated only on success, so a failed opening keeps the earlier baseline; ultimaFallida
        // reports that case.
        cortadasAlAbrir = Conexion::Cortadas_Del_Hilo();
    } catch (const RuntimeError &e) {
        ultimaFallida = true;
        registrarFallo(QStringLiteral("AbrirBase"), e.description());
        // An opening refused because the action already met the failure adds no block: the
        // action reports it once, naming its own routine.
        if (!dynamic_cast<const Apertura_Rehusada *>(&e))
            Anotar_Fallo_Conexion(e.description(), QStringLiteral("Rutina: AbrirBase"));
    }
}

void CDatos::AbreRegistro(const QString &ConsultaSQL, const QVariantList &valores)
{
    try {
        // Closing first lets one CDatos reuse registro for one query after another.
        if (registro.IsOpen())
            registro.Close();
        registro.Open(ConsultaSQL, conexion, valores);
    } catch (const RuntimeError &e) {
        registrarFallo(QStringLiteral("AbreRegistro"),
                       e.description() + QStringLiteral(" [") + ConsultaSQL + QLatin1Char(']'));
    }
}

bool CDatos::AgregaRegistros(const QList<CampoValor> &campos)
{
    // An empty list adds nothing and touches no database.
    if (campos.isEmpty())
        return false;
    bool enTransaccion = false;
    // A transaction that cannot begin is not fatal: the row is still added, but without rollback
    // on refusal and with no commit.
    try {
        conexion.BeginTrans();
        enTransaccion = true;
    } catch (const RuntimeError &) {
    }
    QString fallo;
    try {
        registro.AddNew();
    } catch (const RuntimeError &e) {
        fallo = e.description();
    }
    // Each field on its own: a field the table lacks is skipped and the row goes on, but a
    // value the column cannot hold refuses the whole row, as the database would.
    for (qsizetype i = 0; fallo.isEmpty() && i < campos.size(); ++i) {
        const CampoValor &par = campos[i];
        // The first pair is always set, even with an empty name; later pairs without a name are
        // skipped.
        if (i > 0 && par.first.isEmpty())
            continue;
        try {
            // For later pairs, an unset value or empty text is stored as an explicit empty text;
            // the first pair's value passes as given, and a database Null stays Null.
            registro.SetField(par.first, i > 0 && vacioComoTexto(par.second) ? QVariant(QLatin1String("")) : par.second);
        } catch (const RuntimeError &e) {
            // Only a wrong type or an overflow refuses the row; any other field error is logged
            // and the loop moves on to the next pair.
            if (e.number() == ErrorDatos::TipoIncorrecto || e.number() == ErrorDatos::Desbordamiento)
                fallo = e.description();
            else
                registrarFallo(QStringLiteral("AgregaRegistros"), e.description());
        }
    }
    if (fallo.isEmpty()) {
        try {
            registro.Update();
        } catch (const RuntimeError &e) {
            fallo = e.description();
        }
    }
    if (!fallo.isEmpty()) {
        // A row the database refused is not committed as if it had been stored.
        try {
            // Errors from cancelling or rolling back are swallowed, so the failure logged is the
            // one that refused the row.
            if (registro.IsOpen())
                registro.CancelUpdate();
            if (enTransaccion)
                conexion.RollbackTrans();
        } catch (const RuntimeError &) {
        }
        registrarFallo(QStringLiteral("AgregaRegistros"), fallo);
        return false;
    }
    if (enTransaccion) {
        try {
            // A failed commit also gives false, though Update succeeded.
            conexion.CommitTrans();
        } catch (const RuntimeError &e) {
            registrarFallo(QStringLiteral("AgregaRegistros"), e.description());
            return false;
        }
    }
    return true;
}

int CDatos::Cant_Registros()
{
    int cuenta = 0;
    try {
        // Counts by walking every row, so the cost grows with the result; a failure partway gives
        // 0, not a partial count.
        registro.MoveFirst();
        while (!registro.Eof()) {
            ++cuenta;
            registro.MoveNext();
        }
    } catch (const RuntimeError &) {
        return 0;
    }
    try {
        // A failure going back to the first row is ignored: the count is already known.
        registro.MoveFirst();
    } catch (const RuntimeError &) {
    }
    return cuenta;
}

bool CDatos::EditaRegistros(const QList<CampoValor> &campos)
{
    for (qsizetype i = 0; i < campos.size(); ++i) {
        // Same skipping as AgregaRegistros, but values are stored exactly as given, and every
        // field error is only logged, never refusing the row.
        if (i > 0 && campos[i].first.isEmpty())
            continue;
        try {
            registro.SetField(campos[i].first, campos[i].second);
        } catch (const RuntimeError &e) {
            registrarFallo(QStringLiteral("EditaRegistros"), e.description());
        }
    }
    try {
        registro.Update();
        return true;
    } catch (const RuntimeError &e) {
        try {
            // Cancelling leaves the recordset out of its pending edit when the row could not be
            // stored.
            registro.CancelUpdate();
        } catch (const RuntimeError &) {
        }
        registrarFallo(QStringLiteral("EditaRegistros"), e.description());
        return false;
    }
}

void CDatos::CierraRegistro()
{
    registro.Close();
}

void CDatos::CerrarBase()
{
    conexion.Close();
}

void CDatos::Eliminar_Registro()
{
    registro.Delete();
}

bool CDatos::Existe_Registro() const
{
    // Eof is false while registro stands on a row, which is how a caller learns that the query
    // found anything.
    return !registro.Eof();
}

void CDatos::CompactaryReparar(const QString &baseOri)
{
    // Relative names resolve against the current directory.
    const QDir actual(Paths::currentDir());
    const QString original = actual.absoluteFilePath(baseOri);
    // The temporary name carries the clock's minutes and seconds, as DBT_0712.db at 10:07:12;
    // Volcar removes any leftover file of that name first.
    const QString temporal = actual.absoluteFilePath(QStringLiteral("DBT_") + Clock::time().toString(QStringLiteral("mmss"))
                                                     + QStringLiteral(".db"));
    try {
        // Giving the original as both source and destination compacts in place: the snapshot
        // replaces the file only after passing the integrity check.
        ArchivoBase::Volcar(original, temporal, original);
    } catch (const RuntimeError &e) {
        // The message shows the error number before its description.
        MsgBox(QStringLiteral("Error al compactar la base de datos:\r\n") + QString::number(e.number()) + QLatin1Char(' ')
                   + e.description(),
               Msg::Exclamation, QStringLiteral("Error al compactar la base de datos"));
    }
}

QString Tabla_SQL(const QString &palabra)
{
    return Identificador(DataTb(palabra));
}

namespace {

// Orden_Columna; with `condiciones` as Orden_Lista.
QStringList ordenColumna(const Conexion &conexion, const QString &palabra, const QString &columna,
                         QStringList *condiciones = nullptr)
{
    bool texto = false;
    // Defaults kept when the type cannot be read: not text, and -1 for the length.
    int largo = -1;
    try {
        const QString tabla = Tabla_SQL(palabra);
        Recordset tipo;
        // WHERE 1 = 0 returns no rows, only the column's metadata, so the read costs the same on a
        // table of any size.
        tipo.Open(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(Identificador(columna), tabla), conexion);
        texto = tipo.EsTexto(columna);
        largo = tipo.Largo(columna);
        // Only for Orden_Lista, on PostgreSQL, with a text column whose length Entera_En_Indice
        // rejects: one query asks whether any row's text is longer than an index key.
        if (condiciones && texto && conexion.motor() == Motor::PostgreSQL && !Entera_En_Indice(conexion.motor(), largo)) {
            QSqlQuery &q = conexion.Consultar(Alguna_Excede_Clave_SQL(tabla, columna), {});
            const bool larga = q.next();
            q.finish();
            // When none is, the condition goes to the caller and the length is taken as
            // kCaracteresClave for Terminos_Orden.
            if (!larga) {
                *condiciones << Cabe_En_Clave_SQL(columna);
                largo = kCaracteresClave;
            }
        }
    } catch (const RuntimeError &) {
        // Sorted as stored; the query that uses the order reports what is wrong.
    }
    // Reached after a failure too, with whatever texto and largo held by then.
    return Terminos_Orden(columna, texto, conexion.motor(), largo);
}

} // namespace

QStringList Orden_Columna(const QString &palabra, const QString &columna)
{
    Conexion conexion;
    try {
        // If the database cannot be opened, the order falls back to a non-text column under
        // Motor::Ninguno.
        conexion.Open(DataCS(palabra));
    } catch (const RuntimeError &) {
        // Sorted as stored; the query that uses the order reports what is wrong.
        return Terminos_Orden(columna, false, Motor::Ninguno);
    }
    return Orden_Columna(conexion, palabra, columna);
}

QStringList Orden_Columna(const Conexion &conexion, const QString &palabra, const QString &columna)
{
    return ordenColumna(conexion, palabra, columna);
}

QStringList Orden_Lista(const Conexion &conexion, const QString &palabra, const QString &columna,
                        QStringList &condiciones)
{
    return ordenColumna(conexion, palabra, columna, &condiciones);
}

QVariant Proximo_Codigo(const QString &conexion, const QString &tabla, const QString &campo)
{
    CDatos datos;
    // Failures opening the base or running the query are swallowed and logged inside datos, not
    // raised here.
    datos.AbrirBase(conexion);
    // Empty values come last on both engines, so they count only when every row is empty.
    datos.AbreRegistro(QStringLiteral("SELECT * FROM %1 ORDER BY %2 DESC NULLS LAST LIMIT 1")
                           .arg(Identificador(tabla), Identificador(campo)));
    QVariant resultado;
    if (!datos.Existe_Registro()) {
        resultado = 1;
    } else {
        const QVariant arriba = datos.registro.Fields(campo);
        double numero = 0;
        bool ok = false;
        // A Null top value leaves ok false and gives the empty text.
        if (!arriba.isNull()) {
            // Text is trimmed before parsing, so " 41 " gives 42; text that does not parse gives
            // the empty text.
            if (arriba.typeId() == QMetaType::QString)
                numero = arriba.toString().trimmed().toDouble(&ok);
            else
                numero = arriba.toDouble(&ok);
        }
        if (!ok)
            resultado = QString();
        else if (numero == std::floor(numero) && std::fabs(numero) < 9e15)
            resultado = qlonglong(numero) + 1;
        else
            resultado = numero + 1;
    }
    datos.CierraRegistro();
    datos.CerrarBase();
    return resultado;
}

qint64 Agregar_Con_Codigo(const QString &palabra, const QString &campo, const QList<CampoValor> &campos)
{
    const QString tabla = Tabla_SQL(palabra);
    const QString clave = Identificador(campo);
    // The key column comes first, then the given fields in order, each with a placeholder; the
    // key's value comes from a subquery, not a bound value.
    QStringList columnas{clave};
    QStringList marcas;
    QVariantList valores;
    for (const CampoValor &c : campos) {
        columnas << Identificador(c.first);
        marcas << QStringLiteral("?");
        valores << c.second;
    }
    // The values stand in a VALUES list, where both engines type each one by its column.
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ((SELECT COALESCE(MAX(%3), 0) + 1 FROM %1)%4) RETURNING %3")
            .arg(tabla, columnas.join(QStringLiteral(", ")), clave,
                 marcas.isEmpty() ? QString() : QStringLiteral(", ") + marcas.join(QStringLiteral(", ")));
    // With key CODIGO and one field NOMBRE, the statement inserts MAX(CODIGO) + 1 (1 on an empty
    // table) with NOMBRE bound, and returns the number stored; a failed opening throws from here.
    Conexion conexion;
    conexion.Open(DataCS(palabra));
    constexpr int kIntentos = 100;
    // At most 100 tries; a retry happens only when the insert lost its number to another row
    // (Es_Clave_Repetida); any other error, or a duplicate on the hundredth try, throws.
    for (int intento = 1;; ++intento) {
        QSqlQuery q(conexion.db());
        const Espera_Servidor espera(conexion.db());
        if (!q.prepare(sql)) {
            espera.Comprobar();
            throw RuntimeError(TextoError(q.lastError()), ErrorDatos::Operacion);
        }
        for (const QVariant &v : valores)
            q.addBindValue(v);
        // Success needs both the insert and its RETURNING row; the connection is closed before the
        // number is returned.
        if (q.exec() && q.next()) {
            const qint64 numero = q.value(0).toLongLong();
            q.finish();
            conexion.Close();
            return numero;
        }
        espera.Comprobar();
        const QSqlError error = q.lastError();
        if (!Es_Clave_Repetida(error) || intento == kIntentos)
            throw RuntimeError(TextoError(error), ErrorDatos::Operacion);
    }
}
