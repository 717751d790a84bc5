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
