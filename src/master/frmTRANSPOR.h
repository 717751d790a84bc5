#pragma once

#include "master/frmCLIENTES.h"

class Conexion;

// The transport companies window: the firms of table Transportes by name. "Vehiculos" opens
// the vehicle combinations of the current company; deleting a company deletes them too.
class frmTRANSPOR : public VentanaEmpresas
{
    Q_OBJECT
public:
    explicit frmTRANSPOR(QWidget *parent = nullptr);

    QPushButton *Cmd_Vehiculos;

    void Cmd_Vehiculos_Click();

protected:
    void Al_Cambiar_Modo(bool edicion) override;
    // The company's combinations go with it: in one transaction when both tables share a
    // database, else the combinations first and the company only after all of them.
    void Eliminar_Registro() override;

private:
    void Eliminar_Combinaciones(Conexion &conexion, const QVariant &codigo) const;
};
