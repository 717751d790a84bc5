#include "foundation/ArchivoBase.h"

#include "platform/Conexion.h"
#include "platform/MotivoSistema.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace {

// Error numbers of the messages: file not found, path or file access.
constexpr int kNoEncontrado = 53;
constexpr int kAcceso = 75;
constexpr int kNoIntegra = 3049;

std::filesystem::path rutaNativa(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// What a failure of the SQLite engine means for the copy, in the program's language: the
// engine words it in English. By its primary result code.
QString Motivo_Sqlite(const QSqlError &error)
{
    enum {
        Permiso = 3,
        Ocupada = 5,
        Bloqueada = 6,
        SoloLectura = 8,
        EntradaSalida = 10,
        Corrupta = 11,
        Llena = 13,
        NoAbre = 14,
        Autorizacion = 23,
        NoEsBase = 26
    };
    const int codigo = error.nativeErrorCode().toInt() & 0xFF;
    switch (codigo) {
    case Ocupada:
    case Bloqueada:
        return QStringLiteral("Otro programa está escribiendo en la base de datos y la tiene bloqueada. Intente de "
                              "nuevo en unos momentos.");
    case Llena:
        return QStringLiteral("No hay espacio suficiente en el disco.");
    case NoAbre:
        return QStringLiteral("No se puede abrir la base de datos o crear el archivo de la copia.");
    case Permiso:
    case SoloLectura:
    case Autorizacion:
        return QStringLiteral("No hay permiso para leer la base de datos o escribir la copia.");
    case EntradaSalida:
        return QStringLiteral("Falló la lectura o la escritura en el disco.");
    case Corrupta:
    case NoEsBase:
        return QStringLiteral("El archivo de la base de datos está dañado.");
    default:
        return QStringLiteral("El motor de la base de datos informó el error %1.").arg(codigo);
    }
}

// One connection of its own on a database file, closed and removed when the object goes.
class ConexionArchivo
{
public:
    explicit ConexionArchivo(const QString &archivo, bool soloLectura)
        : nombre_(QStringLiteral("archivo-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre_);
        db.setDatabaseName(archivo);
        QString opciones = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(ArchivoBase::ESPERA_BLOQUEO_MS);
        if (soloLectura)
            opciones += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(opciones);
        if (!db.open())
            throw RuntimeError(Motivo_Sqlite(db.lastError()), ErrorDatos::Operacion);
    }
    ~ConexionArchivo()
    {
        QSqlDatabase::database(nombre_, false).close();
        QSqlDatabase::removeDatabase(nombre_);
    }
    ConexionArchivo(const ConexionArchivo &) = delete;
    ConexionArchivo &operator=(const ConexionArchivo &) = delete;

    // Runs one statement; gives the first column of its first row.
    QVariant ejecutar(const QString &sql, const QVariantList &valores = {}) const
    {
        QSqlQuery q(QSqlDatabase::database(nombre_, false));
        q.prepare(sql);
        for (const QVariant &v : valores)
            q.addBindValue(v);
        if (!q.exec())
            throw RuntimeError(Motivo_Sqlite(q.lastError()), ErrorDatos::Operacion);
        return q.next() ? q.value(0) : QVariant();
    }

private:
    QString nombre_;
};

void volcar(const QString &origen, const QString &temporal, const QString &destino)
{
    if (QFileInfo::exists(temporal) && !QFile::remove(temporal))
        throw RuntimeError(QStringLiteral("No se puede eliminar el archivo temporal ") + temporal, kAcceso);
    if (!QFileInfo(origen).isFile())
        throw RuntimeError(QStringLiteral("No se encuentra el archivo ") + QDir::toNativeSeparators(origen), kNoEncontrado);
    // VACUUM INTO reads one consistent snapshot, whatever other connections are doing.
    ConexionArchivo(origen, false).ejecutar(QStringLiteral("VACUUM INTO ?"), {temporal});
    if (ConexionArchivo(temporal, true).ejecutar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
        throw RuntimeError(QStringLiteral("La copia de la base de datos no es íntegra"), kNoIntegra);
    std::error_code fallo;
    std::filesystem::rename(rutaNativa(temporal), rutaNativa(destino), fallo);
    if (fallo)
        throw RuntimeError(QStringLiteral("No se puede reemplazar ") + QDir::toNativeSeparators(destino)
                               + QStringLiteral(": ") + Motivo_Sistema(fallo) + QLatin1Char('.'),
                           kAcceso);
}

} // namespace

namespace ArchivoBase {

void Volcar(const QString &origen, const QString &temporal, const QString &destino)
{
    try {
        volcar(origen, temporal, destino);
    } catch (const RuntimeError &) {
        QFile::remove(temporal);
        throw;
    }
}

} // namespace ArchivoBase

QString Copiar_Base_Datos(const QString &origen, const QString &destino)
{
    // Replacing the database in use by a copy of itself would lose what others write meanwhile.
    const QFileInfo fuente(origen);
    if (fuente.isFile() && QFileInfo::exists(destino)
        && QFileInfo(destino).canonicalFilePath() == fuente.canonicalFilePath())
        return QStringLiteral("El destino es la misma base de datos.");
    // The copy is written beside its destination, so that taking its name is a rename.
    const QString parcial =
        destino + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".tmp");
    try {
        ArchivoBase::Volcar(origen, parcial, destino);
        return {};
    } catch (const RuntimeError &e) {
        return e.description();
    }
}
