#pragma once
// Runs the benchmarks of a program from inside the application's event loop, where the
// program's own code always runs: the settings store, for one, learns of changes to its file
// from the loop and checks the file at every read outside it.
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <functional>

// The peak resident memory of the process so far, in kB (0 when the system does not say).
inline long PicoMemoriaKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : status.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// `alTerminar` runs after the benchmarks, before the loop quits: a window still shown then
// would be asked to close as the application quits.
inline int correrEnElBucle(QCoreApplication &app, int argc, char **argv, const std::function<void()> &alTerminar = {})
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTimer::singleShot(0, &app, [&app, &alTerminar] {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        if (alTerminar)
            alTerminar();
        app.quit();
    });
    return app.exec();
}
