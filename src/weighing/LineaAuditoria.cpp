#include "weighing/LineaAuditoria.h"

#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "platform/Paths.h"
#include "weighing/RegistroPendiente.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

QString palabra(bool valor)
{
    return valor ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
}

} // namespace

QString Linea_Auditoria(const Datos_Auditoria &d)
{
    return QStringList{d.Ticket,
                       Patente_Registro(d.Patente),
                       d.Acoplado,
                       Texto_Numero(Numero_Registro(d.DNI)),
                       d.Chofer,
                       palabra(d.Controlado),
                       palabra(d.Resultado),
                       Texto_Fecha(d.Momento.date()),
                       Texto_Hora(d.Momento.time()),
                       d.Usuario}
        .join(QStringLiteral(", "));
}

QString Archivo_Captura()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/Vorta.log");
#else
    return Paths::inProgramFolder(QStringLiteral("Vorta.log"));
#endif
}

namespace {

// The capture log as its name is written, before any look for it under another case.
QString Archivo_Captura_Escrito()
{
#ifdef Q_OS_WIN
    return Archivo_Captura();
#else
    return Paths::programFolder() + QStringLiteral("/Vorta.log");
#endif
}

// Appends `bytes` to the file `ruta`, which `crear` makes when it is missing; false when the
// file cannot be opened.
bool Anexar(const QString &ruta, const QByteArray &bytes, bool crear)
{
#ifdef Q_OS_UNIX
    // One call opens and one writes: Qt's file asks the system twice for the file's state and
    // moves to its end before it writes, and a line is written at every press.
    const int archivo =
        ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | (crear ? O_CREAT : 0), 0666);
    if (archivo < 0)
        return false;
    for (qsizetype hecho = 0; hecho < bytes.size();) {
        const ssize_t n = ::write(archivo, bytes.constData() + hecho, size_t(bytes.size() - hecho));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        hecho += n;
    }
    ::close(archivo);
    return true;
#else
    QFile log(ruta);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | (crear ? QIODevice::NotOpen : QIODevice::ExistingOnly)))
        return false;
    log.write(bytes);
    return true;
#endif
}

} // namespace

void Escribir_Captura(const QString &linea)
{
    const QByteArray bytes = (linea + QStringLiteral("\r\n")).toLatin1();
    // The log as named is what nearly every press finds: it is opened without a look first.
    if (!Anexar(Archivo_Captura_Escrito(), bytes, false))
        Anexar(Archivo_Captura(), bytes, true);
}
