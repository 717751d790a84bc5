// The pending browser's reprint of the shown record's first-pass ticket.
#include "records/frmPENDFILE.h"

#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/PuertoSerie.h"
#include "platform/Dialogs.h"
#include "tickets/Etiquetadora.h"
#include "tickets/ImprimeTicket.h"

ValoresTicket frmPENDFILE::Valores_Reimpresion() const
{
    auto texto = [this](int i) { return Lbl_Dato.value(i)->text(); };
    Datos_Ticket d;
    d.ticket = texto(3);
    // The browser numbers its value labels as the slots they print into.
    d.remitente = texto(int(Casilla::Remitente));
    d.cuitRemitente = texto(int(Casilla::Cuit_Remitente));
    d.destinatario = texto(int(Casilla::Destinatario));
    d.cuitDestinatario = texto(int(Casilla::Cuit_Destinatario));
    d.transportista = texto(int(Casilla::Transportista));
    d.cuitTransportista = texto(int(Casilla::Cuit_Transportista));
    d.patente = texto(int(Casilla::Patente));
    d.producto = texto(int(Casilla::Producto));
    // A pending row has no aux fields 7 to 12.
    for (int n = 1; n <= 6; ++n)
        d.aux[size_t(n - 1)] = texto(int(Casilla_Aux(n)));
    // A text that is no number counts as not 0, as for the weighing window's tickets.
    const bool juntas = Numero_Ajuste(Texto_Valor(Leer_Config(QStringLiteral("Global"), QStringLiteral("FechaHora"), QStringLiteral("0")))) != 0.0;
    d.hora = juntas ? QString() : texto(15);
    d.fecha = juntas ? texto(16) + QStringLiteral(" - ") + texto(15) : texto(16);
    // A first pass has one weight: it prints as gross, tare and net alike.
    d.bruto = d.tara = d.neto = texto(int(Casilla::Bruto));
    // The document number and the trailer as the weighing window prints them: the records keep
    // nine digits of the one and eight characters of the other.
    d.chofer = texto(40);
    d.documento = texto(1);
    d.acoplado = texto(0);
    d.operador = Usuario_Actual.left(15);
    d.observaciones = texto(34);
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
        valores = Valores_Reimpresion();
        // A text that is no number prints nothing, as at the weighing window.
        const std::optional<double> leido = Numero_Ajuste(Texto_Valor(Leer_Config(QStringLiteral("Global"), QStringLiteral("ModoIDAP"), 0)));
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
        Imprime_Ticket(1, 1, valores);
        return;
    }
    try {
        ImpEltron(*Comm3, Datos_De_Ticket(valores), 1, 1);
    } catch (const std::exception &) {
        try {
            Comm3->setPortOpen(false);
        } catch (const std::exception &) {
        }
        Mensaje_Impresora();
    }
}
