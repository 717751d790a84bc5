#pragma once

#include "common/ProgramFolder.h"
#include "platform/Conexion.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

// A fresh database made from the schema of one engine, for one test:
// SQLite: the file "data.db" in the given folder;
// PostgreSQL: a new database on the server named by the environment variable VORTA_TEST_PG
// (an ADO connection string to that server's "postgres" database, set by scripts/test),
// dropped again when the object goes. Without VORTA_TEST_PG creating it fails the test.
class TestDatabase
{
public:
    TestDatabase(Motor motor, const QString &folder);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool ok() const { return !cadena_.isEmpty(); }
    QString error() const { return error_; }
    // The ADO connection string of the database.
    QString cadena() const { return cadena_; }
    Motor motor() const { return motor_; }

    // Runs one statement on the database; fails the test on error.
    void ejecutar(const QString &sql, const QVariantList &valores = {}) const;
    // First column of the first row of a query (an invalid value when there is none).
    QVariant valor(const QString &sql, const QVariantList &valores = {}) const;

    // The name of the table of a table word, as the schema creates it.
    static QString tablaDe(const QString &palabra);
    // The schema file of an engine in the source tree's assets/.
    static QString archivoEsquema(Motor motor);

private:
    Motor motor_;
    QString cadena_;
    QString error_;
    QString basePg_; // name of the PostgreSQL database to drop
};

// A test with a fresh program folder (the working directory) and a fresh database of one
// engine in `base`; nothing of the program's settings or table addresses is touched.
class EngineDatabaseTest : public ProgramFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    virtual Motor motorDePrueba() const { return Motor::SQLite; }

    std::unique_ptr<TestDatabase> base;
};

// A database test run on each engine: tests written with TEST_P run on SQLite and on
// PostgreSQL once the suite is instantiated with VORTA_ON_BOTH_ENGINES(Suite).
template <class Fixture>
class OnBothEngines : public Fixture, public ::testing::WithParamInterface<Motor>
{
protected:
    Motor motorDePrueba() const override { return GetParam(); }
};

std::string nombreMotor(const ::testing::TestParamInfo<Motor> &info);

#define VORTA_ON_BOTH_ENGINES(Suite)                                                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(Motor::SQLite, Motor::PostgreSQL), nombreMotor)

// Runs `trabajo` for stations 0 to n - 1 at the same time, each on a thread of its own (and so
// on connections of its own), and gives the description of the failure each one ended with
// (empty when none).
std::vector<QString> En_Estaciones(int n, const std::function<void(int)> &trabajo);

// The plan of `sql` with its "?" bound to `valores`; on PostgreSQL the plan made without the
// values, as a statement kept prepared may run, with every way the index can serve preferred
// (a small table is otherwise read whole and sorted).
QString Plan(const TestDatabase &base, const QString &sql, const QVariantList &valores);
// The same as a paged list's statement runs on PostgreSQL: one plan for every value, without
// parallel workers, a sort where the server finds it cheaper, a table read whole only where
// nothing else serves (a small table is otherwise read whole at any rate).
QString Plan_Guardado(const TestDatabase &base, const QString &sql, const QVariantList &valores);

// As when the program starts again: the idle connections close, and the next connection to
// each database is the run's first, which looks at its indexes afresh.
void Nueva_Corrida();

// Statements the connection holds prepared whose text contains `parte`: on PostgreSQL as the
// server lists them, on SQLite as the library does.
int Preparadas(const Conexion &c, const QString &parte);
// The text of the statement the connection holds prepared whose text contains `parte` (the empty
// text when it holds none), with a "?" for each value as the program wrote it: for Plan.
QString Preparada(const Conexion &c, const QString &parte);

// Counts what the pooled connection of `cadena` runs from its creation on: `de(parte)` is how
// often a statement whose text contains `parte` (in any case) ran since. On SQLite every statement is seen;
// on PostgreSQL those kept prepared on the connection (as the program's queries are), by the
// server's own count of their executions.
class Corridas
{
public:
    explicit Corridas(const QString &cadena);
    // The same for a connection a window holds open through the count, as long as it does.
    explicit Corridas(const Conexion &conexion);
    ~Corridas();
    Corridas(const Corridas &) = delete;
    Corridas &operator=(const Corridas &) = delete;
    int de(const QString &parte) const;

private:
    // Executions of each statement kept on PostgreSQL connection `c`, by its text.
    static QHash<QString, qint64> ejecucionesPg(const Conexion &c);

    void empezar();
    // Calls `f` with the connection counted, opened by `cadena_` for a pooled one.
    template <class F> auto conEnlace(F &&f) const;

    QString cadena_;
    const Conexion *conexion_ = nullptr;
    QHash<QString, qint64> antes_;
    QStringList vistas_;
};
