// The serial indicator link under load: fixed frames written into pseudo-terminals as
// indicators would, read by the weighing window through its whole reading update (frame
// recognition, display with its colour and automatic-switch check, lamp, the active weight, the
// "PasoxCero" setting, the capture buttons, the watchdog).
//
//   FramesThroughTheReadingUpdate: frames written as fast as the line takes them to the active
//     scale; frames per second and CPU time of the window's thread per frame.
//   TwoIndicatorsAt115200: both scales streaming at once, each paced as a 115200-baud line
//     (303 fixed frames a second), in short alternating turns (0.5 s) to the window and to a
//     bare reader of two serial ports on the same thread that shows each weight on a minimal
//     display of its own, repainted at the window's pace (at most one repaint a display every
//     16 ms); CPU of the thread per second of stream for each, and the ratio.
//   SerialAndTcpAt115200: the same, scale 2 over loopback TCP (every fixed frame of it also
//     relayed to "Tx.txt" by the window), the window shown.
//     Counters of both: program_ms_per_s and bare_ms_per_s (CPU milliseconds of the thread per
//     second of stream, all turns), ratio (the median of the ratios program / bare of each pair
//     of neighbouring turns; ratio_q1 and ratio_q3 their quartiles; ratio_of_sums the ratio of
//     the two totals), load1. VORTA_BENCH_TURNO=programa or desnudo runs one side alone (to
//     profile it); VORTA_BENCH_TURNO_S the length of a turn in seconds.
//     The ratio depends on where the system puts the writing threads: beside the window's
//     thread on one CPU a frame's wake-up is cheap and the ratio high, across CPUs it is dear
//     on both sides and the ratio nearer 1. bare_ms_per_s tells which it was; compare runs
//     alike (taskset -c N keeps all on one CPU).
//   RelayOfAFrame: one frame of a network scale written to "Tx.txt".
//   ExchangeFilePoll/0 and /1: one poll of "Rx.txt" unchanged, and changed (read and shown).
#include "BenchMain.h"
#include "Condiciones.h"
#include "VentanaBench.h"
#include "common/Indicador.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "weighing/frmPeso.h"
#include "link/EnlaceTCP.h"
#include "link/Intercambio.h"
#include "foundation/Controles.h"
#include "link/PuertoSerie.h"

#include <QApplication>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <sys/socket.h>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <chrono>
#include <memory>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A program folder with a database and both scales on serial ports, and the open window.
struct Bench {
    CarpetaBench folder; // made first and dropped last: the window's files are in it
    Pty scale1, scale2;
    QTcpServer network; // the indicator of scale 2 when it is on TCP
    QTcpSocket *network2 = nullptr;
    frmPeso *window = nullptr;
    std::atomic<int> frames1{0}, frames2{0};
    QString error;

    explicit Bench(bool tcp2 = false)
    {
        const QString cs = nuevaBaseBench(Motor::SQLite, folder.path(), QStringLiteral("data"));
        if (cs.isEmpty()) {
            error = QStringLiteral("no database");
            return;
        }
        Direccionar_Tablas(cs);
        // A settings file of the size an installation has, so that reading "PasoxCero" costs
        // what it costs there.
        for (int i = 0; i < 120; ++i)
            Guardar_Config(QStringLiteral("Ticket1"), QString::number(i) + QStringLiteral("_T"), QStringLiteral("CAMPO"));
        Guardar_Config(QStringLiteral("Puertos"), QStringLiteral("Com2"), scale1.device());
        Guardar_Config(QStringLiteral("Puertos"), QStringLiteral("Com3"), scale2.device());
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
        if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
            window->show();
        // An installation's settings file was written long before the weighing window streams;
        // one written within the last two seconds is read whole at every look, because its
        // times cannot yet tell a later write. Streaming starts after that margin.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        QObject::connect(window->Label_Peso_1, &Etiqueta::Change, [this] { ++frames1; });
        QObject::connect(window->Label_Peso_2, &Etiqueta::Change, [this] { ++frames2; });
    }
    ~Bench() { delete window; }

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

// Made on first use, gone before the loop quits; one at a time.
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
        data += Trama_Fija_Prueba(QStringLiteral("IND-BENCH"), QString::number(10000 + 10 * (i % 2)),
                                  QStringLiteral("0000000000"));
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
    describirBench(state, frames, "frames");
    state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_us_per_frame"] = cpu * 1e6 / double(frames);
}
BENCHMARK(FramesThroughTheReadingUpdate)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

// Two minimal weight displays in a window of their own, each the size and font of the
// window's: the last weight drawn as text on its background, in the colour of its status. They
// are repainted at the program's pace: a change at once when none was shown within the last
// Etiqueta::kRepintado milliseconds, else at the end of that period, one period for both.
class PantallasDesnudas : public QWidget
{
public:
    explicit PantallasDesnudas(const std::array<const QWidget *, 2> &modelos)
    {
        int y = 0;
        for (size_t i = 0; i < pantallas_.size(); ++i) {
            pantallas_[i] = new Cifras(this);
            pantallas_[i]->setGeometry(0, y, modelos[i]->width(), modelos[i]->height());
            pantallas_[i]->setFont(modelos[i]->font());
            y += modelos[i]->height();
        }
        resize(std::max(modelos[0]->width(), modelos[1]->width()), y);
    }

    void poner(int pantalla, double peso, bool estable)
    {
        Cifras &p = *pantallas_[size_t(pantalla)];
        p.texto = QString::number(qint64(peso));
        p.color = estable ? Qt::darkGreen : Qt::red;
        p.atrasada = true;
        if (!tick_.isActive()) {
            ponerAlDia();
            tick_.start(Etiqueta::kRepintado, this);
        }
    }

    // How many times the displays were painted.
    int pinturas() const { return pantallas_[0]->pinturas + pantallas_[1]->pinturas; }

protected:
    void timerEvent(QTimerEvent *) override
    {
        if (!ponerAlDia())
            tick_.stop();
    }

private:
    struct Cifras : QWidget {
        using QWidget::QWidget;
        QString texto;
        QColor color;
        bool atrasada = false;
        int pinturas = 0;
        void paintEvent(QPaintEvent *) override
        {
            ++pinturas;
            QPainter pintor(this);
            pintor.fillRect(rect(), Qt::white);
            pintor.setPen(color);
            pintor.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, texto);
        }
    };

    // Repaints the displays whose weight changed; false when none had.
    bool ponerAlDia()
    {
        bool alguna = false;
        for (Cifras *p : pantallas_) {
            if (p->atrasada) {
                p->atrasada = false;
                p->update();
                alguna = true;
            }
        }
        return alguna;
    }

    std::array<Cifras *, 2> pantallas_{};
    QBasicTimer tick_;
};

// A bare reader of two indicators on the same thread and event loop as the window: each port
// read as its data comes, each fixed frame cut out and its weight and status parsed, and the
// last weight of what came shown on that indicator's minimal display. What reading and showing
// two lines costs without the program.
class LectorDesnudo
{
public:
    explicit LectorDesnudo(PantallasDesnudas &pantallas) : pantallas_(pantallas) {}

    void leer(QIODevice *canal, int pantalla)
    {
        QByteArray &pendiente = pendientes_[canal];
        pendiente += canal->readAll();
        qsizetype i = 0;
        const int antes = tramas;
        for (;;) {
            const char *datos = pendiente.constData();
            const void *stx = std::memchr(datos + i, 2, size_t(pendiente.size() - i));
            if (!stx) {
                i = pendiente.size();
                break;
            }
            i = static_cast<const char *>(stx) - datos;
            if (pendiente.size() - i < kLargo)
                break;
            const char *f = datos + i;
            i += kLargo;
            if (f[kLargo - 1] != 3)
                continue;
            double peso = 0;
            int flags = 0;
            if (!numero(f + 13, peso) || !numero(f + 25, flags))
                continue;
            ultimoPeso = peso;
            verde = (flags & 5) == 0;
            ++tramas;
        }
        pendiente.remove(0, i);
        if (tramas != antes)
            pantallas_.poner(pantalla, ultimoPeso, verde);
    }

    std::atomic<int> tramas{0};
    double ultimoPeso = 0;
    bool verde = false;

private:
    static constexpr qsizetype kLargo = 38;

    // The number in a field of 10 characters, spaces around it.
    template <typename T>
    static bool numero(const char *campo, T &valor)
    {
        const char *fin = campo + 10;
        while (campo < fin && *campo == ' ')
            ++campo;
        const std::from_chars_result r = std::from_chars(campo, fin, valor);
        return r.ec == std::errc() && r.ptr != campo;
    }

    QHash<QIODevice *, QByteArray> pendientes_;
    PantallasDesnudas &pantallas_;
};

// Both scales streaming at once, each paced as a 115200-baud line, to the window and to the
// bare reader in turns of the same length within every iteration; scale 2 on a
// pseudo-terminal or over loopback TCP. Counters: CPU milliseconds of the thread per second of
// stream for each, their ratio (program / bare), the load average.
void Streaming(benchmark::State &state, bool tcp2)
{
    Bench &b = bench(tcp2);
    if (!b.error.isEmpty()) {
        state.SkipWithError(qPrintable(b.error));
        return;
    }
    // The bare reader's own two lines, of the same kinds as the window's.
    Pty bare1, bare2;
    QSerialPort puerto1, puerto2;
    QTcpServer servidor;
    QTcpSocket red;
    QTcpSocket *redLejana = nullptr;
    PantallasDesnudas pantallas({b.window->Label_Peso_1, b.window->Label_Peso_2});
    if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
        pantallas.show();
    LectorDesnudo desnudo(pantallas);
    int indice = 0;
    for (auto [puerto, linea] : {std::pair{&puerto1, &bare1}, std::pair{&puerto2, &bare2}}) {
        puerto->setPortName(linea->device());
        puerto->setBaudRate(115200);
        puerto->open(QIODevice::ReadOnly);
        QObject::connect(puerto, &QSerialPort::readyRead, [&desnudo, puerto, indice] { desnudo.leer(puerto, indice); });
        ++indice;
    }
    QObject::connect(&red, &QTcpSocket::readyRead, [&desnudo, &red] { desnudo.leer(&red, 1); });
    if (tcp2) {
        servidor.listen(QHostAddress::LocalHost);
        red.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
        b.pump([&] { return servidor.hasPendingConnections() && red.state() == QAbstractSocket::ConnectedState; }, 5);
        redLejana = servidor.nextPendingConnection();
    }
    if (!puerto1.isOpen() || !puerto2.isOpen() || (tcp2 && !redLejana)) {
        state.SkipWithError("the bare reader did not open its lines");
        return;
    }

    // 38 characters of 10 bits (start, 8 data, stop) each at 115200 baud.
    const auto interval = std::chrono::microseconds(38 * 10 * 1000000 / 115200);
    // Short turns, many of them, the two sides alternating: the load of this shared machine
    // drifts over seconds, and two neighbouring turns meet nearly the same machine. Each pair
    // of turns gives one ratio; the figure is their median. VORTA_BENCH_TURNO_S sets the length
    // of a turn (3 s and one pair an iteration is how it was measured before).
    const double seconds = qEnvironmentVariableIsSet("VORTA_BENCH_TURNO_S")
                               ? qEnvironmentVariable("VORTA_BENCH_TURNO_S").toDouble()
                               : 0.5;
    const int pares = std::max(1, int(3 / seconds + 0.5));
    // Even, so that a turn ends on the other weight than the next one starts with and every
    // frame changes the display.
    const int perScale = int(seconds * 1e6 / double(interval.count())) & ~1;
    using Escritor = std::function<void(const QByteArray &)>;
    auto aLinea = [](const Pty &line) -> Escritor { return [&line](const QByteArray &data) { line.write(data); }; };
    // The network indicator writes on its end of the connection from a thread of its own, as
    // the serial ones do.
    auto aRed = [](QTcpSocket *lejana) -> Escritor {
        const int socket = int(lejana->socketDescriptor());
        return [socket](const QByteArray &data) { ::send(socket, data.constData(), size_t(data.size()), 0); };
    };
    // One turn: both lines streaming for `seconds`, then the same quiet 50 ms on both sides;
    // the CPU time of this thread meanwhile. The turn ends alike for both, not when the frames
    // were counted: the window drops frames that came in one TCP packet and would otherwise
    // wait idle for them, and what a side does after its last frame (the display's last
    // repaint) is counted in its own turn and not in the next one.
    auto turno = [&](const Escritor &uno, const Escritor &dos) {
        std::atomic<int> finished{0};
        auto stream = [&](const Escritor &write, int base) {
            auto next = std::chrono::steady_clock::now();
            for (int i = 0; i < perScale; ++i) {
                write(Trama_Fija_Prueba(QStringLiteral("IND-BENCH"), QString::number(base + 10 * (i % 2)),
                                        QStringLiteral("0000000000")));
                next += interval;
                std::this_thread::sleep_until(next);
            }
            ++finished;
        };
        const double cpuBefore = threadCpuSeconds();
        std::thread one(stream, uno, 12000);
        std::thread two(stream, dos, 30000);
        b.pump([&] { return finished == 2; }, seconds + 10);
        one.join();
        two.join();
        QElapsedTimer tail;
        tail.start();
        b.pump([&] { return tail.elapsed() >= 50; }, 1);
        return threadCpuSeconds() - cpuBefore;
    };

    double cpuPrograma = 0, cpuDesnudo = 0, carga = 0;
    int noMostradas = 0, noLeidas = 0;
    std::vector<double> razones;
    bool programaPrimero = true;
    // VORTA_BENCH_TURNO=programa or desnudo runs that side alone, to profile it.
    const QByteArray solo = qgetenv("VORTA_BENCH_TURNO");
    for (auto _ : state) {
        for (int par = 0; par < pares; ++par) {
            double cpu[2] = {0, 0}; // program, bare
            // Each goes first every other time, so that neither always meets the machine in
            // the same state.
            for (int t = 0; t < 2; ++t) {
                const bool esPrograma = (t == 0) == programaPrimero;
                if (!solo.isEmpty() && esPrograma != (solo == "programa"))
                    continue;
                if (esPrograma) {
                    b.frames1 = 0;
                    b.frames2 = 0;
                    cpu[0] = turno(aLinea(b.scale1), tcp2 ? aRed(b.network2) : aLinea(b.scale2));
                    noMostradas += 2 * perScale - b.frames1 - b.frames2;
                } else {
                    desnudo.tramas = 0;
                    cpu[1] = turno(aLinea(bare1), tcp2 ? aRed(redLejana) : aLinea(bare2));
                    noLeidas += 2 * perScale - desnudo.tramas;
                }
            }
            programaPrimero = !programaPrimero;
            cpuPrograma += cpu[0];
            cpuDesnudo += cpu[1];
            if (cpu[0] > 0 && cpu[1] > 0)
                razones.push_back(cpu[0] / cpu[1]);
        }
        carga += CargaUnMinuto();
    }
    const double n = double(state.iterations());
    // What was streamed: the frames of a turn at their pace.
    const double streamed = n * pares * perScale * double(interval.count()) / 1e6;
    // The median and quartiles of the pairs' ratios.
    auto cuantil = [&razones](double q) {
        if (razones.empty())
            return 0.0;
        std::vector<double> r = razones;
        const size_t k = std::min(r.size() - 1, size_t(q * double(r.size() - 1) + 0.5));
        std::nth_element(r.begin(), r.begin() + ptrdiff_t(k), r.end());
        return r[k];
    };
    describirBench(state, qint64(n) * pares * 2 * 2 * perScale, "frames, both sides");
    state.counters["frames_per_s_per_scale"] = 1e6 / double(interval.count());
    state.counters["program_ms_per_s"] = 1000 * cpuPrograma / streamed;
    state.counters["bare_ms_per_s"] = 1000 * cpuDesnudo / streamed;
    state.counters["ratio"] = cuantil(0.5);
    state.counters["ratio_q1"] = cuantil(0.25);
    state.counters["ratio_q3"] = cuantil(0.75);
    // The ratio of the sums, as it was figured before.
    state.counters["ratio_of_sums"] = cpuDesnudo > 0 ? cpuPrograma / cpuDesnudo : 0;
    state.counters["load1"] = carga / n;
    // The window shows one frame per TCP packet; frames that came together are dropped.
    state.counters["frames_not_shown"] = noMostradas;
    state.counters["frames_not_read_bare"] = noLeidas;
    // Of both bare displays together, per second of stream: about 2 x 60 when they keep pace.
    state.counters["bare_repaints_per_s"] = pantallas.pinturas() / streamed;
}

void TwoIndicatorsAt115200(benchmark::State &state)
{
    Streaming(state, false);
}
BENCHMARK(TwoIndicatorsAt115200)->Iterations(4)->UseRealTime()->Unit(benchmark::kSecond);

void SerialAndTcpAt115200(benchmark::State &state)
{
    Streaming(state, true);
}
BENCHMARK(SerialAndTcpAt115200)->Iterations(4)->UseRealTime()->Unit(benchmark::kSecond);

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
            write(++i % 2); // another length each time
            state.ResumeTiming();
        }
        files.Timer_Rx_Timer();
    }
    describirBench(state, state.iterations(), changed ? "polls, file changed" : "polls, file unchanged");
}
BENCHMARK(ExchangeFilePoll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One fixed frame of a network scale relayed to "Tx.txt" as the window does it, the file kept
// open between frames and another program's changes to it watched for.
void RelayOfAFrame(benchmark::State &state)
{
    QTemporaryDir folder;
    Intercambio files(QStringLiteral("Timer_Rx_2"));
    files.Carpeta = folder.path() + QLatin1Char('/');
    const QString frames[] = {QStringLiteral("[I]IND-BENCH \r\n[N]     12000\r\n[F]0000000000\r\n"),
                              QStringLiteral("[I]IND-BENCH \r\n[N]     12010\r\n[F]0000000000\r\n")};
    int i = 0;
    for (auto _ : state)
        files.Rx(frames[++i % 2]);
    describirBench(state, state.iterations(), "frames");
}
BENCHMARK(RelayOfAFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return correrEnElBucle(app, argc, argv, [] { shared.reset(); });
}
