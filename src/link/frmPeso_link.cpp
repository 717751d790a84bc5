// The weighing window's load, its indicator links, the weight display with the active scale,
// the watchdogs, the training weights and the zero command.

#include "link/frmPeso.h"

#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Conversion.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "platform/UserStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTcpSocket>
#include <QWindow>

#include <cmath>

namespace {

const QString kGlobal = QStringLiteral("Global");

// Reads a key from the given section of the settings file, from "Global" unless another is named.
QVariant leer(const QString &key, const QVariant &defaultValue, const QString &section = kGlobal)
{
    return Leer_Config(section, key, defaultValue);
}

// The folder of an exchange file: the current directory when none is set.
QString carpeta(const QString &folder)
{
    return folder.isEmpty() ? Paths::currentDir() : folder;
}

// Characters waiting on a serial port, handed out as the port gives them.
class EntradaPuerto : public Entrada
{
public:
    // Holds a reference only, so the port must outlive this object; it lives only for one receive
    // event.
    explicit EntradaPuerto(PuertoSerie &port) : port_(port) {}
    QByteArray tomar(int k) override
    {
        // Setting InputLen before each read caps it at k characters; Input throws RuntimeError on
        // a closed port, and Comm_OnComm turns that into Falla_Comm.
        port_.setInputLen(k);
        return port_.Input();
    }

private:
    PuertoSerie &port_;
};

// The leading number of a text: blanks skipped, a point as decimal separator, up to the first
// character that cannot continue it; 0 when the text starts with none.
double Val(const QString &text)
{
    QString number;
    // Blanks are skipped anywhere in the text, not only at its start. " 12 34kg" reads as 1234,
    // "1.5e3x" as 1500, and "12-3" stops at the minus and gives 12. A "d" or "D" counts as an
    // exponent mark too.
    bool digits = false, point = false, exponent = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+'))
                   && (number.isEmpty() || number.endsWith(QLatin1Char('E')))) {
        } else if (c == QLatin1Char('.') && !point && !exponent) {
            point = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') || c == QLatin1Char('D'))
                   && digits && !exponent) {
            exponent = true;
            number += QLatin1Char('E');
            continue;
        } else {
            break;
        }
        number += c;
    }
    // Trailing characters that end no number are removed: "5." becomes "5" and "3E-" becomes "3".
    // A lone "-" leaves nothing, which fails to convert and gives 0.
    while (!number.isEmpty() && !number.back().isDigit())
        number.chop(1);
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    return ok ? value : 0;
}

// A text read as a number under the user's locale.
std::optional<double> lecturaLocal(const QString &text)
{
    bool ok = false;
    // Unlike KVal, this follows the user's locale, so a net weight typed with the local decimal
    // separator reads as meant; any other text gives nothing.
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (ok)
        return value;
    return std::nullopt;
}

// "PasoxCero", read at every reading of the active scale so that a change takes effect at
// once. A value that is no number counts as 0, as a missing one does.
double pasoxCero(AjusteVigilado &setting)
{
    try {
        // CDbl throws RuntimeError for a value that is no number, and the catch makes that 0.
        return CDbl(setting.valor());
    } catch (const RuntimeError &) {
        return 0;
    }
}

QString textoBaudios(qint16 code)
{
    // Codes 0 to 3 give a baud text. Any other code gives the empty text, whose empty baud field
    // parseSettings rejects when Abrir_Serie sets it.
    switch (code) {
    case 0: return QStringLiteral("1200");
    case 1: return QStringLiteral("2400");
    case 2: return QStringLiteral("4800");
    case 3: return QStringLiteral("9600");
    default: return QString();
    }
}

// Windows of Qt's own making (message boxes, input and file dialogs, popups) are not windows of
// the program: coming back from one of them is no activation of the weighing window.
bool ventanaDeQt(QWindow *window)
{
    // Finds the top-level widget that owns the native window; a class name starting with 'Q' marks
    // one of Qt's own widgets. A window that no top-level widget owns is counted as Qt's too.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window)
            return QByteArray(top->metaObject()->className()).startsWith('Q');
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Load

void frmPeso::setVisible(bool visible)
{
    // Form_Load runs once, before the first showing; when the load has left cerrado_ set, the
    // window is not shown at all.
    if (visible && !cargado_) {
        Form_Load();
        if (cerrado_)
            return;
    }
    QWidget::setVisible(visible);
    // The first showing counts as an activation even where the desktop does not hand the
    // new window the focus, so the first-pass panel is ready at once.
    if (visible && primeraActivacion_) {
        primeraActivacion_ = false;
        Form_Activate();
    }
}

bool frmPeso::Form_Load()
{
    // cargado_ is set before the work, so a load that failed is not run again on a later show.
    if (cargado_)
        return true;
    cargado_ = true;
    // Rutina_Error and Msg_Error are set before each stage, so Error_Manager reports the stage
    // that threw.
    Rutina_Error = QStringLiteral("Rutina: Form_Load (Formulario frmPeso)");
    try {
        // A name or a client code that cannot be read counts as a wrong data reference.
        Msg_Error = QStringLiteral("La referencia de datos es incorrecta.");
        Planta = leer(QStringLiteral("Planta"), QStringLiteral("1")).toString();
        BalCam1 = leer(QStringLiteral("BalCam1"), QStringLiteral("1")).toString();
        BalCam2 = leer(QStringLiteral("BalCam2"), QStringLiteral("2")).toString();
        CliDefecto = CInt(leer(QStringLiteral("CliDefecto"), 1));

        Msg_Error = QStringLiteral("No se pudo abrir el puerto.");
        // Both displays start at ErrorPeso until a first reading arrives, and the frame flags are
        // cleared so both ports first wait for a start character.
        Label_Peso_1->setText(ErrorPeso);
        Label_Peso_2->setText(ErrorPeso);
        EnTrama1 = false;
        EnTrama2 = false;

        Indicador_1 = CSng(leer(QStringLiteral("indicador_1"), QStringLiteral("1")));
        Indicador_2 = CSng(leer(QStringLiteral("indicador_2"), QStringLiteral("1")));
        Comunicacion_1 = CInt(leer(QStringLiteral("Comunicacion_1"), 0));
        Comunicacion_2 = CInt(leer(QStringLiteral("Comunicacion_2"), 0));
        TotalMultiple = 0;
        UsaPuerto1 = false;
        UsaPuerto2 = false;

        // For scale 1, a TCP link wins over the indicator kind; a kind that is neither serial nor
        // an exchange file, such as training, opens nothing.
        if (Comunicacion_1 != 0)
            Abrir_TCP(1);
        else if (Indicador_1 == Trama_Fija || Indicador_1 == Trama_Configurable)
            Abrir_Serie(1);
        else if (Indicador_1 == Archivo_Intercambio)
            Abrir_Intercambio(1);

        BzaOn_2 = CSng(leer(QStringLiteral("BzaOn_2"), 0));
        // Scale 2 is set up only when BzaOn_2 is 1, and only a non-TCP link shows its panel and
        // reads BalAuto. Otherwise its port is closed, its panel hidden and automatic selection
        // turned off.
        if (BzaOn_2 == 1) {
            if (Comunicacion_2 == 0) {
                if (Indicador_2 == Trama_Fija || Indicador_2 == Trama_Configurable)
                    Abrir_Serie(2);
                else if (Indicador_2 == Archivo_Intercambio)
                    Abrir_Intercambio(2);
                Frm_Peso_2->show();
                BalAuto = CSng(leer(QStringLiteral("BalAuto"), QStringLiteral("0")));
            } else {
                Abrir_TCP(2);
            }
        } else {
            if (Comm2->PortOpen())
                Comm2->setPortOpen(false);
            Frm_Peso_2->hide();
            BalAuto = 0;
        }

        Msg_Error = QStringLiteral("La referencia de datos es incorrecta.");
        BzaFiscal = CInt(leer(QStringLiteral("BzaFiscal"), 0));
        TBD = CBool(leer(QStringLiteral("TBD"), QStringLiteral("0")));
        CBD = CBool(leer(QStringLiteral("CBD"), QStringLiteral("0")));
        PBD = CBool(leer(QStringLiteral("PBD"), QStringLiteral("0")));
        CLIENTEP = CBool(leer(QStringLiteral("CLIENTEP"), QStringLiteral("0")));

        // The frame layouts are read after the indicators and BzaOn_2 are known, because
        // Leer_Config_Trama checks only scales in use; its throw ends the load.
        Leer_Config_Trama(1);
        Leer_Config_Trama(2);

        const qint16 copias = CInt(leer(QStringLiteral("Copias"), 1));
        const qint16 copias2 = CInt(leer(QStringLiteral("Copias_2"), 1));
        // A copy count outside a scroll bar's range throws and ends the load instead of being
        // clamped.
        if (copias < HScroll_copias->minimum() || copias > HScroll_copias->maximum())
            throw RuntimeError(QStringLiteral("Valor de propiedad no válido"), 380);
        HScroll_copias->setValue(copias);
        if (copias2 < HScroll_copias_2->minimum() || copias2 > HScroll_copias_2->maximum())
            throw RuntimeError(QStringLiteral("Valor de propiedad no válido"), 380);
        HScroll_copias_2->setValue(copias2);

        Llena_Listas();
        Llena_Lista_Pendientes();
        cargar_labels();

        if (CSng(leer(QStringLiteral("PMultiples"), QStringLiteral("0"))) == 1) {
            for (QCheckBox *box : {Chk_PMultiples_1, Chk_PMultiples_2}) {
                box->show();
                box->setChecked(true);
            }
        }
        if (CSng(leer(QStringLiteral("Repesada"), QStringLiteral("0"))) != 0)
            Chk_Repesada_2->show();
        if (BzaFiscal != 0) {
            Chk_Contenedor->show();
            Chk_Contenedor2->show();
            for (QLineEdit *box : {Text_Aux7, Text_Aux9, Text_Aux7_2, Text_Aux9_2}) {
                box->setEnabled(false);
                Fijar_Fondo(box, Color_Boton());
            }
        }
        if (BzaFiscal == 2)
            cmdImprimir->hide();

        // Centres the window on its own screen, or on the primary screen when it has none yet.
        if (const QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect area = pantalla->geometry();
            move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
        }
        PesoMax1 = 45500;
        PesoMax2 = 45500;

        const QString control = QStringLiteral("Control_Vehicular");
        const qint16 chofer = CInt(leer(QStringLiteral("CtrlChofer"), 1, control));
        const qint16 chasis = CInt(leer(QStringLiteral("CtrlChasis"), 1, control));
        const qint16 acoplado = CInt(leer(QStringLiteral("CtrlAcoplado"), 1, control));
        // Any of the three controls set to a nonzero value locks the combos; CtrlModulo 0 then
        // only offers the button, while any other value pre-controls and locks the trailer, driver
        // and ID combos.
        if ((chofer | chasis | acoplado) != 0) {
            BloqueaCombos();
            if (CInt(leer(QStringLiteral("CtrlModulo"), 1, control)) == 0) {
                cmdCtrlVec->show();
            } else {
                PreControlado(false);
                cmdCtrlVec->hide();
                for (QComboBox *box : {DBCombo_Acoplado, DBCombo_Chofer, DBCombo_DNI}) {
                    Bloquear(box, true);
                    Fijar_Fondo(box, Color_Boton());
                }
            }
        } else {
            cmdCtrlVec->hide();
        }

        if (CSng(leer(QStringLiteral("TomaCero"), QStringLiteral("0"))) != 1) {
            Cmd_Cero_1->hide();
            Cmd_Cero_2->hide();
        }
        return true;
    } catch (const std::exception &) {
        Error_Manager();
        close();
        return false;
    }
}

void frmPeso::Abrir_Serie(int n)
{
    PuertoSerie *port = comm(n);
    const QString s = QString::number(n);
    (n == 1 ? UsaPuerto1 : UsaPuerto2) = true;
    // Asked for before the port opens, the RTS state is only stored and is put on the line at
    // open.
    port->setRTSEnable(false);
    // The port number defaults to 2; setCommPort throws if this port is already open.
    port->setCommPort(CInt(leer(QStringLiteral("Comm_") + s, 2)));
    port->setRThreshold(1);
    const QString baudios = textoBaudios(CInt(leer(QStringLiteral("Baudios_") + s, 3)));
    QString settings;
    // Fixed frames always use 8 data bits, no parity and 1 stop bit. Configurable ones take
    // parity, bits and stop from their section: baud code 3 with the defaults gives "9600,n,8,2".
    if (indicador(n) == Trama_Fija) {
        settings = baudios + QStringLiteral(",n,8,1");
    } else {
        const QString section = n == 1 ? QStringLiteral("Comunicacion") : QStringLiteral("Comunicacion2");
        const QString paridad = leer(QStringLiteral("Paridad"), QStringLiteral("n"), section).toString();
        const QString bits = leer(QStringLiteral("Bits"), QStringLiteral("8"), section).toString();
        const QString stop = leer(QStringLiteral("Stop"), QStringLiteral("2"), section).toString();
        settings = baudios + QLatin1Char(',') + paridad + QLatin1Char(',') + bits + QLatin1Char(',') + stop;
        // The poll interval must fit 0 to 65535 ms; 0 leaves the poll timer still, because a
        // Temporizador ticks only with an interval above 0.
        const qint32 encuesta = CLng(leer(QStringLiteral("Encuesta"), QStringLiteral("0"), section));
        if (encuesta < 0 || encuesta > 65535)
            throw RuntimeError(QStringLiteral("Valor de propiedad no válido"), 380);
        (n == 1 ? Tmr_encuesta1 : Tmr_encuesta2)->setInterval(encuesta);
    }
    port->setSettings(settings);
    // The RTS/CTS handshake is set on the open port; from then on applyRts leaves the line to the
    // driver.
    if (!port->PortOpen())
        port->setPortOpen(true);
    port->setHandshaking(PuertoSerie::comRTS);
}

void frmPeso::Abrir_Intercambio(int n)
{
    const QString key = n == 1 ? QStringLiteral("Pesar_0") : QStringLiteral("Pesar_1");
    // The stored path ends with the file name, and its last six characters are dropped to leave
    // the folder with its separator: "C:\Bal\Rx.txt" gives "C:\Bal\". A path shorter than six
    // characters throws.
    const QString rx = UserStore::read(QStringLiteral("Vorta"), QStringLiteral("Options"), key, QStringLiteral("Rx.txt"));
    if (rx.size() < 6)
        throw RuntimeError(QStringLiteral("Llamada a procedimiento o argumento no válido"), 5);
    QString &folder = n == 1 ? CarpetaIntercambio1 : CarpetaIntercambio2;
    folder = rx.left(rx.size() - 6);
    // An existing Rx.txt is taken as already seen, so the first poll reacts only to a later
    // change; the name is looked up without regard to case.
    if (Paths::fileExistsNoCase(carpeta(folder), QStringLiteral("Rx.txt"))) {
        const QFileInfo file(Paths::resolveNoCase(carpeta(folder), QStringLiteral("Rx.txt")));
        (n == 1 ? FechaRx1 : FechaRx2) = file.lastModified();
        (n == 1 ? LargoRx1 : LargoRx2) = qint32(file.size());
    }
    (n == 1 ? Timer_Rx_1 : Timer_Rx_2)->setEnabled(true);
}

void frmPeso::Abrir_TCP(int n)
{
    // Each scale's set-up touches its own timers only: the serial watchdog and the exchange-file
    // poll of a TCP scale stop, its TCP watchdog runs from the connection on.
    QTcpSocket *socket = winsock(n);
    const bool uno = n == 1;
    // Only scale 1 updates Paso_Error, so the step numbers describe its set-up alone.
    auto paso = [&](qint32 step) {
        if (uno)
            Paso_Error = step;
    };
    paso(200403114);
    (uno ? BufferTCP : BufferTCP2).clear();
    paso(200403115);
    const QString host = leer(uno ? QStringLiteral("Host_1") : QStringLiteral("Host_2"),
                              uno ? QStringLiteral("192.168.1.100") : QStringLiteral("192.168.1.101")).toString();
    paso(200403116);
    const qint32 puerto = CLng(leer(uno ? QStringLiteral("Port_1") : QStringLiteral("Port_2"), QStringLiteral("3000")));
    paso(200403117);
    paso(200403118);
    paso(200403119);
    // The port number is checked before any connection is tried, so a bad value throws with the
    // socket untouched.
    if (puerto < 0 || puerto > 65535)
        throw RuntimeError(QStringLiteral("Valor de propiedad no válido"), 380);
    paso(2004031110);
    // abort drops any earlier connection at once before the new one is tried; the receive buffer
    // was cleared already.
    socket->abort();
    paso(2004031111);
    socket->connectToHost(host, quint16(puerto));
    paso(2004031112);
    Temporizador *tcpWatchdog = uno ? TimerWin1 : TimerWin2;
    // Five seconds without a reading lets the TCP watchdog fire.
    tcpWatchdog->setInterval(5000);
    tcpWatchdog->setEnabled(true);
    paso(2004031119);
    watchdog(n)->setEnabled(false);
    paso(2004031120);
    (uno ? Timer_Rx_1 : Timer_Rx_2)->setEnabled(false);
    paso(2004031123);
}

void frmPeso::Leer_Config_Trama(int n)
{
    const QString section = n == 1 ? QStringLiteral("Comunicacion") : QStringLiteral("Comunicacion2");
    Config_Trama &c = n == 1 ? Config_Trama1 : Config_Trama2;
    // Defaults such as "02" are texts that CInt reads as numbers; a value that is no number throws
    // and ends the load.
    c.Inicio = CInt(leer(QStringLiteral("Inicio"), QStringLiteral("02"), section));
    c.Fin = CInt(leer(QStringLiteral("Fin"), QStringLiteral("03"), section));
    c.Longitud = CInt(leer(QStringLiteral("Longitud"), QStringLiteral("12"), section));
    c.Inicio_Peso = CInt(leer(QStringLiteral("Inicio_Peso"), QStringLiteral("1"), section));
    c.Longitud_Peso = CInt(leer(QStringLiteral("Longitud_Peso"), QStringLiteral("10"), section));
    c.Inicio_Status = CInt(leer(QStringLiteral("Inicio_Status"), QStringLiteral("0"), section));
    c.Status_OK = CInt(leer(QStringLiteral("Status_OK"), QStringLiteral("0"), section));

    // A scale that reads configurable frames with settings that address no character is refused
    // here, once, instead of failing at every frame.
    const bool enUso = n == 1 || BzaOn_2 == 1;
    if (enUso && indicador(n) == Trama_Configurable) {
        const QString motivo = Config_Trama_Invalida(c);
        if (!motivo.isEmpty()) {
            // The scale and section are added to Rutina_Error, so the error report names where the
            // bad setting lies.
            Rutina_Error += QStringLiteral("\r\nBalanza ") + QString::number(n) + QStringLiteral(", ") + section
                            + QStringLiteral(": ") + motivo;
            throw RuntimeError(motivo, 380);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Serial reception

void frmPeso::Comm1_OnComm(int CommEvent)
{
    Comm_OnComm(1, CommEvent);
}

void frmPeso::Comm2_OnComm(int CommEvent)
{
    Comm_OnComm(2, CommEvent);
}

void frmPeso::Comm_OnComm(int n, int CommEvent)
{
    // Send and buffer-full events are only printed; any event other than a receive is ignored.
    if (CommEvent == PuertoSerie::comEvSend) {
        Print(QStringLiteral("Situación no valida"));
        return;
    }
    if (CommEvent == PuertoSerie::comEventTxFull) {
        Print(QStringLiteral("Hubo error"));
        return;
    }
    if (CommEvent != PuertoSerie::comEvReceive)
        return;

    Paso_Error = 400;
    Msg_Error = n == 1 ? QStringLiteral("Error en la comunicación.(1)") : QStringLiteral(" Error en la comunicación. (2)");
    Rutina_Error = n == 1 ? QStringLiteral("Rutina: Comm1_OnComm") : QStringLiteral("Rutina: Comm2_OnComm");
    const float kind = indicador(n);
    // Any other kind is passed as 0, for which Recibir_Trama reads nothing.
    const int tipo = kind == Trama_Fija ? Trama_Fija : kind == Trama_Configurable ? Trama_Configurable : 0;
    PuertoSerie *port = comm(n);
    EntradaPuerto entrada(*port);
    try {
        const Recepcion r = Recibir_Trama(entrada, tipo, n == 1 ? Config_Trama1 : Config_Trama2,
                                          n == 1 ? EnTrama1 : EnTrama2);
        Paso_Error = r.paso;
        // The identifier and flags are shown even for a discarded or incomplete frame, whenever
        // its body was read.
        if (r.cuerpoFijo) {
            (n == 1 ? Lbl_ID_1 : Lbl_ID_2)->setText(r.identificador);
            (n == 1 ? Lbl_Flags_1 : Lbl_Flags_2)->setText(r.flags);
        }
        // The threshold is set before the reading is handled, so the next event waits for the
        // right count: 37 characters after an STX, 1 after a whole frame.
        port->setRThreshold(r.umbral);
        // Only a Valida frame becomes a reading.
        if (r.resultado == Recepcion::Valida)
            Lectura_Balanza(n, r.lectura);
        else if (r.resultado == Recepcion::Falla)
            Falla_Comm(n);
    } catch (const RuntimeError &) {
        // A RuntimeError, such as reading a closed port, restarts the port through Falla_Comm.
        Falla_Comm(n);
    }
}

void frmPeso::Falla_Comm(int n)
{
    PuertoSerie *port = comm(n);
    // Closes, reports through Error_Manager, then reopens a serial scale's port; a reopen that
    // fails is swallowed.
    if (port->PortOpen())
        port->setPortOpen(false);
    Error_Manager();
    if (!port->PortOpen() && usaPuerto(n)) {
        try {
            port->setPortOpen(true);
        } catch (const RuntimeError &) {
            // The scale's watchdog shows the silence of a port that stays closed.
        }
    }
}

void frmPeso::Lectura_Balanza(int n, const Lectura &lectura)
{
    // The text is shown as received, even one that is no number, together with the lamp the frame
    // gave.
    display(n)->setText(lectura.peso);
    lamp(n)->setFillColor(lectura.verde ? Verde : Rojo);
    // Only the active scale, the one with a visible lamp, sets PesoActivo. With a nonzero
    // PasoxCero, the update buttons are enabled only once that scale reads zero.
    if (!lamp(n)->isHidden()) {
        PesoActivo = float(lectura.valor);
        if (pasoxCero(pasoxcero_) == 0 || PesoActivo == 0) {
            cmdActualizar1->setEnabled(true);
            cmdActualizar2->setEnabled(true);
        }
    }
    // Each reading postpones the silence display: a TCP scale restarts its TCP watchdog, and the
    // others restart their own.
    if (comunicacion(n) != 0)
        (n == 1 ? TimerWin1 : TimerWin2)->restart();
    else
        watchdog(n)->restart();
}

void frmPeso::Tmr_encuesta1_Timer()
{
    Encuesta_Timer(1);
}

void frmPeso::Tmr_encuesta2_Timer()
{
    Encuesta_Timer(2);
}

void frmPeso::Encuesta_Timer(int n)
{
    PuertoSerie *port = comm(n);
    // Each poll tick flips DTR, so the line toggles once per poll interval.
    port->setDTREnable(!port->DTREnable());
}

// ---------------------------------------------------------------------------------------------
// Watchdogs and training weights

void frmPeso::Timer1_Timer()
{
    Timer_Timer(1);
}

void frmPeso::Timer2_Timer()
{
    Timer_Timer(2);
}

void frmPeso::Timer_Timer(int n)
{
    const float kind = indicador(n);
    if (kind == Modo_Entrenamiento) {
        // r lies in [0, 1), so the weight is floor(r·8000 + 1) tens: r = 0.5 gives 4001 and the
        // text "40010".
        const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(azar_);
        const qint32 w = qint32(std::floor(r * 8000.0f + 1.0f));
        const QString text = QString::number(w * 10);
        display(n)->setText(text);
        cmdActualizar1->setEnabled(true);
        cmdActualizar2->setEnabled(true);
        lamp(n)->setFillColor(Verde);
        // A training weight becomes the active weight only on the scale whose lamp is showing.
        if (!lamp(n)->isHidden())
            PesoActivo = float(KVal(text));
        return;
    }
    // A serial scale shows the silence whether its port is open or stayed closed.
    if (kind == Archivo_Intercambio || usaPuerto(n))
        display(n)->setText(ErrorPeso);
}

// ---------------------------------------------------------------------------------------------
// Zero command

void frmPeso::Cmd_Cero_1_Click()
{
    Comando_Cero();
}

void frmPeso::Cmd_Cero_2_Click()
{
    Comando_Cero();
}

void frmPeso::Comando_Cero()
{
    // The active scale is taken from the lamps: scale 2 unless its lamp is hidden.
    const int n = Shape_led_2->isHidden() ? 1 : 2;
    const QByteArray zero = QByteArrayLiteral("Z");
    if (comunicacion(n) == 0) {
        if (usaPuerto(n)) {
            PuertoSerie *port = comm(n);
            try {
                // The handshake is off only for the "Z" and RTS/CTS is restored in a try of its
                // own, so a failed write still gets it back.
                port->setHandshaking(PuertoSerie::comNone);
                port->Output(zero);
            } catch (const RuntimeError &) {
                // A closed port or a failed write sends nothing; the operator may try again.
            }
            try {
                port->setHandshaking(PuertoSerie::comRTS);
            } catch (const RuntimeError &) {
            }
        } else {
            try {
                // An exchange-file scale gets the command through its Tx.txt.
                n == 1 ? Rx_1(QString::fromLatin1(zero)) : Rx_2(QString::fromLatin1(zero));
            } catch (const RuntimeError &) {
            }
        }
        return;
    }
    QTcpSocket *socket = winsock(n);
    // A TCP scale that is not connected gets no command, and nothing reports it.
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->write(zero);
}

int frmPeso::Rx_1(const QString &text)
{
    return Escribir_Tx(CarpetaIntercambio1, text);
}

int frmPeso::Rx_2(const QString &text)
{
    return Escribir_Tx(CarpetaIntercambio2, text);
}

int frmPeso::Escribir_Tx(const QString &folder, const QString &text)
{
    // Truncating leaves only the latest command in the file, followed by CR LF.
    QFile file(Paths::resolveNoCase(carpeta(folder), QStringLiteral("Tx.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw RuntimeError(QStringLiteral("No se encontró la ruta de acceso: ") + file.fileName(), 76);
    const QByteArray data = text.toLatin1() + "\r\n";
    // A short write throws, leaving the file truncated and partly written.
    if (file.write(data) != data.size())
        throw RuntimeError(QStringLiteral("Error de E/S de dispositivo"), 57);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Weight display and active scale

void frmPeso::Label_Peso_1_Change()
{
    Label_Peso_Change(1);
}

void frmPeso::Label_Peso_2_Change()
{
    Label_Peso_Change(2);
}

void frmPeso::Label_Peso_Change(int n)
{
    const QString text = display(n)->text();
    if (!lamp(n)->isHidden()) {
        // The net difference is |net − weight|: a net of 12000 and a weight of 15500 show 3500. A
        // net that is no number under the user's locale leaves it unchanged, and a weight that is
        // no number is caught.
        if (!Label_Neto->isHidden() && text != ErrorPeso) {
            try {
                if (const std::optional<double> neto = lecturaLocal(Label_Neto->text()))
                    Label_NetoAux->setText(Texto_Numero(std::fabs(*neto - KVal(text))));
            } catch (const RuntimeError &) {
            }
        }
        const double limite = tbsOptions->currentIndex() == 0 ? PesoMax1 : PesoMax2;
        // The colour uses Val, so "OL" counts as 0 and stays blue; the limit is the one of the
        // selected tab.
        display(n)->setForeColor(Val(text) > limite ? Rojo : Azul);
    }
    // With automatic selection on and no active weight yet, a nonzero reading on this scale
    // selects it, provided both lamps are green.
    if (BalAuto == 1 && PesoActivo == 0 && text != QLatin1String("0") && Shape_led_1->FillColor() == Verde
        && Shape_led_2->FillColor() == Verde)
        Label_Peso_Click(n);
}

void frmPeso::Label_Peso_1_Click()
{
    Label_Peso_Click(1);
}

void frmPeso::Label_Peso_2_Click()
{
    Label_Peso_Click(2);
}

void frmPeso::Label_Peso_Click(int n)
{
    // m is the other scale: 1 gives 2 and 2 gives 1.
    const int m = 3 - n;
    display(n)->setForeColor(Azul);
    display(n)->setBackColor(Color_Texto_Resaltado());
    (n == 1 ? Lbl_kg_1 : Lbl_kg_2)->setEnabled(true);
    lamp(n)->show();
    const QString text = display(n)->text();
    // ErrorPeso, or a text that is no number, leaves PesoActivo and the net difference as they
    // were.
    if (text != ErrorPeso) {
        try {
            const double peso = KVal(text);
            PesoActivo = float(peso);
            // The net is read with Val here, not under the user's locale as in Label_Peso_Change.
            Label_NetoAux->setText(Texto_Numero(std::fabs(Val(Label_Neto->text()) - peso)));
        } catch (const RuntimeError &) {
        }
    }
    display(m)->setForeColor(Gris);
    display(m)->setBackColor(GrisClaro);
    (m == 1 ? Lbl_kg_1 : Lbl_kg_2)->setEnabled(false);
    lamp(m)->hide();
}

void frmPeso::Label_Neto_Change()
{
    if (Label_Neto->isHidden())
        return;
    for (int n = 1; n <= 2; ++n) {
        // Label_Peso_Click hides the other scale's lamp, so normally only the active scale updates
        // the difference.
        if (lamp(n)->isHidden() || display(n)->text() == ErrorPeso)
            continue;
        try {
            if (const std::optional<double> neto = lecturaLocal(Label_Neto->text()))
                Label_NetoAux->setText(Texto_Numero(std::fabs(*neto - KVal(display(n)->text()))));
        } catch (const RuntimeError &) {
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Activation

void frmPeso::focoCambiado(QWindow *window)
{
    if (!window) {
        // Focus left the program's windows, so whatever window came before is forgotten.
        origen_ = Origen::Ninguno;
        return;
    }
    if (window == windowHandle()) {
        // Only the first activation, or a return from another window of the program, runs
        // Form_Activate; coming back from a Qt dialog does not.
        const bool activar = primeraActivacion_ || origen_ == Origen::Programa;
        primeraActivacion_ = false;
        origen_ = Origen::Ninguno;
        if (activar)
            Form_Activate();
        return;
    }
    // The window that took focus is recorded, so the next return to this window knows where it
    // came from.
    origen_ = ventanaDeQt(window) ? Origen::Dialogo : Origen::Programa;
}

void frmPeso::closeEvent(QCloseEvent *event)
{
    int Cancel = 0;
    // Form_Unload sets Cancel to nonzero to keep the window open.
    Form_Unload(Cancel);
    if (Cancel != 0)
        event->ignore();
    else
        event->accept();
}
