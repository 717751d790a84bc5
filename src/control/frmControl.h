#pragma once

#include "foundation/DatosLog.h"
#include "vehicles/EntradaVehiculo.h"

#include <QColor>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class Imagen;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWindow;

// The vehicle control station: a truck, its driver, its parties and its load data are taken
// down before it reaches the scale. Each field that names a party, product or driver looks its
// other half up in the master data as it changes.
class frmControl : public QWidget, public Entrada_Vehiculo
{
    Q_OBJECT
public:
    explicit frmControl(QWidget *parent = nullptr);

    QLabel *Img_Vorta;
    QLabel *PicCamion;
    Imagen *ImgChasis;
    Imagen *ImgAcoplado;
    QLabel *ImageControl;
    QLabel *ImageOK;
    QLabel *ImageMal;
    QWidget *picPrimera;
    // Field captions by index: 0 driver, 1 trailer, 4 sender, 6 recipient, 8 transport company,
    // 9 tax-number heading, 10 plate, 11 product, 12 to 14 and 26 to 28 Aux 1 to 6, 29 code heading.
    QMap<int, QLabel *> Label_1;
    QComboBox *DBCombo_Patente;
    QComboBox *DBCombo_Acoplado;
    QPushButton *cmdCtrlVec;
    QComboBox *DBCombo_Transportista;
    QComboBox *DBC_T_Codigo;
    QLineEdit *Text_CUIT_T;
    QComboBox *DBCombo_Remitente;
    QComboBox *DBC_R_Codigo;
    QLineEdit *Text_CUIT_R;
    QComboBox *DBCombo_Destinatario;
    QComboBox *DBC_D_Codigo;
    QLineEdit *Text_CUIT_D;
    QComboBox *DBCombo_Producto;
    QComboBox *DBC_P_Codigo;
    QLabel *Lbl_Ing_Egr; // direction mark, never shown: "I" entry, "E" exit
    QComboBox *DBCombo_Chofer;
    QComboBox *DBCombo_DNI;
    QLineEdit *Text_Aux1, *Text_Aux2, *Text_Aux3, *Text_Aux4, *Text_Aux5, *Text_Aux6;
    QPlainTextEdit *Text_memo;
    QPushButton *cmdControlados;
    QPushButton *cmdActualizar1;

    // Window values.
    QString BalCam1;
    qint32 CliDefecto = 1;
    bool TBD = false;
    bool CBD = false;
    bool Es_Controlado = false;
    qint32 Nro_Control = 0;

    QLineEdit *Text_Aux(int n) const;

    // Load, activation and closing.
    bool Form_Load();
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void cargar_labels();
    void Controlado(bool Activar);
    // Appends the failure to "Datos.log" and shows it.
    void Error_Manager() override;

    // A double-click on a field caption.
    void Label_1_DblClick(int index);

    // Dark blue: the field matched its master record; red: a sanctioned driver.
    static const QColor AzulOscuro;
    static const QColor Rojo;

    // Writes a text into a field as the program does: a text that differs runs the field's
    // change rule at once; the same text runs nothing.
    void Poner(QComboBox *field, const QString &text) override;

    void setVisible(bool visible) override;
    void Cargar_Ventana() override;

    // ---- Registration of the truck shown, and the list of controlled vehicles ----
    void cmdActualizar1_Click();
    // Writes the record of the fields under the next control number; false when the plate
    // turned out to have a record already (another station stored it meanwhile).
    bool savePendiente();
    void cmdControlados_Click();
    // One step of the truck leaving the picture box after a registration; the registration
    // ends when the truck is out of sight.
    void TimerCamion_Timer();
    QTimer *TimerCamion;
    // Off: the truck leaves at once and the registration ends without waiting for the timer.
    bool Animar = true;
    // Whether a registration is waiting for the truck to leave.
    bool Registrando() const { return pasoCamion_ >= 0; }

    // Plate entry, type pictures and document check. The verdict of the last check is the
    // process-wide Resultado_Control, which the registration stores as CONTROLV; Es_Controlado
    // tells whether a check stands for the vehicle in the fields (the check button sets it, the
    // same button pressed again or a registration clears it).
    void Cambia_Patente_1();
    void Imagen_Chasis();
    void Imagen_Acoplado();
    bool Control_Vehicular();
    void cmdCtrlVec_Click();
    // Enter in the plate field: the plate entry, the chassis picture, the next field.
    void DBCombo_Patente_Enter();
    void DBCombo_Acoplado_Change();
    void DBCombo_Acoplado_LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void construir();
    void conectar();
    void ocultarDatos();
    // Widens the aux boxes, and the window with them, for the values they take.
    void mostrarAux();
    // The rule that a change of the field's text runs; none for the plate.
    std::function<void()> reglaDe(QComboBox *field);
    bool teclaDe(QObject *watched, QKeyEvent *key);

    qint32 Cliente_Planta() const override { return CliDefecto; }

    void focoCambiado(QWindow *window);

    // Registration: the steps around the truck's departure.
    void construirRegistro();
    void avisarControlado();
    void vaciarVentana();
    void salidaCamion();
    void finRegistro();
    int pasoCamion_ = -1;
    QPoint inicioChasis_, inicioAcoplado_;

    // Plate entry and document check: the check marks and the button's connection.
    void construirControl();

    bool desdeOtraVentana_ = false;
};
