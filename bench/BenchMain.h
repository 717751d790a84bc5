#pragma once
// Runs the benchmarks of a program from inside the application's event loop, where the
// program's own code always runs: the settings store, for one, learns of changes to its file
// from the loop and checks the file at every read outside it.
#include <QCoreApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

inline int correrEnElBucle(QCoreApplication &app, int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTimer::singleShot(0, &app, [&app] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        app.quit();
    });
    return app.exec();
}
