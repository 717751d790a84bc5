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
    Cargar_Valores(false, bruto, Tara, neto);
}

void frmPeso::CargarValores2(double &bruto, double &Tara, double &neto)
{
    Cargar_Valores(true, bruto, Tara, neto);
}

void frmPeso::Cargar_Valores(bool segunda, double bruto, double tara, double neto)
{
    // Every build starts from nothing, so that no ticket carries what an earlier truck left.
    ValoresTicket &v = Valores_Ticket;
    v.fill(QVariant());
    DatosEtiqueta = Datos_Etiqueta();

    auto combo = [segunda](const QComboBox *primera, const QComboBox *otra, int n) {
        return (segunda ? otra : primera)->currentText().left(n);
    };
    auto linea = [segunda](const QLineEdit *primera, const QLineEdit *otra, int n) {
        return (segunda ? otra : primera)->text().left(n);
    };
    auto aux = [&](int n) { return linea(Text_Aux(n), Text_Aux_2(n), 30); };

    paso([&] {
        v[1] = QString();
        v[2] = QString();
    });
    paso([&] { v[3] = Derecha(segunda ? Label_ticket_2->text() : QString::number(NroTicket)); });
    paso([&] {
        v[4] = combo(DBCombo_Remitente, DBCombo_Remitente_2, 25);
        v[5] = linea(Text_CUIT_R, Text_CUIT_R_2, 15);
        v[6] = combo(DBCombo_Destinatario, DBCombo_Destinatario_2, 25);
        v[7] = linea(Text_CUIT_D, Text_CUIT_D_2, 15);
        v[8] = combo(DBCombo_Transportista, DBCombo_Transportista_2, 25);
        v[9] = linea(Text_CUIT_T, Text_CUIT_T_2, 15);
        v[10] = combo(DBCombo_Patente, DBCombo_Patente_2, 8);
        v[11] = combo(DBCombo_Producto, DBCombo_Producto_2, 25);
        for (int n = 1; n <= 3; ++n)
            v[size_t(11 + n)] = aux(n);
    });
    paso([&] {
        const QDateTime ahora = Clock::now();
        bool cero = false;
        try {
            cero = CDbl(Leer_Config(QStringLiteral("Global"), QStringLiteral("FechaHora"), QStringLiteral("0"))) == 0;
        } catch (const std::exception &) {
            // A text that is no number counts as not 0.
        }
        if (cero) {
            v[15] = ahora.time();
            v[16] = ahora.date();
            return;
        }
        v[15] = Fecha_Y_Hora(ahora.date(), ahora.time());
        if (segunda)
            v[16] = Fecha_Y_Hora(Fecha_Pasada1.date(), Hora_Pasada1.time());
        else if (BzaFiscal == 2 && CantMultiple > 0)
            // The pass that ends a multiple weighing on the fiscal platform entered with its
            // first weighing; any other pass enters now.
            v[16] = Fecha_Y_Hora(Fecha_Multiple.date(), Hora_Multiple.time());
        else
            v[16] = Fecha_Y_Hora(ahora.date(), ahora.time());
    });
    paso([&] {
        v[17] = Peso_Ticket(Texto_Peso(bruto));
        v[18] = Peso_Ticket(Texto_Peso(tara));
        v[19] = Peso_Ticket(Texto_Peso(neto));
        v[20] = QString();
    });
    paso([&] {
        for (int n = 4; n <= 6; ++n)
            v[size_t(22 + n)] = aux(n);
        v[29] = Chofer_Ticket(combo(DBCombo_Chofer, DBCombo_Chofer_2, 25));
        v[30] = Documento_Ticket(combo(DBCombo_DNI, DBCombo_DNI_2, 25));
        v[31] = combo(DBCombo_Acoplado, DBCombo_Acoplado_2, 8);
        v[33] = Usuario_Actual.left(25);
        // The remarks keep their line breaks as the label printer splits them: CR LF.
        v[34] = (segunda ? Text_memo_2 : Text_memo)->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).left(255);
        for (int n = 7; n <= 9; ++n)
            v[size_t(31 + n)] = aux(n);
    });
    paso([&] {
        // The driver lookup keeps "type-nationality" in the tag of the document box.
        QString info = Tag(segunda ? DBCombo_DNI_2 : DBCombo_DNI);
        const std::array<QString, 3> partes = Dato_Compuesto(info, QString(), QStringLiteral("D"));
        (segunda ? Text_Aux12_2 : Text_Aux12)->setText(partes[1]);
        (segunda ? Text_Aux11_2 : Text_Aux11)->setText(partes[2]);
    });
    paso([&] {
        const QDateTime ahora = Clock::now();
        (segunda ? Text_Aux10_2 : Text_Aux10)->setText(Fecha_Y_Hora(ahora.date(), ahora.time()));
    });
    paso([&] {
        for (int n = 10; n <= 12; ++n)
            v[size_t(31 + n)] = aux(n);
    });
    paso([&] { DatosEtiqueta = Datos_De_Ticket(v); });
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
            Imprime_Ticket(pasada, copias, Valores_Ticket, nbalanza);
        else
            ImpEltron(pasada, copias);
    } catch (const std::exception &) {
        // The weighing is stored whatever the printer does; the operator hears that the ticket
        // did not come out, and the port is free for the next one.
        try {
            Comm3->setPortOpen(false);
        } catch (const std::exception &) {
        }
        Mensaje_Impresora();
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
