// The weighing window's ticket: the values of the ticket of a pass and its printing.

#include "weighing/frmPeso.h"

#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "link/PuertoSerie.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "tickets/Etiquetadora.h"
#include "tickets/ImprimeTicket.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Runs one step of a ticket build; a step that fails leaves its slots empty and the build
// goes on.
void paso(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

} // namespace

void frmPeso::CargarValores1(double &bruto, double &Tara, double &neto)
{
    Cargar_Valores(false, Capturar(false, {bruto, Tara, neto}, NroTicket));
}

void frmPeso::CargarValores2(double &bruto, double &Tara, double &neto)
{
    Cargar_Valores(true, Capturar(true, {bruto, Tara, neto}, qint32(Ticket_Pendiente)));
}

void frmPeso::Cargar_Valores(bool segunda, const Pesada &pesada)
{
    // Every build starts from nothing, so that no ticket carries what an earlier truck left.
    Valores_Ticket.fill(QVariant());
    DatosEtiqueta = Datos_Etiqueta();

    Datos_Ticket d = Datos_De_Pesada(pesada);
    d.operador = Usuario_Actual;
    // One reading of the clock for the ticket's moment and the box that shows it.
    const QDateTime ahora = Clock::now();
    paso([&] {
        bool cero = false;
        try {
            cero = CDbl(Leer_Config(QStringLiteral("Global"), QStringLiteral("FechaHora"), QStringLiteral("0"))) == 0;
        } catch (const std::exception &) {
            // A text that is no number counts as not 0.
        }
        if (cero) {
            d.hora = ahora.time();
            d.fecha = ahora.date();
            return;
        }
        d.hora = Fecha_Y_Hora(ahora.date(), ahora.time());
        if (segunda)
            d.fecha = Fecha_Y_Hora(Fecha_Pasada1.date(), Hora_Pasada1.time());
        else if (BzaFiscal == 2 && CantMultiple > 0)
            // The pass that ends a multiple weighing on the fiscal platform entered with its
            // first weighing; any other pass enters now.
            d.fecha = Fecha_Y_Hora(Fecha_Multiple.date(), Hora_Multiple.time());
        else
            d.fecha = Fecha_Y_Hora(ahora.date(), ahora.time());
    });
    paso([&] {
        // The driver lookup keeps "type-nationality" in the tag of the document box.
        QString info = Tag(segunda ? DBCombo_DNI_2 : DBCombo_DNI);
        const std::array<QString, 3> partes = Dato_Compuesto(info, QString(), QStringLiteral("D"));
        Poner_Texto(segunda ? Text_Aux12_2 : Text_Aux12, partes[1]);
        Poner_Texto(segunda ? Text_Aux11_2 : Text_Aux11, partes[2]);
    });
    paso([&] {
        (segunda ? Text_Aux10_2 : Text_Aux10)->setText(Fecha_Y_Hora(ahora.date(), ahora.time()));
    });
    // Aux fields 10 to 12 are the ticket's own: set on the tab just now.
    for (int n = 10; n <= 12; ++n)
        d.aux[size_t(n - 1)] = (segunda ? Text_Aux_2(n) : Text_Aux(n))->text();
    Valores_Ticket = Valores_De_Ticket(d);
    paso([&] { DatosEtiqueta = Datos_De_Ticket(Valores_Ticket); });
}

void frmPeso::Imprime(int pasada, int copias, int nbalanza)
{
    if (copias == 0)
        return;
    try {
        if (CDbl(Leer_Config(QStringLiteral("Global"), QStringLiteral("Imprimir"), 1)) == 1
            && MsgBox(QStringLiteral("¿Desea imprimir Ticket? "), Msg::YesNo | Msg::Information | Msg::DefaultButton2,
                      QStringLiteral("Atencion"))
                   != Msg::Yes)
            return;
        if (CDbl(Leer_Config(QStringLiteral("Global"), QStringLiteral("ModoIDAP"), 0)) == 0)
            Imprime_Ticket(pasada, copias, Valores_Ticket, nbalanza, this);
        else
            ImpEltron(pasada, copias);
    } catch (const std::exception &) {
        // The weighing is stored whatever the printer does; the operator hears that the ticket
        // did not come out, and the port is free for the next one.
        try {
            Comm3->setPortOpen(false);
        } catch (const std::exception &) {
        }
        Mensaje_Impresora(QStringLiteral("Imprime"), this);
    }
}

void frmPeso::ImpEltron(int pasada, int copias)
{
    ::ImpEltron(*Comm3, DatosEtiqueta, pasada, copias);
}

QByteArray frmPeso::Tx(const QString &archivo) const
{
    return ::Tx(archivo);
}
