#pragma once

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QVariant>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

// The options window: the settings of the scales and their links, the weighing window, the
// tickets, the auxiliary fields, the date format, the ticket counter, the master passwords, the
// vehicle checks and the fiscal scale, on seven tabs. Every opening loads afresh from the
// settings file, the settings table and the per-user store; "Aceptar" stores what it shows.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);

    QTabWidget *SSTab1;
    std::array<QWidget *, 7> picOptions;

    // Tab "Comunicacion"; index 0 is scale 1, index 1 scale 2.
    std::array<QGroupBox *, 2> Frm_Bza; // Frm_Bza_1, Frm_Bza_2
    QCheckBox *Chk_Bza_1;
    QCheckBox *Chk_Bza_2;
    std::array<QComboBox *, 2> ListaIndicador;
    std::array<QRadioButton *, 2> optSerie;
    std::array<QRadioButton *, 2> optTCP;
    std::array<QGroupBox *, 2> fraSerie;
    std::array<QComboBox *, 2> ListaPuerto;
    std::array<QComboBox *, 2> ListaBaudios;
    std::array<QGroupBox *, 2> FraTCP;
    std::array<QLineEdit *, 2> Txt_TCP_RemoteHost;
    std::array<QLineEdit *, 2> Txt_TCP_RemotePort;
    // Captions: 0 "Indicador:" of scale 1, 3 of scale 2; 1 and 2 "Baudios:" of scales 1 and 2;
    // 6 and 7 "Remote Host:" and "Remote Port:" of scale 1, 5 and 4 of scale 2.
    QMap<int, QLabel *> Label1;
    QLabel *Label2; // "Puerto:" of scale 1
    QLabel *Label3; // "Puerto:" of scale 2
    // Never shown: a field protocol the program does not speak, and the exchange-file buttons
    // (the indicator list's row "Pesar" opens the dialog).
    QCheckBox *Chk_ModBus_1, *Chk_ModBus_2;
    QLineEdit *Txt_ModBusID_1, *Txt_ModBusID_2;
    QLabel *Lbl_ID_1, *Lbl_ID_2;
    std::array<QPushButton *, 2> cmd_Pesar;

    // Tab "Pesaje".
    QCheckBox *Chk_TBD, *Chk_CBD, *Chk_PBD, *Chk_CLIENTEP, *Chk_MCUIT, *Chk_MCODIGOS, *Chk_cero, *Chk_PMultiples,
        *Chk_PDETALLE, *Chk_BalAuto, *Chk_FechaHora, *Chk_Repesada, *Chk_TaraManual, *Chk_PesoManual;

    // Tab "Ticket".
    std::array<QRadioButton *, 2> Option2; // print mode
    QGroupBox *Frame5;                     // "Puerto COM"
    QComboBox *cmbPuertoImp;
    QGroupBox *Frame2; // "Configuración"
    QLineEdit *txtPueImpSet;
    QGroupBox *FraTamPapel;
    std::array<QRadioButton *, 3> OptTamPapel;
    QGroupBox *FraOrientacion;
    std::array<QRadioButton *, 3> OptOrientacion;
    std::array<QScrollBar *, 2> HScroll_copias; // first and second pass
    std::array<QLabel *, 2> Label_Ticket;
    QGroupBox *Frm_Ticket;
    QMap<int, QRadioButton *> Option1; // 1 to 4 "Ticket 1" to "Ticket 4", 5 "T. FISCAL"
    QPushButton *Command1;
    QCheckBox *chkConfirmar;
    QCheckBox *ChkLogo;

    // Tab "Datos" (AUX1 to AUX6) and tab "Balanza Fiscal" (AUX7 to AUX9).
    QGroupBox *FrmCamposAux;
    QGroupBox *FrmCamposAux2;
    std::array<QLineEdit *, 9> TxtAuxNombre;
    std::array<QLineEdit *, 6> TxtAuxValor;
    std::array<QCheckBox *, 9> ChkAuxVisible;
    std::array<QCheckBox *, 6> ChkAuxLock;
    QLineEdit *txtFecha;
    QLineEdit *Txt_NTicket;

    // Tab "Seguridad".
    QLineEdit *txtPassword1; // supervisor master password (level "Instalador")
    QLineEdit *txtPassword2;
    QLineEdit *txtPassword3; // operator master password (level "Operador")
    QLineEdit *txtPassword4;
    QLineEdit *txtPlanta, *txtBalCam1, *txtBalCam2;

    // Tab "Ctrl. Vehicular".
    QCheckBox *chkPesoNeto, *chkIngresarPT, *chkChoferes, *chkChasis, *chkAcoplados;
    // Never shown.
    QCheckBox *Check1, *Check2, *Check3, *Check9, *Check10, *Check11, *Check12;

    // Tab "Balanza Fiscal".
    std::array<QRadioButton *, 3> OptBzaFiscal;
    QCheckBox *ChkAcumularPesadas;

    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    bool Cargando = false;
    std::array<qint16, 2> Modo_Comunicacion = {0, 0};
    QString Archivo_Rx_1;
    QString Archivo_Rx_2;

    void Form_Load();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    void Command1_Click();

    void Chk_Bza_1_Click();
    void Chk_Bza_2_Click();
    void optSerie_Click(int i);
    void optTCP_Click(int i);
    void ListaIndicador_Click(int i);
    void cmd_Pesar_Click(int i);
    void Chk_TaraManual_Click();
    void ChkAcumularPesadas_Click();
    void OptBzaFiscal_Click(int n);
    void Option1_Click(int n);
    void Option2_Click(int n);
    void HScroll_copias_Change(int i);
    void Txt_NTicket_DblClick();
    void Txt_NTicket_KeyPress(int &KeyAscii);
    void Txt_NTicket_LostFocus();
    void txtPassword_Change();
    void SSTab1_Click(int previousTab);

    // Escape and the close box leave as "Cancelar" does.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void construirComunicacion();
    void construirPesaje();
    void construirTicket();
    void construirDatos();
    void construirSeguridad();
    void construirControl();
    void construirFiscal();
    void conectar();

    // Loading: each puts a stored value into its control; a value that fits no choice of the
    // control leaves it without one and is kept to be stored back as it was read.
    void cargarCasilla(QCheckBox *box, const QVariant &value);
    void cargarLista(QComboBox *list, const QVariant &value, int offset);
    void cargarOpcion(QButtonGroup *group, const QVariant &value);
    void cargarCopias(int i, const QVariant &value);
    void cargarNombresAux(int first, int count, const QString &model);
    void cargarNumeroTicket();

    // Storing: the value a control shows, or the value kept for it at load.
    QString valorCasilla(const QCheckBox *box) const;
    QString valorLista(const QComboBox *list, int offset) const;
    QString valorOpcion(const QButtonGroup *group) const;
    QString valorCopias(int i) const;
    QString valorAux(int i) const;

    void elegirEnlace(int i, bool serie);
    bool confirmarContrasenias();
    bool puertosEnConflicto();
    bool numeroTicketValido();
    bool guardarArchivo();
    void guardarNumeroTicket();

    bool puedeCambiarSupervisor() const;
    bool numeroTicketCambiado() const;

    QButtonGroup *grupoLink_[2];
    QButtonGroup *grupoModoImp_;
    QButtonGroup *grupoPapel_;
    QButtonGroup *grupoOrientacion_;
    QButtonGroup *grupoTicket_;
    QButtonGroup *grupoFiscal_;

    // Stored texts that fit no choice of their control, by control, until the control changes.
    QHash<const QObject *, QString> sinEleccion_;
    // Characters of A_AUX1 to A_AUX6 that fit no check value, by box, until the box changes.
    QHash<const QCheckBox *, QString> caracterAux_;

    // The master passwords as stored when the window loaded (hashes).
    QVariant pass1_, pass2_;
    // The ticket counter as read at load; unset when the read failed.
    bool ticketLeido_ = false;
    QVariant ticket_;

    int tabActual_ = 0;
    bool mostrada_ = false;
    // A list whose entry changed in code, so that the next activation of the same entry by
    // the user is that change's own and not a new choice.
    std::array<bool, 2> indicadorCambiado_ = {false, false};
};
