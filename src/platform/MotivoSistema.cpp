/*
 * Turns the numeric value of a system error into a short Spanish reason, grouping errno codes that
 * mean the same thing to the user, with the number itself for any other code.
 */
#include "platform/MotivoSistema.h"

#include <cerrno>

QString Motivo_Sistema(const std::error_code &fallo)
{
    switch (fallo.value()) {
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para escribir en su carpeta");
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
        return QStringLiteral("es una carpeta");
    case ENOTDIR:
    case ENOENT:
        return QStringLiteral("su carpeta no existe");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no hay espacio suficiente en el disco");
    default:
        // Only the value is read, never the category, so a code from another category is matched
        // as if it were errno.
        return QStringLiteral("error %1 del sistema").arg(fallo.value());
    }
}
