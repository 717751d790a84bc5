#pragma once
// What the benchmarks of windows share: every table of the program in one database, a program
// folder set up for the weighing window, and a main that runs them with a widget application on
// the offscreen platform.
#include "BenchDatabase.h"
#include "BenchMain.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

// Points the address of every table word at the database of `cs` (the word Global at table
// Tabla_Global).
inline void Direccionar_Tablas(const QString &cs)
{
    for (const QString &palabra : Palabras_Tabla())
        Fijar_Tabla(palabra, cs, palabra == QLatin1String("Global") ? QStringLiteral("Tabla_Global") : palabra);
}

// Every message answered at once with OK.
class SinPreguntas : public ScreenDialogs
{
public:
    int msgBox(const QString &, int, const QString &) override { return Msg::OK; }
};

// A program folder (the working directory while it lives) whose tables all lie in the database
// of `cs`, set for the weighing window: one indicator, the plate list from the vehicle
// combinations (not from the control station), and every message answered at once.
class CarpetaPesaje
{
public:
    explicit CarpetaPesaje(const QString &cs)
    {
        Direccionar_Tablas(cs);
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("indicador_1"), 3);
        Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("CtrlModulo"), 0);
        Dialogs::install(&dialogos_);
    }
    ~CarpetaPesaje() { Dialogs::install(nullptr); }
    CarpetaPesaje(const CarpetaPesaje &) = delete;
    CarpetaPesaje &operator=(const CarpetaPesaje &) = delete;

private:
    CarpetaBench carpeta_; // made first: the settings above are written in it
    SinPreguntas dialogos_;
};

inline int benchWidgetsMain(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return correrEnElBucle(app, argc, argv);
}
