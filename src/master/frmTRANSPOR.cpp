/*
 * Shows the transport companies with the shared company layout and adds a "Vehiculos" button that
 * opens frmVehiculos modally for the current company. Deleting a company also deletes its rows of
 * table Vehiculos, found by their TRANSPORTE column. When both tables live in one database, both
 * deletes run in one transaction on the window's connection. Otherwise the vehicle rows are
 * deleted first over their own connection, and the company only afterwards.
 */
#include "master/frmTRANSPOR.h"

#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/Globals.h"
#include "master/frmVehiculos.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"

#include <QPushButton>

namespace {

DefinicionVentana Transportes()
{
    // Starts from the shared company definition, so the fields and the grid come from there. Only
    // the names, the size, the order and the texts of the printed list are set here.
    DefinicionVentana d = Definicion_Empresas(4730, 5150);
    d.nombre = "frmTRANSPOR";
    d.titulo = QStringLiteral("Transportistas");
    d.tamanio = QSize(5955, 5880);
    d.palabra = QStringLiteral("Transportes");
    d.ordenInicial = QStringLiteral("NOMBRE");
    d.contador = QStringLiteral("Transporte: ");
    d.listado.pregunta = QStringLiteral("Desea imprimir la lista de transportes? ");
    d.listado.titulo = QStringLiteral("Listado de Transportes");
    return d;
}

} // namespace

frmTRANSPOR::frmTRANSPOR(QWidget *parent) : VentanaEmpresas(Transportes(), parent)
{
    Cmd_Vehiculos = new QPushButton(QStringLiteral("Vehiculos"), this);
    Cmd_Vehiculos->setObjectName(QStringLiteral("Cmd_Vehiculos"));
    Cmd_Vehiculos->setAutoDefault(false);
    // Each measure is divided by 15 to give pixels: 4680, 2280, 1095 and 300 become 312, 152, 73
    // and 20.
    Cmd_Vehiculos->setGeometry(4680 / 15, 2280 / 15, 1095 / 15, 300 / 15);
    connect(Cmd_Vehiculos, &QPushButton::clicked, this, &frmTRANSPOR::Cmd_Vehiculos_Click);
}

void frmTRANSPOR::Al_Cambiar_Modo(bool edicion)
{
    // The vehicles window reads the stored company from the boxes: never one being edited.
    Cmd_Vehiculos->setVisible(!edicion);
}

void frmTRANSPOR::Cmd_Vehiculos_Click()
{
    // The company is the stored current record; none when the list is empty.
    frmVehiculos vehiculos(this);
    if (Data1->Hay_Registro()) {
        vehiculos.Codigo_Transporte = Valor(QStringLiteral("CODIGO"));
        vehiculos.Nombre_Transporte = Valor(QStringLiteral("NOMBRE")).toString();
    }
    // exec() blocks until the vehicles window closes. The window is a local, so it is gone on
    // return.
    vehiculos.exec();
}

// Removes every row of Vehiculos whose TRANSPORTE equals the code, over whichever connection the
// caller passes, so the same statement serves both delete paths.
void frmTRANSPOR::Eliminar_Combinaciones(Conexion &conexion, const QVariant &codigo) const
{
    conexion.Execute(QStringLiteral("DELETE FROM %1 WHERE TRANSPORTE = ?").arg(Tabla_SQL(QStringLiteral("Vehiculos"))),
                     {codigo});
}

void frmTRANSPOR::Eliminar_Registro()
{
    // The code is read before anything changes the current record. Both the delete of the vehicles
    // and the search after a failure need it.
    const QVariant codigo = Valor(QStringLiteral("CODIGO"));
    if (Misma_Base(DataCS(QStringLiteral("Vehiculos")), DataCS(QStringLiteral("Transportes")))) {
        Conexion &conexion = Data1->Conexion_Datos();
        // The vehicles and the company are undone together if either delete throws.
        conexion.BeginTrans();
        try {
            Eliminar_Combinaciones(conexion, codigo);
            VentanaRegistros::Eliminar_Registro();
            conexion.CommitTrans();
        } catch (const std::exception &) {
            // The rollback runs only while the transaction is still open. The exception is then
            // rethrown, so the caller still sees the failure after the rows are read again and the
            // company is current once more.
            if (conexion.EnTransaccion())
                conexion.RollbackTrans();
            // The rows read again show the company that stays.
            Data1->Refresh();
            Buscar_Clave(QStringLiteral("CODIGO"), codigo);
            throw;
        }
    } else {
        // With separate databases no transaction spans both. If the vehicle delete throws, the
        // exception leaves here before the company is touched.
        Conexion vehiculos;
        vehiculos.Open(DataCS(QStringLiteral("Vehiculos")));
        Eliminar_Combinaciones(vehiculos, codigo);
        vehiculos.Close();
        VentanaRegistros::Eliminar_Registro();
    }
}
