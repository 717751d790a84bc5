#pragma once

#include "common/TestDatabase.h"

#include <QDate>
#include <QString>

// The day the document checks of the tests run on.
inline const QDate kHoy(2026, 12, 14);

// Driver 123 JUAN, chassis AAA111 with its horn, trailer TRL1: every document due in a month.
inline void vehiculoEnRegla(const TestDatabase &base)
{
    const QDate mes = kHoy.addMonths(1);
    const auto tabla = [](const char *palabra) { return TestDatabase::tablaDe(QString::fromLatin1(palabra)); };
    base.ejecutar("INSERT INTO " + tabla("Choferes")
                      + " (DNI, NOMBRE, CARNET, VPOLIZA, VRECIBO) VALUES (123, 'JUAN', ?, ?, ?)",
                  {mes, mes, mes});
    base.ejecutar("INSERT INTO " + tabla("Chasis")
                      + " (PATENTE, VRTECNICA, VPOLIZA, VRECIBO, BOCINA) VALUES ('AAA111', ?, ?, ?, ?)",
                  {mes, mes, mes, true});
    base.ejecutar("INSERT INTO " + tabla("Acoplados") + " (PATENTE, VRTECNICA, VPOLIZA, VRECIBO) VALUES ('TRL1', ?, ?, ?)",
                  {mes, mes, mes});
}
