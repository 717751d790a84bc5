#pragma once

#include "common/EngineDatabase.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cstdio>

// A restore made while the program runs: a copy of a test's SQLite database as it stands now
// (Copiar_Base), put later in the place of the database's file (Poner_Copia), so that the file
// the program opened is no longer the one its name gives.
inline void Copiar_Base(const TestDatabase &base, const QString &copia)
{
    base.ejecutar(QStringLiteral("VACUUM INTO ?"), {copia});
}

inline void Poner_Copia(const QString &copia, const QString &archivo)
{
    ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(archivo).constData()), 0);
}
