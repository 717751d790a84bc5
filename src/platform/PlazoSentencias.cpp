// Statement deadlines and stops: Plazo_Sentencias and Parada_Sentencias, declared in Conexion.h.

#include "platform/Enlace.h"

#include <QSqlQuery>

namespace Conexiones {

// A statement begun past the deadline of a Plazo_Sentencias fails before it runs: a PostgreSQL
// server would give it the whole statement_timeout, and SQLite's progress handler would let a
// short one through.
void exigirPlazo(const Enlace &e)
{
    if (e.plazo && e.plazo->hasExpired())
        fallar(QStringLiteral("La sentencia no terminó a tiempo."));
}

} // namespace Conexiones

using namespace Conexiones;

namespace {

int pasadoDelPlazo(void *hasta)
{
    return static_cast<const QDeadlineTimer *>(hasta)->hasExpired() ? 1 : 0;
}

int pedidaLaParada(void *parar)
{
    return (*static_cast<const std::function<bool()> *>(parar))() ? 1 : 0;
}

} // namespace

Parada_Sentencias::Parada_Sentencias(const Conexion &conexion, std::function<bool()> parar)
    : enlace_(conexion.IsOpen() ? conexion.enlace_ : nullptr), parar_(std::move(parar)), cancelacion_(nullptr, PQfreeCancel)
{
    if (enlace_ && enlace_->lite)
        sqlite3_progress_handler(enlace_->lite, 1000, pedidaLaParada, &parar_);
    if (enlace_ && enlace_->pg)
        cancelacion_.reset(PQgetCancel(enlace_->pg));
}

void Parada_Sentencias::Parar() const
{
    if (!enlace_)
        return;
    // Both are safe from another thread while the connection is open, which this object's
    // caller guarantees while it lives.
    if (enlace_->lite) {
        sqlite3_interrupt(enlace_->lite);
    } else if (cancelacion_) {
        char error[256];
        PQcancel(cancelacion_.get(), error, int(sizeof error));
    }
}

Parada_Sentencias::~Parada_Sentencias()
{
    if (enlace_ && enlace_->lite)
        sqlite3_progress_handler(enlace_->lite, 0, nullptr, nullptr);
}

Plazo_Sentencias::Plazo_Sentencias(const Conexion &conexion, QDeadlineTimer hasta)
    : enlace_(conexion.IsOpen() ? conexion.enlace_ : nullptr), hasta_(hasta)
{
    if (!enlace_ || hasta_.isForever())
        return;
    Enlace &e = *enlace_;
    if (e.lite) {
        // Looked at every thousand steps of the engine's program: a few microseconds apart.
        sqlite3_progress_handler(e.lite, 1000, pasadoDelPlazo, &hasta_);
    } else if (e.pg && PQtransactionStatus(e.pg) == PQTRANS_IDLE) {
        // Set for a transaction of its own, which its end undoes whatever happened in it: a
        // setting put back by a statement of its own would stay on the connection, and stop
        // every later statement of any window, were that statement itself stopped.
        const Espera_Servidor espera(&e);
        const qint64 ms = std::max<qint64>(1, hasta_.remainingTime());
        QSqlQuery(e.db).exec(QStringLiteral("BEGIN; SET LOCAL statement_timeout = %1").arg(ms));
        transaccion_ = PQtransactionStatus(e.pg) != PQTRANS_IDLE;
    }
    e.plazo = &hasta_;
}

Plazo_Sentencias::~Plazo_Sentencias()
{
    if (!enlace_ || !enlace_->plazo)
        return;
    Enlace &e = *enlace_;
    e.plazo = nullptr;
    if (e.lite)
        sqlite3_progress_handler(e.lite, 0, nullptr, nullptr);
    if (transaccion_) {
        const Espera_Servidor espera(&e);
        // The end of a forward-only answer left unread keeps the connection busy.
        leerPendiente(e.pg);
        QSqlQuery(e.db).exec(QStringLiteral("ROLLBACK"));
    }
}
