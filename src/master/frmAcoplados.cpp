/*
 * Sets up the trailers window on VentanaUnidad. Unidad gives the types table, picture prefix and
 * type range, Acoplados gives the layout and texts, and Documentos gives the dated papers the
 * warning dialog checks. The constructor passes all three to the base. Once Puede_Editar has run,
 * every later cancel keeps the window where it stands.
 */
#include "master/frmAcoplados.h"

namespace {

DefinicionUnidad Unidad()
{
    DefinicionUnidad u;
    u.tablaTipos = QStringLiteral("TAcoplados");
    u.prefijoImagen = QStringLiteral("ACO0");
    u.tipoMaximo = 5;
    u.corrimiento = 240;
    return u;
}

DefinicionVentana Acoplados()
{
    DefinicionVentana d = Definicion_Unidad(QStringLiteral("Acoplados"), Unidad());
    d.nombre = "frmAcoplados";
    d.titulo = QStringLiteral("Acoplados");
    d.tamanio = QSize(6315, 6390);
    d.centrada = false;
    d.posicion = QPoint(3165, 2385);
    d.contador = QStringLiteral("Acoplado: ");
    d.filaBotones = 5662;
    d.preguntaEliminar = QStringLiteral("Desea eliminar el acoplado de patente ");
    d.listado.pregunta = QStringLiteral("Desea imprimir la lista de Acoplados? ");
    d.listado.titulo = QStringLiteral("Listado de Acoplados");
    return d;
}

// Policy, receipt and technical revision, as the warning dialog is told of them.
VentanaDocumentos::Parte Documentos()
{
    return {2, QStringLiteral("Acoplado: "), 0, {{100, 7}, {101, 8}, {102, 6}}, &Editar_Acoplado};
}

} // namespace

frmAcoplados::frmAcoplados(QWidget *parent) : VentanaUnidad(Acoplados(), Unidad(), Documentos(), parent) { }

bool frmAcoplados::Puede_Editar()
{
    En_Edicion = true;
    return true;
}

DefinicionVentana::Cancelacion frmAcoplados::Cancelacion() const
{
    // Before any edit, a cancel rereads the table and goes back to the first row; after one, it
    // stays put.
    return En_Edicion ? DefinicionVentana::Quedarse : DefinicionVentana::ReleerYPrimeraFila;
}
