#pragma once
// Runs the benchmarks of a program from inside the application's event loop, where the
// program's own code always runs: the settings store, for one, learns of changes to its file
// from the loop and checks the file at every read outside it.
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <functional>
#include <malloc.h>

// A figure of /proc/self/status in kB, as "VmHWM" (the peak resident memory of the process so
// far) or "VmRSS" (the resident memory now); 0 when the system does not say.
inline long MemoriaKb(const char *campo = "VmHWM")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefijo = QByteArray(campo) + ':';
    for (const QByteArray &linea : status.readAll().split('\n'))
        if (linea.startsWith(prefijo))
            return linea.mid(prefijo.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

inline long PicoMemoriaKb()
{
    return MemoriaKb("VmHWM");
}

// The memory `f` takes, in kB: its peak over the resident memory before it, and what stays
// resident when it returns. The heap gives the system back what it holds free first, so that
// memory freed by an earlier run does not hide what this one takes.
struct Memoria {
    long picoKb = 0;
    long quedaKb = 0;
};
template <typename F>
Memoria MedirMemoria(F &&f)
{
    malloc_trim(0);
    const long antes = MemoriaKb("VmRSS");
    QFile reinicio(QStringLiteral("/proc/self/clear_refs"));
    if (reinicio.open(QIODevice::WriteOnly))
        reinicio.write("5"); // the peak starts again from the resident memory now
    reinicio.close();
    f();
    const long pico = MemoriaKb("VmHWM") - antes;
    malloc_trim(0);
    return {pico, MemoriaKb("VmRSS") - antes};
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
