#pragma once

#include "foundation/DatosLog.h"
#include "vehicles/EntradaVehiculo.h"
#include "link/Tramas.h"
#include "tickets/ValoresTicket.h"
#include "weighing/NotaSegunda.h"
#include "weighing/RegistroReporte.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <random>

class EnlaceSerie;
class EnlaceTCP;
class Etiqueta;
class Intercambio;
class Lampara;
class PuertoSerie;
class Temporizador;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTcpSocket;
class QWindow;
struct Datos_Pendiente;
struct Datos_Reporte;

// The weighing window: the scale panel with the live weight of each scale, the indicator links
// that feed it, and the two pass tabs below. Its code is split by concern, one file each:
//   frmPeso.cpp          the design, the load, activation and closing
//   frmPeso_balanza.cpp  the scale panel: the indicator links, the displays, the live net
//   frmPeso_entrada.cpp  the entry fields of both tabs (the shared Entrada_Vehiculo's wiring)
//   frmPeso_pasadas.cpp  what every pass shares: error reports, the tab read once, give-ups
//   frmPeso_primera.cpp  the first-pass tab and its pending record
//   frmPeso_segunda.cpp  the second-pass tab and its report record
//   frmPeso_tara.cpp     the single pass with a manual tare
//   frmPeso_ticket.cpp   the ticket of a pass and its printing
class frmPeso : public QWidget, public Entrada_Vehiculo
{
    Q_OBJECT
public:
    explicit frmPeso(QWidget *parent = nullptr);
    ~frmPeso() override;

    // The display texts and colours of the scale panel.
    static const QString ErrorPeso; // "Error !" and three blanks
    static const QColor Azul, Rojo, Verde, Gris, GrisClaro;

    // ---- Scale panel ----
    QGroupBox *Frm_Peso_1, *Frm_Peso_2;
    Lampara *Shape_led_1, *Shape_led_2;
    Etiqueta *Label_Peso_1, *Label_Peso_2;
    QLabel *Lbl_kg_1, *Lbl_kg_2;
    QLabel *Img_Vorta;
    QWidget *PicCamion, *PicCamion_2;
    QLabel *ImgChasis, *ImgAcoplado, *ImgChasis_2, *ImgAcoplado_2;
    QLabel *Lbl_ID_1, *Lbl_Flags_1, *Lbl_ID_2, *Lbl_Flags_2;
    QLabel *ImageOK, *ImageMal;

    // ---- Pass tabs ----
    QTabWidget *tbsOptions;
    std::array<QWidget *, 2> picOptions{};
    std::array<QWidget *, 1> picPrimera{};
    std::array<QWidget *, 1> picSegunda{};
    QMap<int, QLabel *> Label_1; // caption array of the first-pass tab, by index
    QMap<int, QLabel *> Label_2; // caption array of the second-pass tab, by index

    // First-pass tab.
    QComboBox *DBCombo_Patente, *DBCombo_Acoplado;
    QPushButton *cmdCtrlVec;
    QLabel *ImageControl;
    QComboBox *DBCombo_Transportista, *DBC_T_Codigo;
    QLineEdit *Text_CUIT_T;
    QComboBox *DBCombo_Remitente, *DBC_R_Codigo;
    QLineEdit *Text_CUIT_R;
    QComboBox *DBCombo_Destinatario, *DBC_D_Codigo;
    QLineEdit *Text_CUIT_D;
    QComboBox *DBCombo_Producto, *DBC_P_Codigo;
    QLabel *Lbl_Ing_Egr;
    QComboBox *DBCombo_Chofer, *DBCombo_DNI;
    QLineEdit *Text_Aux1, *Text_Aux2, *Text_Aux3, *Text_Aux4, *Text_Aux5, *Text_Aux6;
    QLineEdit *Text_Aux7, *Text_Aux8, *Text_Aux9, *Text_Aux10, *Text_Aux11, *Text_Aux12;
    QCheckBox *Chk_Contenedor;
    QCheckBox *Check_tara;
    QGroupBox *Frame_Tara;
    QLineEdit *Text_Tara;
    QCheckBox *Check_PesoManual;
    QGroupBox *Frame_PesoManual;
    QLineEdit *Text_PesoManual;
    QPlainTextEdit *Text_memo;
    QPushButton *cmdImprimir, *Cmd_Cero_1;
    QLabel *Label_copias;
    QScrollBar *HScroll_copias;
    QCheckBox *Chk_PMultiples_1;
    QPushButton *cmdActualizar1;

    // Second-pass tab.
    QComboBox *DBCombo_Patente_2, *DBCombo_Acoplado_2;
    QLabel *ImageControl_2;
    QComboBox *DBCombo_Transportista_2, *DBC_T_Codigo_2;
    QLineEdit *Text_CUIT_T_2;
    QComboBox *DBCombo_Remitente_2, *DBC_R_Codigo_2;
    QLineEdit *Text_CUIT_R_2;
    QComboBox *DBCombo_Destinatario_2, *DBC_D_Codigo_2;
    QLineEdit *Text_CUIT_D_2;
    QComboBox *DBCombo_Producto_2, *DBC_P_Codigo_2;
    QLabel *Lbl_Ing_Egr_2;
    QComboBox *DBCombo_Chofer_2, *DBCombo_DNI_2;
    Etiqueta *Label_ticket_2;
    QLineEdit *Text_Aux1_2, *Text_Aux2_2, *Text_Aux3_2, *Text_Aux4_2, *Text_Aux5_2, *Text_Aux6_2;
    QLineEdit *Text_Aux7_2, *Text_Aux8_2, *Text_Aux9_2, *Text_Aux10_2, *Text_Aux11_2, *Text_Aux12_2;
    QCheckBox *Chk_Contenedor2;
    QGroupBox *FrmPeso1, *Frame1;
    Etiqueta *Label_Neto;
    QLabel *Label_NetoAux;
    QPlainTextEdit *Text_memo_2;
    QPushButton *cmdImprimir_2, *Cmd_Cero_2;
    QLabel *Label_copias_2;
    QScrollBar *HScroll_copias_2;
    QCheckBox *Chk_PMultiples_2, *Chk_Repesada_2;
    QPushButton *cmdActualizar2;

    // The index in Label_1 and Label_2 of the caption of aux row n (1 to 12).
    static constexpr std::array<int, 13> Caption_Aux = {0, 12, 13, 14, 26, 27, 28, 15, 16, 17, 21, 22, 23};

    // Aux box n (1 to 12) of the first-pass and of the second-pass tab.
    QLineEdit *Text_Aux(int n) const;
    QLineEdit *Text_Aux_2(int n) const;

    // ---- Link objects and timers ----
    // Each scale's serial link, TCP link and exchange files; their ports, clients and timers
    // are also the window's controls of the same names below.
    EnlaceSerie *Serie1, *Serie2;
    EnlaceTCP *Tcp1, *Tcp2;
    Intercambio *Intercambio1, *Intercambio2;
    PuertoSerie *Comm1, *Comm2, *Comm3;
    QTcpSocket *Winsock1, *Winsock2;
    Temporizador *Timer1, *Timer2;
    Temporizador *Timer_Rx_1, *Timer_Rx_2;
    Temporizador *TimerWin1, *TimerWin2;
    Temporizador *Tmr_encuesta1, *Tmr_encuesta2;
    Temporizador *Tmr_Neto;
    Temporizador *Tmr_Reabrir1, *Tmr_Reabrir2;

    // ---- Form variables ----
    double PesoActivo = 0;
    double Indicador_1 = 0, Indicador_2 = 0;
    qint16 Comunicacion_1 = 0, Comunicacion_2 = 0;
    Config_Trama Config_Trama1, Config_Trama2;
    double BzaOn_2 = 0;
    double BalAuto = 0;
    qint32 PesoMax1 = 0, PesoMax2 = 0;
    double TotalMultiple = 0;
    QString Planta, BalCam1, BalCam2, BalanzaActual;
    qint16 CliDefecto = 0;
    bool TBD = false, CBD = false, PBD = false, CLIENTEP = false;
    qint16 BzaFiscal = 0;
    qint32 NroTicket = 0;
    QDateTime Fecha_Pasada1, Hora_Pasada1, Fecha_Multiple, Hora_Multiple;
    bool Es_Controlado = false;
    double PesoCapturado = 0, Peso_Bruto = 0, Peso_Tara = 0, Peso_Neto = 0;
    // The first weight of the pending record on the second-pass tab, as its row holds it; none
    // while no record is loaded. `Label_Neto` only shows it: the live net and the second pass
    // weigh against this number, never against the label's text.
    std::optional<double> Peso_Pasada1;
    // The weight each scale's display shows (by scale, 1 and 2), as its reading gave it; none
    // while the display shows no weight (the watchdog's text, an overload). What is taken from a
    // display (the active weight, the live net, the colour against the maximum) is this number.
    std::array<std::optional<double>, 3> Peso_Visor{};
    // The weighing the last pass captured: what its records and its ticket are made of.
    Pesada Captura;
    qint16 CantMultiple = 0;
    bool PesadaMultiple1 = false, PesadaMultiple2 = false, PesadaIntermedia = false;
    QString Balanza_Pasada1;
    bool ControlV_Pendiente = false;
    qint32 Pasadas_Malas = 0, Lectura_Mala = 0;
    bool Dentro_Plan = false, Difiere_Plan = false;
    bool CtrlPesoMax = false;

    // ---- Window events ----
    // Reads the settings, opens the link of each scale and fills the lists. Runs once, on the
    // first show at the latest. False when it failed (the failure was reported and the window
    // asked to close).
    bool Form_Load();
    // The window became the active window coming from another window of the program.
    void Form_Activate();
    // Asks before closing; Cancel non-zero keeps the window open.
    void Form_Unload(int &Cancel);

    // ---- Indicator link ----
    // Receive event of a scale's serial port.
    void Comm1_OnComm(int CommEvent);
    void Comm2_OnComm(int CommEvent);
    // What every link does with a valid reading of scale n: display, lamp, the active scale's
    // weight and the capture buttons, watchdog; all of it, in this order.
    void Lectura_Balanza(int n, const Lectura &lectura);
    // Watchdog and training weight of scale 1 and 2.
    void Timer1_Timer();
    void Timer2_Timer();
    // DTR poll of scale 1 and 2.
    void Tmr_encuesta1_Timer();
    void Tmr_encuesta2_Timer();
    // The device of scale n's serial port went away: the port is closed, the loss logged, and
    // the link tries it again.
    void Comm_Perdido(int n, const QString &reason);
    // Another try at opening the serial port of scale 1 and 2.
    void Tmr_Reabrir1_Timer();
    void Tmr_Reabrir2_Timer();
    // Zero command to the active scale.
    void Cmd_Cero_1_Click();
    void Cmd_Cero_2_Click();
    // Writers of the exchange file "Tx.txt" of scale 1 and 2 (text and one line end), and the
    // readers of their "Rx.txt".
    int Rx_1(const QString &text);
    int Rx_2(const QString &text);
    void Tx_1(QString &rx_id, QString &rx_neto, QString &rx_flags);
    void Tx_2(QString &rx_id, QString &rx_neto, QString &rx_flags);
    // Poll of scale 1's and scale 2's "Rx.txt".
    void Timer_Rx_1_Timer();
    void Timer_Rx_2_Timer();
    // Events of the TCP links of scale 1 and 2.
    void Winsock1_DataArrival();
    void Winsock2_DataArrival();
    void TimerWin1_Timer();
    void TimerWin2_Timer();

    // ---- Weight display and active scale ----
    void Label_Peso_1_Change();
    void Label_Peso_2_Change();
    void Label_Peso_1_Click();
    void Label_Peso_2_Click();
    void Label_Neto_Change();
    // Every write of scale n's display: `texto` shown, `peso` the weight it stands for.
    void Mostrar_Peso(int n, const QString &texto, std::optional<double> peso);
    // Loads the first weight of the second-pass tab (none: no record) and shows it in `Label_Neto`.
    void Mostrar_Primer_Peso(std::optional<double> peso);

    // ---- Entry fields ----
    void cargar_labels();
    void PreControlado(bool Activar);
    void Controlado(bool Activar);

    // ---- Plate entry and the second-pass panel ----
    // Fills the first-pass tab from the plate's control-station record or its vehicle
    // combinations.
    void Cambia_Patente_1();
    // The type pictures of the plate and of the trailer of the tab shown.
    void Imagen_Chasis();
    void Imagen_Acoplado();
    // Shows (true) or hides (false) the data controls of the second-pass tab and runs or stops
    // the live net. Failures of the settings reach the caller.
    void Datos_2(bool valor);
    void DBCombo_Patente_KeyPress(int &KeyAscii);
    void DBCombo_Patente_Change();
    void DBCombo_Patente_Click();
    void DBCombo_Patente_2_KeyPress(int &KeyAscii);

    // ---- Party, product, transport-company and driver lookups of the second-pass tab ----
    // Each runs on a change of its field's text and when the field loses the focus; those of
    // the first-pass tab are the shared entry fields' (Cambia_Nombre_Transportista1 and so on).
    void Cambia_Nombre_Transportista2();
    void Cambia_Nombre_Remitente2();
    void Cambia_Nombre_Destinatario2();
    void Cambia_Nombre_Producto2();
    void Cambia_Codigo_Transportista2();
    void Cambia_Codigo_Remitente2();
    void Cambia_Codigo_Destinatario2();
    void Cambia_Codigo_Producto2();
    void Cambia_Chofer_2();
    void Cambia_DNI_2();

    // ---- Captions and logo ----
    // A double-click on a caption opens its master window and refills the lists it feeds.
    void Label_1_DblClick(int Index);
    void Label_2_DblClick(int Index);
    // The logo shrinks about its centre to nothing and grows back, one frame a tick.
    void Img_Vorta_DblClick();
    void Tmr_Logo_Timer();
    Temporizador *Tmr_Logo = nullptr;

    // ---- Document check ----
    // Checks the documents of the first-pass vehicle; true when none failed. A failure to
    // read them is reported and counts as failed.
    bool Control_Vehicular();
    // Checks (with the warning dialog when the check fails) and locks the vehicle, or, in the
    // controlled state, unlocks it without a check.
    void cmdCtrlVec_Click();
    void HScroll_copias_Change();
    void HScroll_copias_2_Change();
    void tbsOptions_Click();
    void Label_ticket_2_Change();
    void Titulo_Segunda(const QString &texto);
    // The pending list and the report list, modal.
    void cmdImprimir_Click();
    void cmdImprimir_2_Click();
    void Text_Tara_KeyPress(int &KeyAscii);
    void Text_PesoManual_KeyPress(int &KeyAscii);

    // ---- Passes ----
    void Llena_Lista_Pendientes();
    // What a completed pass refills: the pending plates, then the first-pass plates, each read
    // under the Msg_Error given for it.
    void Llena_Listas_Pasada(QString errorPendientes, QString errorPatentes);
    void BloqueaCombos();
    // Appends the failure to "Datos.log" and shows it.
    void Error_Manager() override;
    // The same block for a failure after the weighing was stored: shown as a warning, the
    // pass goes on.
    void Aviso_Error();

    // Options of the pass tabs.
    void Check_tara_Click();
    void Check_tara_KeyPress(int &KeyAscii);
    void Check_PesoManual_Click();
    void Chk_PMultiples_1_Click();
    void Chk_PMultiples_2_Click();
    void Chk_Repesada_2_Click();

    // Capture of the first-pass tab.
    void cmdActualizar1_Click();
    // Pending record of a first pass (from the first-pass tab) and of an intermediate weighing
    // (from the second-pass tab), under a new ticket number.
    void savePendiente(double &peso);
    void savePendiente_2(double &peso);

    // The serial links of both scales with their watchdogs, stopped while a pass asks its
    // questions and started again on every way out.
    void Pausar_Enlaces();
    void Reanudar_Enlaces();

    // ---- Second pass and single pass with manual tare ----
    // Loads the pending record of the plate in DBCombo_Patente_2 into the second-pass tab.
    void Cambia_Patente_2();
    // Maximum gross weight of the vehicle on the second-pass tab, from its chassis and trailer types.
    void Actualiza_Peso_Max();
    // Live net of the second-pass tab.
    void Tmr_Neto_Timer();
    // Capture of the second-pass tab: completes the loaded pending weighing.
    void cmdActualizar2_Click();
    // Records a second pass that the load-plan check refused on the plate's pending row.
    void Actualiza_Pendientes(double &neto, QString &patente);
    // Report record of a second pass (from the second-pass tab, under the loaded ticket) and of a
    // single pass with manual tare (from the first-pass tab, under a new ticket); `indice`
    // receives the ticket once the row is stored.
    void saveReporte(double &bruto, double &Tara, double &neto, QString &indice, int balanza);
    void saveReporteTM(double &bruto, double &Tara, double &neto, QString &indice, bool PesoIManual);
    // Registers a new vehicle combination and its driver (`Chofer`: the driver's name on the
    // tab of the pass that registers it).
    void Vehiculos(qint32 Codigo, const QString &Patente, const QString &Acoplado, qint32 CH_DNI, const QString &Chofer);
    void DBCombo_Patente_2_Change();
    void DBCombo_Patente_2_Click();
    // The pending row the second-pass tab shows: none while its data are hidden.
    qint64 ID_Pendiente = 0;
    // Its ticket, as the row holds it: `Label_ticket_2` only shows it.
    qint64 Ticket_Pendiente = 0;

    // ---- Ticket ----
    // Ticket values of the first-pass tab and of the second-pass tab.
    void CargarValores1(double &bruto, double &Tara, double &neto);
    void CargarValores2(double &bruto, double &Tara, double &neto);
    // Prints the ticket of pass kind `pasada` (0 manual tare, 1 first pass, 2 second pass) in
    // `copias` copies with the logo of scale `nbalanza`, on the system printer or, with
    // ModoIDAP, on the label printer. A failure shows the printer message; the caller is never
    // told.
    void Imprime(int pasada, int copias, int nbalanza);
    // The label printer on Comm3, from DatosEtiqueta. Failures reach the caller.
    void ImpEltron(int pasada, int copias);
    // The whole content of a file, byte for byte; empty when it is missing.
    QByteArray Tx(const QString &archivo) const;

    // The values and the label printer's data of the last ticket built.
    ValoresTicket Valores_Ticket;
    Datos_Etiqueta DatosEtiqueta;

    // Per-scale members by scale number (1 or 2).
    EnlaceSerie *serie(int n) const { return n == 1 ? Serie1 : Serie2; }
    PuertoSerie *comm(int n) const { return n == 1 ? Comm1 : Comm2; }
    EnlaceTCP *tcp(int n) const { return n == 1 ? Tcp1 : Tcp2; }
    Intercambio *intercambio(int n) const { return n == 1 ? Intercambio1 : Intercambio2; }
    Etiqueta *display(int n) const { return n == 1 ? Label_Peso_1 : Label_Peso_2; }
    Lampara *lamp(int n) const { return n == 1 ? Shape_led_1 : Shape_led_2; }
    Temporizador *watchdog(int n) const { return n == 1 ? Timer1 : Timer2; }
    double indicador(int n) const { return n == 1 ? Indicador_1 : Indicador_2; }
    qint16 comunicacion(int n) const { return n == 1 ? Comunicacion_1 : Comunicacion_2; }
    bool usaPuerto(int n) const;

    // Text that the window prints on its own surface.
    void Print(const QString &text);
    QStringList printed() const { return printed_; }

    void setVisible(bool visible) override;
    void Cargar_Ventana() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The pending plates read (`orden`: their Spanish order, when it was put where they were
    // read) put in their box, which is left empty for the next truck.
    void Poner_Pendientes(const Textos &leidas, const std::vector<int> &orden = {});
    Pedido_Lista Pedido_Pendientes() const;
    // Both plate lists of Llena_Listas_Pasada read by one query; none when the query fails.
    std::optional<std::pair<Textos, Textos>> Leer_Listas_Juntas();
    // That query; empty where the lists are read apart (their tables in two databases, a
    // limit on the plate list).
    QString Consulta_Listas_Juntas() const;
    // The two lists that query reads (Conexion::Leer_Listas): the pending plates, then the
    // plates of the list.
    static std::pair<Textos, Textos> Par_De_Listas(QList<Textos> listas);
    // Those lists when a pass's writes brought them: the next refill uses them.
    std::optional<QList<Textos>> listasLeidas_;

    // Second passes whose saves did not end stored: a connection cut while a commit was under
    // way leaves the report stored or not, as the server took it, and the server may even take
    // it later. By ticket, each with every capture tried for it (those a program before this
    // window left in its note too), as its report row would hold it; the note of each is kept
    // beside the program as it stands.
    struct Captura_Segunda {
        Pesada pesada;
        double pesoCapturado = 0; // the reading taken
        int balanza = 1;          // the scale it was taken on
    };
    struct Segunda_Incierta {
        Nota_Segunda nota;
        QList<Captura_Segunda> capturas; // those this window weighed
    };
    QMap<qint32, Segunda_Incierta> segundasInciertas_;
    // What an action on a truck whose save did not end stored found out first.
    enum class Segunda_Resuelta {
        Desconocida, // it could not be found out: told and logged, the truck stays as it is
        Sin_Guardar, // none of its captures is stored: the pass may be made again
        Terminada,   // one is: told, its ticket printed and, on the tab, the tab cleared
    };
    // Finds out whether one of the captures of `ticket` is stored, and ends the pass as a
    // stored one if it is; `enPestania` when the truck is on the second-pass tab. A ticket stored
    // by another pass forgets the captures, which can no longer be stored.
    Segunda_Resuelta Resolver_Segunda_Incierta(qint32 ticket, bool enPestania);
    // A save of the tab's truck refused as a ticket already stored: resolved as above when one of
    // its earlier captures may be that row. True when the pass ended there.
    bool Resolver_Ticket_Duplicado();
    // What the report table holds of `ticket` for `momentos`; nothing, told and logged, when it
    // cannot be found out.
    std::optional<Segunda_Hallada> Buscar_Captura_Guardada(qint32 ticket, const QList<QDateTime> &momentos);
    // Keeps the note of `ticket` in the program folder as its uncertain pass stands: written
    // while there is one, removed once there is none.
    void Anotar_Segunda_Incierta(qint32 ticket);
    // At the window's load, the notes left by a program that ended while second passes were
    // being stored: a stored report is told and its ticket printed. The others are kept, to be
    // found out at the next action on their trucks or the next load.
    void Resolver_Notas_Segunda();
    // What follows a second pass's report row once it is stored, before its ticket
    // (Terminar_Segunda): the intermediate weighing and a new vehicle combination.
    void Tras_Reporte_Segunda();
    void Terminar_Segunda(const QString &ticket, int balanza);

    // The plates of the control station's records while the window takes its vehicles from
    // the station.
    bool Patentes_Controladas() const override;

    void Tecla_Peso(const QLineEdit *box, int &KeyAscii);

    // Plate entry.
    void conectarEntrada();
    void Patente_Controlada(const QString &patente);
    void Patente_Combinaciones(const QString &patente);
    // The plate whose combination gave the first-pass limits and the tare text it wrote; a
    // change to any other plate drops them (Soltar_Limites), so no truck is weighed against
    // another's maximum or tare.
    QString patenteLimites_, taraLimites_;
    void Soltar_Limites();
    // The colour of scale n's weight: red above the maximum of the current tab's vehicle;
    // Colorear_Pesos for the scales whose lamp is shown.
    void Colorear_Peso(int n);
    void Colorear_Pesos();
    // Shows the pick list `titulo` when it has entries; the chosen entry, empty when cancelled.
    QString Elegir(const QString &titulo, const QStringList &entradas);
    // Key handlers and focus-loss handlers of the entry fields by the widget that takes their
    // keys.
    QHash<QObject *, std::function<void(int &)>> teclas_;
    QHash<QObject *, std::function<void()>> perdidas_;
    void Al_Cambiar(QComboBox *box, void (frmPeso::*lookup)());
    // A typed key as the field's handler left it: swallowed, changed or passed on.
    bool Filtrar_Tecla(QObject *watched, QKeyEvent *key, const std::function<void(int &)> &handler);

    // A refill after a master window: a failure is reported and the window stays open.
    void Rellenar(const std::function<void()> &refill);

    qint32 Cliente_Planta() const override { return CliDefecto; }
    QRect logoDisenio_;  // the logo's designed place
    int logoCuadro_ = 0; // the next frame of its animation, 0 to 40
    // Enter moves on as a Tab typed after it.
    void Siguiente_Campo();

    // The texts of a pass tab that a pending record is written from.
    Datos_Pendiente Datos_Pasada(bool segunda) const;
    void Registrar_Error(int icono);
    // The second-pass plate box looks its text up at every key. While the database cannot be
    // reached, the first failure of the lookups of the plate being typed is shown and the ones
    // after it, until the database answers again or another plate is typed, go to the log
    // alone, so that the operator can type on. A click is no typing: its failure is shown.
    bool tecleandoPatente2_ = false;
    struct Sin_Base_Avisada {
        quint64 conexiones; // the connections opened when the outage was told
        QString patente;    // the plate typed then
    };
    std::optional<Sin_Base_Avisada> sinBaseAvisada_;
    bool Callar_Sin_Base();
    // The plate in DBCombo_Patente_2 could not be looked up for want of the database.
    bool patente2SinBase_ = false;
    // The plate load with the vehicle's picture and maximum weight.
    void Cargar_Patente_2();
    // The second pass and the manual-tare pass.
    // The active scale has no good reading: a capture does nothing.
    bool Sin_Lectura() const;
    // Asks whether to add another partial weighing; true when the operator goes on adding.
    bool Acumular_Multiple(QCheckBox *casilla);
    void Tras_Guardar(const std::function<void()> &paso);
    bool Comprobar_Datos_Segunda();
    bool Control_Plan_Carga(double neto, bool segunda);
    void Restaurar_Segunda();
    void Reinicio_Segunda();
    void Detalle_Productos(const QString &ticket, double neto);
    // The typed weights of a manual-tare pass, read once when the pass starts.
    struct Tara_Tecleada {
        double tara = 0;
        bool pesoManual = false; // the gross is typed, not the scale's reading
        double bruto = 0;        // the typed gross
    };
    Tara_Tecleada Leer_Tara_Tecleada() const;
    bool Requisitos_Tara_Manual(const Tara_Tecleada &tecleada);
    bool Tara_Manual(int balanza, bool &guardado, const Tara_Tecleada &tecleada);
    Datos_Reporte Datos_Reporte_Pasada(bool segunda) const;
    void Limpiar_Segunda();
    // Puts the first-pass tab back after a failure before the weighing was stored.
    void Falla_Primera();
    // Adds to Msg_Error what the operator can mend of a failed pass.
    void Agregar_Causa(const std::exception &e);
    // A party box whose lookup found its master record, and the number its tag holds.
    static bool encontrado(const QWidget *box);
    static double tagNumero(const QWidget *box);
    // A moment as the report row keeps it: whole seconds.
    static QTime sinMilisegundos(const QTime &t);
    // A pass of the first or the second tab that ends without storing its weighing: both tabs
    // and both capture buttons as before the press, no partial total of a multiple weighing
    // left for the next pass, the link running.
    void Abandonar_Pasada(bool segunda);
    // Shows why a capture is refused, as the program shows refused data.
    void Rechazar(const QString &mensaje);
    // A weight that no weighing can have: the reading or typed gross of a press at or below
    // zero, or one the ticket cannot show, is refused with its message, and true is returned.
    bool Peso_Imposible(double peso, bool manual);
    // Refuses a weight the ticket cannot show whole, naming it by `cual` ("El peso neto").
    bool Excede_Ticket(double peso, const QString &cual);
    // The same for the gross, tare and net a pass is about to store.
    bool Pesos_Exceden_Ticket(const Pesos_Pasada &pesos);
    void Limpiar_Primera();
    // The other pass tab, hidden while a pass runs, and the pass's panel, off while it stores.
    // Hiding a tab or switching a panel off and on again makes the window repaint all they hold
    // and tell every control inside; so they change only once something can show the window in
    // between (a dialog over it, or the press ending with them still off), and a pass that shows
    // nothing before they come back leaves them alone. A panel that holds the focus goes off at
    // once, so that the focus leaves it as it always did.
    void Ocultar_Pestania(int tab);
    void Mostrar_Pestania(int tab);
    void Bloquear_Panel(QWidget *panel);
    void Desbloquear_Panel(QWidget *panel);
    void Aplicar_Aspecto_Pendiente();
    int pestaniaPorOcultar_ = -1;
    QWidget *panelPorBloquear_ = nullptr;
    void Salida_Vehiculo(int tab = 0);
    // The pass tab read once, with the weights, the ticket and the moment of the capture.
    Pesada Capturar(bool segunda, const Pesos_Pasada &pesos, qint32 ticket) const;
    // The ticket values of a captured weighing.
    void Cargar_Valores(bool segunda, const Pesada &pesada);

    void crearPanel();
    void crearPestanias();
    // Builds a pass tab; returns by how many pixels it grew wider than its design.
    int crearPestania(int tab, QWidget *panel, QWidget *fila);
    void conectar();

    // Link set-up of the load.
    void Abrir_Serie(int n);
    void Abrir_Intercambio(int n);
    void Abrir_TCP(int n);
    void Leer_Config_Trama(int n);

    // The error variables of scale n's serial port at the start of its receive event.
    void Error_Comm(int n);
    // What scale n's serial link received.
    void Recepcion_Serie(int n, const Recepcion &r);
    // One "Datos.log" block when scale n starts reading weight texts that are no number.
    void Peso_No_Numerico(int n, const QString &text);
    void conectarEnlaces(int n);
    void Timer_Timer(int n);
    void Label_Peso_Change(int n);
    void Label_Peso_Click(int n);
    // The live net: the first weight against the reading scale n shows.
    void Neto_En_Vivo(int n);
    // The first weight of the loaded pending record; a tab without one is a type mismatch.
    double Primer_Peso() const;
    void Comando_Cero();

    // A setting of the window's, of section "Global" when no other is named.
    static QVariant Ajuste(const QString &key, const QVariant &defaultValue, const QString &section = QString());

    // Activation tracking: where the focus came from when this window became active.
    void focoCambiado(QWindow *window);

    enum class Origen { Ninguno, Programa, Dialogo } origen_ = Origen::Ninguno;
    std::mt19937 azar_;
    QStringList printed_;
    std::array<bool, 3> sinNumero_{}; // by scale: its last reading was no number
};
