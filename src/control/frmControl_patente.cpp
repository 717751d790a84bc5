// The control station's plate entry from the vehicle combinations, the chassis and trailer type
// pictures, and the check button that runs the document check with its warning dialog.

#include "control/frmControl.h"

#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/frmMenu.h"
#include "vehicles/Combinaciones.h"
#include "vehicles/ControlEntrada.h"
#include "vehicles/EstadoControl.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

void frmControl::construirControl()
{
    ImageOK->setPixmap(Imagen_Control(true));
    ImageMal->setPixmap(Imagen_Control(false));
    connect(cmdCtrlVec, &QPushButton::clicked, this, &frmControl::cmdCtrlVec_Click);
}

// ---------------------------------------------------------------------------------------------
// Plate entry

void frmControl::DBCombo_Patente_Enter()
{
    // A check that stands is the check of what the locked fields show: the plate entry must not
    // change them under it.
    if (!Es_Controlado)
        Cambia_Patente_1();
    if (!Vehiculo_Nuevo)
        Imagen_Chasis();
    focusNextChild();
}

void frmControl::Cambia_Patente_1()
{
    Paso_Error = 300;
    Msg_Error = QStringLiteral("Error al cambiar la patente en la 1º pasada.");
    Rutina_Error = QStringLiteral("Rutina: Cambia_Patente_1");
    const QString patente = DBCombo_Patente->currentText();
    if (patente.isEmpty())
        return;
    // A plate without combinations, or a failure part-way, never shows the truck before it
    // in the warning dialog: the vehicle starts without a description and with the default
    // maximum.
    Descripcion_Vehiculo.clear();
    Peso_Maximo = PESO_MAXIMO_DEFECTO;
    try {
        // The pick list shows even when it has no entry.
        Combinaciones_Patente(patente, [this](const QString &titulo, const QStringList &entradas) {
            return frmMenu::Elegir(this, titulo, entradas);
        });
    } catch (const std::exception &) {
        // Reported with the step in force: a lookup run by a filled field has set its own.
        Error_Manager();
    }
}

// ---------------------------------------------------------------------------------------------
// Type pictures

void frmControl::Imagen_Chasis()
{
    // A vehicle entering for the first time has no type on record to show, and the picture
    // of the truck before it is not this one's.
    if (Vehiculo_Nuevo) {
        ImgChasis->clear();
        return;
    }
    Mostrar_Imagen_Tipo(ImgChasis, true, DBCombo_Patente->currentText());
}

void frmControl::Imagen_Acoplado()
{
    Mostrar_Imagen_Tipo(ImgAcoplado, false, DBCombo_Acoplado->currentText());
}

void frmControl::DBCombo_Acoplado_Change()
{
    // A plate is long enough to be worth a look-up from its sixth character on.
    if (DBCombo_Acoplado->currentText().size() > 5)
        Imagen_Acoplado();
}

void frmControl::DBCombo_Acoplado_LostFocus()
{
    Imagen_Acoplado();
}

// ---------------------------------------------------------------------------------------------
// Document check

bool frmControl::Control_Vehicular()
{
    return Control_Vehicular_De(*this);
}

void frmControl::cmdCtrlVec_Click()
{
    Pulsar_Control(*this);
}
