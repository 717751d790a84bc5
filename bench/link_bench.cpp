// The serial indicator link under load: fixed frames written into pseudo-terminals as
// indicators would, read by the weighing window through its whole reading update (frame
// recognition, display with its colour and automatic-switch check, lamp, the active weight, the
// "PasoxCero" setting read from the settings file, the capture buttons, the watchdog).
//
//   FramesThroughTheReadingUpdate: frames written as fast as the line takes them to the active
//     scale; frames per second and CPU time of the window's thread per frame.
//   TwoIndicatorsAt115200: both scales streaming at once, each paced as a 115200-baud line
//     (303 fixed frames a second); share of one core that the window's thread needs.
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "weighing/frmPeso.h"
#include "platform/Conexion.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace {

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The indicator's end of a cable.
struct Line {
    int primary = -1;
    int secondary = -1;
    QString device;

    Line()
    {
        char name[256] = {};
        if (openpty(&primary, &secondary, name, nullptr, nullptr) != 0)
            return;
        termios tio{};
        tcgetattr(secondary, &tio);
        cfmakeraw(&tio);
        tcsetattr(secondary, TCSANOW, &tio);
        device = QString::fromLocal8Bit(name);
    }
    ~Line()
    {
        ::close(secondary);
        ::close(primary);
    }
    void write(const QByteArray &data) const
    {
        qsizetype done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(primary, data.constData() + done, size_t(data.size() - done));
            if (n <= 0)
                return;
            done += n;
        }
    }
};

QByteArray frame(int kg)
{
    const QByteArray weight = QByteArray::number(kg).rightJustified(10, ' ');
    return QByteArray(1, 2) + "IND-BENCH " + "  " + weight + "  " + "0000000000" + "  " + QByteArray(1, 3);
}

// A program folder with a database and both scales on serial ports, and the open window.
struct Bench {
    QTemporaryDir folder;
    Line scale1, scale2;
    frmPeso *window = nullptr;
    std::atomic<int> frames1{0}, frames2{0};
    QString error;

    Bench()
    {
        QDir::setCurrent(folder.path());
        Paths::setProgramFolder(folder.path());
        try {
            const QString cs = QStringLiteral("Provider=SQLite;Data Source=") + folder.filePath(QStringLiteral("data.db"));
            QFile empty(folder.filePath(QStringLiteral("data.db")));
            empty.open(QIODevice::WriteOnly);
            empty.close();
            Conexion c;
            c.Open(cs);
            c.ExecuteScript(QStringLiteral(VORTA_SOURCE_DIR "/assets/schema-sqlite.sql"));
            for (const QString &word : Palabras_Tabla())
                Fijar_Tabla(word, cs, word == QLatin1String("Global") ? QStringLiteral("Tabla_Global") : word);
        } catch (const RuntimeError &e) {
            error = e.description();
            return;
        }
        // A settings file of the size an installation has, so that reading "PasoxCero" costs
        // what it costs there.
        for (int i = 0; i < 120; ++i)
            Guardar_Config(QStringLiteral("Ticket1"), QString::number(i) + QStringLiteral("_T"), QStringLiteral("CAMPO"));
        Guardar_Config(QStringLiteral("Puertos"), QStringLiteral("Com2"), scale1.device);
        Guardar_Config(QStringLiteral("Puertos"), QStringLiteral("Com3"), scale2.device);
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("Comm_2"), 3);
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("BzaOn_2"), 1);
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("PasoxCero"), 0);
        window = new frmPeso;
        if (!window->Form_Load() || !window->Comm1->PortOpen() || !window->Comm2->PortOpen()) {
            error = QStringLiteral("the window did not open its ports: ") + window->Msg_Error;
            return;
        }
        if (!qEnvironmentVariableIsSet("BENCH_HIDDEN")) window->show();
        QObject::connect(window->Label_Peso_1, &Etiqueta::Change, [this] { ++frames1; });
        QObject::connect(window->Label_Peso_2, &Etiqueta::Change, [this] { ++frames2; });
    }
    ~Bench()
    {
        delete window;
        QDir::setCurrent(QDir::tempPath());
    }

    // Pumps the window's events until `done` holds or `seconds` pass.
    template <typename Done>
    bool pump(Done done, double seconds)
    {
        QElapsedTimer clock;
        clock.start();
        // Sleeps until an event comes, as the program's event loop does; the timer only bounds
        // the wait.
        QTimer wake;
        wake.start(20);
        while (!done()) {
            if (clock.elapsed() > seconds * 1000)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<Bench> shared;

Bench &bench()
{
    if (!shared)
        shared = std::make_unique<Bench>();
    return *shared;
}

void FramesThroughTheReadingUpdate(benchmark::State &state)
{
    Bench &b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(qPrintable(b.error));
        return;
    }
    const int batch = int(state.range(0));
    // Every frame changes the weight, so that each one runs the display's change as well.
    QByteArray data;
    for (int i = 0; i < batch; ++i)
        data += frame(10000 + 10 * (i % 2));
    double cpu = 0;
    long frames = 0;
    for (auto _ : state) {
        b.frames1 = 0;
        const double cpuBefore = threadCpuSeconds();
        std::thread writer([&] { b.scale1.write(data); });
        const bool all = b.pump([&] { return b.frames1 >= batch; }, 30);
        writer.join();
        cpu += threadCpuSeconds() - cpuBefore;
        if (!all) {
            state.SkipWithError("frames were lost");
            return;
        }
        frames += batch;
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_us_per_frame"] = cpu * 1e6 / double(frames);
}
BENCHMARK(FramesThroughTheReadingUpdate)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

void TwoIndicatorsAt115200(benchmark::State &state)
{
    Bench &b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(qPrintable(b.error));
        return;
    }
    // 38 characters of 10 bits (start, 8 data, stop) each at 115200 baud.
    const auto interval = std::chrono::microseconds(38 * 10 * 1000000 / 115200);
    const double seconds = 5;
    const int perScale = int(seconds * 1e6 / double(interval.count()));
    double cpu = 0, wall = 0;
    int lost = 0;
    for (auto _ : state) {
        b.frames1 = 0;
        b.frames2 = 0;
        auto stream = [&](const Line &line, int base) {
            auto next = std::chrono::steady_clock::now();
            for (int i = 0; i < perScale; ++i) {
                line.write(frame(base + 10 * (i % 2)));
                next += interval;
                std::this_thread::sleep_until(next);
            }
        };
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = threadCpuSeconds();
        std::thread one(stream, std::cref(b.scale1), 12000);
        std::thread two(stream, std::cref(b.scale2), 30000);
        b.pump([&] { return b.frames1 >= perScale && b.frames2 >= perScale; }, seconds + 10);
        one.join();
        two.join();
        cpu += threadCpuSeconds() - cpuBefore;
        wall += double(clock.nsecsElapsed()) / 1e9;
        lost += 2 * perScale - b.frames1 - b.frames2;
    }
    state.counters["frames_per_s_per_scale"] = double(perScale) / seconds;
    state.counters["core_percent"] = 100.0 * cpu / wall;
    state.counters["cpu_us_per_frame"] = cpu * 1e6 / (2.0 * perScale * double(state.iterations()));
    state.counters["frames_lost"] = lost;
}
BENCHMARK(TwoIndicatorsAt115200)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.reset();
    return 0;
}
