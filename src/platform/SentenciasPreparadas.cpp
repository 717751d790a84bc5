// Prepared statements: Preparar, Ejecutar and Consultar on a query, and the statements each
// connection keeps prepared by their text (Conexion::Preparada, Conexion::Consultar), made again
// when another connection changed the schema.

#include "platform/Enlace.h"

#include <QSqlError>
#include <QSqlResult>
#include <algorithm>

namespace Conexiones {

constexpr std::size_t kMaxConsultas = 128;
// SQLite re-prepares a statement by itself once any connection changed the schema, but Qt
// reads the rows of a statement whose columns changed so into room for the old columns; and
// the declared types may have changed. So what was made under another schema goes.
// Checked outside transactions only (and as one begins): inside a deferred one the read would
// hold the file before the transaction's first write asks for it, and two workstations doing
// so at once deadlock.
// With `retener`, when nothing changed, gives the check still reading: the read it began goes
// on into the caller's next statement, which so takes no lock of its own.
// The check runs straight through the engine's library: through Qt its own work cost more than
// reading the version.
sqlite3_stmt *alEsquemaActual(Enlace &e, bool retener)
{
    sqlite3 *h = e.lite;
    if (!e.version
        && sqlite3_prepare_v3(h, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &e.version, nullptr) != SQLITE_OK)
        fallar(QString::fromUtf8(sqlite3_errmsg(h)));
    const int paso = sqlite3_step(e.version);
    if (paso != SQLITE_ROW) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_reset(e.version);
        fallar(error);
    }
    const qint64 version = sqlite3_column_int64(e.version, 0);
    if (version == e.esquema) {
        if (retener)
            return e.version;
        sqlite3_reset(e.version);
        return nullptr;
    }
    sqlite3_reset(e.version);
    e.consultas.clear();
    e.tipos.clear();
    e.esquema = version;
    // The connection may still hold the schema as it was: a statement prepared now would be
    // made against that and re-prepared at its first step, with the same trouble. Reading the
    // schema's table makes it load the schema as it is.
    QSqlQuery(e.db).exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
    return nullptr;
}

// The engine's statement under `q`, when it is SQLite's.
sqlite3_stmt *sentenciaSqlite(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    return h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0 ? *static_cast<sqlite3_stmt *const *>(h.data())
                                                                      : nullptr;
}

bool soloLee(const QSqlQuery &q)
{
    sqlite3_stmt *st = sentenciaSqlite(q);
    return st && sqlite3_stmt_readonly(st);
}

// The statement `sql` kept prepared on `e`, prepared now when it is new there (the least
// recently used goes past the limit).
std::map<QString, Enlace::EnCache>::iterator guardadaEn(Enlace &e, const QString &sql)
{
    auto it = e.consultas.find(sql);
    if (it == e.consultas.end()) {
        if (e.consultas.size() >= kMaxConsultas)
            e.consultas.erase(std::min_element(e.consultas.begin(), e.consultas.end(),
                                               [](const auto &a, const auto &b) { return a.second.uso < b.second.uso; }));
        auto q = std::make_unique<QSqlQuery>(e.db);
        // Every caller reads all the rows at once. The PostgreSQL driver streams a forward-only
        // query a row at a time, each row a result of its own to take apart: on a list of a
        // thousand plates that cost more than the rows themselves. Taken whole, the result comes
        // in one piece; SQLite steps the statement either way, and only forward-only it holds
        // no copy of the rows read.
        q->setForwardOnly(e.motor != Motor::PostgreSQL);
        Preparar(*q, sql);
        Enlace::EnCache nueva;
        nueva.q = std::move(q);
        it = e.consultas.emplace(sql, std::move(nueva)).first;
    }
    if (it->second.uso <= e.usosAlDevolver)
        e.usadas.push_back(sql);
    it->second.uso = ++e.usos;
    return it;
}

} // namespace Conexiones

using namespace Conexiones;

namespace {

void vincular(QSqlQuery &q, const QVariantList &valores)
{
    Rechazar_Nulos(valores);
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.bindValue(int(i), valores[i]);
}

QSqlQuery &consultarEn(Enlace &e, const QString &sql, const QVariantList &valores)
{
    exigirPlazo(e);
    // Also over preparing the statement, or freeing the one it replaces.
    const Espera_Servidor espera(&e);
    LecturaRetenida lectura;
    if (e.motor == Motor::SQLite && sqlite3_get_autocommit(e.lite))
        lectura.q = alEsquemaActual(e, true);
    const bool nueva = e.consultas.find(sql) == e.consultas.end();
    const auto it = guardadaEn(e, sql);
    QSqlQuery &q = *it->second.q;
    vincular(q, valores);
    // A statement that writes begins its own transaction, as it would without the check.
    if (!soloLee(q))
        lectura.soltar();
    const bool hecho = q.exec();
    lectura.soltar();
    if (hecho)
        return q;
    const QSqlError error = q.lastError();
    q.finish(); // SQLite: a statement left running keeps the file locked
    // PostgreSQL cannot run a statement again once its table changed shape under it ("cached
    // plan must not change result type", another tool altered it): prepared anew it runs,
    // unless the failure spoilt the transaction it ran in.
    PGconn *pg = e.motor == Motor::PostgreSQL ? e.pg : nullptr;
    if (pg && error.nativeErrorCode() == QLatin1String("0A000")) {
        leerPendiente(pg);
        std::unique_ptr<QSqlQuery> vieja = std::move(it->second.q);
        e.consultas.erase(it);
        if (PQtransactionStatus(pg) == PQTRANS_IDLE) {
            vieja.reset();
            if (!nueva)
                return consultarEn(e, sql, valores);
        } else {
            // Freeing it now would be one more statement the spoilt transaction refuses.
            e.descartadas.push_back(std::move(vieja));
        }
    }
    espera.Comprobar();
    fallar(error);
}

std::any *anexoEn(Enlace &e, const QString &sql)
{
    const auto it = e.consultas.find(sql);
    return it == e.consultas.end() ? nullptr : &it->second.anexo;
}

} // namespace

void Preparar(QSqlQuery &q, const QString &sql)
{
    Rechazar_Nulo(sql);
    const Espera_Servidor espera(q.driver());
    if (!q.prepare(sql)) {
        espera.Comprobar();
        fallar(q.lastError());
    }
}

void Ejecutar(QSqlQuery &q, const QVariantList &valores)
{
    vincular(q, valores);
    const Espera_Servidor espera(q.driver());
    if (!q.exec()) {
        espera.Comprobar();
        fallar(q.lastError());
    }
}

void Consultar(QSqlQuery &q, const QString &sql, const QVariantList &valores)
{
    Preparar(q, sql);
    Ejecutar(q, valores);
}

QSqlQuery &Conexion::Preparada(const QString &sql)
{
    if (!IsOpen())
        FallarCerrado(motivo());
    std::unique_ptr<QSqlQuery> &q = enlace_->preparadas[sql];
    if (!q) {
        auto nueva = std::make_unique<QSqlQuery>(enlace_->db);
        try {
            Preparar(*nueva, sql);
        } catch (...) {
            enlace_->preparadas.erase(sql);
            throw;
        }
        q = std::move(nueva);
    }
    return *q;
}

QSqlQuery &Conexion::Consultar(const QString &sql, const QVariantList &valores) const
{
    if (!IsOpen())
        FallarCerrado(motivo());
    return consultarEn(*enlace_, sql, valores);
}

QSqlQuery &Conexion::Sesion::Consultar(const QString &sql, const QVariantList &valores) const
{
    db(); // fails unless the opening lasts
    return consultarEn(*enlace_.lock(), sql, valores);
}

std::any *Conexion::Anexo(const QString &sql) const
{
    if (!IsOpen())
        FallarCerrado(motivo());
    return anexoEn(*enlace_, sql);
}

std::any *Conexion::Sesion::Anexo(const QString &sql) const
{
    db(); // fails unless the opening lasts
    return anexoEn(*enlace_.lock(), sql);
}

QHash<QString, QString> Conexion::TiposDeclarados(const QString &tabla) const
{
    if (!IsOpen())
        FallarCerrado(motivo());
    Enlace &e = *enlace_;
    if (e.esquema < 0)
        alEsquemaActual(e);
    const QString clave = tabla.toUpper();
    if (const auto it = e.tipos.constFind(clave); it != e.tipos.constEnd())
        return *it;
    QSqlQuery info(e.db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(Identificador(tabla))))
        return {};
    QHash<QString, QString> &tipos = e.tipos[clave];
    while (info.next())
        tipos.insert(info.value(1).toString().toUpper(), info.value(2).toString().toUpper());
    return tipos;
}
