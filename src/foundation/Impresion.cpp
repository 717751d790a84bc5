/*
 * Runs a caller's printing on the default printer and turns any std::exception, from finding the
 * printer or from printing, into the printer message.
 */
#include "foundation/Impresion.h"

#include "foundation/DatosLog.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"

#include <memory>

void Imprimir_O_Avisar(const QString &rutina, const QObject *ventana, const std::function<void(Printer &)> &imprimir)
{
    std::unique_ptr<Printer> impresora;
    try {
        impresora = Printer::Predeterminada();
        imprimir(*impresora);
    } catch (const std::exception &) {
        // When finding the printer threw, there is nothing to cancel; a throw from KillDoc is
        // swallowed so the message still shows.
        try {
            if (impresora)
                impresora->KillDoc();
        } catch (const std::exception &) {
        }
        Mensaje_Impresora(rutina, ventana);
    }
}

void Mensaje_Impresora(const QString &rutina, const QObject *ventana)
{
    Avisar_Fallo(rutina, ventana, QStringLiteral("No es posible imprimir!\nVerifique el correcto funcionamiento de la impresora."),
                 Msg::OKOnly | Msg::Exclamation, QStringLiteral("Error!!!"));
}
