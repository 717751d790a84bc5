/*
 * Drives the weighing window frmPeso through each way it reads an indicator and checks what it
 * shows. Serial scales are fed through pseudo-terminals, TCP scales through a local QTcpServer,
 * exchange-file scales through "Rx.txt", and training scales through direct timer ticks. Each
 * PesoLinkTest first writes settings with ajuste or puerto and then opens the window with abrir,
 * since the window reads most settings at load. It then sends frames and checks displays, lamps,
 * PesoActivo, the capture buttons, timers and "Datos.log". Load failures need their dialog answers
 * queued before Form_Load runs. DisplayTest cases call mostrar directly, with no link at all.
 */
#include "PesoFixtures.h"
#include "link/EnlaceSerie.h"
#include "link/EnlaceTCP.h"
#include "link/Intercambio.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/UserStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Every fixed frame here carries the indicator ID "IND-7", which the window shows padded to ten
// characters. The flags default to ten zeros and the end byte defaults to 3.
QByteArray fija(const QString &peso, const QString &flags = QStringLiteral("0000000000"), char fin = 3)
{
    return Trama_Fija_Prueba(QStringLiteral("IND-7"), peso, flags, fin);
}

// Adds two pseudo-terminals to PesoTest. pty is always scale 1's port; pty2 is used only after
// dosBalanzas maps scale 2 to port 3.
class PesoLinkTest : public PesoTest
{
protected:
    // Sends frames to scale n's port and waits until its reader took them all.
    void enviar(const Pty &pty, const QByteArray &data, int events, int n = 1)
    {
        // The write runs inside the callback handed to esperarEventos, on Comm1 for n == 1 and on
        // Comm2 otherwise. Because ASSERT_TRUE sits inside a void helper, a timeout returns only
        // from this helper and the calling test goes on.
        ASSERT_TRUE(esperarEventos(n == 1 ? w->Comm1 : w->Comm2, events, [&] { pty.write(data); }))
            << "the receive events never came";
    }

    // Opens a new window whose load must fail, answering its error box and No to closing.
    void cargarConFalla()
    {
        // Answers are used in the order they are queued: OK closes the error box, then No answers
        // the closing question so the new window survives.
        scripted().clear();
        scripted().answer(Msg::OK);
        scripted().answer(Msg::No);
        // The window currently held is deleted first so that only the new one, built on the
        // settings written so far, runs Form_Load.
        delete w.data();
        w = new frmPeso;
        // Form_Load returns false when any step of the load fails.
        EXPECT_FALSE(w->Form_Load());
    }

    // The error box and the closing question of a load that failed, the question answered No.
    void esperaFallaDeCarga(const QString &message)
    {
        // Exactly two boxes are expected; on a mismatch every shown text is printed, joined by " |
        // ", so the extra or missing box can be seen.
        ASSERT_EQ(scripted().messages().size(), 2) << scripted().texts().join(" | ").toStdString();
        const ScriptedDialogs::Message &box = scripted().messages().at(0);
        // The step number comes from the window itself. For a port that fails to open, the text
        // reads "Error de validacion Nº " followed by Paso_Error, ".\r", then "No se pudo abrir el
        // puerto.".
        EXPECT_EQ(box.text, QStringLiteral("Error de validacion Nº ") + QString::number(w->Paso_Error)
                                + QStringLiteral(".\r") + message);
        EXPECT_EQ(box.title, QStringLiteral("Error!!!"));
        EXPECT_EQ(box.style, Msg::OKOnly | Msg::Critical);
        EXPECT_EQ(scripted().messages().at(1).text, QStringLiteral("Desea cerrar la ventana?"));
    }

    // Both scales on serial ports: scale 1 on port 2, scale 2 on port 3.
    void dosBalanzas()
    {
        puerto(2, pty);
        puerto(3, pty2);
        // Only the value 1 turns scale 2 on; OnlyOneMeansScaleTwoIsPresent shows that 2 leaves it
        // hidden.
        ajuste(QStringLiteral("BzaOn_2"), 1);
        ajuste(QStringLiteral("Comm_2"), 3);
    }

    // Scale 1 on TCP to `indicador`, the window open and connected: the indicator's end.
    QTcpSocket *abrirPorTcp(QTcpServer &indicador)
    {
        // Port 0 lets the system choose a free port on localhost, and that port is copied into
        // Port_1 below. Comunicacion_1 = 1 selects TCP for scale 1.
        EXPECT_TRUE(indicador.listen(QHostAddress::LocalHost));
        ajuste(QStringLiteral("Comunicacion_1"), 1);
        ajuste(QStringLiteral("Host_1"), QStringLiteral("127.0.0.1"));
        ajuste(QStringLiteral("Port_1"), indicador.serverPort());
        abrir();
        // Both waits are needed: the window's socket must report connected, and the server must
        // have queued the matching connection before it can be taken.
        EXPECT_TRUE(Esperar([&] { return w->Winsock1->state() == QAbstractSocket::ConnectedState; }));
        EXPECT_TRUE(Esperar([&] { return indicador.hasPendingConnections(); }));
        // nextPendingConnection returns nullptr if nothing arrived, which is why callers ASSERT on
        // the result.
        return indicador.nextPendingConnection();
    }

    Pty pty;
    Pty pty2;
};

// Only scale 1's port is mapped. Every other value comes from the window's own defaults.
TEST_F(PesoLinkTest, LoadWithEverySettingMissing)
{
    ASSERT_TRUE(pty.ok());
    puerto(2, pty);
    abrir();
    ASSERT_TRUE(w);
    // A load with defaults opens no box at all.
    EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join(" | ").toStdString();

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Pesar"));
    // The designed size, wider by as far as the right column of aux boxes, pushed by the name,
    // tax number and aux boxes grown to show the longest ones whole, reaches past its designed
    // end at 561 pixels; taller by the row the trailer takes under the plate.
    EXPECT_EQ(w->size(), QSize(609 + (w->Text_Aux4->geometry().right() + 1 - 561), 551 + 360 / 15));
    // The growth of the transport combo beyond 205 pixels plus that of the CUIT box beyond 93
    // pixels must both fit inside the extra width.
    EXPECT_GT(w->width(), 609 + (w->DBCombo_Transportista->width() - 205) + (w->Text_CUIT_T->width() - 93));
    EXPECT_EQ(w->Planta, QStringLiteral("1"));
    EXPECT_EQ(w->BalCam1, QStringLiteral("1"));
    EXPECT_EQ(w->BalCam2, QStringLiteral("2"));
    EXPECT_EQ(w->CliDefecto, 1);
    EXPECT_EQ(w->Indicador_1, 1);
    EXPECT_TRUE(w->Serie1->UsaPuerto);
    EXPECT_FALSE(w->Serie2->UsaPuerto);
    EXPECT_TRUE(w->Comm1->PortOpen());
    EXPECT_EQ(w->Comm1->CommPort(), 2);
    EXPECT_EQ(w->Comm1->device(), pty.device());
    // Defaults for the port: 9600 baud, no parity, 8 data bits, 1 stop bit, RTS handshake with RTS
    // itself left off.
    EXPECT_EQ(w->Comm1->Settings(), QStringLiteral("9600,n,8,1"));
    EXPECT_EQ(w->Comm1->Handshaking(), PuertoSerie::comRTS);
    EXPECT_FALSE(w->Comm1->RTSEnable());
    EXPECT_EQ(w->Comm1->RThreshold(), 1);
    // An interval of 0 means the DTR poll never runs, as
    // ConfigurableFramesWithoutStatusPositionShowGreen also checks.
    EXPECT_EQ(w->Tmr_encuesta1->Interval(), 0);

    EXPECT_TRUE(w->Frm_Peso_2->isHidden());
    EXPECT_EQ(w->BalAuto, 0);
    EXPECT_FALSE(w->Shape_led_1->isHidden());
    EXPECT_TRUE(w->Shape_led_2->isHidden());
    // Both displays start on the watchdog text until a reading arrives. Scale 2 is greyed because
    // it is not the active scale.
    EXPECT_EQ(w->Label_Peso_1->text(), QStringLiteral("Error !   "));
    EXPECT_EQ(w->Label_Peso_2->text(), QStringLiteral("Error !   "));
    EXPECT_EQ(w->Label_Peso_1->ForeColor(), frmPeso::Azul);
    EXPECT_EQ(w->Label_Peso_2->ForeColor(), frmPeso::Gris);
    EXPECT_EQ(w->Shape_led_1->FillColor(), frmPeso::Rojo);
    EXPECT_FALSE(Habilitado(w->cmdActualizar1));
    EXPECT_FALSE(Habilitado(w->cmdActualizar2));
    EXPECT_TRUE(w->Timer1->running());
    // Timer1 is scale 1's serial watchdog; its 5000 ms period is the silence allowed before the
    // display shows the watchdog text again.
    EXPECT_EQ(w->Timer1->Interval(), 5000);
    EXPECT_TRUE(w->Timer2->running());
    // The exchange-file timer stays off because scale 1 is not an exchange-file scale.
    EXPECT_FALSE(w->Timer_Rx_1->Enabled());

    // Documents checked with the vehicles taken from the control station.
    EXPECT_TRUE(w->cmdCtrlVec->isHidden());
    EXPECT_FALSE(w->Es_Controlado);
    // These six combos are locked and painted in the button colour; only the plate stays editable.
    for (QComboBox *box : {w->DBCombo_Acoplado, w->DBCombo_Chofer, w->DBCombo_DNI, w->DBCombo_Acoplado_2,
                           w->DBCombo_Chofer_2, w->DBCombo_DNI_2}) {
        EXPECT_TRUE(Bloqueado(box)) << box->objectName().toStdString();
        EXPECT_EQ(Fondo(box), Color_Boton()) << box->objectName().toStdString();
    }
    EXPECT_FALSE(Bloqueado(w->DBCombo_Patente));
    EXPECT_TRUE(w->Cmd_Cero_1->isHidden());
    EXPECT_TRUE(w->Cmd_Cero_2->isHidden());
    // Both scales default to a 45500 limit, the same limit against which DisplayTest colours the
    // weight.
    EXPECT_EQ(w->PesoMax1, 45500);
    EXPECT_EQ(w->PesoMax2, 45500);
    EXPECT_EQ(w->Label_copias->text(), QStringLiteral("1"));
    EXPECT_EQ(w->HScroll_copias_2->value(), 1);
    EXPECT_TRUE(w->Chk_PMultiples_1->isHidden());
    EXPECT_TRUE(w->Chk_Repesada_2->isHidden());
    EXPECT_TRUE(w->Chk_Contenedor->isHidden());
    EXPECT_FALSE(w->cmdImprimir->isHidden());
    // A default-built Config_Trama is the reference, so both scales keep its layout when no
    // "Comunicacion" keys are set.
    const Config_Trama defaults;
    for (const Config_Trama &c : {w->Config_Trama1, w->Config_Trama2}) {
        EXPECT_EQ(c.Inicio, defaults.Inicio);
        EXPECT_EQ(c.Fin, defaults.Fin);
        EXPECT_EQ(c.Longitud, defaults.Longitud);
        EXPECT_EQ(c.Inicio_Peso, defaults.Inicio_Peso);
        EXPECT_EQ(c.Longitud_Peso, defaults.Longitud_Peso);
        EXPECT_EQ(c.Inicio_Status, defaults.Inicio_Status);
    }
}

// Each case breaks one setting and expects the load to fail with the box text, a log block and, in
// some cases, a specific text in the log.
TEST_F(PesoLinkTest, ALoadThatFailsIsReportedAndAsksToClose)
{
    struct Case {
        const char *name;
        // A value of "PTY" stands for the pseudo-terminal's device path, which is only known at
        // run time; it is swapped in below.
        QList<std::tuple<QString, QString, QVariant>> settings; // section, key, value
        QString perUser;                                        // Pesar_0, when set
        QString message;
        QString logged; // a text the log block must hold
    };
    const QString port = QStringLiteral("No se pudo abrir el puerto.");
    const QString data = QStringLiteral("La referencia de datos es incorrecta.");
    const QList<Case> cases = {
        {"port that does not open", {{"Puertos", "Com2", "/nonexistent/ttyVorta"}}, {}, port, "Rutina: Form_Load"},
        {"settings text without a rate", {{"Puertos", "Com2", "PTY"}, {"Global", "Baudios_1", "7"}}, {}, port, {}},
        {"per-user path too short", {{"Global", "indicador_1", "4"}}, QStringLiteral("x.txt"), port, {}},
        {"copies out of range", {{"Global", "indicador_1", "3"}, {"Global", "Copias", "6"}}, {}, data, {}},
        {"Boolean that is none", {{"Global", "indicador_1", "3"}, {"Global", "TBD", "quizas"}}, {}, data, {}},
        {"client code that is no number", {{"Global", "indicador_1", "3"}, {"Global", "CliDefecto", "uno"}}, {}, data, {}},
        {"aux flags that are no digits", {{"Global", "indicador_1", "3"}, {"Global", "A_AUX3", "x1"}}, {}, data, {}},
        {"configurable frame without weight",
         {{"Puertos", "Com2", "PTY"}, {"Global", "indicador_1", "2"}, {"Comunicacion", "Inicio_Peso", "0"}},
         {},
         data,
         "Inicio_Peso"},
    };
    // The ini is saved once and rewritten at the start of each case, so a setting broken by one
    // case never reaches the next.
    const QByteArray addresses = readFile("Vorta.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("Vorta.ini", addresses);
        // The log is removed before each load, so startsWith below checks the block written by
        // this case's load.
        QFile::remove(path("Datos.log"));
        for (const auto &[section, key, value] : c.settings)
            Guardar_Config(section, key, value.toString() == QLatin1String("PTY") ? QVariant(pty.device()) : value);
        if (!c.perUser.isEmpty())
            UserStore::write(QStringLiteral("Vorta"), QStringLiteral("Options"), QStringLiteral("Pesar_0"), c.perUser);
        cargarConFalla();
        // ASSERT inside the loop ends the whole test, so one case that closes the window stops the
        // remaining cases.
        ASSERT_TRUE(w) << "answering No keeps the window";
        esperaFallaDeCarga(c.message);
        const QByteArray log = readFile("Datos.log");
        EXPECT_TRUE(log.startsWith("******************* Nuevo Error *******************\r\nVersion "));
        EXPECT_TRUE(log.contains(c.message.toLatin1()));
        if (!c.logged.isEmpty()) {
            EXPECT_TRUE(log.contains(c.logged.toLatin1())) << log.toStdString();
        }
        // Pesar_0 is put back to "Rx.txt" after each case, so the short path set by one case does
        // not fail the loads of the cases after it.
        UserStore::write(QStringLiteral("Vorta"), QStringLiteral("Options"), QStringLiteral("Pesar_0"),
                         QStringLiteral("Rx.txt"));
    }
}

TEST_F(PesoLinkTest, FixedFramesThroughTheSerialPort)
{
    puerto(2, pty);
    abrir();
    // Noise, then a frame split across three writes.
    const QByteArray frame = fija(QStringLiteral("   12345.0"), QStringLiteral("0000000002"));
    // The two noise bytes come in as two events and must not start a frame.
    enviar(pty, "ab", 2);
    enviar(pty, frame.left(5), 1);
    // The middle ten bytes are written without waiting, so the reader has to join bytes that
    // arrived across separate reads.
    pty.write(frame.mid(5, 10));
    enviar(pty, frame.mid(15), 1);
    // The weight text is shown as it came, leading spaces included.
    EXPECT_EQ(w->Label_Peso_1->text(), QStringLiteral("   12345.0"));
    // With flags "0000000002" the lamp is green; with "         5" below it turns red, while the
    // weight is still taken.
    EXPECT_EQ(w->Shape_led_1->FillColor(), frmPeso::Verde);
    EXPECT_EQ(w->PesoActivo, 12345.0f);
    EXPECT_TRUE(Habilitado(w->cmdActualizar1));
    EXPECT_TRUE(Habilitado(w->cmdActualizar2));
    EXPECT_EQ(w->Lbl_ID_1->text(), QStringLiteral("IND-7     "));
    EXPECT_EQ(w->Lbl_Flags_1->text(), QStringLiteral("0000000002"));
    // After a good frame, the handler leaves its step and routine in Paso_Error and Rutina_Error.
    EXPECT_EQ(w->Paso_Error, 417);
    EXPECT_EQ(w->Rutina_Error, QStringLiteral("Rutina: Comm1_OnComm"));

    enviar(pty, fija(QStringLiteral("      2000"), QStringLiteral("         5")), 2);
    EXPECT_EQ(w->Shape_led_1->FillColor(), frmPeso::Rojo);
    EXPECT_EQ(w->PesoActivo, 2000.0f);

    // A wrong end character: the reading stays, the hidden labels show the dropped frame.
    enviar(pty, fija(QStringLiteral("      7777"), QStringLiteral("0000000008"), 'X'), 2);
    EXPECT_EQ(w->Label_Peso_1->text(), QStringLiteral("      2000"));
    EXPECT_EQ(w->Lbl_Flags_1->text(), QStringLiteral("0000000008"));
    // After the dropped frame the reader is out of frame and its threshold is back to 1, so the
    // next frame starts clean.
    EXPECT_FALSE(w->Serie1->EnTrama);
    EXPECT_EQ(w->Comm1->RThreshold(), 1);
}

// Frames whose flags cannot be read, each with the weight it carries.
const std::pair<const char *, const char *> kSinEstado[] = {{"          ", "    3000.3"}, {"0000000X01", "    4000.6"}};

// Such a frame shows its weight and is no reading: the lamp, the weight to capture (by a click
// on the display too), the capture buttons and the watchdog stay as the last reading of 1000.1
// left them, the buttons and `watchdog` having been stopped since.
void esperaSoloElPeso(frmPeso &w, const char *peso, Temporizador *watchdog)
{
    // The display follows every frame, even one whose status cannot be read.
    EXPECT_EQ(w.Label_Peso_1->text(), QString::fromLatin1(peso)) << "the weight is shown";
    EXPECT_EQ(w.Shape_led_1->FillColor(), frmPeso::Verde) << "lamp";
    EXPECT_EQ(w.PesoActivo, 1000.1);
    EXPECT_FALSE(Habilitado(w.cmdActualizar1));
    EXPECT_FALSE(Habilitado(w.cmdActualizar2));
    EXPECT_FALSE(watchdog->Enabled()) << "watchdog";
    // Clicking the display would normally take the weight shown; here PesoActivo must stay at
    // 1000.1.
    w.Label_Peso_1_Click();
    EXPECT_EQ(w.PesoActivo, 1000.1) << "a click takes no weight from it";
}

// Turns off the watchdog and both capture buttons so that any re-enabling by a later frame can be
// seen.
void pararCaptura(frmPeso &w, Temporizador *watchdog)
{
    watchdog->setEnabled(false);
    w.cmdActualizar1->setEnabled(false);
    w.cmdActualizar2->setEnabled(false);
}

TEST_F(PesoLinkTest, AFrameWithoutStatusOnlyShowsItsWeight)
{
    puerto(2, pty);
    abrir();
    // 1000.1 is the last valid reading, which esperaSoloElPeso expects to survive.
    enviar(pty, fija(QStringLiteral("    1000.1")), 2);
    pararCaptura(*w, w->Timer1);

    for (const auto &[flags, peso] : kSinEstado) {
        SCOPED_TRACE(flags);
        enviar(pty, fija(QString::fromLatin1(peso), QString::fromLatin1(flags)), 2);
        esperaSoloElPeso(*w, peso, w->Timer1);
        EXPECT_EQ(w->Lbl_Flags_1->text(), QString::fromLatin1(flags));
        EXPECT_FALSE(w->Serie1->EnTrama);
        EXPECT_EQ(w->Comm1->RThreshold(), 1);
    }
    EXPECT_TRUE(scripted().messages().isEmpty()) << "such a frame says nothing";

    // The same 3000.3 that the first flagless frame carried is now accepted, because these flags
    // can be read.
    enviar(pty, fija(QStringLiteral("    3000.3")), 2);
    EXPECT_EQ(w->PesoActivo, 3000.3);
    EXPECT_TRUE(w->Timer1->running()) << "a valid reading restarts the watchdog";
}

TEST_F(PesoLinkTest, AFrameWithoutStatusOverTcpOnlyShowsItsWeight)
{
    QTcpServer indicador;
    QTcpSocket *link = abrirPorTcp(indicador);
    ASSERT_TRUE(link);
    // Socket writes raise no counted events, so the lambda waits until the display shows the
    // expected text.
    auto enviarTcp = [&](const QByteArray &frame, const char *peso) {
        link->write(frame);
        ASSERT_TRUE(Esperar([&] { return w->Label_Peso_1->text() == QLatin1String(peso); })) << "never shown";
    };
    enviarTcp(fija(QStringLiteral("    1000.1")), "    1000.1");
    pararCaptura(*w, w->TimerWin1);
    // A snapshot of "Tx.txt" after a valid fixed frame, which is relayed there; the frames that
    // follow must leave it unchanged.
    const QByteArray relevo = readFile("Tx.txt");

    for (const auto &[flags, peso] : kSinEstado) {
        SCOPED_TRACE(flags);
        enviarTcp(fija(QString::fromLatin1(peso), QString::fromLatin1(flags)), peso);
        esperaSoloElPeso(*w, peso, w->TimerWin1);
        EXPECT_EQ(readFile("Tx.txt"), relevo) << "nothing relayed";
        // An empty BufferTCP means the dropped frame left no bytes behind to mix with the next
        // one.
        EXPECT_TRUE(w->Tcp1->BufferTCP.isEmpty());
    }
    EXPECT_TRUE(scripted().messages().isEmpty()) << "such a frame says nothing";
}

// PasoxCero is written after abrir and still takes effect, so the window reads it at each reading.
// With "1", only a zero reading ("0000000000" or "    -0.000") enables capture; "0" and a
// non-number enable capture on any reading.
TEST_F(PesoLinkTest, PasoxCeroDecidesWhenAReadingEnablesTheCapture)
{
    puerto(2, pty);
    abrir();
    struct Case {
        const char *pasoxcero;
        const char *peso;
        bool enabled;
    };
    const Case cases[] = {
        {"0", "      1500", true}, {"1", "      1500", false}, {"1", "0000000000", true},
        {"1", "    -0.000", true}, {"no", "      1500", true},
    };
    for (const Case &c : cases) {
        ajuste(QStringLiteral("PasoxCero"), QString::fromLatin1(c.pasoxcero));
        // Disabling the buttons before each frame makes every case show only its own effect.
        w->cmdActualizar1->setEnabled(false);
        w->cmdActualizar2->setEnabled(false);
        enviar(pty, fija(QString::fromLatin1(c.peso)), 2);
        EXPECT_EQ(Habilitado(w->cmdActualizar1), c.enabled) << c.pasoxcero << " " << c.peso;
        EXPECT_EQ(Habilitado(w->cmdActualizar2), c.enabled) << c.pasoxcero << " " << c.peso;
    }
}

TEST_F(PesoLinkTest, TheInactiveScaleNeverMovesTheActiveWeight)
{
    dosBalanzas();
    abrir();
    ASSERT_TRUE(w->Comm2->PortOpen());
    EXPECT_FALSE(w->Frm_Peso_2->isHidden());
    enviar(pty, fija(QStringLiteral("      1200")), 2, 1);
    // Scale 2's frame carries flags "4", so its lamp turns red, but the weight of 99000 stays on
    // its display only.
    enviar(pty2, fija(QStringLiteral("     99000"), QStringLiteral("4")), 2, 2);
    EXPECT_EQ(w->Label_Peso_2->text(), QStringLiteral("     99000"));
    EXPECT_EQ(w->Shape_led_2->FillColor(), frmPeso::Rojo);
    EXPECT_EQ(w->Label_Peso_2->ForeColor(), frmPeso::Gris) << "the inactive scale stays grey";
    EXPECT_EQ(w->PesoActivo, 1200.0f);
    EXPECT_TRUE(w->Timer2->running());

    w->cmdActualizar1->setEnabled(false);
    // A zero on the inactive scale must not enable capture, even though zero readings enable it on
    // the active scale.
    enviar(pty2, fija(QStringLiteral("         0")), 2, 2);
    EXPECT_FALSE(Habilitado(w->cmdActualizar1));
    EXPECT_EQ(w->PesoActivo, 1200.0f);
}

TEST_F(PesoLinkTest, ConfigurableFramesAndTheDtrPoll)
{
    puerto(2, pty);
    // indicador_1 = 2 selects the configurable frame, whose layout comes from the "Comunicacion"
    // section.
    ajuste(QStringLiteral("indicador_1"), 2);
    for (const auto &[key, value] : QList<std::pair<QString, QString>>{
             {"Longitud", "13"}, {"Inicio_Status", "11"}, {"Status_OK", "32"}, {"Encuesta", "500"}})
        ajuste(key, value, QStringLiteral("Comunicacion"));
    abrir();
    ASSERT_TRUE(w->Comm1->PortOpen());
    // This indicator kind opens the port with 2 stop bits, unlike the "9600,n,8,1" of the
    // fixed-frame kind.
    EXPECT_EQ(w->Comm1->Settings(), QStringLiteral("9600,n,8,2"));

    // The frame is 13 bytes: \x02, a ten-character weight, a status byte, then \x03. Counted from
    // 0, index 11 is the status byte: a space (32) turns the lamp green and 'M' turns it red.
    enviar(pty, QByteArray("\x02") + "     850.0 \x03", 2);
    EXPECT_EQ(w->Label_Peso_1->text(), QStringLiteral("     850.0"));
    EXPECT_EQ(w->Shape_led_1->FillColor(), frmPeso::Verde);
    EXPECT_EQ(w->PesoActivo, 850.0f);
    enviar(pty, QByteArray("\x02") + "     860.0M\x03", 2);
    EXPECT_EQ(w->Shape_led_1->FillColor(), frmPeso::Rojo);
    EXPECT_EQ(w->Lbl_ID_1->text(), QString()) << "configurable frames leave the hidden labels alone";

    // Encuesta becomes the poll period in milliseconds.
    EXPECT_EQ(w->Tmr_encuesta1->Interval(), 500);
    EXPECT_TRUE(w->Tmr_encuesta1->running());
    const bool dtr = w->Comm1->DTREnable();
    // Each poll tick toggles DTR, so two ticks bring it back to where it started.
    w->Tmr_encuesta1_Timer();
    EXPECT_EQ(w->Comm1->DTREnable(), !dtr);
    w->Tmr_encuesta1_Timer();
    EXPECT_EQ(w->Comm1->DTREnable(), dtr);
}

TEST_F(PesoLinkTest, ConfigurableFramesWithoutStatusPositionShowGreen)
{
    puerto(2, pty);
    ajuste(QStringLiteral("indicador_1"), 2);
    abrir();
    // With no Encuesta set, the interval stays 0 and the poll timer never starts.
    EXPECT_EQ(w->Tmr_encuesta1->Interval(), 0);
    EXPECT_FALSE(w->Tmr_encuesta1->running()) << "no interval, no poll";
    // With no status position configured, any frame that parses counts as good.
    enviar(pty, QByteArray("\x02") + "    1230.0\x03", 2);
    EXPECT_EQ(w->Label_Peso_1->text(), QStringLiteral("    1230.0"));
    EXPECT_EQ(w->Shape_led_1->FillColor(), frmPeso::Verde);
    EXPECT_TRUE(scripted().messages().isEmpty());
}

TEST_F(PesoLinkTest, ScaleTwoReadsItsOwnSectionAndReportsAsScaleTwo)
{
    dosBalanzas();
    ajuste(QStringLiteral("indicador_2"), 2);
    // These keys sit in "Comunicacion2", so they shape only scale 2: "9600,e,7,1" and a 250 ms
    // poll, while scale 1 keeps "9600,n,8,1" and start byte 2.
    for (const auto &[key, value] : QList<std::pair<QString, QString>>{{"Paridad", "e"},
                                                                       {"Bits", "7"},
                                                                       {"Stop", "1"},
                                                                       {"Encuesta", "250"},
                                                                       {"Inicio", "35"},
                                                                       {"Longitud", "8"},
                                                                       {"Longitud_Peso", "6"}})
        ajuste(key, value, QStringLiteral("Comunicacion2"));
    abrir();
    ASSERT_TRUE(w->Comm2->PortOpen());
    EXPECT_TRUE(w->Serie2->UsaPuerto);
    EXPECT_EQ(w->Comm1->Settings(), QStringLiteral("9600,n,8,1"));
    EXPECT_EQ(w->Comm2->Settings(), QStringLiteral("9600,e,7,1"));
    EXPECT_EQ(w->Comm2->Handshaking(), PuertoSerie::comRTS);
    EXPECT_EQ(w->Tmr_encuesta1->Interval(), 0);
    EXPECT_EQ(w->Tmr_encuesta2->Interval(), 250);
    EXPECT_EQ(w->Config_Trama1.Inicio, 2) << "scale 1 keeps its own frame";
    EXPECT_EQ(w->Config_Trama2.Inicio, 35);
    const bool dtr = w->Comm2->DTREnable();
    w->Tmr_encuesta2_Timer();
    EXPECT_EQ(w->Comm2->DTREnable(), !dtr);

    // Start byte 35 is '#', then six weight characters, then \x03, for the configured length of 8.
    enviar(pty2, "#  1500\x03", 2, 2);
    EXPECT_EQ(w->Label_Peso_2->text(), QStringLiteral("  1500"));
    EXPECT_EQ(w->Shape_led_2->FillColor(), frmPeso::Verde);

    // A non-digit inside the weight is still shown, is logged under Comm2_OnComm with "(2)" for
    // scale 2, and leaves both ports open.
    enviar(pty2, "#  15X0\x03", 2, 2);
    EXPECT_EQ(w->Label_Peso_2->text(), QStringLiteral("  15X0"));
    const QString log = QString::fromLatin1(readFile("Datos.log"));
    EXPECT_TRUE(log.contains(QStringLiteral(" Error en la comunicación. (2)\r\nRutina: Comm2_OnComm")));
    EXPECT_TRUE(w->Comm2->PortOpen());
    EXPECT_TRUE(w->Comm1->PortOpen()) << "scale 1's port is not touched";
}

// Indicators send texts that are no number for an overload, an under-range or motion. Each
// shows as it came with a red lamp, on either scale and in either frame; the weight stays the
// last real one, no box opens, and "Datos.log" gets one block when such texts begin.
TEST_F(PesoLinkTest, AWeightTextThatIsNoNumberShowsRedAndIsNeverAWeight)
{
    dosBalanzas();
    ajuste(QStringLiteral("indicador_2"), 2);
    abrir();
    ASSERT_TRUE(w->Comm2->PortOpen());
    enviar(pty, fija(QStringLiteral("      1200")), 2, 1);
    ASSERT_EQ(w->PesoActivo, 1200.0f);
    // Counts the error blocks written so far, each of which begins with a "Nuevo Error" header.
    auto bloques = [this] { return readFile("Datos.log").count("Nuevo Error"); };

    struct Case {
        int scale;
        QByteArray frame;
        QString shown;
    };
    const Case cases[] = {
        {1, fija(QStringLiteral("        OL")), QStringLiteral("        OL")},
        {1, fija(QStringLiteral("    ------")), QStringLiteral("    ------")},
        {2, QByteArray("\x02") + "    OL    \x03", QStringLiteral("    OL    ")},
        {2, QByteArray("\x02") + "  -UNDER- \x03", QStringLiteral("  -UNDER- ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        w->cmdActualizar1->setEnabled(false);
        w->cmdActualizar2->setEnabled(false);
        // watchdog, display and lamp pick scale 1's or scale 2's widget by number.
        w->watchdog(c.scale)->setEnabled(false);
        // Three identical frames in a row still write only one log block, as checked after the
        // loop.
        for (int frame = 0; frame < 3; ++frame)
            enviar(c.scale == 1 ? pty : pty2, c.frame, 2, c.scale);
        EXPECT_EQ(w->display(c.scale)->text(), c.shown);
        EXPECT_EQ(w->lamp(c.scale)->FillColor(), frmPeso::Rojo);
        EXPECT_EQ(w->PesoActivo, 1200.0f) << "never the active weight";
        EXPECT_FALSE(Habilitado(w->cmdActualizar1));
        EXPECT_FALSE(Habilitado(w->cmdActualizar2));
        // The watchdog was stopped before the frames, so a running watchdog shows that the texts
        // counted as traffic.
        EXPECT_TRUE(w->watchdog(c.scale)->running()) << "the link is alive";
        EXPECT_TRUE(w->Comm1->PortOpen() && w->Comm2->PortOpen());
    }
    EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join(" | ").toStdString();
    // The two scale-1 cases form one run and the two scale-2 cases form another.
    EXPECT_EQ(bloques(), 2) << "one block for each scale, when its texts began";
    // The logged block quotes the text exactly as it came.
    EXPECT_TRUE(readFile("Datos.log").contains("\"        OL\""));

    // A real weight again ends the run; the next text that is no number begins another.
    enviar(pty, fija(QStringLiteral("      1300")), 2, 1);
    EXPECT_EQ(w->Shape_led_1->FillColor(), frmPeso::Verde);
    EXPECT_EQ(w->PesoActivo, 1300.0f);
    enviar(pty, fija(QStringLiteral("        OL")), 2, 1);
    EXPECT_EQ(bloques(), 3);
}

// An unplugged adapter: the port closes once, the watchdog shows the silence, one block goes
// to "Datos.log", and the same device path is tried again until the adapter is back.
TEST_F(PesoLinkTest, AnUnpluggedAdapterIsClosedLoggedOnceAndReopenedWhenBack)
{
    // The window is given a symlink instead of the pseudo-terminal itself, so removing and
    // re-pointing the link can stand in for unplugging and replugging under one path.
    const QString device = path(QStringLiteral("ttyBalanza"));
    ASSERT_TRUE(QFile::link(pty.device(), device));
    ajuste(QStringLiteral("Com2"), device, QStringLiteral("Puertos"));
    abrir();
    ASSERT_TRUE(w->Comm1->PortOpen());
    enviar(pty, fija(QStringLiteral("      2500")), 2);

    pty.hangUp();
    ASSERT_TRUE(Esperar([&] { return !w->Comm1->PortOpen(); })) << "the port of a device gone is closed";
    // A fixed 200 ms wait lets any further events from the hang-up arrive before the log is
    // counted.
    Esperar([] { return false; }, 200); // whatever else the loss raises
    EXPECT_EQ(readFile("Datos.log").count("Nuevo Error"), 1);
    EXPECT_TRUE(readFile("Datos.log").contains("Rutina: Comm1_OnComm"));
    EXPECT_TRUE(scripted().messages().isEmpty()) << "no box: the operator sees the display";
    // The watchdog tick shows the silence and starts the reopen timer.
    w->Timer1_Timer();
    EXPECT_EQ(w->Label_Peso_1->text(), frmPeso::ErrorPeso);
    EXPECT_TRUE(w->Tmr_Reabrir1->running());

    // Still unplugged: the tick fails quietly and keeps trying.
    QFile::remove(device);
    w->Tmr_Reabrir1_Timer();
    EXPECT_FALSE(w->Comm1->PortOpen());
    EXPECT_TRUE(w->Tmr_Reabrir1->running());
    // A failed reopen adds no log block.
    EXPECT_EQ(readFile("Datos.log").count("Nuevo Error"), 1);

    // Plugged in again, under the same device path.
    Pty again;
    // A fresh pseudo-terminal behind the same link, so Tmr_Reabrir1 reopens the same device path.
    ASSERT_TRUE(QFile::link(again.device(), device));
    w->Tmr_Reabrir1_Timer();
    ASSERT_TRUE(w->Comm1->PortOpen());
    // Once the port is open again, the reopen timer stops.
    EXPECT_FALSE(w->Tmr_Reabrir1->Enabled());
    enviar(again, fija(QStringLiteral("      2600")), 2);
    EXPECT_EQ(w->Label_Peso_1->text(), QStringLiteral("      2600"));
    EXPECT_EQ(w->PesoActivo, 2600.0f);
}

// A frame layout refused at load, the window kept open: that scale's port is closed, not left
// open and unread.
TEST_F(PesoLinkTest, ARefusedLayoutLeavesThePortClosed)
{
    puerto(2, pty);
    ajuste(QStringLiteral("indicador_1"), 2);
    // Inicio_Peso = 0 is the layout that the load refuses, as in the last case of
    // ALoadThatFailsIsReportedAndAsksToClose.
    ajuste(QStringLiteral("Inicio_Peso"), 0, QStringLiteral("Comunicacion"));
    cargarConFalla();
    ASSERT_TRUE(w);
    esperaFallaDeCarga(QStringLiteral("La referencia de datos es incorrecta."));
    EXPECT_FALSE(w->Comm1->PortOpen());
    EXPECT_FALSE(w->Serie1->UsaPuerto);
    EXPECT_EQ(w->Label_Peso_1->text(), frmPeso::ErrorPeso);
    // Bytes written to the closed port must change nothing, even after a watchdog tick and a
    // reopen tick.
    pty.write(QByteArray("\x02") + "      1000\x03");
    w->Timer1_Timer();
    w->Tmr_Reabrir1_Timer();
    EXPECT_FALSE(w->Comm1->PortOpen()) << "nothing opens it again";
    EXPECT_EQ(w->Label_Peso_1->text(), frmPeso::ErrorPeso);
}

TEST_F(PesoLinkTest, SendAndFullEventsArePrintedOnTheWindow)
{
    // Kind 3 opens no port, so the handlers are called directly with event codes.
    ajuste(QStringLiteral("indicador_1"), 3);
    abrir();
    w->Comm1_OnComm(PuertoSerie::comEvSend);
    w->Comm2_OnComm(PuertoSerie::comEventTxFull);
    w->Comm1_OnComm(3);
    // printed() collects the lines printed on the window; the three calls print these two lines,
    // and no box opens.
    EXPECT_EQ(w->printed(), (QStringList{QStringLiteral("Situación no valida"), QStringLiteral("Hubo error")}));
    EXPECT_TRUE(scripted().messages().isEmpty());
}

TEST_F(PesoLinkTest, WatchdogShowsTheSilenceOfSerialAndExchangeFileScales)
{
    puerto(2, pty);
    abrir();
    // Flags "1" make the lamp red before the silence begins.
    enviar(pty, fija(QStringLiteral("      4100"), QStringLiteral("1")), 2);
    w->Timer1_Timer();
    EXPECT_EQ(w->Label_Peso_1->text(), frmPeso::ErrorPeso);
    EXPECT_EQ(w->Shape_led_1->FillColor(), frmPeso::Rojo) << "the lamp keeps its colour";
    EXPECT_EQ(w->PesoActivo, 4100.0f) << "the weight stays";

    // A port that stayed closed is silent too.
    enviar(pty, fija(QStringLiteral("      4200")), 2);
    // Closing the port directly, without the hang-up path, leaves Timer1_Timer as the only thing
    // that reacts.
    w->Comm1->setPortOpen(false);
    w->Timer1_Timer();
    EXPECT_EQ(w->Label_Peso_1->text(), frmPeso::ErrorPeso);

    // An exchange-file scale; a scale of no kind stays as it is.
    w->Indicador_2 = Archivo_Intercambio;
    w->Timer2_Timer();
    w->Label_Peso_1->setText(QStringLiteral("1"));
    w->Serie1->UsaPuerto = false;
    // With no port in use and an indicator kind of 7, the tick leaves the display text exactly as
    // set.
    w->Indicador_1 = 7;
    w->Timer1_Timer();
    EXPECT_EQ(w->Label_Peso_1->text(), QStringLiteral("1"));
}

TEST_F(PesoLinkTest, TrainingWeights)
{
    ajuste(QStringLiteral("indicador_1"), 3);
    ajuste(QStringLiteral("indicador_2"), 3);
    ajuste(QStringLiteral("BzaOn_2"), 1);
    // PasoxCero is 1, yet every training weight below enables capture.
    ajuste(QStringLiteral("PasoxCero"), 1);
    abrir();
    EXPECT_FALSE(w->Comm1->PortOpen());
    EXPECT_TRUE(w->Timer1->running());
    EXPECT_EQ(w->Label_Peso_1->text(), frmPeso::ErrorPeso) << "until the first tick";
    // Fifty ticks of Timer1 each put a whole-kilogram weight between 10 and 80000, in steps of 10,
    // on the display and into PesoActivo.
    for (int i = 0; i < 50; ++i) {
        w->cmdActualizar1->setEnabled(false);
        w->cmdActualizar2->setEnabled(false);
        w->Timer1_Timer();
        bool ok = false;
        const int kg = w->Label_Peso_1->text().toInt(&ok);
        ASSERT_TRUE(ok) << w->Label_Peso_1->text().toStdString();
        EXPECT_TRUE(kg >= 10 && kg <= 80000 && kg % 10 == 0) << kg;
        EXPECT_EQ(w->PesoActivo, double(kg));
        EXPECT_TRUE(Habilitado(w->cmdActualizar1) && Habilitado(w->cmdActualizar2));
        EXPECT_EQ(w->Shape_led_1->FillColor(), frmPeso::Verde);
    }
    const double active = w->PesoActivo;
    // Scale 2 also shows a training weight, but it is not the active scale, so PesoActivo keeps
    // scale 1's value.
    w->Timer2_Timer();
    EXPECT_NE(w->Label_Peso_2->text(), frmPeso::ErrorPeso);
    EXPECT_EQ(w->Shape_led_2->FillColor(), frmPeso::Verde);
    EXPECT_EQ(w->PesoActivo, active) << "the inactive scale's weight is not taken";
}

TEST_F(PesoLinkTest, ZeroGoesToTheActiveScale)
{
    dosBalanzas();
    ajuste(QStringLiteral("TomaCero"), 1);
    abrir();
    // Form_Activate is what shows the zero buttons when TomaCero is 1.
    w->Form_Activate();
    EXPECT_FALSE(w->Cmd_Cero_1->isHidden());
    w->Cmd_Cero_1->click();
    // The zero command is the single byte "Z"; afterwards the port's handshake is back to RTS.
    EXPECT_EQ(pty.read(), QByteArray("Z"));
    EXPECT_EQ(w->Comm1->Handshaking(), PuertoSerie::comRTS) << "the handshake is off for the zero only";

    // After scale 2 becomes active, the same Cmd_Cero_1 sends to scale 2's port, and nothing
    // reaches scale 1 within 100 ms.
    w->Label_Peso_2_Click();
    w->Cmd_Cero_1->click();
    EXPECT_EQ(pty2.read(), QByteArray("Z"));
    EXPECT_EQ(pty.read(100), QByteArray());
    EXPECT_EQ(w->Comm2->Handshaking(), PuertoSerie::comRTS);

    // A closed port makes the zero click a silent no-op.
    w->Comm2->setPortOpen(false);
    w->Cmd_Cero_2->click();
    EXPECT_EQ(pty2.read(100), QByteArray()) << "a closed port sends nothing and says nothing";
    EXPECT_TRUE(scripted().messages().isEmpty());
}

// Both scales on TCP at once, each with its own server, watchdog, poll and reconnection.
TEST_F(PesoLinkTest, BothScalesOnTcpAtOnce)
{
    QTcpServer one, two;
    ASSERT_TRUE(one.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(two.listen(QHostAddress::LocalHost));
    ajuste(QStringLiteral("BzaOn_2"), 1);
    ajuste(QStringLiteral("indicador_2"), 2);
    // Scale 2 uses the 13-byte configurable frame with its status at index 11, like
    // ConfigurableFramesAndTheDtrPoll.
    ajuste(QStringLiteral("Inicio_Status"), 11, QStringLiteral("Comunicacion2"));
    ajuste(QStringLiteral("Longitud"), 13, QStringLiteral("Comunicacion2"));
    ajuste(QStringLiteral("Status_OK"), 32, QStringLiteral("Comunicacion2"));
    // Each scale gets its own host and port, pointing at its own server.
    for (const auto &[n, server] : {std::pair{1, &one}, std::pair{2, &two}}) {
        const QString s = QString::number(n);
        ajuste(QStringLiteral("Comunicacion_") + s, 1);
        ajuste(QStringLiteral("Host_") + s, QStringLiteral("127.0.0.1"));
        ajuste(QStringLiteral("Port_") + s, server->serverPort());
    }
    abrir();
    EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join(" | ").toStdString();
    ASSERT_TRUE(Esperar([&] { return one.hasPendingConnections() && two.hasPendingConnections(); }));
    QTcpSocket *indicator1 = one.nextPendingConnection();
    QTcpSocket *indicator2 = two.nextPendingConnection();
    EXPECT_TRUE(w->TimerWin1->running());
    EXPECT_TRUE(w->TimerWin2->running()) << "scale 2's own watchdog";

    indicator1->write(fija(QStringLiteral("      5100")));
    indicator2->write(QByteArray("\x02") + "      7200 \x03");
    ASSERT_TRUE(Esperar([&] {
        return w->Label_Peso_1->text() == QLatin1String("      5100")
               && w->Label_Peso_2->text() == QLatin1String("      7200");
    }));
    EXPECT_EQ(w->PesoActivo, 5100.0f);
    EXPECT_EQ(w->Shape_led_2->FillColor(), frmPeso::Verde);
    // A relayed frame is written as [I] ID, [N] weight and [F] flags lines, then an empty line.
    EXPECT_EQ(readFile("Tx.txt"), QByteArray("[I]IND-7     \r\n[N]      5100\r\n[F]0000000000\r\n\r\n"))
        << "the fixed frame is relayed, the configurable one is not";

    // Scale 2's watchdog polls scale 2 only.
    w->TimerWin2_Timer();
    EXPECT_EQ(w->Label_Peso_2->text(), frmPeso::ErrorPeso);
    ASSERT_TRUE(Esperar([&] { return indicator2->bytesAvailable() > 0; }));
    EXPECT_EQ(indicator2->readAll(), QByteArray("P"));
    EXPECT_EQ(indicator1->bytesAvailable(), 0);
    EXPECT_EQ(w->Label_Peso_1->text(), QStringLiteral("      5100"));
}

// Kind 3 on TCP is refused at load, before any connection attempt is made.
TEST_F(PesoLinkTest, ATcpScaleOfAKindNoFrameReadsIsRefusedAtLoad)
{
    QTcpServer indicator;
    ASSERT_TRUE(indicator.listen(QHostAddress::LocalHost));
    ajuste(QStringLiteral("Comunicacion_1"), 1);
    ajuste(QStringLiteral("indicador_1"), 3);
    ajuste(QStringLiteral("Host_1"), QStringLiteral("127.0.0.1"));
    ajuste(QStringLiteral("Port_1"), indicator.serverPort());
    cargarConFalla();
    esperaFallaDeCarga(QStringLiteral("No se pudo abrir el puerto."));
    EXPECT_EQ(w->Winsock1->state(), QAbstractSocket::UnconnectedState);
    // A fixed 100 ms wait gives a stray connection time to arrive before the server is checked.
    Esperar([] { return false; }, 100);
    EXPECT_FALSE(indicator.hasPendingConnections());
}

// Readings of another program through "Rx.txt", polled by the scale's timer.
TEST_F(PesoLinkTest, ExchangeFileReadings)
{
    ajuste(QStringLiteral("indicador_1"), 4);
    abrir();
    // A tick while "Rx.txt" is missing changes nothing.
    w->Timer_Rx_1_Timer();
    EXPECT_EQ(w->Label_Peso_1->text(), frmPeso::ErrorPeso) << "no file, nothing shown";

    // The [N] weight "     01234" is shown as written and read as 1234.
    writeFile("Rx.txt", "[I]OTRO\r\n[N]     01234\r\n[F]2\r\n");
    // The watchdog is stopped first so that its restart by the reading can be seen.
    w->Timer1->setEnabled(false);
    w->Timer_Rx_1_Timer();
    EXPECT_EQ(w->Label_Peso_1->text(), QStringLiteral("     01234"));
    EXPECT_EQ(w->Shape_led_1->FillColor(), frmPeso::Verde);
    EXPECT_EQ(w->PesoActivo, 1234.0f);
    EXPECT_TRUE(Habilitado(w->cmdActualizar1));
    EXPECT_TRUE(w->Timer1->running()) << "the watchdog restarted";

    // Lower-case tags are accepted, and flags 4 turn the lamp red while the weight is still taken.
    writeFile("Rx.txt", "[n]      2000\r\n[f]4\r\n");
    w->Timer_Rx_1_Timer();
    EXPECT_EQ(w->Shape_led_1->FillColor(), frmPeso::Rojo);
    EXPECT_EQ(w->PesoActivo, 2000.0f);

    // Removed: the readings stop and the watchdog shows it.
    QFile::remove(path("Rx.txt"));
    // The tick after the file is removed brings no reading, so the next watchdog tick shows the
    // silence.
    w->Timer_Rx_1_Timer();
    w->Timer1_Timer();
    EXPECT_EQ(w->Label_Peso_1->text(), frmPeso::ErrorPeso);
    EXPECT_TRUE(scripted().messages().isEmpty());
}

TEST_F(PesoLinkTest, ZeroButtonsShowTheirWholeCaption)
{
    ajuste(QStringLiteral("indicador_1"), 3);
    ajuste(QStringLiteral("TomaCero"), 1);
    abrir();
    w->show();
    for (QPushButton *zero : {w->Cmd_Cero_1, w->Cmd_Cero_2}) {
        // The design places the zero buttons at 81 × 28; the caption must fit inside that width.
        EXPECT_EQ(zero->size(), QSize(81, 28)) << "the place the design gives it";
        EXPECT_LE(zero->sizeHint().width(), zero->width()) << "the caption fits, nothing cut at its ends";
        EXPECT_LT(zero->fontMetrics().horizontalAdvance(zero->text()), zero->width());
    }
}

TEST_F(PesoLinkTest, ZeroThroughTheExchangeFile)
{
    QDir(folder.path()).mkdir(QStringLiteral("intercambio"));
    // The per-user path names the receive file, and the window takes its folder, with a trailing
    // slash, as Carpeta.
    UserStore::write(QStringLiteral("Vorta"), QStringLiteral("Options"), QStringLiteral("Pesar_0"),
                     path("intercambio/Rx.txt"));
    ajuste(QStringLiteral("indicador_1"), 4);
    writeFile("intercambio/Tx.txt", "old command\r\nmore\r\n");
    abrir();
    EXPECT_EQ(w->Intercambio1->Carpeta, path("intercambio/"));
    w->Cmd_Cero_1_Click();
    // The zero replaces the whole content of "Tx.txt" with one "Z\r\n" line.
    EXPECT_EQ(readFile("intercambio/Tx.txt"), QByteArray("Z\r\n"));
}

TEST_F(PesoLinkTest, ZeroOfATrainingScaleWritesTheExchangeFileOfTheCurrentDirectory)
{
    ajuste(QStringLiteral("indicador_1"), 3);
    abrir();
    w->Cmd_Cero_2_Click();
    // A training scale has no exchange folder, so its zero goes to "Tx.txt" in the working folder.
    EXPECT_EQ(readFile("Tx.txt"), QByteArray("Z\r\n"));
}

TEST_F(PesoLinkTest, ZeroOverTcp)
{
    QTcpServer indicator;
    QTcpSocket *link = abrirPorTcp(indicator);
    ASSERT_TRUE(link);
    w->Cmd_Cero_1_Click();
    ASSERT_TRUE(Esperar([&] { return link->bytesAvailable() > 0; }));
    EXPECT_EQ(link->readAll(), QByteArray("Z"));

    // Not connected: nothing is sent, nothing is said.
    w->Winsock1->abort();
    w->Cmd_Cero_1_Click();
    EXPECT_TRUE(scripted().messages().isEmpty());
}

TEST_F(PesoLinkTest, EachScalesTcpSetUpTouchesItsOwnTimers)
{
    // Scale 1 on TCP to port 9 of localhost; the checks below concern only which timers the set-up
    // starts or stops.
    ajuste(QStringLiteral("Comunicacion_1"), 1);
    ajuste(QStringLiteral("Host_1"), QStringLiteral("127.0.0.1"));
    ajuste(QStringLiteral("Port_1"), 9);
    abrir();
    EXPECT_EQ(w->Paso_Error, 2004031123);
    // The TCP set-up stops scale 1's serial watchdog and exchange-file timer and runs TimerWin1 at
    // 5000 ms instead.
    EXPECT_FALSE(w->Timer1->Enabled());
    EXPECT_FALSE(w->Timer_Rx_1->Enabled());
    EXPECT_TRUE(w->Timer2->running()) << "scale 2's watchdog is its own";
    EXPECT_EQ(w->TimerWin1->Interval(), 5000);
    EXPECT_TRUE(w->TimerWin1->running());
    EXPECT_FALSE(w->Serie1->UsaPuerto);
    // The window is deleted so that the second abrir loads it again from the new settings.
    delete w.data();

    ajuste(QStringLiteral("Comunicacion_1"), 0);
    ajuste(QStringLiteral("indicador_1"), 3);
    ajuste(QStringLiteral("BzaOn_2"), 1);
    ajuste(QStringLiteral("BalAuto"), 1);
    ajuste(QStringLiteral("Comunicacion_2"), 1);
    ajuste(QStringLiteral("Host_2"), QStringLiteral("127.0.0.1"));
    ajuste(QStringLiteral("Port_2"), 9);
    abrir();
    EXPECT_TRUE(w->Timer1->running()) << "scale 1 keeps its training weights";
    EXPECT_FALSE(w->Timer2->Enabled());
    EXPECT_FALSE(w->Timer_Rx_2->Enabled());
    EXPECT_EQ(w->TimerWin2->Interval(), 5000);
    EXPECT_TRUE(w->TimerWin2->running()) << "scale 2's TCP watchdog runs from the set-up";
    // With scale 2 on TCP, BalAuto is 0 after load although the setting asks for 1.
    EXPECT_EQ(w->BalAuto, 0);
}

TEST_F(PesoLinkTest, ATcpSetUpThatFailsNamesItsStep)
{
    ajuste(QStringLiteral("Comunicacion_1"), 1);
    // A port that is not a number and a port above 65535 each fail the load at their own step.
    const std::pair<const char *, qint32> cases[] = {{"tres mil", 200403116}, {"70000", 200403119}};
    for (const auto &[port, step] : cases) {
        SCOPED_TRACE(port);
        ajuste(QStringLiteral("Port_1"), QString::fromLatin1(port));
        cargarConFalla();
        EXPECT_EQ(w->Paso_Error, step);
        esperaFallaDeCarga(QStringLiteral("No se pudo abrir el puerto."));
        EXPECT_EQ(w->Winsock1->state(), QAbstractSocket::UnconnectedState);
    }
}

// Only BzaOn_2 = 1 turns scale 2 on; with 2 it stays hidden, its port closed, and BalAuto is
// forced to 0.
TEST_F(PesoLinkTest, OnlyOneMeansScaleTwoIsPresent)
{
    ajuste(QStringLiteral("indicador_1"), 3);
    ajuste(QStringLiteral("BzaOn_2"), 2);
    ajuste(QStringLiteral("BalAuto"), 1);
    abrir();
    EXPECT_TRUE(w->Frm_Peso_2->isHidden());
    EXPECT_EQ(w->BalAuto, 0);
    EXPECT_FALSE(w->Comm2->PortOpen());
}

TEST_F(PesoLinkTest, ExchangeFileSetUp)
{
    ajuste(QStringLiteral("indicador_1"), 4);
    abrir();
    // With no per-user path, the exchange folder is empty and no file date or length has been
    // recorded yet.
    EXPECT_EQ(w->Intercambio1->Carpeta, QString());
    EXPECT_FALSE(w->Intercambio1->FechaRx.isValid());
    EXPECT_EQ(w->Intercambio1->LargoRx, 0);
    EXPECT_TRUE(w->Timer_Rx_1->running());
    EXPECT_EQ(w->Timer_Rx_1->Interval(), 500);
    delete w.data();

    // The file name differs from "Rx.txt" only in case, and the window still records its date and
    // its length of 15 bytes: 3 for the tag, 10 for the weight, 2 for "\r\n".
    writeFile("rX.TXT", "[N]      1500\r\n");
    abrir();
    const QFileInfo rx(path("rX.TXT"));
    EXPECT_EQ(w->Intercambio1->FechaRx, rx.lastModified());
    EXPECT_EQ(w->Intercambio1->LargoRx, 15);
}

// ---- Weight display and active scale ----

using peso::DisplayTest;

// The weight turns red only above the limit of the tab shown: PesoMax1 on tab 0, PesoMax2 on tab
// 1. 45500 stays blue, while 45501 and 45500.5 turn red; text that is not a weight and negative
// weights stay blue.
TEST_F(DisplayTest, ColourAgainstTheLimitOfTheTabShown)
{
    struct Case {
        int tab;
        const char *text;
        QColor colour;
    };
    w->PesoMax2 = 30000;
    const Case cases[] = {
        {0, "     45500", frmPeso::Azul}, {0, "     45501", frmPeso::Rojo}, {0, "   45500.5", frmPeso::Rojo},
        {0, "Error !   ", frmPeso::Azul}, {1, "     30000", frmPeso::Azul}, {1, "     40000", frmPeso::Rojo},
        {0, "     39990", frmPeso::Azul}, {0, "  -99999  ", frmPeso::Azul},
    };
    for (const Case &c : cases) {
        w->tbsOptions->setCurrentIndex(c.tab);
        mostrar(1, QString::fromLatin1(c.text));
        EXPECT_EQ(w->Label_Peso_1->ForeColor(), c.colour) << c.tab << " " << c.text;
    }
    // The inactive scale stays grey whatever its weight.
    mostrar(2, QStringLiteral("99999"));
    EXPECT_EQ(w->Label_Peso_2->ForeColor(), frmPeso::Gris);
}

TEST_F(DisplayTest, ClickMakesAScaleActive)
{
    mostrar(1, QStringLiteral("1000"));
    mostrar(2, QStringLiteral("   2000.5"));
    // The click must replace PesoActivo with scale 2's 2000.5.
    w->PesoActivo = 1000;
    w->Label_Peso_2_Click();
    EXPECT_FALSE(w->Shape_led_2->isHidden());
    EXPECT_TRUE(w->Shape_led_1->isHidden());
    EXPECT_EQ(w->Label_Peso_2->ForeColor(), frmPeso::Azul);
    EXPECT_EQ(w->Label_Peso_2->BackColor(), Color_Texto_Resaltado());
    EXPECT_EQ(w->Label_Peso_1->ForeColor(), frmPeso::Gris);
    EXPECT_EQ(w->Label_Peso_1->BackColor(), frmPeso::GrisClaro);
    EXPECT_TRUE(w->Lbl_kg_2->isEnabled());
    EXPECT_FALSE(w->Lbl_kg_1->isEnabled());
    EXPECT_EQ(w->PesoActivo, 2000.5f);

    // A display showing the watchdog text becomes active and keeps the weight.
    mostrar(1, frmPeso::ErrorPeso);
    w->Label_Peso_1_Click();
    EXPECT_FALSE(w->Shape_led_1->isHidden());
    EXPECT_EQ(w->PesoActivo, 2000.5f);

    // The weight is read with a point whatever the user's locale.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    w->Label_Peso_2_Click();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(w->PesoActivo, 2000.5f);
}

TEST_F(DisplayTest, AutomaticSwitch)
{
    // The automatic switch acts only with BalAuto on and both lamps green; each case below sets up
    // that state.
    w->BalAuto = 1;
    w->Shape_led_1->setFillColor(frmPeso::Verde);
    w->Shape_led_2->setFillColor(frmPeso::Verde);
    mostrar(1, QStringLiteral("0"));
    w->PesoActivo = 0;

    // Scale 1 reads 0, scale 2 anything but 0: scale 2 takes over.
    mostrar(2, QStringLiteral("0"));
    EXPECT_TRUE(w->Shape_led_2->isHidden());
    mostrar(2, QStringLiteral("  1500"));
    EXPECT_FALSE(w->Shape_led_2->isHidden());
    EXPECT_EQ(w->PesoActivo, 1500.0f);

    // While the active scale reads a weight, the other switches nothing.
    mostrar(1, QStringLiteral("  800"));
    EXPECT_TRUE(w->Shape_led_1->isHidden());

    // Either lamp red: no switch.
    w->Label_Peso_1_Click();
    // Scale 1 is made active again with a zero weight, so only the red lamp can block the switch.
    w->PesoActivo = 0;
    w->Shape_led_1->setFillColor(frmPeso::Rojo);
    mostrar(2, QStringLiteral("  1600"));
    EXPECT_TRUE(w->Shape_led_2->isHidden());
}

TEST_F(DisplayTest, LiveNetFollowsTheActiveScale)
{
    w->Label_Neto->show();
    mostrar(1, QStringLiteral("  35000.5"));
    // The first weight is 20000, so 35000.5 gives a net of 15000.5; 10000 gives 10000, shown
    // without a sign.
    w->Mostrar_Primer_Peso(20000);
    EXPECT_EQ(w->Label_NetoAux->text(), QStringLiteral("15000.5"));
    mostrar(1, QStringLiteral("  10000"));
    EXPECT_EQ(w->Label_NetoAux->text(), QStringLiteral("10000"));
    mostrar(1, frmPeso::ErrorPeso);
    EXPECT_EQ(w->Label_NetoAux->text(), QStringLiteral("10000")) << "the watchdog text leaves the net alone";
}

} // namespace
