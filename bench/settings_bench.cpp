// Reads per second of one setting from a settings file of 300 keys: the weighing window reads
// dozens of settings when it loads and one at every indicator reading.
#include "foundation/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct SettingsFolder {
    SettingsFolder()
    {
        QDir::setCurrent(dir.path());
        QFile file(dir.filePath(QStringLiteral("Vorta.ini")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        for (int s = 0; s < 10; ++s) {
            file.write(QStringLiteral("[Section%1]\r\n").arg(s).toLatin1());
            for (int k = 0; k < 30; ++k)
                file.write(QStringLiteral("Key%1_%2=value number %2 of section %1.\r\n").arg(s).arg(k).toLatin1());
        }
    }
    QTemporaryDir dir;
};

void LeerConfigFirstKey(benchmark::State &state)
{
    SettingsFolder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(Leer_Config(QStringLiteral("section0"), QStringLiteral("key0_0"), 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LeerConfigFirstKey);

void LeerConfigLastKey(benchmark::State &state)
{
    SettingsFolder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(Leer_Config(QStringLiteral("Section9"), QStringLiteral("Key9_29"), 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LeerConfigLastKey);

void LeerConfigMissingKey(benchmark::State &state)
{
    SettingsFolder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(Leer_Config(QStringLiteral("Section9"), QStringLiteral("Nothing"), 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LeerConfigMissingKey);

} // namespace

BENCHMARK_MAIN();
