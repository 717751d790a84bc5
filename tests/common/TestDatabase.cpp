#include "common/TestDatabase.h"

#include "foundation/Globals.h"
#include "foundation/Settings.h"

void direccionarTablas(const TestDatabase &base)
{
    for (const QString &palabra : Palabras_Tabla())
        Fijar_Tabla(palabra, base.cadena(), TestDatabase::tablaDe(palabra));
}

void DatabaseTest::SetUp()
{
    EngineDatabaseTest::SetUp();
    if (HasFatalFailure())
        return;
    direccionarTablas(*base);
    for (const QString &palabra : Palabras_Tabla()) {
        Guardar_Config(QStringLiteral("BaseDeDatos"), QStringLiteral("DataCS") + palabra, base->cadena(), true);
        Guardar_Config(QStringLiteral("BaseDeDatos"), QStringLiteral("DataTb") + palabra, TestDatabase::tablaDe(palabra),
                       true);
    }
}

void DatabaseTest::TearDown()
{
    for (const QString &palabra : Palabras_Tabla())
        Fijar_Tabla(palabra, QString(), QString());
    EngineDatabaseTest::TearDown();
}
