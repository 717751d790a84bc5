#pragma once

#include "common/EngineDatabase.h"

// Points all 15 table words at the database (the word Global at table Tabla_Global).
void direccionarTablas(const TestDatabase &base);

// A test with a fresh program folder (the working directory) holding "data.db" made from the
// SQLite schema, every table address set to it through Fijar_Tabla and written, scrambled,
// into the settings file's section "BaseDeDatos".
class DatabaseTest : public EngineDatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

// The same on each engine (see VORTA_ON_BOTH_ENGINES).
using BothEnginesTest = OnBothEngines<DatabaseTest>;

// A text of `n` characters that no engine compresses (PostgreSQL stores a repeated text in
// a few bytes, in its rows and in its indexes): letters, Spanish ones among them, digits and
// blanks in an order that does not repeat; `semilla` makes another text.
QString Texto_Incompresible(int n, quint32 semilla = 1);
