/*
 * Tests the serial port wrapper against a pseudo-terminal supplied by the fixture. The fixture's
 * abrir stores the terminal's device under the "Puertos" settings key for a port number, then
 * gives the port that number. The tests cover several things: how port numbers name devices, which
 * settings texts are accepted and what error number a refused one throws, which calls throw
 * depending on whether the port is open, and how modem lines behave on a device that has none.
 * They also check that written bytes reach the terminal and that receive events fire only while
 * the threshold's worth of characters waits.
 */
#include "common/Indicador.h"
#include "common/ProgramFolder.h"
#include "foundation/Settings.h"
#include "link/PuertoSerie.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>

namespace {

class PuertoSerieTest : public ProgramFolderTest
{
protected:
    // A port numbered `n` on the pseudo-terminal.
    void abrir(PuertoSerie &port, int n)
    {
        // ASSERT_TRUE in a void helper only returns from the helper, so the test goes on with a
        // port that has no device mapped, and the assertion's failure is reported.
        ASSERT_TRUE(pty.ok());
        // The key is "Com" followed by the number, for example "Com4" for n = 4. The first test
        // shows that such an entry replaces the default device for that number only.
        Guardar_Config(QStringLiteral("Puertos"), QStringLiteral("Com") + QString::number(n), pty.device());
        port.setCommPort(n);
    }

    Pty pty;
};

TEST_F(PuertoSerieTest, PortNumbersNameDevices)
{
    // With no saved entry, port n names /dev/ttyS(n-1): 1 gives ttyS0 and 3 gives ttyS2.
    EXPECT_EQ(Dispositivo_Puerto(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(Dispositivo_Puerto(2), QStringLiteral("/dev/ttyS1"));
    Guardar_Config(QStringLiteral("Puertos"), QStringLiteral("Com2"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(Dispositivo_Puerto(2), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(Dispositivo_Puerto(3), QStringLiteral("/dev/ttyS2"));
}

TEST_F(PuertoSerieTest, SettingsTextsThePortRefuses)
{
    PuertoSerie port(QStringLiteral("Comm1"));
    // Each accepted text has a baud rate, a parity letter in either case, 7 or 8 data bits, and 1,
    // 1.5 or 2 stop bits. Settings gives the text back exactly as it was set.
    for (const char *good : {"9600,n,8,1", "1200,E,7,2", "4800,o,8,1.5", "115200,n,8,1"}) {
        EXPECT_NO_THROW(port.setSettings(QString::fromLatin1(good))) << good;
        EXPECT_EQ(port.Settings(), QString::fromLatin1(good));
    }
    // The rejected texts have an empty rate, an unknown parity, 9 data bits, 3 stop bits, a
    // missing field and a non-numeric rate. Each must throw RuntimeError number 380, and a call
    // that returns normally is recorded as a failure.
    for (const char *bad : {",n,8,1", "9600,x,8,1", "9600,n,9,1", "9600,n,8,3", "9600,n,8", "fast,n,8,1"}) {
        try {
            port.setSettings(QString::fromLatin1(bad));
            ADD_FAILURE() << bad << " was taken";
        } catch (const RuntimeError &e) {
            EXPECT_EQ(e.number(), 380) << bad;
        }
    }
    EXPECT_THROW(port.setCommPort(0), RuntimeError);
    EXPECT_THROW(port.Input(), RuntimeError) << "reading a closed port";
    EXPECT_THROW(port.Output("Z"), RuntimeError) << "writing a closed port";
}

TEST_F(PuertoSerieTest, OpensAPseudoTerminalAndIsHonestAboutItsModemLines)
{
    PuertoSerie port(QStringLiteral("Comm1"));
    abrir(port, 4);
    // The false result means nothing reached a device, while the requested state is kept for the
    // opening.
    EXPECT_FALSE(port.setRTSEnable(false)) << "a closed port keeps the state for its opening";
    port.setPortOpen(true);
    ASSERT_TRUE(port.PortOpen());
    EXPECT_THROW(port.setPortOpen(true), RuntimeError) << "already open";
    EXPECT_THROW(port.setCommPort(3), RuntimeError) << "changing the number of an open port";

    // A pseudo-terminal has no modem lines: the states are kept, the device refuses them.
    EXPECT_FALSE(port.setDTREnable(false));
    EXPECT_FALSE(port.DTREnable());
    // The state read back is the one requested, but linesApplied reports that the pseudo-terminal
    // refused it.
    EXPECT_FALSE(port.linesApplied());
    // The handshakes are line settings it does take.
    EXPECT_NO_THROW(port.setHandshaking(PuertoSerie::comRTS));
    EXPECT_NO_THROW(port.setHandshaking(PuertoSerie::comXOnXoff));
    EXPECT_NO_THROW(port.setHandshaking(PuertoSerie::comNone));

    port.Output("Z");
    EXPECT_EQ(pty.read(), QByteArray("Z"));
    port.setPortOpen(false);
    EXPECT_FALSE(port.PortOpen());
}

TEST_F(PuertoSerieTest, ReceiveEventsComeWhileTheThresholdWaits)
{
    PuertoSerie port(QStringLiteral("Comm1"));
    abrir(port, 1);
    port.setRThreshold(4);
    port.setPortOpen(true);
    QList<QByteArray> taken;
    QObject::connect(&port, &PuertoSerie::OnComm, &port, [&](int event) {
        ASSERT_EQ(event, PuertoSerie::comEvReceive);
        // Each event takes at most four characters, which matches the threshold.
        port.setInputLen(4);
        taken << port.Input();
    });
    pty.write("abc");
    Esperar([&] { return port.InBufferCount() == 3; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(taken.isEmpty()) << "three characters wait, the threshold is four";
    // 3 + 8 = 11 characters wait. The first event takes "abcd" and leaves 7, the second takes
    // "efgh" and leaves 3. That is below the threshold, so no third event comes and 3 stay
    // buffered.
    pty.write("defghijk");
    ASSERT_TRUE(Esperar([&] { return taken.size() == 2; }));
    EXPECT_EQ(taken, (QList<QByteArray>{"abcd", "efgh"}));
    EXPECT_EQ(port.InBufferCount(), 3);
}

} // namespace
