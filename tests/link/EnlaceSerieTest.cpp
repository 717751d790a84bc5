/*
 * Tests of the serial link EnlaceSerie with no window, a pseudo-terminal standing in for the
 * indicator. SetUp stores the pseudo-terminal's device as the "Com1" port, puts the link in
 * fixed-frame mode and turns its three signals into lines of text in eventos, so tests can check
 * both what came and in which order. The tests then open the port, feed frames, send the zero
 * command and pause, resume and release the port.
 */
#include "common/Indicador.h"
#include "common/ProgramFolder.h"
#include "foundation/Settings.h"
#include "link/EnlaceSerie.h"
#include "link/PuertoSerie.h"
#include "link/Temporizador.h"

namespace {

// The serial link alone, with no window: a pseudo-terminal plays the indicator.
class EnlaceSerieTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(pty.ok());
        Guardar_Config(QStringLiteral("Puertos"), QStringLiteral("Com1"), pty.device());
        link.Tipo = Trama_Fija;
        // Each connection uses the link as its context, so the lambdas go away with the link
        // before the fixture's members they touch.
        QObject::connect(&link, &EnlaceSerie::Recibiendo, &link, [this] { eventos << QStringLiteral("recibiendo"); });
        QObject::connect(&link, &EnlaceSerie::Recibida, &link, [this](const Recepcion &r) {
            // Only valid receptions are logged, with the weight trimmed and the lamp as " verde"
            // or " roja".
            if (r.resultado == Recepcion::Valida)
                eventos << QStringLiteral("lectura ") + r.lectura.peso.trimmed() + (r.lectura.verde ? " verde" : " roja");
        });
        QObject::connect(&link, &EnlaceSerie::Fallo, &link, [this] { eventos << QStringLiteral("fallo"); });
    }

    bool lecturas(int n)
    {
        // Waits until at least n readings were logged; false if the wait runs out first.
        return Esperar([&] { return eventos.filter(QStringLiteral("lectura")).size() >= n; });
    }

    Pty pty;
    EnlaceSerie link{1};
    QStringList eventos;
};

TEST_F(EnlaceSerieTest, HandsEveryFrameItReadsToWhoeverListens)
{
    link.Abrir(1, QStringLiteral("9600,n,8,1"));
    ASSERT_TRUE(link.Comm->PortOpen());
    EXPECT_TRUE(link.UsaPuerto);
    EXPECT_EQ(link.Comm->Handshaking(), PuertoSerie::comRTS);

    pty.write(Trama_Fija_Prueba(QStringLiteral("A"), QStringLiteral("1500"), QStringLiteral("0")));
    pty.write(Trama_Fija_Prueba(QStringLiteral("A"), QStringLiteral("1520"), QStringLiteral("4")));
    ASSERT_TRUE(lecturas(2)) << eventos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(eventos.filter(QStringLiteral("lectura")),
              (QStringList{QStringLiteral("lectura 1500 verde"), QStringLiteral("lectura 1520 roja")}));
    EXPECT_EQ(eventos.first(), QStringLiteral("recibiendo")) << "the listener hears of the event first";
    EXPECT_FALSE(eventos.contains(QStringLiteral("fallo")));

    link.Cero();
    // Cero writes the single byte "Z" to the port.
    EXPECT_EQ(pty.read(), QByteArray("Z"));
    EXPECT_EQ(link.Comm->Handshaking(), PuertoSerie::comRTS) << "the handshake comes back after the command";
}

TEST_F(EnlaceSerieTest, PauseResumeAndReleaseOfThePort)
{
    link.Abrir(1, QStringLiteral("9600,n,8,1"));
    // Pausar closes the port; Reanudar opens it again, and frames are read once more.
    link.Pausar();
    EXPECT_FALSE(link.Comm->PortOpen());
    link.Reanudar();
    ASSERT_TRUE(link.Comm->PortOpen());
    pty.write(Trama_Fija_Prueba(QStringLiteral("A"), QStringLiteral("700"), QStringLiteral("0")));
    EXPECT_TRUE(lecturas(1)) << "read again after the pause";

    link.Soltar();
    EXPECT_FALSE(link.Comm->PortOpen());
    EXPECT_FALSE(link.UsaPuerto);
    link.Reanudar();
    link.Reabrir_Puerto();
    EXPECT_FALSE(link.Comm->PortOpen()) << "a released port stays closed";
    EXPECT_FALSE(link.Tmr_Reabrir->Enabled());
    link.Cero();
    EXPECT_TRUE(pty.read(50).isEmpty()) << "no zero command through a released port";
}

} // namespace
