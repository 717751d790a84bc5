#pragma once
// A database made from the schema for a benchmark run: on SQLite a file in a temporary folder,
// on PostgreSQL a database on the server named by VORTA_TEST_PG (scripts/with-postgres).
#include "BenchMain.h"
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
            admin.Open(server);
            admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
            admin.Execute(QStringLiteral("CREATE DATABASE %1").arg(nombre));
            cs = server;
            cs.replace(QStringLiteral("Database=postgres"), QStringLiteral("Database=") + nombre);
        }
        Conexion c;
        c.Open(cs);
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

inline const char *nombreMotor(Motor motor)
{
    return motor == Motor::SQLite ? "SQLite" : "PostgreSQL";
}

// How durable the commits of the database of `cs` are, as its engine says: SQLite's
// synchronous level and journal, PostgreSQL's fsync and synchronous_commit.
inline std::string durabilidad(const QString &cs)
{
    Conexion c;
    c.Open(cs);
    const bool lite = c.motor() == Motor::SQLite;
    QString texto;
    for (const auto &[ajuste, consulta] : {std::pair{lite ? "synchronous" : "fsync",
                                                     lite ? "PRAGMA synchronous" : "SELECT current_setting('fsync')"},
                                           std::pair{lite ? "journal" : "synchronous_commit",
                                                     lite ? "PRAGMA journal_mode" : "SELECT current_setting('synchronous_commit')"}}) {
        QSqlQuery &q = c.Consultar(QString::fromLatin1(consulta), {});
        texto += QStringLiteral(" %1=%2").arg(QLatin1String(ajuste), q.next() ? q.value(0).toString() : QStringLiteral("?"));
        q.finish();
    }
    return texto.trimmed().toStdString();
}

// What a benchmark's figures are read beside: the engine and the durability of the database of
// `cs` in the label, the rows it holds and the machine's load average over the last minute.
inline void describirBench(benchmark::State &state, const QString &cs, int filas, const std::string &que = {})
{
    const std::string motor = nombreMotor(CadenaConexion::leer(cs).motor);
    state.SetLabel(motor + " " + durabilidad(cs) + (que.empty() ? std::string() : " " + que));
    state.counters["filas"] = filas;
    double carga[1] = {0};
    getloadavg(carga, 1);
    state.counters["load1"] = carga[0];
}

// Runs the benchmarks of a program that needs Qt's application object (the pool's timer, drivers).
inline int benchMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return correrEnElBucle(app, argc, argv);
}
