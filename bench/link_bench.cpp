// The serial indicator link under load: fixed frames written into pseudo-terminals as
// indicators would, read by the weighing window through its whole reading update (frame
// recognition, display with its colour and automatic-switch check, lamp, the active weight, the
// "PasoxCero" setting read from the settings file, the capture buttons, the watchdog).
//
//   FramesThroughTheReadingUpdate: frames written as fast as the line takes them to the active
//     scale; frames per second and CPU time of the window's thread per frame.
//   TwoIndicatorsAt115200: both scales streaming at once, each paced as a 115200-baud line
//     (303 fixed frames a second); share of one core that the window's thread needs.
//   SerialAndTcpAt115200: the same pace, scale 1 over a pseudo-terminal and scale 2 over
//     loopback TCP (every fixed frame of it also relayed to "Tx.txt"), the window shown.
//   ExchangeFilePoll/0 and /1: one poll of "Rx.txt" unchanged, and changed (read and shown).
#include "BenchMain.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "weighing/frmPeso.h"
#include "link/EnlaceTCP.h"
#include "link/Intercambio.h"
#include "foundation/Controles.h"
#include "link/PuertoSerie.h"
#include "platform/Conexion.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <sys/socket.h>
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
    QTcpServer network;          // the indicator of scale 2 when it is on TCP
    QTcpSocket *network2 = nullptr;
    frmPeso *window = nullptr;
    std::atomic<int> frames1{0}, frames2{0};
    QString error;

    explicit Bench(bool tcp2 = false)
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
        if (tcp2) {
            network.listen(QHostAddress::LocalHost);
            Guardar_Config(QStringLiteral("Global"), QStringLiteral("Comunicacion_2"), 1);
            Guardar_Config(QStringLiteral("Global"), QStringLiteral("Host_2"), QStringLiteral("127.0.0.1"));
            Guardar_Config(QStringLiteral("Global"), QStringLiteral("Port_2"), network.serverPort());
        }
        window = new frmPeso;
        if (!window->Form_Load() || !window->Comm1->PortOpen() || (!tcp2 && !window->Comm2->PortOpen())) {
            error = QStringLiteral("the window did not open its ports: ") + window->Msg_Error;
            return;
        }
        if (tcp2) {
            if (!pump([&] { return network.hasPendingConnections(); }, 5)) {
                error = QStringLiteral("scale 2 did not connect");
                return;
            }
            network2 = network.nextPendingConnection();
        }
        if (!qEnvironmentVariableIsSet("BENCH_HIDDEN")) window->show();
        // An installation's settings file was written long before the weighing window streams;
        // one written within the last two seconds is read whole at every look, because its
        // times cannot yet tell a later write. Streaming starts after that margin.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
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

// Made on first use, gone before the application object; one at a time.
std::unique_ptr<Bench> shared;

Bench &bench(bool tcp2 = false)
{
    if (!shared || (shared->network.isListening() != tcp2)) {
        shared.reset();
        shared = std::make_unique<Bench>(tcp2);
    }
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

// Both scales streaming at once, each paced as a 115200-baud line; scale 2 on a
// pseudo-terminal or over loopback TCP.
void Streaming(benchmark::State &state, bool tcp2)
{
    Bench &b = bench(tcp2);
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
        std::atomic<int> finished{0};
        auto stream = [&](const std::function<void(const QByteArray &)> &write, int base) {
            auto next = std::chrono::steady_clock::now();
            for (int i = 0; i < perScale; ++i) {
                write(frame(base + 10 * (i % 2)));
                next += interval;
                std::this_thread::sleep_until(next);
            }
            ++finished;
        };
        // The network indicator writes on its end of the connection from a thread of its own,
        // as the serial ones do.
        const int socket = tcp2 ? int(b.network2->socketDescriptor()) : -1;
        auto toLine = [](const Line &line) { return [&line](const QByteArray &data) { line.write(data); }; };
        auto toNetwork = [socket](const QByteArray &data) { ::send(socket, data.constData(), size_t(data.size()), 0); };
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = threadCpuSeconds();
        std::thread one(stream, toLine(b.scale1), 12000);
        std::thread two(stream, tcp2 ? std::function<void(const QByteArray &)>(toNetwork) : toLine(b.scale2), 30000);
        // Every frame shown, or the writers done and what they sent taken in: frames that reach
        // the TCP link in one packet are shown one per packet, the others dropped.
        QElapsedTimer settled;
        b.pump([&] {
            if (b.frames1 >= perScale && b.frames2 >= perScale)
                return true;
            if (finished < 2)
                return false;
            if (!settled.isValid())
                settled.start();
            return settled.elapsed() > 300;
        }, seconds + 10);
        one.join();
        two.join();
        cpu += threadCpuSeconds() - cpuBefore;
        wall += double(clock.nsecsElapsed()) / 1e9;
        lost += 2 * perScale - b.frames1 - b.frames2;
        state.counters["frames_shown_scale2"] = double(b.frames2);
    }
    state.counters["frames_per_s_per_scale"] = double(perScale) / seconds;
    state.counters["core_percent"] = 100.0 * cpu / wall;
    state.counters["frames_not_shown"] = lost;
}

void TwoIndicatorsAt115200(benchmark::State &state)
{
    Streaming(state, false);
}
BENCHMARK(TwoIndicatorsAt115200)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void SerialAndTcpAt115200(benchmark::State &state)
{
    Streaming(state, true);
}
BENCHMARK(SerialAndTcpAt115200)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// One poll of scale 1's "Rx.txt": unchanged (a look at its time and length), or changed (read,
// and the reading shown through the window's reading update).
void ExchangeFilePoll(benchmark::State &state)
{
    Bench &b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(qPrintable(b.error));
        return;
    }
    const bool changed = state.range(0) != 0;
    Intercambio &files = *b.window->Intercambio1;
    const QString rx = b.folder.filePath(QStringLiteral("Rx.txt"));
    auto write = [&](int odd) {
        QFile file(rx);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QByteArray("[I]OTRO\r\n[N]") + (odd ? "     10010" : "     10000") + (odd ? "\r\n[F]0\r\n" : "\r\n"));
    };
    write(0);
    files.Timer_Rx_Timer();
    int i = 0;
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            write(++i % 2);  // another length each time
            state.ResumeTiming();
        }
        files.Timer_Rx_Timer();
    }
}
BENCHMARK(ExchangeFilePoll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int resultado = correrEnElBucle(app, argc, argv);
    shared.reset();
    return resultado;
}
