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
    ValoresTicket v;
    auto texto = [this](int i) { return Lbl_Dato.value(i)->text(); };
    v[Casilla::Vacia_1] = QString();
    v[Casilla::Vacia_2] = QString();
    v[Casilla::Ticket] = Derecha(texto(3));
    // The browser numbers its value labels as the slots they print into.
    for (size_t i : {Casilla::Remitente, Casilla::Destinatario, Casilla::Transportista, Casilla::Producto})
        v[i] = texto(int(i)).left(25);
    for (size_t i : {Casilla::Cuit_Remitente, Casilla::Cuit_Destinatario, Casilla::Cuit_Transportista})
        v[i] = texto(int(i)).left(15);
    v[Casilla::Patente] = texto(10).left(8);
    for (int n = 1; n <= 6; ++n)
        v[Casilla_Aux(n)] = texto(int(Casilla_Aux(n))).left(30);
    // A text that is no number counts as not 0, as for the weighing window's tickets.
    const bool juntas = Numero_Ajuste(Texto_Valor(Leer_Config(QStringLiteral("Global"), QStringLiteral("FechaHora"), QStringLiteral("0")))) != 0.0;
    v[Casilla::Hora] = juntas ? QString() : texto(15);
    v[Casilla::Fecha] = juntas ? texto(16) + QStringLiteral(" - ") + texto(15) : texto(16);
    // A first pass has one weight: it prints as gross, tare and net alike.
    for (size_t i : {Casilla::Bruto, Casilla::Tara, Casilla::Neto})
        v[i] = Peso_Ticket(texto(int(Casilla::Bruto)));
    v[Casilla::Vacia_20] = QString();
    v[Casilla::Chofer] = Chofer_Ticket(texto(40).left(25));
    // The document number and the trailer as the weighing window prints them: the records keep
    // nine digits of the one and eight characters of the other.
    v[Casilla::Documento] = Documento_Ticket(texto(1).left(25));
    v[Casilla::Acoplado] = texto(0).left(8);
    v[Casilla::Operador] = Usuario_Actual.left(15);
    v[Casilla::Observaciones] = texto(34).left(255);
    return v;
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
