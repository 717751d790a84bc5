// The pending browser's reprint of the shown record's first-pass ticket.
#include "records/frmPENDFILE.h"

#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/PuertoSerie.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "records/ListaReporte.h"
#include "records/ReimpresionTicket.h"
#include "tickets/Etiquetadora.h"
#include "tickets/ImprimeTicket.h"
#include "platform/Textos.h"

ValoresTicket frmPENDFILE::Valores_Reimpresion() const
{
    // The weighing as its row stores it.
    Recordset &fila = Data1->Registros();
    const Campo_Fila campo = [&fila](const QString &columna) { return fila.Fields(columna); };
    const Pesada pesada = Pesada_De_Pendiente(campo);
    Datos_Ticket d = Datos_De_Pesada(pesada);
    // A pending reprint prints no aux fields 7 to 12, and the remarks with the breaks they were
    // stored with.
    for (int n = 7; n <= 9; ++n)
        d.aux[size_t(n - 1)].reset();
    d.observaciones = pesada.tab.Memo;
    // A text that is no number counts as not 0, as for the weighing window's tickets.
    const bool juntas =
        Numero_Ajuste(Texto_Valor(Leer_Config(QStringLiteral("Global"), QStringLiteral("FechaHora"), QStringLiteral("0"))))
        != 0.0;
    const QString fecha = Texto_Dato(campo(QStringLiteral("FECHA_1")));
    const QString hora = Texto_Dato(campo(QStringLiteral("HORA_1")));
    d.hora = juntas ? QString() : hora;
    d.fecha = juntas ? fecha + QStringLiteral(" - ") + hora : fecha;
    d.operador = Cortar_Texto(Usuario_Actual, 15);
    return Valores_De_Ticket(d);
}

void frmPENDFILE::Cmd_Ticket_Click()
{
    // No record shown, no ticket: the labels would print a blank one.
    if (!Data1->Hay_Registro())
        return;
    ValoresTicket valores;
    int modo = 0;
    try {
        // A copy restored under the window: the ticket is its row's.
        if (!Renovar_Para(QStringLiteral("Cmd_Ticket_Click")))
            return;
        valores = Valores_Reimpresion();
        // A text that is no number prints nothing, as at the weighing window.
        const std::optional<double> leido =
            Numero_Ajuste(Texto_Valor(Leer_Config(QStringLiteral("Global"), QStringLiteral("ModoIDAP"), 0)));
        if (!leido)
            return;
        modo = *leido == 0 ? 0 : 1;
    } catch (const std::exception &) {
        return;
    }
    if (MsgBox(QStringLiteral("Desea imprimir Ticket? "), Msg::YesNo | Msg::Information | Msg::DefaultButton2,
               QStringLiteral("Atencion"))
        != Msg::Yes)
        return;
    if (modo == 0) {
        Imprime_Ticket(1, 1, valores, 1, this);
        return;
    }
    try {
        ImpEltron(*Comm3, Datos_De_Ticket(valores), 1, 1);
    } catch (const std::exception &) {
        try {
            Comm3->setPortOpen(false);
        } catch (const std::exception &) {
        }
        Mensaje_Impresora(QStringLiteral("Cmd_Ticket_Click"), this);
    }
}
