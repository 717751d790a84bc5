#include "master/frmChasis.h"

#include "foundation/Controles.h"

#include <QPixmap>

namespace {

DefinicionUnidad Unidad()
{
    DefinicionUnidad u;
    u.tablaTipos = QStringLiteral("TChasis");
    u.prefijoImagen = QStringLiteral("CAM0");
    u.tipoMaximo = 6;
    u.bocina = true;
    return u;
}

DefinicionVentana Chasis()
{
    DefinicionVentana d = Definicion_Unidad(QStringLiteral("Chasis"), Unidad());
    d.nombre = "frmChasis";
    d.titulo = QStringLiteral("Chasis");
    d.tamanio = QSize(6315, 6690);
    d.centrada = false;
    d.posicion = QPoint(3510, 1815);
    d.contador = QStringLiteral("Chasis: ");
    d.filaBotones = 5955;
    d.preguntaEliminar = QStringLiteral("Desea eliminar el chasis de patente ");
    d.listado.pregunta = QStringLiteral("Desea imprimir la lista de Chasis? ");
    d.listado.titulo = QStringLiteral("Listado de Chasis");
    return d;
}

// Policy, horn, receipt and technical revision, as the warning dialog is told of them.
VentanaDocumentos::Parte Documentos()
{
    return {1, QStringLiteral("Chasis: "), 0, {{100, 4}, {VentanaUnidad::kBocina, 9}, {101, 5}, {102, 3}}, &Editar_Chasis};
}

} // namespace

frmChasis::frmChasis(QWidget *parent) : VentanaUnidad(Chasis(), Unidad(), Documentos(), parent)
{
    Q_INIT_RESOURCE(master);
    // The truck drawn into the window until a type picture replaces it.
    ImgChasis->setPixmap(QPixmap(QStringLiteral(":/master/imagenes/chasis.gif")));
    ImgChasis->adjustSize();
}
