/*
 * Decodes indicator frames from a TCP stream and keeps the connection watched. Cortar_Trama_TCP
 * edits the buffer in place: it drops text before the start character, waits for `largo` bytes,
 * then takes the frame and clears the rest. EnlaceTCP appends each arrival to BufferTCP, emits the
 * reading, and relays fixed frames that carry status through Intercambio::Rx. It restarts the
 * watchdog only after such a frame. A watchdog tick emits Silencio and, when Comunicacion is 1,
 * polls or reconnects.
 */
#include "link/EnlaceTCP.h"

#include "link/Intercambio.h"
#include "platform/RuntimeError.h"

#include <QTcpSocket>

namespace {

// Takes out the candidate at the head of `buffer` (it starts with the start character) when
// it is whole: the candidate, and the buffer emptied of it and of all that followed.
std::optional<QByteArray> candidata(QByteArray &buffer, int largo)
{
    // Too short: the buffer is kept from the start character so the next arrival can complete it.
    if (buffer.size() < largo)
        return std::nullopt;
    const QByteArray frame = buffer.left(largo);
    // Bytes after the candidate are discarded too, including any second frame in the same read.
    buffer.clear();
    return frame;
}

} // namespace

QString Host_Por_Defecto(int scale)
{
    // Scale 1 gets the first address; every other number gets the second.
    return scale == 1 ? QStringLiteral("192.168.1.100") : QStringLiteral("192.168.1.101");
}

std::optional<TramaTCP> Cortar_Trama_TCP(QByteArray &buffer, int tipo, const Config_Trama &config)
{
    const bool fija = tipo == Trama_Fija;
    // An unknown kind or an invalid configuration discards everything, so no reading comes out
    // until the settings change.
    if (!fija && (tipo != Trama_Configurable || !Config_Trama_Invalida(config).isEmpty())) {
        buffer.clear();
        return std::nullopt;
    }
    const char inicio = fija ? STX : char(config.Inicio);
    const char fin = fija ? ETX : char(config.Fin);
    const int largo = fija ? LargoTramaFija : config.Longitud;
    const qsizetype start = buffer.indexOf(inicio);
    if (start < 0) {
        buffer.clear();
        return std::nullopt;
    }
    buffer.remove(0, start);
    const std::optional<QByteArray> frame = candidata(buffer, largo);
    // The candidate has already been cleared from the buffer, so a wrong end character drops it.
    if (!frame || frame->at(largo - 1) != fin)
        return std::nullopt;
    TramaTCP t;
    t.fija = fija;
    if (!fija) {
        // Only the body between start and end goes to the decoder: a Longitud of 12 passes bytes 1
        // to 10.
        t.lectura = Leer_Trama_Configurable(frame->mid(1, largo - 2), config);
        return t;
    }
    // Fixed layout: identifier at bytes 1–10, weight at 13–22, flags at 25–34.
    t.identificador = QString::fromLatin1(frame->mid(1, 10));
    t.flags = QString::fromLatin1(frame->mid(25, 10));
    t.lectura = Leer_Trama_Fija(QString::fromLatin1(frame->mid(13, 10)), t.flags);
    return t;
}

EnlaceTCP::EnlaceTCP(int scale, Intercambio *relay, QObject *parent) : QObject(parent), relay_(relay)
{
    const QString n = QString::number(scale);
    Winsock = new QTcpSocket(this);
    Winsock->setObjectName(QStringLiteral("Winsock") + n);
    TimerWin = new Temporizador(QStringLiteral("TimerWin") + n, 0, true, this);
    connect(Winsock, &QTcpSocket::readyRead, this, &EnlaceTCP::DataArrival);
    connect(Winsock, &QTcpSocket::disconnected, this, &EnlaceTCP::Winsock_Close);
    connect(Winsock, &QTcpSocket::errorOccurred, this, &EnlaceTCP::Winsock_Error);
    connect(TimerWin, &Temporizador::Timer, this, &EnlaceTCP::TimerWin_Timer);
}

void EnlaceTCP::Conectar()
{
    BufferTCP.clear();
    // abort drops any old connection at once, so the new one starts clean.
    Winsock->abort();
    Winsock->connectToHost(Host, Port);
    TimerWin->setInterval(Vigilancia);
    TimerWin->setEnabled(true);
}

void EnlaceTCP::DataArrival()
{
    BufferTCP += Winsock->readAll();
    const std::optional<TramaTCP> trama = Cortar_Trama_TCP(BufferTCP, Tipo, Config);
    if (!trama)
        return;
    emit Leida(trama->lectura);
    // A frame without status was only shown: neither relayed nor proof that the link is alive.
    if (!trama->lectura.conEstado)
        return;
    if (trama->fija) {
        const QString crlf = QStringLiteral("\r\n");
        try {
            relay_->Rx(QStringLiteral("[I]") + trama->identificador + crlf + QStringLiteral("[N]") + trama->lectura.peso
                       + crlf + QStringLiteral("[F]") + trama->flags + crlf);
        } catch (const RuntimeError &) {
            // The reading is shown; a relay that cannot be written leaves the watchdog running.
            return;
        }
    }
    // Only a frame with status, and for a fixed frame only after a successful relay, counts as
    // proof that the link is alive.
    TimerWin->restart();
}

void EnlaceTCP::Winsock_Close()
{
    // Returns the socket to the unconnected state, which the next watchdog tick reconnects.
    Winsock->abort();
}

void EnlaceTCP::Winsock_Error()
{
    if (Winsock->state() != QAbstractSocket::UnconnectedState)
        Winsock->abort();
}

void EnlaceTCP::TimerWin_Timer()
{
    emit Silencio();
    if (Comunicacion != 1)
        return;
    // A socket that is still connecting is neither polled nor reconnected; the next tick looks
    // again.
    if (Winsock->state() == QAbstractSocket::ConnectedState)
        Winsock->write("P");
    if (Winsock->state() == QAbstractSocket::UnconnectedState)
        Winsock->connectToHost(Host, Port);
}

void EnlaceTCP::Cero()
{
    if (Winsock->state() == QAbstractSocket::ConnectedState)
        Winsock->write("Z");
}
