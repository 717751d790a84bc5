// The weighing window's scale panel: the indicator links (opened from the settings), the
// readings they bring, the weight displays with the active scale, the live net of the
// second-pass tab, the watchdogs, the training weights and the zero command.

#include "weighing/frmPeso.h"

#include "link/EnlaceSerie.h"
#include "link/EnlaceTCP.h"
#include "link/Intercambio.h"

#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "link/PuertoSerie.h"
#include "link/Temporizador.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "platform/UserStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTcpSocket>

#include <cmath>

namespace {

// "PasoxCero", looked at with every reading of the active scale so that a change takes effect
// at once; read again only when the settings changed. A value that is no number counts as 0, as
// a missing one does.
double pasoxCero()
{
    static quint64 leidaEn = 0;
    static double valor = 0;
    if (const quint64 version = Version_Config(); version != leidaEn) {
        leidaEn = version;
        try {
            valor = CDbl(Leer_Config(SECCION_GLOBAL, QStringLiteral("pasoxcero"), QStringLiteral("0")));
        } catch (const RuntimeError &) {
            valor = 0;
        }
    }
    return valor;
}

QString textoBaudios(qint16 code)
{
    switch (code) {
    case 0:
        return QStringLiteral("1200");
    case 1:
        return QStringLiteral("2400");
    case 2:
        return QStringLiteral("4800");
    case 3:
        return QStringLiteral("9600");
    default:
        return QString();
    }
}

} // namespace

void frmPeso::Abrir_Serie(int n)
{
    EnlaceSerie *link = serie(n);
    const QString s = QString::number(n);
    link->Tipo = int(indicador(n));
    const QString baudios = textoBaudios(CInt(Ajuste(QStringLiteral("Baudios_") + s, 3)));
    QString settings;
    if (indicador(n) == Trama_Fija) {
        settings = baudios + QStringLiteral(",n,8,1");
    } else {
        const QString section = Seccion_Comunicacion(n);
        const QString paridad = Ajuste(QStringLiteral("Paridad"), QStringLiteral("n"), section).toString();
        const QString bits = Ajuste(QStringLiteral("Bits"), QStringLiteral("8"), section).toString();
        const QString stop = Ajuste(QStringLiteral("Stop"), QStringLiteral("2"), section).toString();
        settings = baudios + QLatin1Char(',') + paridad + QLatin1Char(',') + bits + QLatin1Char(',') + stop;
        const qint32 encuesta = CLng(Ajuste(QStringLiteral("Encuesta"), QStringLiteral("0"), section));
        if (encuesta < 0 || encuesta > 65535)
            throw RuntimeError(QStringLiteral("Valor de propiedad no válido"), 380);
        link->Tmr_encuesta->setInterval(encuesta);
    }
    link->Abrir(CInt(Ajuste(QStringLiteral("Comm_") + s, 2)), settings);
}

void frmPeso::Abrir_Intercambio(int n)
{
    const QString key = n == 1 ? QStringLiteral("Pesar_0") : QStringLiteral("Pesar_1");
    const QString rx = UserStore::read(QStringLiteral("Vorta"), QStringLiteral("Options"), key, QStringLiteral("Rx.txt"));
    if (rx.size() < 6)
        throw RuntimeError(QStringLiteral("Llamada a procedimiento o argumento no válido"), 5);
    Intercambio *files = intercambio(n);
    files->Carpeta = rx.left(rx.size() - 6);
    files->Marcar();
    files->Timer_Rx->setEnabled(true);
}

void frmPeso::Abrir_TCP(int n)
{
    // Each scale's set-up touches its own timers only: the serial watchdog and the exchange-file
    // poll of a TCP scale stop, its TCP watchdog runs from the connection on.
    EnlaceTCP *link = tcp(n);
    const bool uno = n == 1;
    auto paso = [&](qint32 step) {
        if (uno)
            Paso_Error = step;
    };
    paso(200403114);
    link->BufferTCP.clear();
    paso(200403115);
    link->Host = Ajuste(uno ? QStringLiteral("Host_1") : QStringLiteral("Host_2"), Host_Por_Defecto(n)).toString();
    paso(200403116);
    const qint32 puerto = CLng(Ajuste(uno ? QStringLiteral("Port_1") : QStringLiteral("Port_2"), QStringLiteral("3000")));
    paso(200403117);
    paso(200403118);
    paso(200403119);
    if (puerto < 0 || puerto > 65535)
        throw RuntimeError(QStringLiteral("Valor de propiedad no válido"), 380);
    link->Port = quint16(puerto);
    link->Comunicacion = comunicacion(n);
    paso(2004031110);
    paso(2004031111);
    // Text of a kind that no frame reads would pile up without end: such a link is refused.
    if (indicador(n) != Trama_Fija && indicador(n) != Trama_Configurable)
        throw RuntimeError(QStringLiteral("La balanza ") + QString::number(n)
                               + QStringLiteral(" por TCP lee solo las tramas de tipo 1 o 2"),
                           380);
    link->Tipo = int(indicador(n));
    link->Conectar();
    paso(2004031112);
    paso(2004031119);
    watchdog(n)->setEnabled(false);
    paso(2004031120);
    intercambio(n)->Timer_Rx->setEnabled(false);
    paso(2004031123);
}

void frmPeso::Leer_Config_Trama(int n)
{
    const QString section = Seccion_Comunicacion(n);
    Config_Trama &c = n == 1 ? Config_Trama1 : Config_Trama2;
    c.Inicio = CInt(Ajuste(QStringLiteral("Inicio"), QStringLiteral("02"), section));
    c.Fin = CInt(Ajuste(QStringLiteral("Fin"), QStringLiteral("03"), section));
    c.Longitud = CInt(Ajuste(QStringLiteral("Longitud"), QStringLiteral("12"), section));
    c.Inicio_Peso = CInt(Ajuste(QStringLiteral("Inicio_Peso"), QStringLiteral("1"), section));
    c.Longitud_Peso = CInt(Ajuste(QStringLiteral("Longitud_Peso"), QStringLiteral("10"), section));
    c.Inicio_Status = CInt(Ajuste(QStringLiteral("Inicio_Status"), QStringLiteral("0"), section));
    c.Status_OK = CInt(Ajuste(QStringLiteral("Status_OK"), QStringLiteral("0"), section));
    tcp(n)->Config = c;
    serie(n)->Config = c;

    // A scale that reads configurable frames with settings that address no character is refused
    // here, once, instead of failing at every frame.
    const bool enUso = n == 1 || BzaOn_2 == 1;
    if (enUso && indicador(n) == Trama_Configurable) {
        const QString motivo = Config_Trama_Invalida(c);
        if (!motivo.isEmpty()) {
            // The port stays closed: open and never read, its buffer would grow without end.
            if (comunicacion(n) == 0) {
                serie(n)->Soltar();
                Mostrar_Peso(n, ErrorPeso, std::nullopt);
            }
            Rutina_Error += QStringLiteral("\r\nBalanza ") + QString::number(n) + QStringLiteral(", ") + section
                            + QStringLiteral(": ") + motivo;
            throw RuntimeError(motivo, 380);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Serial reception

bool frmPeso::usaPuerto(int n) const
{
    return serie(n)->UsaPuerto;
}

void frmPeso::Comm1_OnComm(int CommEvent)
{
    Serie1->Comm_OnComm(CommEvent);
}

void frmPeso::Comm2_OnComm(int CommEvent)
{
    Serie2->Comm_OnComm(CommEvent);
}

void frmPeso::Recepcion_Serie(int n, const Recepcion &r)
{
    Paso_Error = r.paso;
    if (r.cuerpoFijo) {
        (n == 1 ? Lbl_ID_1 : Lbl_ID_2)->setText(r.identificador);
        (n == 1 ? Lbl_Flags_1 : Lbl_Flags_2)->setText(r.flags);
    }
    if (r.resultado == Recepcion::Valida || r.resultado == Recepcion::Incompleta)
        Lectura_Balanza(n, r.lectura);
}

void frmPeso::Error_Comm(int n)
{
    Paso_Error = 400;
    Msg_Error = n == 1 ? QStringLiteral("Error en la comunicación.(1)") : QStringLiteral(" Error en la comunicación. (2)");
    Rutina_Error = n == 1 ? QStringLiteral("Rutina: Comm1_OnComm") : QStringLiteral("Rutina: Comm2_OnComm");
}

void frmPeso::Comm_Perdido(int n, const QString &reason)
{
    Error_Comm(n);
    Rutina_Error += QStringLiteral("\r\nEl puerto ") + comm(n)->device() + QStringLiteral(" dejó de responder: ") + reason;
    Anotar_Error();
}

void frmPeso::Tmr_Reabrir1_Timer()
{
    Serie1->Reabrir_Puerto();
}

void frmPeso::Tmr_Reabrir2_Timer()
{
    Serie2->Reabrir_Puerto();
}

void frmPeso::Peso_No_Numerico(int n, const QString &text)
{
    if (sinNumero_[size_t(n)])
        return;
    sinNumero_[size_t(n)] = true;
    // The serial receive event set the error variables; the other links leave them to the
    // routine that may be running, so they are given back.
    const QString mensaje = Msg_Error, rutina = Rutina_Error;
    const QString s = QString::number(n);
    if (comunicacion(n) != 0) {
        Msg_Error = QStringLiteral("Error en la comunicación.");
        Rutina_Error = QStringLiteral("Rutina: Winsock") + s + QStringLiteral("_DataArrival");
    } else if (!usaPuerto(n)) {
        Msg_Error = QStringLiteral("Error en la comunicación.");
        Rutina_Error = QStringLiteral("Rutina: Timer_Rx_") + s + QStringLiteral("_Timer");
    }
    Rutina_Error += QStringLiteral("\r\nBalanza ") + s + QStringLiteral(": el indicador envía \"") + text
                    + QStringLiteral("\" en lugar de un peso");
    Anotar_Error();
    Msg_Error = mensaje;
    Rutina_Error = rutina;
}

void frmPeso::Lectura_Balanza(int n, const Lectura &lectura)
{
    if (!lectura.conEstado) {
        // The operator sees what the indicator sent, but with its status unknown the frame is
        // no reading: no number behind the display for a click or the live net to take, and
        // the lamp, the capture and the watchdog stay as they were.
        Mostrar_Peso(n, lectura.peso, std::nullopt);
        return;
    }
    if (lectura.numero) {
        sinNumero_[size_t(n)] = false;
        Mostrar_Peso(n, lectura.peso, lectura.valor);
        lamp(n)->setFillColor(lectura.verde ? Verde : Rojo);
        if (!lamp(n)->isHidden()) {
            PesoActivo = lectura.valor;
            if (pasoxCero() == 0 || PesoActivo == 0) {
                cmdActualizar1->setEnabled(true);
                cmdActualizar2->setEnabled(true);
            }
        }
    } else {
        // An overload, an under-range or motion: shown as it came, with a red lamp set first so
        // that nothing taking the display's change sees a good status; never a weight to capture.
        lamp(n)->setFillColor(Rojo);
        Mostrar_Peso(n, lectura.peso, std::nullopt);
        Peso_No_Numerico(n, lectura.peso);
    }
    // The link is alive either way. A TCP link restarts its own watchdog once it relayed.
    if (comunicacion(n) == 0)
        watchdog(n)->restart();
}

int frmPeso::Rx_1(const QString &text)
{
    return Intercambio1->Rx(text);
}

int frmPeso::Rx_2(const QString &text)
{
    return Intercambio2->Rx(text);
}

void frmPeso::Tx_1(QString &rx_id, QString &rx_neto, QString &rx_flags)
{
    Intercambio1->Tx(rx_id, rx_neto, rx_flags);
}

void frmPeso::Tx_2(QString &rx_id, QString &rx_neto, QString &rx_flags)
{
    Intercambio2->Tx(rx_id, rx_neto, rx_flags);
}

void frmPeso::Timer_Rx_1_Timer()
{
    Intercambio1->Timer_Rx_Timer();
}

void frmPeso::Timer_Rx_2_Timer()
{
    Intercambio2->Timer_Rx_Timer();
}

void frmPeso::Winsock1_DataArrival()
{
    Tcp1->DataArrival();
}

void frmPeso::Winsock2_DataArrival()
{
    Tcp2->DataArrival();
}

void frmPeso::TimerWin1_Timer()
{
    Tcp1->TimerWin_Timer();
}

void frmPeso::TimerWin2_Timer()
{
    Tcp2->TimerWin_Timer();
}

void frmPeso::conectarEnlaces(int n)
{
    EnlaceSerie *link = serie(n);
    connect(link, &EnlaceSerie::Recibiendo, this, [this, n] { Error_Comm(n); });
    connect(link, &EnlaceSerie::Recibida, this, [this, n](const Recepcion &r) { Recepcion_Serie(n, r); });
    connect(link, &EnlaceSerie::Fallo, this, &frmPeso::Error_Manager);
    connect(link, &EnlaceSerie::Perdido, this, [this, n](const QString &reason) { Comm_Perdido(n, reason); });
    connect(link, &EnlaceSerie::Aviso, this, &frmPeso::Print);

    auto leida = [this, n](const Lectura &lectura) { Lectura_Balanza(n, lectura); };
    connect(tcp(n), &EnlaceTCP::Leida, this, leida);
    connect(intercambio(n), &Intercambio::Leida, this, leida);
    connect(tcp(n), &EnlaceTCP::Silencio, this, [this, n] { Mostrar_Peso(n, ErrorPeso, std::nullopt); });
}

void frmPeso::Tmr_encuesta1_Timer()
{
    Serie1->Tmr_encuesta_Timer();
}

void frmPeso::Tmr_encuesta2_Timer()
{
    Serie2->Tmr_encuesta_Timer();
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
    const double kind = indicador(n);
    if (kind == Modo_Entrenamiento) {
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(azar_);
        const qint32 peso = qint32(std::floor(r * 8000.0 + 1.0)) * 10;
        Mostrar_Peso(n, QString::number(peso), peso);
        cmdActualizar1->setEnabled(true);
        cmdActualizar2->setEnabled(true);
        lamp(n)->setFillColor(Verde);
        if (!lamp(n)->isHidden())
            PesoActivo = peso;
        return;
    }
    // A serial scale shows the silence whether its port is open or stayed closed.
    if (kind == Archivo_Intercambio || usaPuerto(n))
        Mostrar_Peso(n, ErrorPeso, std::nullopt);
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
    const int n = Shape_led_2->isHidden() ? 1 : 2;
    const QByteArray zero = QByteArrayLiteral("Z");
    if (comunicacion(n) == 0) {
        if (usaPuerto(n)) {
            serie(n)->Cero();
        } else {
            try {
                intercambio(n)->Rx(QString::fromLatin1(zero));
            } catch (const RuntimeError &) {
            }
        }
        return;
    }
    tcp(n)->Cero();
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
        if (!Label_Neto->isHidden())
            Neto_En_Vivo(n);
        Colorear_Peso(n);
    }
    if (BalAuto == 1 && PesoActivo == 0 && text != QLatin1String("0") && Shape_led_1->FillColor() == Verde
        && Shape_led_2->FillColor() == Verde)
        Label_Peso_Click(n);
}

void frmPeso::Colorear_Peso(int n)
{
    const double limite = tbsOptions->currentIndex() == 0 ? PesoMax1 : PesoMax2;
    display(n)->setForeColor(Peso_Visor[size_t(n)].value_or(0) > limite ? Rojo : Azul);
}

void frmPeso::Colorear_Pesos()
{
    for (int n : {1, 2}) {
        if (!lamp(n)->isHidden())
            Colorear_Peso(n);
    }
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
    const int m = 3 - n;
    display(n)->setForeColor(Azul);
    display(n)->setBackColor(Color_Texto_Resaltado());
    (n == 1 ? Lbl_kg_1 : Lbl_kg_2)->setEnabled(true);
    lamp(n)->show();
    if (const std::optional<double> peso = Peso_Visor[size_t(n)]) {
        PesoActivo = *peso;
        Neto_En_Vivo(n);
    }
    display(m)->setForeColor(Gris);
    display(m)->setBackColor(GrisClaro);
    (m == 1 ? Lbl_kg_1 : Lbl_kg_2)->setEnabled(false);
    lamp(m)->hide();
}

void frmPeso::Mostrar_Peso(int n, const QString &texto, std::optional<double> peso)
{
    // The number first: the display's change event works with it.
    Peso_Visor[size_t(n)] = peso;
    display(n)->setText(texto);
}

void frmPeso::Mostrar_Primer_Peso(std::optional<double> peso)
{
    Peso_Pasada1 = peso;
    Label_Neto->setText(peso ? Texto_Peso(*peso) : QString());
    // Two weights may show as one text; the net is brought up to date whether the text changed or not.
    Label_Neto_Change();
}

void frmPeso::Label_Neto_Change()
{
    if (Label_Neto->isHidden())
        return;
    for (int n = 1; n <= 2; ++n) {
        if (!lamp(n)->isHidden())
            Neto_En_Vivo(n);
    }
}

void frmPeso::Neto_En_Vivo(int n)
{
    const std::optional<double> lectura = Peso_Visor[size_t(n)];
    if (!Peso_Pasada1 || !lectura)
        return;
    // The net the second pass would store with this reading.
    Label_NetoAux->setText(Texto_Peso(Pesos_Segunda(*lectura, *Peso_Pasada1).neto));
}

double frmPeso::Primer_Peso() const
{
    if (!Peso_Pasada1)
        throw RuntimeError(QStringLiteral("No coinciden los tipos"), 13);
    return *Peso_Pasada1;
}

// ---------------------------------------------------------------------------------------------
// Pause of the serial links while a pass asks its questions

void frmPeso::Pausar_Enlaces()
{
    // The watchdogs first: a port the pass closes is no failed port, and no "Error !" may
    // cover the weight while the operator answers.
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Serie1->Pausar();
    Serie2->Pausar();
}

void frmPeso::Reanudar_Enlaces()
{
    for (int n : {1, 2}) {
        if (n == 1 || BzaOn_2 == 1)
            serie(n)->Reanudar();
        watchdog(n)->setEnabled(true);
    }
}
