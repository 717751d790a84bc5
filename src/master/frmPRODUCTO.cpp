/*
 * Builds the definition of the products window and hands it to VentanaRegistros, which draws,
 * reads, edits and prints table Productos from it alone. The window shows four boxes (code, name,
 * a remarks memo and the operator), opens ordered by CODIGO and prints a two-column list of code
 * and name.
 */
#include "master/frmPRODUCTO.h"

namespace {

// Each call builds a fresh definition; the constructor below calls it once. The field indexes 0 to
// 3 are the order of the boxes, and the roles mark CODIGO as the key, NOMBRE as the name and
// OPERADOR as the operator box.
DefinicionVentana Productos()
{
    DefinicionVentana d;
    d.nombre = "frmPRODUCTO";
    d.titulo = QStringLiteral("Productos");
    d.tamanio = QSize(6015, 2730);
    d.palabra = QStringLiteral("Productos");
    d.ordenInicial = QStringLiteral("CODIGO");
    d.contador = QStringLiteral("Producto: ");
    // INFO has no title, length, search or role: a memo box from 120 across 5775, so it ends at
    // 5895 and leaves the same 120 margin on the right of the 6015-wide window.
    d.campos = {
        CampoRegistro::Caja(0, QStringLiteral("CODIGO"), {1080, 120, 1455, 285})
            .Titulo(QStringLiteral("Codigo:"), {120, 120})
            .Largo(10)
            .Busqueda(0)
            .Filtro(1)
            .Con_Rol(CampoRegistro::Codigo),
        CampoRegistro::Caja(1, QStringLiteral("NOMBRE"), {1080, 480, 3855, 285})
            .Titulo(QStringLiteral("Producto:"), {120, 480})
            .Largo(30)
            .Busqueda(1)
            .Con_Rol(CampoRegistro::Nombre),
        CampoRegistro::Caja(2, QStringLiteral("INFO"), {120, 840, 5775, 570}, CampoRegistro::Memo),
        CampoRegistro::Caja(3, QStringLiteral("OPERADOR"), {1080, 1500, 3855, 285})
            .Titulo(QStringLiteral("Operador:"), {120, 1500})
            .Largo(30)
            .Con_Rol(CampoRegistro::Operador),
    };
    // The button row sits at 1860, below the operator box, which spans 1500 to 1785.
    d.filaBotones = 1860;
    d.preguntaEliminar = QStringLiteral("Desea eliminar el producto ");
    d.listado.pregunta = QStringLiteral("Desea imprimir la lista de productos? ");
    d.listado.titulo = QStringLiteral("Listado de Productos");
    d.listado.encabezados = {{3, QStringLiteral("Codigo")}, {23, QStringLiteral("Nombre")}};
    d.listado.columnas = {{1, QStringLiteral("CODIGO")}, {12, QStringLiteral("NOMBRE")}};
    return d;
}

} // namespace

// No hook is overridden: every behaviour comes from the definition.
frmPRODUCTO::frmPRODUCTO(QWidget *parent) : VentanaRegistros(Productos(), parent) { }
