// Reads of one setting from a settings file of 300 keys, in turns with a bare reader that does
// what the program's reader does: it holds the file's values by section and key, case-folded,
// and looks the key up; when the file changed it reads the file whole into them again. The
// weighing window reads dozens of settings when it loads and one at every indicator reading.
#include "BenchMain.h"
#include "Condiciones.h"
#include "EnTurnos.h"
#include "foundation/Settings.h"
#include "platform/HuellaArchivo.h"
#include "platform/Paths.h"

#include <QFile>
#include <QHash>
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

// The bare reader: the values of the file by section and key (case-folded, as the file's own
// reader compares them), each without its blanks and its last character, read from the file at
// once.
class LectorDesnudo
{
public:
    void leer(const QString &path)
    {
        valores_.clear();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QString seccion;
        for (const QByteArray &linea : file.readAll().split('\n')) {
            const QString texto = QString::fromUtf8(linea).trimmed();
            if (texto.startsWith(QLatin1Char('['))) {
                seccion = texto.mid(1, texto.indexOf(QLatin1Char(']')) - 1).toCaseFolded();
                continue;
            }
            const qsizetype igual = texto.indexOf(QLatin1Char('='));
            if (igual <= 0)
                continue;
            QString valor = texto.mid(igual + 1).trimmed();
            valor.chop(1);
            valores_.insert(seccion + QLatin1Char('\n') + texto.left(igual).trimmed().toCaseFolded(), valor);
        }
    }
    QString valor(const QString &seccion, const QString &clave) const
    {
        return valores_.value(seccion.toCaseFolded() + QLatin1Char('\n') + clave.toCaseFolded());
    }

private:
    QHash<QString, QString> valores_;
};

void LeerConfig(benchmark::State &state)
{
    const Lookup &lookup = kLookups[state.range(0)];
    const QString path = folder().path();
    const QString section = QString::fromLatin1(lookup.section), key = QString::fromLatin1(lookup.key);
    LectorDesnudo desnudo;
    desnudo.leer(path);
    EnTurnos(
        state, [&] { benchmark::DoNotOptimize(Leer_Config(section, key, 0)); },
        [&] {
            const QString valor = desnudo.valor(section, key);
            benchmark::DoNotOptimize(valor.isEmpty() ? QVariant(0) : QVariant(valor));
        });
    // The missing key reads as the default in the program, as nothing in the bare reader.
    const QString esperado = state.range(0) == 2 ? QString() : Leer_Config(section, key, 0).toString();
    if (desnudo.valor(section, key) != esperado)
        state.SkipWithError("the bare reader read another value");
    state.SetItemsProcessed(state.iterations());
    describirBench(state, kClaves);
}
BENCHMARK(LeerConfig)->ArgName("first_last_missing")->DenseRange(0, 2)->UseManualTime();

// The file changes (same size, in place) before every read, and the event loop runs between
// them: each read must give the new value. The writes are outside the timing; the bare reader
// reads the file again, as it knows it changed.
void LeerConfigChangedFile(benchmark::State &state)
{
    const SettingsFolder &f = folder();
    LectorDesnudo desnudo;
    int version = 0;
    QString expected;
    bool bien = true;
    const auto cambiar = [&] {
        version = (version + 1) % 10;
        f.write(version);
        QCoreApplication::processEvents(); // as the program's loop runs between two readings
        expected = QStringLiteral("value number 29 of section 9 v%1").arg(version);
    };
    EnTurnos(
        state, cambiar,
        [&] { bien = Leer_Config(QStringLiteral("Section9"), QStringLiteral("Key9_29"), 0).toString() == expected && bien; },
        cambiar,
        [&] {
            desnudo.leer(f.path());
            bien = desnudo.valor(QStringLiteral("Section9"), QStringLiteral("Key9_29")) == expected && bien;
        });
    if (!bien)
        state.SkipWithError("a changed file read its old value");
    f.write(0);
    state.SetItemsProcessed(state.iterations());
    describirBench(state, kClaves, "changed between reads");
}
BENCHMARK(LeerConfigChangedFile)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return correrEnElBucle(app, argc, argv);
}
