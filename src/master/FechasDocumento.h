#pragma once

#include <QString>
#include <initializer_list>

class QWidget;
class VentanaRegistros;

// A due-date box of a record window and the message that refuses a date it cannot read.
struct FechaDocumento {
    int indice;
    const char *mensaje;
};

// Checks the due-date boxes in the order given before a save. A box with nothing typed takes
// the no-date value Fec_Defecto; a box holding anything else must hold a valid date, else its
// message (warning icon, "Error") stops the check. Boxes filled before the refusal keep the
// no-date value.
bool Validar_Fechas(VentanaRegistros &ventana, std::initializer_list<FechaDocumento> fechas);

// Whether a date box shows its prompt characters only ("__/__/____").
bool Fecha_Vacia(const QString &texto);

// Makes a date box select its whole text whenever it takes the focus.
void Seleccionar_Al_Enfocar(QWidget *fecha);
