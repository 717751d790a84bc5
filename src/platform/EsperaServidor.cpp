// The watch on a silent server: the thread that cuts a PostgreSQL connection whose server keeps a
// statement waiting past its limit (Espera_Servidor), the servers the operator's action under way
// found silent, the databases an action does not try again (Sin_Reintentos), and what waits for
// the action's end (Al_Fin_De_Accion). Declared in Conexion.h.

#include "platform/Enlace.h"

#include "platform/RuntimeError.h"

#include <QPointer>
#include <QSqlDriver>
#include <QThread>
#include <chrono>
#include <limits>
#include <sys/socket.h>
#include <thread>

namespace Conexiones {

thread_local Sin_Reintentos *reintentosDelHilo = nullptr;

qint64 ahoraNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Vigia &Vigia::una()
{
    static Vigia *const vigia = new Vigia;
    return *vigia;
}

void Vigia::alta(Enlace::Guardia *guardia)
{
    const std::lock_guard<std::mutex> guard(mutex_);
    guardias_.push_back(guardia);
    cambio_.notify_one();
}

void Vigia::baja(Enlace::Guardia *guardia)
{
    const std::lock_guard<std::mutex> guard(mutex_);
    std::erase(guardias_, guardia);
}

Vigia::Vigia()
{
    std::thread([this] { vigilar(); }).detach();
}

void Vigia::vigilar()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (guardias_.empty()) {
            cambio_.wait(lock);
            continue;
        }
        const qint64 ahora = ahoraNs();
        qint64 despertar = std::numeric_limits<qint64>::max();
        for (Enlace::Guardia *g : guardias_) {
            qint64 vence = g->vence.load();
            // A statement that ended meanwhile leaves another value: it is not cut.
            if (vence != 0 && vence <= ahora && g->vence.compare_exchange_strong(vence, 0)) {
                g->cortada = true;
                ::shutdown(g->socket, SHUT_RDWR);
            } else {
                despertar = std::min(despertar, vence != 0 ? vence : ahora + g->limite);
            }
        }
        using Reloj = std::chrono::steady_clock;
        cambio_.wait_until(lock, Reloj::time_point(std::chrono::duration_cast<Reloj::duration>(
                                     std::chrono::nanoseconds(despertar))));
    }
}

QString textoCorte(const Enlace &e)
{
    return QStringLiteral("El servidor de la base de datos no respondió en %1 s: se cortó la conexión.")
        .arg(e.segundos);
}

} // namespace Conexiones

using namespace Conexiones;

void Enlace::cortar()
{
    cortadaVista = true;
    if (guardia.socket >= 0 && !guardia.cortada.exchange(true))
        ::shutdown(guardia.socket, SHUT_RDWR);
}

Sin_Reintentos::Sin_Reintentos() : activo_(!reintentosDelHilo)
{
    if (activo_)
        reintentosDelHilo = this;
}

Sin_Reintentos::~Sin_Reintentos()
{
    if (activo_)
        reintentosDelHilo = nullptr;
}

namespace {

thread_local quint64 cortadasDelHilo = 0;

// The servers a statement was cut on during the action under way on this thread, each with the
// cut's text, until control returns to the event loop that dispatched the action. A box the
// action shows runs a loop of its own: the operator's answer there is still the action.
struct Silenciosos {
    QHash<QString, QString> servidores;
    // Deleted later: Qt does so once control is back in the loop that was running when it
    // was asked, never in a loop nested in the action.
    QPointer<QObject> finDeAccion;
};
thread_local Silenciosos silenciosos;

bool enBucle()
{
    return QThread::currentThread()->loopLevel() > 0;
}

} // namespace

QString Conexiones::servidorDe(const QString &clave)
{
    return clave.section(QLatin1Char('\n'), 0, 2);
}

void Conexiones::notarSilencioso(const QString &servidor, const QString &corte)
{
    // Without a running loop there is no action to bound the note by (a thread of its own, a
    // caller outside the event loop): every opening tries again, as before.
    if (!enBucle())
        return;
    silenciosos.servidores.insert(servidor, corte);
    if (!silenciosos.finDeAccion) {
        silenciosos.finDeAccion = new QObject;
        QObject::connect(silenciosos.finDeAccion, &QObject::destroyed, [] { silenciosos.servidores.clear(); });
        silenciosos.finDeAccion->deleteLater();
    }
}

bool Al_Fin_De_Accion(std::function<void()> fin)
{
    if (!enBucle())
        return false;
    auto *marca = new QObject;
    QObject::connect(marca, &QObject::destroyed, std::move(fin));
    marca->deleteLater();
    return true;
}

QString Conexiones::corteDelServidor(const QString &servidor)
{
    if (silenciosos.servidores.isEmpty())
        return {};
    // Every loop has ended since: so has the action.
    if (!enBucle()) {
        silenciosos.servidores.clear();
        return {};
    }
    return silenciosos.servidores.value(servidor);
}

quint64 Conexion::Cortadas_Del_Hilo()
{
    return cortadasDelHilo;
}

Espera_Servidor::Espera_Servidor(Enlace *enlace) : enlace_(enlace && enlace->guardia.socket >= 0 ? enlace : nullptr)
{
    if (!enlace_)
        return;
    ++enlace_->esperas;
    if (!enlace_->guardia.cortada)
        enlace_->guardia.vence = ahoraNs() + enlace_->guardia.limite;
}

Espera_Servidor::Espera_Servidor(const QSqlDriver *driver) : Espera_Servidor(pool.postgres.value(driver))
{
}

Espera_Servidor::Espera_Servidor(const QSqlDatabase &db) : Espera_Servidor(db.driver())
{
}

Espera_Servidor::~Espera_Servidor()
{
    if (!enlace_)
        return;
    Enlace &e = *enlace_;
    // The statement of an outer one goes on: it has the whole limit again.
    e.guardia.vence = --e.esperas > 0 && !e.guardia.cortada ? ahoraNs() + e.guardia.limite : 0;
    if (!e.guardia.cortada || e.cortadaVista)
        return;
    e.cortadaVista = true;
    ++cortadasDelHilo;
    if (reintentosDelHilo)
        reintentosDelHilo->fallidas_.insert(e.clave,
                                            std::make_exception_ptr(RuntimeError(textoCorte(e), ErrorDatos::Operacion)));
    // The server that stopped answering keeps the idle ones waiting as well, and a new one:
    // the action under way waits for it once.
    for (const std::shared_ptr<Enlace> &otra : pool.libres)
        if (otra->clave == e.clave)
            otra->cortar();
    notarSilencioso(servidorDe(e.clave), textoCorte(e));
}

void Espera_Servidor::Comprobar() const
{
    if (enlace_ && enlace_->guardia.cortada)
        fallar(textoCorte(*enlace_));
}
