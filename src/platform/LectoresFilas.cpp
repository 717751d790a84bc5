// Fast row readers for each engine: rows read straight from SQLite's library (Leer_Filas) and
// lists of texts read from SQLite's statement or PostgreSQL's result without a QVariant a value
// (Leer_Textos, Leer_Listas).

#include "platform/Enlace.h"

#include <QDate>
#include <QDateTime>
#include <QScopeGuard>
#include <QSqlResult>
#include <QTime>
#include <charconv>

using namespace Conexiones;

namespace {

// Whether Qt's SQLite driver binds `v` as a NULL.
bool nuloParaQt(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

// Binds `v` to the parameter `i` of `st` as Qt's SQLite driver binds it. A text `v` holds is
// bound where it lies: `v` must outlive the binding (leerFilasEn clears them before it returns).
int vincularSqlite(sqlite3_stmt *st, int i, const QVariant &v)
{
    auto texto = [&](const QString &t) {
        return sqlite3_bind_text16(st, i, t.constData(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    };
    if (nuloParaQt(v))
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString &t = *static_cast<const QString *>(v.constData());
        return sqlite3_bind_text16(st, i, t.constData(), int(t.size() * sizeof(QChar)), SQLITE_STATIC);
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_blob(st, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QDateTime:
        return texto(v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return texto(v.toTime().toString(u"hh:mm:ss.zzz"));
    default:
        return texto(v.toString());
    }
}

// A value of the current row of `st` as Qt's SQLite driver gives it.
QVariant valorSqlite(sqlite3_stmt *st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, c);
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(st, c)),
                       sqlite3_column_bytes16(st, c) / qsizetype(sizeof(QChar)));
    }
}

bool leerFilasEn(Enlace &e, const QString &sql, const QVariantList &valores, QStringList &columnas,
                 QList<QVariantList> &filas)
{
    if (e.motor != Motor::SQLite)
        return false;
    Rechazar_Nulos(valores);
    exigirPlazo(e);
    sqlite3 *h = e.lite;
    LecturaRetenida lectura;
    if (sqlite3_get_autocommit(h))
        lectura.q = alEsquemaActual(e, true);
    Enlace::EnCache &guardada = guardadaEn(e, sql)->second;
    QSqlQuery &q = *guardada.q;
    sqlite3_stmt *st = sentenciaSqlite(q);
    // What gives rows and takes these values; the rest goes through Qt, which says why it fails.
    if (!st || sqlite3_column_count(st) == 0 || sqlite3_bind_parameter_count(st) != valores.size())
        return false;
    // A statement that writes begins its own transaction, as it would without the check.
    if (!sqlite3_stmt_readonly(st))
        lectura.soltar();
    q.finish();
    sqlite3_reset(st);
    const auto alFinal = qScopeGuard([st] {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    });
    for (int i = 0; i < int(valores.size()); ++i)
        if (vincularSqlite(st, i + 1, valores[i]) != SQLITE_OK)
            fallar(QString::fromUtf8(sqlite3_errmsg(h)));
    const int antes = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    int paso = sqlite3_step(st);
    lectura.soltar();
    // The shape after the first step: the engine prepares there anew a statement whose tables
    // another connection changed (inside a transaction, where no version check ran). What was
    // learned of the statement and of the tables' types then goes, and its names are read again.
    const int n = sqlite3_column_count(st);
    const int preparaciones = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (preparaciones != antes) {
        guardada.anexo.reset();
        e.tipos.clear();
    }
    if (guardada.preparaciones != preparaciones || guardada.nombres.size() != n) {
        guardada.nombres.clear();
        for (int c = 0; c < n; ++c)
            guardada.nombres << QString(reinterpret_cast<const QChar *>(sqlite3_column_name16(st, c))).remove(u'"');
        guardada.preparaciones = preparaciones;
    }
    columnas = guardada.nombres;
    for (; paso == SQLITE_ROW; paso = sqlite3_step(st)) {
        QVariantList fila;
        fila.reserve(n);
        for (int c = 0; c < n; ++c)
            fila << valorSqlite(st, c);
        filas << fila;
    }
    if (paso != SQLITE_DONE)
        fallarSqlite(h);
    return true;
}

void agregarNumero(Textos &textos, double valor)
{
    textos.Agregar(QString::number(valor, 'g', 15));
}

// The value at row `f`, column `c` of `r`, of the column type `tipo`, added to `columna`.
void agregarPg(Textos &columna, const PGresult *r, int f, int c, Oid tipo)
{
    const char *valor = PQgetvalue(r, f, c);
    if (PQgetisnull(r, f, c))
        columna.Agregar({});
    else if (tipo == 16) // bool
        columna.Agregar(*valor == 't' ? u"True" : u"False");
    else if (tipo == 700 || tipo == 701 || tipo == 1700) // float4, float8, numeric
        agregarNumero(columna, QByteArray(valor).toDouble());
    else
        columna.Agregar_Utf8(valor, PQgetlength(r, f, c));
}

// The value of column `c` of the current row of `st`, added to `columna`.
void agregarSqlite(Textos &columna, sqlite3_stmt *st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL:
        columna.Agregar({});
        break;
    case SQLITE_FLOAT:
        agregarNumero(columna, sqlite3_column_double(st, c));
        break;
    case SQLITE_INTEGER: {
        // As the engine writes it, without making it turn the value into text.
        char cifras[24];
        const auto fin = std::to_chars(cifras, cifras + sizeof cifras, sqlite3_column_int64(st, c)).ptr;
        columna.Agregar_Utf8(cifras, fin - cifras);
        break;
    }
    default:
        columna.Agregar_Utf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    }
}

// As leerPg. Qt's exec has already stepped the statement to its first row, which is current
// when the statement is still running.
void leerSqlite(sqlite3_stmt *st, QList<Textos> &textos, qsizetype maximo, bool repartir)
{
    if (!sqlite3_stmt_busy(st))
        return;
    qsizetype leidas = 0;
    int paso = SQLITE_ROW;
    while (paso == SQLITE_ROW && (maximo == 0 || leidas < maximo)) {
        if (repartir) {
            const qint64 lista = sqlite3_column_type(st, 0) == SQLITE_NULL ? -1 : sqlite3_column_int64(st, 0);
            if (lista >= 0 && lista < textos.size())
                agregarSqlite(textos[lista], st, 1);
        } else {
            for (int c = 0; c < textos.size(); ++c)
                agregarSqlite(textos[c], st, c);
        }
        ++leidas;
        paso = sqlite3_step(st);
    }
    if (paso != SQLITE_ROW && paso != SQLITE_DONE)
        fallar(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))));
}

// Runs `sql` as Consultar runs it and reads its rows into `textos` as leerPg says.
void leerTextos(QSqlQuery &q, QList<Textos> &textos, qsizetype maximo, bool repartir)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    const char *tipo = h.isValid() ? h.typeName() : "";
    try {
        if (sqlite3_stmt *st = sentenciaSqlite(q))
            leerSqlite(st, textos, maximo, repartir);
        else if (qstrcmp(tipo, "PGresult*") == 0 || qstrcmp(tipo, "pg_result*") == 0)
            leerPg(*static_cast<PGresult *const *>(h.data()), textos, maximo, repartir);
        else
            fallar(QStringLiteral("El controlador no entrega el resultado de la consulta"));
    } catch (...) {
        q.finish();
        throw;
    }
    q.finish();
}

} // namespace

namespace Conexiones {

// Each column into its own list or, `repartir`, the second column into the list the first one
// numbers.
void leerPg(const PGresult *r, QList<Textos> &textos, qsizetype maximo, bool repartir)
{
    const int filas = maximo > 0 ? int(std::min<qsizetype>(PQntuples(r), maximo)) : PQntuples(r);
    if (repartir) {
        const Oid tipo = PQftype(r, 1);
        for (int f = 0; f < filas; ++f) {
            qint64 lista = -1;
            if (!PQgetisnull(r, f, 0)) {
                const char *numero = PQgetvalue(r, f, 0);
                std::from_chars(numero, numero + PQgetlength(r, f, 0), lista);
            }
            if (lista >= 0 && lista < textos.size())
                agregarPg(textos[lista], r, f, 1, tipo);
        }
        return;
    }
    for (int c = 0; c < textos.size(); ++c) {
        Textos &columna = textos[c];
        columna.reserve(filas);
        const Oid tipo = PQftype(r, c);
        for (int f = 0; f < filas; ++f)
            agregarPg(columna, r, f, c, tipo);
    }
}

} // namespace Conexiones

bool Conexion::Leer_Filas(const QString &sql, const QVariantList &valores, QStringList &columnas,
                          QList<QVariantList> &filas) const
{
    if (!IsOpen())
        FallarCerrado(motivo());
    return leerFilasEn(*enlace_, sql, valores, columnas, filas);
}

bool Conexion::Sesion::Leer_Filas(const QString &sql, const QVariantList &valores, QStringList &columnas,
                                  QList<QVariantList> &filas) const
{
    db(); // fails unless the opening lasts
    return leerFilasEn(*enlace_.lock(), sql, valores, columnas, filas);
}

QList<Textos> Conexion::Leer_Textos(const QString &sql, int columnas, qsizetype maximo) const
{
    QList<Textos> textos(columnas);
    leerTextos(Consultar(sql, {}), textos, maximo, false);
    return textos;
}

QList<Textos> Conexion::Leer_Listas(const QString &sql, int listas) const
{
    QList<Textos> textos(listas);
    leerTextos(Consultar(sql, {}), textos, 0, true);
    return textos;
}
