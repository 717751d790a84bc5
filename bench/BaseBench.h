#pragma once

#include "platform/Conexion.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>

// A database made from the schema of an engine for one benchmark run: the SQLite file
// `nombre`.db in `carpeta`, or a new PostgreSQL database `nombre` on the server that
// scripts/with-postgres names in VORTA_TEST_PG. Its connection string, or the empty text
// (after a line on stderr) when it cannot be made.
inline QString Crear_Base_Bench(Motor motor, const QString &carpeta, const QString &nombre)
{
    QString cs;
    try {
        if (motor == Motor::SQLite) {
            const QString file = QDir(carpeta).filePath(nombre + QStringLiteral(".db"));
            QFile empty(file);
            empty.open(QIODevice::WriteOnly);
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
        c.ExecuteScript(QStringLiteral(VORTA_SOURCE_DIR "/assets/")
                        + (motor == Motor::SQLite ? QStringLiteral("schema-sqlite.sql")
                                                  : QStringLiteral("schema-postgresql.sql")));
    } catch (const RuntimeError &e) {
        fprintf(stderr, "%s\n", qPrintable(e.description()));
        cs.clear();
    }
    return cs;
}
