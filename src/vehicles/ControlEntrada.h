#pragma once

#include "foundation/Controles.h"
#include "vehicles/ControlDocumentos.h"

#include <QComboBox>
#include <QString>

#include <array>
#include <functional>

// The document check, the controlled state and the check button of an entry window (the
// weighing window, the control station), over the members both windows name alike.

// The check button's verdict: runs `controlar`; when it fails, shows the warning dialog over
// `datos` (transport company, chassis plate, trailer plate, driver name) and runs it again. The
// second run decides: pictures marked from what a master window showed when it closed never
// make a failing vehicle pass. Sets Resultado_Control to the verdict and gives it.
bool Verificar_Con_Advertencia(const std::function<bool()> &controlar, const std::array<QString, 4> &datos);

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
        const bool paso =
            Verificar_Con_Advertencia([&w] { return w.Control_Vehicular(); },
                                      {w.DBCombo_Transportista->currentText(), w.DBCombo_Patente->currentText(),
                                       w.DBCombo_Acoplado->currentText(), w.DBCombo_Chofer->currentText()});
        w.ImageControl->setPixmap((paso ? w.ImageOK : w.ImageMal)->pixmap());
        w.Controlado(true);
    } catch (const std::exception &) {
        w.Error_Manager();
    }
}
