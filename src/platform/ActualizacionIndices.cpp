#include "platform/ActualizacionIndices.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QSqlQuery>
#include <QThread>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <exception>

namespace {

// The advisory lock key of the index upgrade on PostgreSQL: "Vorta" in ASCII, which no other
// program is likely to take in the same database.
constexpr qint64 kClaveAsesora = 0x566F727461;

// Runs pg_try_advisory_lock or pg_advisory_unlock on that key: whether it did.
bool Asesor(const QSqlDatabase &db, const char *funcion)
{
    QSqlQuery q(db);
    Consultar(q, QStringLiteral("SELECT %1(%2)").arg(QLatin1String(funcion)).arg(kClaveAsesora), {});
    return q.next() && q.value(0).toBool();
}

// Runs `trabajo` on a connection of its own to `cadena` (one that never aligns the indexes
// itself), on a thread of its own, while this thread serves its events until it ends; what it
// throws is thrown here. The events are served as a window's owner serves them while it works,
// with no loop that could be taken for a window's own.
void Aparte(const QString &cadena, const std::function<void(Conexion &)> &trabajo)
{
    std::exception_ptr fallo;
    std::atomic<bool> listo{false};
    QAbstractEventDispatcher *despachador = QAbstractEventDispatcher::instance();
    QThread *hilo = QThread::create([&] {
        try {
            Conexion conexion;
            conexion.AbrirParaAlinear(cadena);
            trabajo(conexion);
        } catch (...) {
            fallo = std::current_exception();
        }
        // Qt's connections belong to their thread: closed before it ends.
        Conexion::CerrarInactivas(std::chrono::milliseconds(0));
        listo = true;
        if (despachador)
            despachador->wakeUp();
    });
    hilo->start();
    while (!listo)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    hilo->wait();
    delete hilo;
    if (fallo)
        std::rethrow_exception(fallo);
}

} // namespace

Actualizacion_Indices::Actualizacion_Indices() = default;

Actualizacion_Indices::~Actualizacion_Indices()
{
    Soltar();
}

bool Actualizacion_Indices::Abrir(const QString &cadena)
{
    cadena_ = cadena;
    return conexion_.AbrirParaAlinear(cadena);
}

QList<Paso_Indices> Actualizacion_Indices::Pasos() const
{
    return Estado().pasos;
}

Estado_Indices Actualizacion_Indices::Estado() const
{
    return Leer_Estado_Indices(conexion_.db(), conexion_.motor());
}

Estado_Indices Actualizacion_Indices::Estado_Aparte() const
{
    Estado_Indices estado;
    Aparte(cadena_, [&](Conexion &conexion) {
        estado = Leer_Estado_Indices(conexion.db(), conexion.motor());
        // Its steps would run on a connection that is closed by then.
        estado.pasos.clear();
    });
    return estado;
}

bool Actualizacion_Indices::Tomar()
{
    if (conexion_.motor() == Motor::PostgreSQL) {
        if (!asesor_)
            asesor_ = Asesor(conexion_.db(), "pg_try_advisory_lock");
        return asesor_;
    }
    if (!archivo_) {
        archivo_ = std::make_unique<QLockFile>(conexion_.db().databaseName() + QStringLiteral(".actualizando"));
        archivo_->setStaleLockTime(kCaducaMarca);
    }
    // A folder that takes no lock file takes no journal either: the steps fail there, and are
    // logged, without another workstation to wait for.
    return archivo_->isLocked() || archivo_->tryLock(0) || archivo_->error() != QLockFile::LockFailedError;
}

void Actualizacion_Indices::Dar(const Paso_Indices &paso)
{
    Dar_Paso(paso);
    Renovar();
}

void Actualizacion_Indices::Dar_Aparte(const QString &indice)
{
    Aparte(cadena_, [&](Conexion &conexion) {
        for (const Paso_Indices &paso : Leer_Estado_Indices(conexion.db(), conexion.motor()).pasos)
            if (paso.indice == indice)
                Dar_Paso(paso);
    });
    Renovar();
}

void Actualizacion_Indices::Renovar()
{
    if (archivo_ && archivo_->isLocked())
        ::utimensat(AT_FDCWD, QFile::encodeName(archivo_->fileName()).constData(), nullptr, 0);
}

void Actualizacion_Indices::Soltar()
{
    if (archivo_)
        archivo_->unlock();
    if (asesor_ && conexion_.IsOpen()) {
        try {
            Asesor(conexion_.db(), "pg_advisory_unlock");
        } catch (const std::exception &) {
            // The session's end gives it back.
        }
    }
    asesor_ = false;
}
