#pragma once
// What a benchmark's figures depend on besides the code, printed beside them: the engine,
// whether its commits wait for the disk, the rows the operation works over and the machine's
// load when the figures were taken. Every benchmark says them through this header.
#include "platform/Conexion.h"
#include "platform/Recordset.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <exception>
#include <string>

inline const char *nombreMotor(Motor motor)
{
    return motor == Motor::SQLite ? "SQLite" : "PostgreSQL";
}

// Whether a commit on the database of `cs` waits for the disk, with the settings that say so:
// "durable (fsync=on, synchronous_commit=on)". SQLite waits at a synchronous level of FULL, or
// of NORMAL outside write-ahead logging; PostgreSQL with fsync on and synchronous_commit not off.
// The look leaves the database as it is: an old one is brought in line by the start a benchmark
// times, not by the line that describes it.
inline std::string Durabilidad(const QString &cs)
{
    try {
        Conexion c;
        c.AbrirParaAlinear(cs);
        auto valor = [&c](const char *sql) {
            Recordset r;
            r.Open(QString::fromLatin1(sql), c);
            return r.Eof() ? QString() : r.Fields(0).toString().toLower();
        };
        bool durable = false;
        QString ajustes;
        if (c.motor() == Motor::SQLite) {
            const int synchronous = valor("PRAGMA synchronous").toInt();
            const QString journal = valor("PRAGMA journal_mode");
            durable = synchronous >= 2 || (synchronous == 1 && journal != QLatin1String("wal"));
            ajustes = QStringLiteral("synchronous=%1, journal=%2").arg(synchronous).arg(journal);
        } else {
            const QString fsync = valor("SELECT current_setting('fsync')");
            const QString synchronousCommit = valor("SELECT current_setting('synchronous_commit')");
            durable = fsync == QLatin1String("on") && synchronousCommit != QLatin1String("off");
            ajustes = QStringLiteral("fsync=%1, synchronous_commit=%2").arg(fsync, synchronousCommit);
        }
        return (durable ? "durable (" : "not durable (") + ajustes.toStdString() + ')';
    } catch (const std::exception &) {
        return "durability unknown";
    }
}

// The same, as the first benchmarks called it.
inline std::string durabilidad(const QString &cs)
{
    return Durabilidad(cs);
}

// The load average of the last minute as the system gives it.
inline double CargaUnMinuto()
{
    double carga[1] = {0};
    return getloadavg(carga, 1) == 1 ? carga[0] : -1;
}

// The load averages of the last 1, 5 and 15 minutes: "0.52 0.40 0.33".
inline std::string Carga()
{
    double carga[3] = {0, 0, 0};
    if (getloadavg(carga, 3) != 3)
        return "?";
    char texto[64];
    snprintf(texto, sizeof texto, "%.2f %.2f %.2f", carga[0], carga[1], carga[2]);
    return texto;
}

// The label of a benchmark's figures on a database: "PostgreSQL durable (fsync=on,
// synchronous_commit=on), 2000 rows, load 0.52 0.40 0.33".
inline std::string Condiciones(Motor motor, const QString &cs, qint64 filas)
{
    return std::string(nombreMotor(motor)) + ' ' + Durabilidad(cs) + ", " + std::to_string(filas) + " rows, load "
           + Carga();
}

// The same of a benchmark that works on no database: "no database, 2000 rows, load ...".
inline std::string Condiciones(qint64 filas)
{
    return "no database, " + std::to_string(filas) + " rows, load " + Carga();
}

namespace detalle_condiciones {
inline void describir(benchmark::State &state, std::string condiciones, qint64 filas, const std::string &que)
{
    if (!que.empty())
        condiciones += ", " + que;
    state.SetLabel(condiciones);
    state.counters["filas"] = double(filas);
    state.counters["load1"] = CargaUnMinuto();
}
} // namespace detalle_condiciones

// Says the conditions of a benchmark's figures when its iterations are over: the label as
// Condiciones gives it, then `que` (what this variant does), and the counters filas and load1.
inline void describirBench(benchmark::State &state, const QString &cs, int filas, const std::string &que = {})
{
    detalle_condiciones::describir(state, Condiciones(CadenaConexion::leer(cs).motor, cs, filas), filas, que);
}

// The same of a benchmark that works on no database.
inline void describirBench(benchmark::State &state, qint64 filas, const std::string &que = {})
{
    detalle_condiciones::describir(state, Condiciones(filas), filas, que);
}
