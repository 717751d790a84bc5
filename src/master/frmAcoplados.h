#pragma once

#include "master/VentanaUnidad.h"

// The trailers window: table Acoplados by plate, with the trailer types of TAcoplados.
class frmAcoplados : public VentanaUnidad
{
    Q_OBJECT
public:
    explicit frmAcoplados(QWidget *parent = nullptr);

    // Raised by the first cmdEditar of the run and never lowered: from then on cmdCancelar
    // stays where the dropped changes leave the window instead of going back to the first row.
    // (It names a flag here; the mode is VentanaRegistros::En_Edicion().)
    bool En_Edicion = false;

protected:
    bool Puede_Editar() override;
    DefinicionVentana::Cancelacion Cancelacion() const override;
};
