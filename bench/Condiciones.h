#pragma once
// What a benchmark's figures depend on besides the code, printed beside them: the engine,
// whether its commits wait for the disk, the rows the operation works over and the machine's
// load when the figures were taken.
#include "BenchDatabase.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"

#include <QFile>
#include <string>

// "durable" when a commit of the database of `cs` waits for the disk (PostgreSQL: fsync and
// synchronous_commit on; SQLite: synchronous at NORMAL or above), else "not durable".
inline std::string Durabilidad(const QString &cs)
{
    try {
        Conexion c;
        c.Open(cs);
        auto valor = [&c](const QString &sql) {
            Recordset r;
            r.Open(sql, c);
            return r.Eof() ? QString() : r.Fields(0).toString();
        };
        bool durable = false;
        if (c.motor() == Motor::SQLite)
            durable = valor(QStringLiteral("PRAGMA synchronous")).toInt() >= 1;
        else
            durable = valor(QStringLiteral("SELECT current_setting('fsync')")) == QLatin1String("on")
                      && valor(QStringLiteral("SELECT current_setting('synchronous_commit')")) != QLatin1String("off");
        return durable ? "durable" : "not durable";
    } catch (const std::exception &) {
        return "durability unknown";
    }
}

// The load averages of the last 1, 5 and 15 minutes as the system gives them.
inline std::string Carga()
{
    QFile archivo(QStringLiteral("/proc/loadavg"));
    if (!archivo.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> campos = archivo.readAll().split(' ');
    return campos.size() < 3 ? "?" : (campos[0] + ' ' + campos[1] + ' ' + campos[2]).toStdString();
}

// The label of a benchmark's figures: "PostgreSQL durable, 2000 rows, load 0.52 0.40 0.33".
inline std::string Condiciones(Motor motor, const QString &cs, qint64 filas)
{
    return std::string(nombreMotor(motor)) + ' ' + Durabilidad(cs) + ", " + std::to_string(filas) + " rows, load "
           + Carga();
}
