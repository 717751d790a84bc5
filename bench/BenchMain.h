#pragma once
// Runs the benchmarks of a program from inside the application's event loop, where the
// program's own code always runs: the settings store, for one, learns of changes to its file
// from the loop and checks the file at every read outside it.
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <functional>

// A memory figure of the process from /proc/self/status ("VmHWM:", "VmRSS:"), in kB (0 when
// the system does not say).
inline long MemoriaProcesoKb(const QByteArray &campo)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : status.readAll().split('\n'))
        if (linea.startsWith(campo))
            return linea.mid(campo.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The peak resident memory of the process so far, in kB.
inline long PicoMemoriaKb()
{
    return MemoriaProcesoKb("VmHWM:");
}

// The resident memory of the process now, in kB.
inline long MemoriaKb()
{
    return MemoriaProcesoKb("VmRSS:");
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
