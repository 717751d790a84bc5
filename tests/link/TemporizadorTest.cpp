#include "common/RelojPrueba.h"
#include "link/Temporizador.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A watchdog restarted with every frame ticks after a full interval of silence since the last
// frame, however often the frames came, and keeps ticking every interval while the silence
// lasts. The test's clock stands in for the system's, and the test for the timer, calling
// Vencer when the period its timer counts ends.
TEST(Temporizador, ARestartedWatchdogTicksAFullIntervalAfterTheLastRestart)
{
    RelojPrueba reloj(1000);
    qint64 &ahora = reloj.ms;
    Temporizador watchdog(QStringLiteral("Timer1"), 5000, true);
    QSignalSpy ticks(&watchdog, &Temporizador::Timer);
    auto vencer = [&] {
        ahora += watchdog.Espera();
        watchdog.Vencer();
    };

    for (; ahora < 4000; ahora += 3) // frames every 3 ms until 3.997 s
        watchdog.restart();
    ahora = 1000;
    vencer(); // 6 s: 2 s of silence only
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_TRUE(watchdog.running());
    EXPECT_EQ(watchdog.Espera(), 2997) << "the rest of 5 s after the last frame";
    ahora = 7000;
    watchdog.restart(); // one more frame while it waits
    ahora = 6000;
    vencer(); // 8.997 s
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_EQ(watchdog.Espera(), 3003);
    vencer(); // 12 s: 5 s since the last frame
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_EQ(watchdog.Espera(), 5000);
    vencer();
    EXPECT_EQ(ticks.count(), 2) << "the silence goes on";

    // Stopped, it stays silent; restarted when stopped, it counts a full interval.
    watchdog.setEnabled(false);
    watchdog.Vencer();
    EXPECT_EQ(ticks.count(), 2);
    watchdog.restart();
    EXPECT_TRUE(watchdog.Enabled());
    EXPECT_TRUE(watchdog.running());
    EXPECT_EQ(watchdog.Espera(), 5000);
    vencer();
    EXPECT_EQ(ticks.count(), 3);
}

} // namespace
