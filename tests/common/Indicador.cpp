/*
 * Plays the far end of a serial cable through a pseudo-terminal and pumps Qt events while a test
 * waits. Pty opens both sides when built, makes the line raw and keeps the secondary's device name
 * for the program to open; write and read then work on the primary. A failed openpty leaves both
 * descriptors at -1, which ok() reports.
 */
#include "common/Indicador.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

Pty::Pty()
{
    char name[256] = {};
    if (openpty(&primary_, &secondary_, name, nullptr, nullptr) != 0) {
        primary_ = secondary_ = -1;
        return;
    }
    // Raw on the line, whatever the port restores when it closes.
    termios tio{};
    // Raw mode keeps the line discipline from echoing or translating bytes such as carriage
    // returns, so frames pass byte for byte.
    tcgetattr(secondary_, &tio);
    cfmakeraw(&tio);
    tcsetattr(secondary_, TCSANOW, &tio);
    device_ = QString::fromLocal8Bit(name);
}

Pty::~Pty()
{
    if (secondary_ >= 0)
        ::close(secondary_);
    if (primary_ >= 0)
        ::close(primary_);
}

void Pty::hangUp()
{
    if (primary_ >= 0)
        ::close(primary_);
    // Marked closed so that ok() turns false and the destructor does not close the descriptor
    // again.
    primary_ = -1;
}

void Pty::write(const QByteArray &data) const
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(primary_, data.constData() + done, size_t(data.size() - done));
        // A failed or zero-length write drops the rest of the data without a report.
        if (n <= 0)
            return;
        done += n;
    }
}

QByteArray Pty::read(int ms) const
{
    QByteArray result;
    pollfd p{primary_, POLLIN, 0};
    int wait = ms;
    while (::poll(&p, 1, wait) > 0 && (p.revents & POLLIN)) {
        char buffer[256];
        const ssize_t n = ::read(primary_, buffer, sizeof buffer);
        if (n <= 0)
            break;
        result.append(buffer, n);
        // After the first byte only 20 ms are waited for more, so a read ends soon after the
        // sender pauses.
        wait = 20;
    }
    return result;
}

QByteArray Trama_Fija_Prueba(const QString &id, const QString &peso, const QString &flags, char fin)
{
    // Each field is padded with spaces or cut to exactly 10 characters, so every frame is 38
    // bytes: STX, three fields each followed by two spaces, and fin.
    auto field = [](const QString &text) { return text.leftJustified(10, QLatin1Char(' '), true).toLatin1(); };
    return QByteArray(1, 2) + field(id) + "  " + field(peso) + "  " + field(flags) + "  " + QByteArray(1, fin);
}

bool Esperar(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        // done is tested before the clock, so a condition already true returns at once; each pass
        // handles events for up to 10 ms, then sleeps 1 ms.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(1);
    }
    return true;
}
