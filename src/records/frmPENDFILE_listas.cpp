// The pending browser's printed list and spreadsheet export.
#include "records/frmPENDFILE.h"

#include "foundation/ControlDatos.h"
#include "foundation/Impresion.h"
#include "foundation/Listado.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "records/ListaPendientes.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

void frmPENDFILE::Crear_Controles_Listas()
{
    const CuadroExportacion cuadro = Crear_Cuadro_Navegador(this, {120 / 15, 5520 / 15, 3360 / 15, 495 / 15});
    CUADRO = cuadro.CUADRO;
    BARRA = cuadro.BARRA;
    Label1 = cuadro.Label;
    connect(cmd_Imprimir, &QPushButton::clicked, this, &frmPENDFILE::cmd_Imprimir_Click);
    connect(Cmd_Exportar, &QPushButton::clicked, this, &frmPENDFILE::Cmd_Exportar_Click);
}

void frmPENDFILE::cmd_Imprimir_Click()
{
    if (MsgBox(QStringLiteral("¿Desea imprimir la lista de pendientes? "),
               Msg::OKCancel | Msg::Information | Msg::DefaultButton2, QStringLiteral("Atencion"))
        != Msg::OK)
        return;
    Listado listado;
    try {
        // A copy restored under the window: the list is its rows.
        if (!Renovar_Para(QStringLiteral("cmd_Imprimir_Click")))
            return;
        listado = Armar_Listado_Pendientes(Data1->Registros());
    } catch (const std::exception &) {
        // A list that cannot be read is told as the printer's failure, before any printer is asked.
        Mensaje_Impresora(QStringLiteral("cmd_Imprimir_Click"), this);
        Data1->Movido();
        return;
    }
    Imprimir_O_Avisar(QStringLiteral("cmd_Imprimir_Click"), this, [&](Printer &impresora) {
        impresora.setOrientation(2);
        FormatoListado formato;
        formato.puntos = 10;
        formato.grosorRegla = 2;
        Imprimir_Listado(listado, impresora, formato);
    });
    Data1->Movido();
}

void frmPENDFILE::Cmd_Exportar_Click()
{
    Exportar_Pendientes({CUADRO, Label1, BARRA});
}
