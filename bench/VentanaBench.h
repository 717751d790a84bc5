#pragma once
// What the benchmarks of windows share: every table of the program in one database, and a
// main that runs them with a widget application on the offscreen platform.
#include "BenchMain.h"
#include "foundation/Globals.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

// Points the address of every table word at the database of `cs` (the word Global at table
// Tabla_Global).
inline void Direccionar_Tablas(const QString &cs)
{
    static const QStringList palabras = {
        QStringLiteral("Clientes"),    QStringLiteral("Productos"), QStringLiteral("Operarios"),
        QStringLiteral("Pendientes"),  QStringLiteral("Reporte"),   QStringLiteral("Detalles"),
        QStringLiteral("Transportes"), QStringLiteral("Vehiculos"), QStringLiteral("Global"),
        QStringLiteral("Chasis"),      QStringLiteral("Acoplados"), QStringLiteral("TChasis"),
        QStringLiteral("TAcoplados"),  QStringLiteral("Choferes"),  QStringLiteral("Controlados")};
    for (const QString &palabra : palabras)
        Fijar_Tabla(palabra, cs, palabra == QLatin1String("Global") ? QStringLiteral("Tabla_Global") : palabra);
}

inline int benchWidgetsMain(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return correrEnElBucle(app, argc, argv);
}
