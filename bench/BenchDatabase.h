#pragma once
// A database made from the schema for a benchmark run: on SQLite a file in a temporary folder,
// on PostgreSQL a database on the server named by VORTA_TEST_PG (scripts/with-postgres). The
// set-up the benchmarks share goes through here: the engine of a benchmark's argument, its
// database made once a run (or the benchmark skipped), tables filled from a series, a program
// folder.
#include "BenchMain.h"
#include "Condiciones.h"
#include "platform/Conexion.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <mutex>

// `cs` for a bench's own long statements, filling a table of a million rows or copying a
// database: they take longer than a PostgreSQL connection waits for its server by default, and
// this one waits as long as a connection string lets it.
inline QString esperaLarga(const QString &cs)
{
    return CadenaConexion::leer(cs).motor == Motor::PostgreSQL ? cs + QStringLiteral(";Connect Timeout=3600") : cs;
}

// The connection string of a new database `nombre` of that engine made from the schema (on
// SQLite the file `nombre`.db in `carpeta`), handed to `preparar`; empty text (after a line on
// stderr) when it cannot be made.
template <typename Preparar>
QString nuevaBaseBench(Motor motor, const QString &carpeta, const QString &nombre, Preparar preparar)
{
    QString cs;
    try {
        if (motor == Motor::SQLite) {
            const QString file = QDir(carpeta).filePath(nombre + QStringLiteral(".db"));
            QFile empty(file);
            if (!empty.open(QIODevice::WriteOnly))
                throw RuntimeError(QStringLiteral("No se puede crear ") + file);
            empty.close();
            cs = QStringLiteral("Provider=SQLite;Data Source=") + file;
        } else {
            const QString server = qEnvironmentVariable("VORTA_TEST_PG");
            if (server.isEmpty())
                return {};
            Conexion admin;
            admin.Open(esperaLarga(server));
            admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
            admin.Execute(QStringLiteral("CREATE DATABASE %1").arg(nombre));
            cs = server;
            cs.replace(QStringLiteral("Database=postgres"), QStringLiteral("Database=") + nombre);
        }
        Conexion c;
        c.Open(esperaLarga(cs));
        c.ExecuteScript(
            QStringLiteral(VORTA_SOURCE_DIR "/assets/")
            + (motor == Motor::SQLite ? QStringLiteral("schema-sqlite.sql") : QStringLiteral("schema-postgresql.sql")));
        preparar(c);
    } catch (const RuntimeError &e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        cs.clear();
    }
    return cs;
}

inline QString nuevaBaseBench(Motor motor, const QString &carpeta, const QString &nombre)
{
    return nuevaBaseBench(motor, carpeta, nombre, [](Conexion &) {});
}

// The same made once per run, in a folder of the run.
template <typename Preparar>
QString benchDatabase(Motor motor, const QString &nombre, Preparar preparar)
{
    static std::mutex lock;
    static QTemporaryDir folder;
    static QHash<QString, QString> hechas;
    std::lock_guard<std::mutex> guard(lock);
    const QString clave = QString::number(int(motor)) + nombre;
    if (!hechas.contains(clave))
        hechas.insert(clave, nuevaBaseBench(motor, folder.path(), nombre, preparar));
    return hechas.value(clave);
}

// The engine a benchmark's argument `argumento` names: 0 SQLite, 1 PostgreSQL.
inline Motor motorDelBench(const benchmark::State &state, int argumento = 0)
{
    return state.range(argumento) == 0 ? Motor::SQLite : Motor::PostgreSQL;
}

// The database `nombre` of a benchmark on `motor`, made once a run by `preparar`; empty text,
// and the benchmark marked skipped, when it cannot be made.
template <typename Preparar>
QString baseDelBench(benchmark::State &state, Motor motor, const QString &nombre, Preparar preparar)
{
    const QString cs = benchDatabase(motor, nombre, preparar);
    if (cs.isEmpty())
        state.SkipWithError(motor == Motor::PostgreSQL ? "no database (PostgreSQL needs VORTA_TEST_PG)"
                                                       : "no database");
    return cs;
}

// `n` statements' worth of rows in one: `insert` reads the numbers 1 to n from a series n(i).
inline void insertarSerie(Conexion &c, int n, const QString &insert)
{
    if (n > 0)
        c.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n)
                  + insert);
}

// Clients 1 to n: code i, name "CLIENTE " followed by `desde` + i, tax number "30-" and i.
inline void llenarClientes(Conexion &c, int n, int desde = 0)
{
    insertarSerie(c, n,
                  QStringLiteral("INSERT INTO Clientes (CODIGO, NOMBRE, CUIT) SELECT i, 'CLIENTE ' || (%1 + i), '30-' || i "
                                 "FROM n")
                      .arg(desde));
}

// A fresh program folder that is also the working directory while the object lives; the
// working directory before it comes back at its end.
class CarpetaBench
{
public:
    CarpetaBench() : anterior_(Paths::currentDir())
    {
        Paths::setCurrentDir(carpeta_.path());
        Paths::setProgramFolder(carpeta_.path());
    }
    ~CarpetaBench() { Paths::setCurrentDir(anterior_); }
    QString path() const { return carpeta_.path(); }
    QString filePath(const QString &nombre) const { return carpeta_.filePath(nombre); }
    CarpetaBench(const CarpetaBench &) = delete;
    CarpetaBench &operator=(const CarpetaBench &) = delete;

private:
    QString anterior_;
    QTemporaryDir carpeta_;
};

// Runs the benchmarks of a program that needs Qt's application object (the pool's timer, drivers).
inline int benchMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return correrEnElBucle(app, argc, argv);
}
