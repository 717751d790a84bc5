#include "platform/ActualizacionIndices.h"

#include <QFile>
#include <QLockFile>
#include <QSqlQuery>
#include <fcntl.h>
#include <sys/stat.h>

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

} // namespace

Actualizacion_Indices::Actualizacion_Indices() = default;

Actualizacion_Indices::~Actualizacion_Indices()
{
    Soltar();
}

bool Actualizacion_Indices::Abrir(const QString &cadena)
{
    return conexion_.AbrirParaAlinear(cadena);
}

QList<Paso_Indices> Actualizacion_Indices::Pasos() const
{
    return Pasos_Indices(conexion_.db(), conexion_.motor());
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
    // A long upgrade's lock file stays fresh for the other workstations.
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
