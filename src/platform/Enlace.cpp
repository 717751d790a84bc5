// One connection of the pool (Enlace): opening it, telling whether it can be lent again,
// ending what an opening left behind, and counting its exchanges with the server.

#include "platform/Enlace.h"

#include "platform/TextoSql.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>

namespace Conexiones {

// Reads what is left of the last statement's answer. Qt leaves the end of a forward-only
// answer unread until the next statement, and until then libpq tells the connection busy.
void leerPendiente(PGconn *pg)
{
    while (PGresult *r = PQgetResult(pg))
        PQclear(r);
}

} // namespace Conexiones

using namespace Conexiones;

namespace {

std::atomic<quint64> numeroConexion{0};

// While another connection writes, try again every millisecond for up to 30 seconds. SQLite's
// own waiting grows to 100 ms between tries, which leaves the file idle most of the time when
// several workstations take counter numbers at once.
int esperarBloqueo(void *, int intentos)
{
    if (intentos >= 30000)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

PGconn *conexionPg(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type after libpq's struct.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.data());
}

sqlite3 *conexionSqlite(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

void prepararSqlite(QSqlDatabase &db)
{
    sqlite3 *conexion = conexionSqlite(db);
    if (!conexion)
        fallar(QStringLiteral("El controlador SQLite no entrega su conexión"));
    sqlite3_busy_handler(conexion, esperarBloqueo, nullptr);
}

thread_local qint64 vueltasDelHilo = 0;

} // namespace

Enlace::Identidad Enlace::Identidad::de(const QString &archivo)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(archivo).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {true, quint64(st.st_dev), quint64(st.st_ino)};
}

Enlace::Enlace(const QString &clave_, const CadenaConexion &c, const QString &archivo_, const Identidad &identidad_,
               bool alinear)
    : clave(clave_), nombre(QStringLiteral("vorta_%1").arg(++numeroConexion)), archivo(archivo_), motor(c.motor),
      identidad(identidad_)
{
    if (c.motor == Motor::SQLite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(archivo);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
        db.setHostName(c.servidor);
        if (c.puerto > 0)
            db.setPort(c.puerto);
        db.setDatabaseName(c.base);
        db.setUserName(c.usuario);
        db.setPassword(c.clave);
        // An idle connection is kept for minutes: probes on a quiet network link keep a
        // firewall from forgetting it and tell one whose server has gone, which then is
        // never lent (Enlace::vivo).
        db.setConnectOptions(
            QStringLiteral("connect_timeout=%1;keepalives_idle=60;keepalives_interval=10;keepalives_count=3").arg(c.espera));
        segundos = c.espera;
    }
    try {
        const auto desde = std::chrono::steady_clock::now();
        if (!db.isValid() || !db.open()) {
            // A server that let the whole limit pass without a word is a silent one, as one that
            // left a statement unanswered: told alike, and not waited for again in this action.
            if (motor == Motor::PostgreSQL && db.isValid()
                && std::chrono::steady_clock::now() - desde >= std::chrono::seconds(segundos)) {
                notarSilencioso(servidorDe(clave), textoCorte(*this));
                fallar(textoCorte(*this));
            }
            fallar(db.isValid() ? TextoError(db.lastError())
                                : QStringLiteral("No está instalado el controlador de la base de datos"));
        }
        if (motor == Motor::SQLite) {
            prepararSqlite(db);
            lite = conexionSqlite(db);
        } else {
            pg = conexionPg(db);
        }
        primera = primeraDeLaCorrida(clave, identidad);
        // Not bounded: building an index may take long on a large table, and start-up shows
        // how far it is.
        if (primera && alinear)
            Alinear_Indices(db, motor);
        if (pg) {
            guardia.socket = PQsocket(pg);
            guardia.limite = qint64(segundos) * 1000000000;
            Vigia::una().alta(&guardia);
            pool.postgres.insert(db.driver(), this);
        }
    } catch (...) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nombre);
        throw;
    }
}

Enlace::~Enlace()
{
    contarVueltas(false);
    sqlite3_finalize(version); // before the connection closes: it would not close with it
    // The driver frees on the server each statement kept prepared there: no longer than one
    // limit in all when the server has stopped answering.
    if (guardia.socket >= 0 && !guardia.cortada)
        guardia.vence = ahoraNs() + guardia.limite;
    preparadas.clear();
    consultas.clear();
    descartadas.clear();
    if (guardia.socket >= 0) {
        Vigia::una().baja(&guardia);
        pool.postgres.remove(db.driver());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(nombre);
}

void Enlace::contarVueltas(bool contar)
{
    PGconn *conexion = db.isOpen() ? pg : nullptr;
    if (contar == (traza_ != nullptr) || (contar && !conexion))
        return;
    if (!contar) {
        if (conexion)
            PQuntrace(conexion);
        fclose(traza_); // writes out what is left, counted
        traza_ = nullptr;
        return;
    }
    traza_ = fopencookie(this, "w", cookie_io_functions_t{nullptr, &Enlace::anotarTraza, nullptr, nullptr});
    if (!traza_)
        return;
    setvbuf(traza_, nullptr, _IONBF, 0); // counted as it is written
    PQtrace(conexion, traza_);
    PQsetTraceFlags(conexion, PQTRACE_SUPPRESS_TIMESTAMPS);
}

qint64 Enlace::vueltas() const
{
    return vueltas_;
}

// libpq writes a line of its trace for every message, beginning with "F" for one sent to the
// server and "B" for one received: the first received after one sent ends an exchange.
ssize_t Enlace::anotarTraza(void *enlace, const char *datos, size_t largo)
{
    auto *e = static_cast<Enlace *>(enlace);
    for (size_t i = 0; i < largo; ++i) {
        if (e->inicioLinea_ && datos[i] == 'F') {
            e->enviado_ = true;
        } else if (e->inicioLinea_ && datos[i] == 'B' && e->enviado_) {
            e->enviado_ = false;
            ++e->vueltas_;
            ++vueltasDelHilo;
        }
        e->inicioLinea_ = datos[i] == '\n';
    }
    return ssize_t(largo);
}

bool Enlace::vivo(const Identidad &actual) const
{
    if (!db.isOpen())
        return false;
    if (motor == Motor::SQLite) {
        // The file may have been replaced (a compaction, a restored copy): the connection
        // would still see the old one.
        return actual == identidad;
    }
    if (!pg || guardia.cortada || PQstatus(pg) != CONNECTION_OK || PQtransactionStatus(pg) != PQTRANS_IDLE)
        return false;
    // Nothing comes on an idle connection unless the server is closing it (or has gone).
    pollfd espera{PQsocket(pg), POLLIN, 0};
    return ::poll(&espera, 1, 0) == 0;
}

bool Enlace::liberar()
{
    for (auto &[sql, q] : preparadas)
        q->finish();
    for (const QString &sql : usadas)
        if (const auto it = consultas.find(sql); it != consultas.end())
            it->second.q->finish();
    usadas.clear();
    usosAlDevolver = usos;
    if (!db.isOpen())
        return false;
    if (motor == Motor::SQLite) {
        sqlite3 *h = lite;
        if (!h)
            return false;
        // A statement still running would keep the file locked for the other workstations.
        for (sqlite3_stmt *st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
            if (sqlite3_stmt_busy(st))
                return false;
        if (!sqlite3_get_autocommit(h))
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return sqlite3_get_autocommit(h) != 0;
    }
    if (!pg || guardia.cortada || PQstatus(pg) != CONNECTION_OK)
        return false;
    const Espera_Servidor espera(this);
    leerPendiente(pg);
    const PGTransactionStatusType estado = PQtransactionStatus(pg);
    if (estado == PQTRANS_INTRANS || estado == PQTRANS_INERROR)
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    descartadas.clear();
    return !guardia.cortada && PQstatus(pg) == CONNECTION_OK && PQtransactionStatus(pg) == PQTRANS_IDLE;
}

qint64 Conexion::Vueltas() const
{
    return enlace_ ? enlace_->vueltas() : 0;
}

qint64 Conexion::Vueltas_Del_Hilo()
{
    return vueltasDelHilo;
}
