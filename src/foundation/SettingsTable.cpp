#include "foundation/Settings.h"

#include "platform/RuntimeError.h"

// The settings table lives in the database; until the database layer reaches it, a table
// read or write fails as a missing table would.
QVariant Leer_Config_Tabla(const QString &, const QVariant &)
{
    throw RuntimeError(QStringLiteral("No hay conexión con la tabla de configuración"));
}

void Guardar_Config_Tabla(const QString &, const QVariant &)
{
    throw RuntimeError(QStringLiteral("No hay conexión con la tabla de configuración"));
}
