/*
 * Tests of the TCP link to the indicator. Cortar_Trama_TCP is tested alone as a function over a
 * byte buffer that it cuts frames from and trims. The fixture then runs EnlaceTCP against a local
 * QTcpServer that plays the indicator: SetUp connects the link and accepts its socket, so every
 * test starts connected. Readings come out as Leida signals and are relayed through Intercambio to
 * "Tx.txt" in a temporary folder, while the TimerWin watchdog, whose tick the tests call directly,
 * emits Silencio, polls and reconnects.
 */
#include "common/Indicador.h"
#include "link/EnlaceTCP.h"
#include "link/Intercambio.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fixed frame from identifier "IND-9"; the flags default to all zeros and the end byte to ETX,
// and `fin` lets a test give a wrong end.
QByteArray fija(const QString &peso, const QString &flags = QStringLiteral("0000000000"), char fin = ETX)
{
    return Trama_Fija_Prueba(QStringLiteral("IND-9"), peso, flags, fin);
}

// Arrivals as TCP hands them out, cut into frames: what each arrival shows, and what the buffer
// keeps afterwards.
TEST(CortarTramaTCP, ArrivalsSplitDoubledGarbageAndBadCandidates)
{
    const QByteArray a = fija(QStringLiteral("      1000"));
    const QByteArray b = fija(QStringLiteral("      2000"));
    struct Case {
        const char *name;
        QList<QByteArray> arrivals;
        QStringList shown; // weight text of each arrival, "" when none came out
        qsizetype kept;    // buffer size at the end
    };
    // Each arrival is appended and cut once, so one call gives at most one reading. In "two in
    // one" b is dropped with the rest, leaving 0 bytes; in "a start waits" the "zz" before STX
    // goes and STX plus "IND" stay, 4 bytes.
    const QList<Case> cases = {
        {"whole", {a}, {"      1000"}, 0},
        {"split in three", {a.left(5), a.mid(5, 20), a.mid(25)}, {"", "", "      1000"}, 0},
        {"two in one: the first shows, the second goes", {a + b}, {"      1000"}, 0},
        {"garbage before", {"xx\x03yy" + a}, {"      1000"}, 0},
        {"garbage only", {"abc"}, {""}, 0},
        {"a start waits", {"zz\x02IND"}, {""}, 4},
        {"wrong end, then a good frame", {fija("500", "0", 'X'), b}, {"", "      2000"}, 0},
        {"flags that are no number: the weight all the same", {fija("500.6", "  A  "), b}, {"500.6     ", "      2000"}, 0},
        {"no number: a reading all the same", {fija("        OL")}, {"        OL"}, 0},
    };
    for (const Case &c : cases) {
        QByteArray buffer;
        QStringList shown;
        for (const QByteArray &arrival : c.arrivals) {
            buffer += arrival;
            // Fixed-frame mode needs no Config_Trama, so an empty one is passed.
            const std::optional<TramaTCP> t = Cortar_Trama_TCP(buffer, Trama_Fija, {});
            shown << (t ? t->lectura.peso : QString());
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(buffer.size(), c.kept) << c.name;
    }

    // A configurable frame, and text of a kind no frame reads.
    Config_Trama c;
    // With '#' as start, the six bytes after it, "  1500", are the weight; the ".." before the
    // start is dropped.
    c.Inicio = '#';
    c.Longitud = 8;
    c.Longitud_Peso = 6;
    QByteArray buffer = "..#  1500\x03";
    const std::optional<TramaTCP> t = Cortar_Trama_TCP(buffer, Trama_Configurable, c);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->lectura.peso, QStringLiteral("  1500"));
    EXPECT_FALSE(t->fija);
    buffer = a;
    // Training mode reads no frame from the buffer and empties it.
    EXPECT_FALSE(Cortar_Trama_TCP(buffer, Modo_Entrenamiento, c));
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(CortarTramaTCP, TheBufferNeverHoldsMoreThanTheStartOfOneFrame)
{
    QByteArray buffer;
    QByteArray noise;
    // 5000 pieces with an STX at every seventh, fed 1500 bytes at a time: after each cut the
    // buffer stays shorter than one fixed frame, so noise full of starts cannot pile up.
    for (int i = 0; i < 5000; ++i)
        noise += (i % 7 == 0) ? QByteArray(1, STX) : QByteArray("abcdefghij");
    for (qsizetype at = 0; at < noise.size(); at += 1500) {
        buffer += noise.mid(at, 1500);
        Cortar_Trama_TCP(buffer, Trama_Fija, {});
        ASSERT_LT(buffer.size(), LargoTramaFija);
    }
}

// An indicator on the network played by a local server.
class EnlaceTCPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Given with a trailing '/'.
        relay.Carpeta = folder.path() + QLatin1Char('/');
        ASSERT_TRUE(indicator.listen(QHostAddress::LocalHost));
        link.Host = QStringLiteral("127.0.0.1");
        link.Port = indicator.serverPort();
        link.Tipo = Trama_Fija;
        // Setting 1 is the one under which the watchdog polls and reconnects; the last test sets
        // 2.
        link.Comunicacion = 1;
        link.Conectar();
        aceptar();
    }
    void aceptar()
    {
        // Waits on both sides: the server has the connection pending and the link's socket reports
        // it connected.
        ASSERT_TRUE(Esperar([&] { return indicator.hasPendingConnections(); }));
        peer = indicator.nextPendingConnection();
        ASSERT_TRUE(Esperar([&] { return link.Winsock->state() == QAbstractSocket::ConnectedState; }));
    }
    // Sends from the indicator and waits until the link took it all.
    void enviar(const QByteArray &data)
    {
        // Counts Leida before writing, so each call expects at least one new reading and fails if
        // none came.
        const qsizetype before = leidas.count();
        peer->write(data);
        peer->flush();
        ASSERT_TRUE(Esperar([&] { return leidas.count() > before; })) << "no reading came";
    }
    QByteArray recibido(int ms = 1000)
    {
        // Waits up to `ms` for bytes from the link and returns what came, empty if nothing did.
        Esperar([&] { return peer->bytesAvailable() > 0; }, ms);
        return peer->readAll();
    }
    QByteArray tx()
    {
        // The relay output; empty when the file is not there.
        QFile file(folder.filePath("Tx.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    Intercambio relay{QStringLiteral("Timer_Rx_1")};
    EnlaceTCP link{1, &relay};
    QTcpServer indicator;
    QTcpSocket *peer = nullptr;
    // Both spies are made after the link and record each signal from then on.
    QSignalSpy leidas{&link, &EnlaceTCP::Leida};
    QSignalSpy silencios{&link, &EnlaceTCP::Silencio};
};

TEST_F(EnlaceTCPTest, FramesAreReadAndRelayedToTheExchangeFile)
{
    EXPECT_EQ(link.TimerWin->Interval(), 5000);
    link.TimerWin->setEnabled(false);
    enviar(fija(QStringLiteral("   12345.0"), QStringLiteral("0000000004")));
    ASSERT_EQ(leidas.count(), 1);
    const Lectura l = leidas.at(0).at(0).value<Lectura>();
    EXPECT_EQ(l.peso, QStringLiteral("   12345.0"));
    EXPECT_FALSE(l.verde);
    // Flags ending in "4" give a red lamp, and the weight text is parsed to 12345.0.
    EXPECT_EQ(l.valor, 12345.0);
    // The identifier is padded to ten characters, "IND-9" plus five blanks, and the relay ends
    // with an empty line.
    EXPECT_EQ(tx(), QByteArray("[I]IND-9     \r\n[N]   12345.0\r\n[F]0000000004\r\n\r\n"));
    EXPECT_TRUE(link.TimerWin->running()) << "a valid frame restarts the watchdog";

    // A frame split over several packets.
    const QByteArray frame = fija(QStringLiteral("       800"));
    // The first ten bytes must wait in BufferTCP until the rest arrives.
    peer->write(frame.left(10));
    peer->flush();
    Esperar([&] { return link.BufferTCP.size() == 10; });
    enviar(frame.mid(10));
    ASSERT_EQ(leidas.count(), 2);
    EXPECT_EQ(leidas.at(1).at(0).value<Lectura>().peso, QStringLiteral("       800"));

    // Flags that cannot be read: the weight goes to the window without status, and the frame is
    // neither relayed nor taken as a sign of life.
    link.TimerWin->setEnabled(false);
    const QByteArray relevo = tx();
    enviar(fija(QStringLiteral("    3000.3"), QStringLiteral("          ")));
    const Lectura sinEstado = leidas.at(2).at(0).value<Lectura>();
    EXPECT_EQ(sinEstado.peso, QStringLiteral("    3000.3"));
    EXPECT_FALSE(sinEstado.conEstado);
    EXPECT_EQ(tx(), relevo);
    EXPECT_FALSE(link.TimerWin->Enabled());
}

TEST_F(EnlaceTCPTest, TheWatchdogPollsAndReconnects)
{
    // Connected and silent: "Error !   " and one "P", to which this indicator answers.
    link.TimerWin_Timer();
    EXPECT_EQ(silencios.count(), 1);
    EXPECT_EQ(recibido(), QByteArray("P"));
    enviar(fija(QStringLiteral("      4200")));
    EXPECT_EQ(leidas.count(), 1);

    // The indicator goes away: the link closes, and the next tick connects again.
    peer->disconnectFromHost();
    ASSERT_TRUE(Esperar([&] { return link.Winsock->state() == QAbstractSocket::UnconnectedState; }));
    link.TimerWin_Timer();
    EXPECT_EQ(silencios.count(), 2);
    aceptar();
    enviar(fija(QStringLiteral("      4300")));
    EXPECT_EQ(leidas.count(), 2);

    // The zero command goes out as it is.
    link.Cero();
    EXPECT_EQ(recibido(), QByteArray("Z"));
}

TEST_F(EnlaceTCPTest, ALinkSettingOtherThanOneNeitherPollsNorReconnects)
{
    // With setting 2 a tick still emits Silencio, but sends no "P" within 200 ms and does not
    // reconnect after the indicator closes.
    link.Comunicacion = 2;
    link.TimerWin_Timer();
    EXPECT_EQ(silencios.count(), 1);
    EXPECT_EQ(recibido(200), QByteArray());
    peer->disconnectFromHost();
    ASSERT_TRUE(Esperar([&] { return link.Winsock->state() == QAbstractSocket::UnconnectedState; }));
    link.TimerWin_Timer();
    // A predicate that is never true only lets events run for 200 ms, time enough for a reconnect
    // to show.
    Esperar([] { return false; }, 200);
    EXPECT_FALSE(indicator.hasPendingConnections());
    EXPECT_EQ(link.Winsock->state(), QAbstractSocket::UnconnectedState);
}

} // namespace
