#pragma once

#include "foundation/Controles.h"
#include "master/Advertencia.h"
#include "weighing/ControlDocumentos.h"
#include "weighing/EstadoControl.h"

#include <QComboBox>
#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

// "Control Vehicular": one pass or fail picture per document of the last check, the company,
// plates, driver, vehicle type and maximum weight. A double-click on a picture opens the part's
// master window on its record (or a new one) to correct it; "Aceptar" (Enter and Escape too)
// turns the pictures into Resultado_Control.
class frmAdvertencia : public QDialog, public Informe_Advertencia
{
    Q_OBJECT
public:
    enum Parte { Chofer = 0, Chasis = 1, Acoplado = 2 };

    explicit frmAdvertencia(QWidget *parent = nullptr);
    ~frmAdvertencia() override;

    std::array<QGroupBox *, 3> Frame{};  // by part
    std::array<QLabel *, 10> Lbl_Campo{};
    std::array<QLabel *, 10> Image1{};
    QGroupBox *Frame_Descripcion, *Frame_PM;
    QLabel *lblDescripcion, *lblPM, *lblAnuncio;
    QLabel *ImageOK, *ImageMal;
    QPushButton *cmdAceptar;

    void Form_Load();
    void Image1_DblClick(int index);
    void cmdAceptar_Click();

    // The tag of a picture: "OK" or "ERROR".
    QString Tag_Imagen(int index) const;

    void Titulo_Parte(int parte, const QString &titulo) override;
    void Marcar_Documento(int indice, bool ok) override;

    // Opens the master window of a part modally on `filtro`. The real windows by default.
    std::function<void(Parte parte, const Filtro_Advertencia &filtro)> Abrir_Ventana;

    // The part a picture belongs to.
    static Parte Parte_De(int index);

    // The check button's verdict: runs `controlar`; when it fails, shows the dialog over `datos`
    // (transport company, chassis plate, trailer plate, driver name) and runs it again. The
    // second run decides: pictures marked from what a master window showed when it closed never
    // make a failing vehicle pass. Sets Resultado_Control to the verdict and gives it.
    static bool Verificar(const std::function<bool()> &controlar, const std::array<QString, 4> &datos);

    void reject() override;  // Escape presses "Aceptar"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The document check of an entry window (the weighing window, the control station) over its
// plate, trailer, driver-name and document fields, reporting through its own error values.
template <class Ventana>
bool Control_Vehicular_De(Ventana &w)
{
    return Control_Vehicular({w.DBCombo_Patente->currentText(), w.DBCombo_Acoplado->currentText(),
                              w.DBCombo_Chofer->currentText(), w.DBCombo_DNI->currentText()},
                             {w.Paso_Error, w.Msg_Error, w.Rutina_Error}, [&w] { w.Error_Manager(); });
}

// The controlled state of an entry window: its mark shown and the vehicle fields locked, shaded
// as buttons, so that what was checked is what gets stored.
template <class Ventana>
void Marcar_Controlado(Ventana &w, bool Activar)
{
    w.Es_Controlado = Activar;
    w.ImageControl->setVisible(Activar);
    for (QComboBox *box : {w.DBCombo_Patente, w.DBCombo_Acoplado, w.DBCombo_Chofer, w.DBCombo_DNI}) {
        Bloquear(box, Activar);
        Fijar_Fondo(box, Activar ? Color_Boton() : Color_Ventana());
    }
}

// The check button of an entry window. Pressed in the controlled state it only leaves it. On a
// plate it checks (with the warning dialog on a failure), shows the verdict's mark and enters
// the controlled state, after a pass and after a failure alike. A failure of its own steps is
// reported with the error values in force.
template <class Ventana>
void Pulsar_Control(Ventana &w)
{
    try {
        if (w.Es_Controlado) {
            w.Controlado(false);
            return;
        }
        if (w.DBCombo_Patente->currentText().isEmpty())
            return;
        const bool paso = frmAdvertencia::Verificar([&w] { return w.Control_Vehicular(); },
                                                    {w.DBCombo_Transportista->currentText(), w.DBCombo_Patente->currentText(),
                                                     w.DBCombo_Acoplado->currentText(), w.DBCombo_Chofer->currentText()});
        w.ImageControl->setPixmap((paso ? w.ImageOK : w.ImageMal)->pixmap());
        w.Controlado(true);
    } catch (const std::exception &) {
        w.Error_Manager();
    }
}
