// Reads of one setting from a settings file of 300 keys, each beside its floor: a bare read of
// the same file with a linear scan for the key. The weighing window reads dozens of settings
// when it loads and one at every indicator reading.
#include "BenchMain.h"
#include "Condiciones.h"
#include "foundation/Settings.h"
#include "platform/HuellaArchivo.h"
#include "platform/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

QByteArray valueLine(int s, int k, int version)
{
    return QStringLiteral("Key%1_%2=value number %2 of section %1 v%3.\r\n").arg(s).arg(k).arg(version).toLatin1();
}

constexpr int kSecciones = 10;
constexpr int kClavesPorSeccion = 30;
constexpr int kClaves = kSecciones * kClavesPorSeccion;

QByteArray settingsText(int version)
{
    QByteArray text;
    for (int s = 0; s < kSecciones; ++s) {
        text += QStringLiteral("[Section%1]\r\n").arg(s).toLatin1();
        for (int k = 0; k < kClavesPorSeccion; ++k)
            text += valueLine(s, k, version);
    }
    return text;
}

// The working directory with its settings file, written long enough ago that its times tell
// every later change (as a settings file in use is).
struct SettingsFolder {
    SettingsFolder()
    {
        Paths::setCurrentDir(dir.path());
        write(0);
        std::this_thread::sleep_for(std::chrono::nanoseconds(HuellaArchivo::INCIERTO_NS + 100'000'000));
    }
    void write(int version) const
    {
        QFile file(path());
        if (file.open(QIODevice::ReadWrite))
            file.write(settingsText(version));
    }
    QString path() const { return dir.filePath(QStringLiteral("Vorta.ini")); }
    QTemporaryDir dir;
};

SettingsFolder &folder()
{
    static SettingsFolder f;
    return f;
}

struct Lookup {
    const char *section;
    const char *key;
};
constexpr Lookup kLookups[] = {{"section0", "key0_0"}, {"Section9", "Key9_29"}, {"Section9", "Nothing"}};

// The floor: the file read whole and scanned line by line for the section, then the key.
QByteArray bareReadScan(const QString &path, const Lookup &lookup)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    const QByteArray header = QByteArray("[") + lookup.section + "]";
    const QByteArray key = QByteArray(lookup.key) + "=";
    bool inSection = false;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = QByteArrayView(text).sliced(start, end - start);
        if (line.startsWith('[')) {
            if (inSection)
                break;
            inSection = qstrnicmp(line.data(), header.constData(), header.size()) == 0;
        } else if (inSection && qstrnicmp(line.data(), key.constData(), key.size()) == 0) {
            return line.sliced(key.size()).toByteArray();
        }
        start = end + 1;
    }
    return {};
}

void BareReadScan(benchmark::State &state)
{
    const Lookup &lookup = kLookups[state.range(0)];
    const QString path = folder().path();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareReadScan(path, lookup));
    state.SetItemsProcessed(state.iterations());
    describirBench(state, kClaves, "bare");
}
BENCHMARK(BareReadScan)->ArgName("first_last_missing")->DenseRange(0, 2);

void LeerConfig(benchmark::State &state)
{
    const Lookup &lookup = kLookups[state.range(0)];
    folder();
    const QString section = QString::fromLatin1(lookup.section), key = QString::fromLatin1(lookup.key);
    for (auto _ : state)
        benchmark::DoNotOptimize(Leer_Config(section, key, 0));
    state.SetItemsProcessed(state.iterations());
    describirBench(state, kClaves);
}
BENCHMARK(LeerConfig)->ArgName("first_last_missing")->DenseRange(0, 2);

// The file changes (same size, in place) between every two reads, and the event loop runs
// between them: each read must give the new value. The writes are outside the timing.
void LeerConfigChangedFile(benchmark::State &state)
{
    const SettingsFolder &f = folder();
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        version = (version + 1) % 10;
        f.write(version);
        QCoreApplication::processEvents(); // as the program's loop runs between two readings
        const QString expected = QStringLiteral("value number 29 of section 9 v%1").arg(version);
        state.ResumeTiming();
        if (Leer_Config(QStringLiteral("Section9"), QStringLiteral("Key9_29"), 0).toString() != expected) {
            state.SkipWithError("a changed file read its old value");
            break;
        }
    }
    f.write(0);
    state.SetItemsProcessed(state.iterations());
    describirBench(state, kClaves, "changed between reads");
}
BENCHMARK(LeerConfigChangedFile);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return correrEnElBucle(app, argc, argv);
}
