// The report browser's buttons on its shown record and its list: the ticket reprint, the
// deletion up to the shown record, the product detail and the grid.

#include "records/frmPLANILLA.h"

#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "foundation/frmDataGrid.h"
#include "link/Conversion.h"
#include "link/PuertoSerie.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "records/BorradoReportes.h"
#include "records/NavegadorRegistros.h"
#include "records/ReimpresionTicket.h"
#include "tickets/Etiquetadora.h"
#include "tickets/ImprimeTicket.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

void frmPLANILLA::Conectar_Botones_Registro()
{
    Comm3 = new PuertoSerie(QStringLiteral("Comm3"), this);
    connect(Cmd_Ticket, &QPushButton::clicked, this, &frmPLANILLA::Cmd_Ticket_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPLANILLA::cmdDelete_Click);
    connect(cmdDetalle, &QPushButton::clicked, this, &frmPLANILLA::cmdDetalle_Click);
    connect(cmdGrid, &QPushButton::clicked, this, &frmPLANILLA::cmdGrid_Click);
}

bool frmPLANILLA::Renovar()
{
    if (!Data1->Reemplazada())
        return true;
    const bool hallado = Data1->Renovar(QStringLiteral("TICKET"), ticketMostrado_);
    Data1->Movido();
    return hallado;
}

Recordset frmPLANILLA::Reporte_Mostrado()
{
    Recordset reporte;
    if (!Data1->Hay_Registro() || idMostrado_.isNull())
        return reporte;
    if (!Renovar())
        Fallar_Registro_Ausente();
    reporte.Open(QStringLiteral("SELECT * FROM ") + Tabla_SQL(QStringLiteral("Reporte")) + QStringLiteral(" WHERE ID = ?"),
                 Data1->Conexion_Datos(), {idMostrado_});
    if (reporte.IsOpen() && reporte.RecordCount() == 0)
        Fallar_Registro_Ausente();
    return reporte;
}

bool frmPLANILLA::Leer_Mostrado(Recordset &reporte, const QString &rutina)
{
    try {
        reporte = Reporte_Mostrado();
    } catch (const std::exception &e) {
        if (Es_Registro_Ausente(e))
            Avisar_Registro_Ausente(rutina, this);
        else
            Referencia_Incorrecta(rutina, this);
        return false;
    }
    return reporte.IsOpen();
}

void frmPLANILLA::Cmd_Ticket_Click()
{
    // No record shown, no ticket: the labels would print a blank one.
    if (!Data1->Hay_Registro())
        return;
    // Asked first, so that whatever fails afterwards is told to an operator who asked for it.
    if (MsgBox(QStringLiteral("Desea imprimir Ticket? "), Msg::YesNo | Msg::Information | Msg::DefaultButton2,
               QStringLiteral("Atencion"))
        != Msg::Yes)
        return;
    // The weighing shown as its row stores it; the remarks as the box holds them, edited or not.
    Recordset fila;
    if (!Leer_Mostrado(fila, QStringLiteral("Cmd_Ticket_Click")))
        return;
    try {
        const Campo_Fila campo = [&fila](const QString &columna) { return fila.Fields(columna); };
        const QVariant fechaHora = Leer_Config(QStringLiteral("Global"), QStringLiteral("FechaHora"), QStringLiteral("0"));
        const ValoresTicket valores = Valores_Reimpresion(
            campo, txt_Dato_0->toPlainText(), fechaHora, Info_Chofer(campo(QStringLiteral("DNI")).toDouble()), Clock::now());
        DatosEtiqueta = Datos_De_Ticket(valores);
        const int pasada = Label16->isHidden() ? 2 : 0;
        if (CDbl(Leer_Config(QStringLiteral("Global"), QStringLiteral("ModoIDAP"), 0)) == 0)
            Imprime_Ticket(pasada, 1, valores, 1, this);
        else
            ImpEltron(*Comm3, DatosEtiqueta, pasada, 1);
    } catch (const std::exception &) {
        try {
            Comm3->setPortOpen(false);
        } catch (const std::exception &) {
        }
        Mensaje_Impresora(QStringLiteral("Cmd_Ticket_Click"), this);
    }
}

void frmPLANILLA::cmdDelete_Click()
{
    if (!Terminar_Edicion())
        return;
    if (Lista.Limitada() || Lista.Campo_Orden != QLatin1String("TICKET")) {
        // Deleting counts from the first ticket of all: first the whole table in ticket order.
        Tecla_Shift = false;
        Lista.Quitar_Filtro();
        Lista.Campo_Orden = QStringLiteral("TICKET");
        setWindowTitle(QStringLiteral("Reporte General de Pesadas realizadas"));
        Leer_Lista();
        Pintar_Filtrados();
        return;
    }
    if (!Data1->Hay_Registro())
        return;
    const int n = Data1->Posicion();
    if (MsgBox(QStringLiteral("Desea eliminar los reportes del 1 al ") + QString::number(n) + QStringLiteral(" ? "),
               Msg::OKCancel | Msg::Critical | Msg::DefaultButton2, QStringLiteral("Atencion"))
        != Msg::OK)
        return;
    try {
        const Recordset reporte = Reporte_Mostrado();
        if (!reporte.IsOpen())
            throw RuntimeError(QStringLiteral("No hay registro actual."), ErrorDatos::SinRegistroActual);
        Eliminar_Reportes_Hasta(reporte.Fields(QStringLiteral("TICKET")).toLongLong());
    } catch (const std::exception &) {
        Avisar_Fallo(QStringLiteral("cmdDelete_Click"), this, QStringLiteral("No se puede eliminar el registro."),
                     Msg::Critical, QStringLiteral("Atención"));
    }
    Leer_Lista();
}

void frmPLANILLA::cmdDetalle_Click()
{
    Recordset reporte;
    if (!Leer_Mostrado(reporte, QStringLiteral("cmdDetalle_Click")))
        return;
    try {
        const QVariant ticket = reporte.Fields(QStringLiteral("TICKET"));
        Data_Reporte_Productos->RecordSource = QStringLiteral("SELECT P_NOMBRE,P_CODIGO,REMITO,NETO FROM ")
                                               + Tabla_SQL(QStringLiteral("Detalles")) + QStringLiteral(" WHERE TICKET = ?");
        Data_Reporte_Productos->Valores = {ticket};
        Data_Reporte_Productos->Refresh();
        frmDataGrid grid(this);
        grid.Asignar_Registros(Data_Reporte_Productos->Registros());
        grid.setWindowTitle(QStringLiteral("Detalle de Productos de Ticket ") + Texto_Dato(ticket));
        grid.exec();
    } catch (const std::exception &) {
        // A detail that cannot be read is not shown.
    }
}

void frmPLANILLA::cmdGrid_Click()
{
    try {
        // A copy restored under the window: the grid shows its rows.
        Renovar();
        // The browser's list as the browser reads it, a page at a time: the grid shows what it
        // scrolls to of a list of any length. It is the list the browser counted, moved on its
        // own, and it outlives the grid that moves through it.
        ListaPaginada lista;
        const ListaReporte::Orden orden = Lista.Orden_En(Data1->Conexion_Datos());
        const bool copia =
            Data1->Lista().Es(Data1->Conexion_Datos(), Lista.Seleccion(), orden.terminos, Lista.Valores(), orden.condicion);
        if (copia)
            lista.Abrir(Data1->Lista());
        else
            lista.Abrir(Data1->Conexion_Datos(), Lista.Seleccion(), orden.terminos, Lista.Valores(), orden.condicion,
                        orden.valoresEnOrden);
        // The grid opens on the browser's row, as the browser read it, and the browser shows the
        // row chosen in it.
        const int posicion = Data1->Posicion();
        const QVariantList mostrada = copia ? Data1->Lista().Ancla_Mostrada() : QVariantList();
        if (posicion > 0 && posicion <= lista.RecordCount())
            lista.Situar(posicion, mostrada);
        frmDataGrid grid(this);
        grid.Asignar_Registros(lista, Data1->ConnectionString);
        const QVariantList abierta = lista.Ancla_Mostrada();
        grid.setWindowTitle(QStringLiteral("Tabla de ") + windowTitle());
        // The grid goes on learning where the rows lie from what the browser knew; the two
        // would otherwise do the same steps at once.
        Data1->Detener_Exploracion();
        grid.exec();
        Data1->Seguir_Exploracion();
        Seguir_Grilla(lista, posicion, abierta);
    } catch (const std::exception &) {
        // A grid that cannot be prepared is not shown.
        Data1->Seguir_Exploracion();
    }
}

void frmPLANILLA::Seguir_Grilla(const ListaPaginada &grilla, int posicion, const QVariantList &abierta)
{
    // The row chosen in the grid, as the grid read it, whatever rows were added or deleted
    // since before it; a grid left where it opened moves nothing.
    const QVariantList ancla = grilla.Ancla_Mostrada();
    if ((ancla == abierta && grilla.AbsolutePosition() == posicion) || grilla.AbsolutePosition() < 1)
        return;
    if (Data1->Antes_De_Mover && !Data1->Antes_De_Mover())
        return;
    try {
        ListaPaginada &lista = Data1->Lista();
        lista.Situar(qMin(grilla.AbsolutePosition(), lista.RecordCount()), ancla);
    } catch (const std::exception &) {
        // The browser stays on its row.
    }
    Data1->Movido();
}
