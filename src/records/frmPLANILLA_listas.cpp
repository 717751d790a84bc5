// The report browser's printed list and spreadsheet export.
#include "records/frmPLANILLA.h"

#include "foundation/ControlDatos.h"
#include "foundation/DatosLog.h"
#include "foundation/Impresion.h"
#include "foundation/Listado.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/RuntimeError.h"
#include "records/Columnas.h"
#include "records/ExportaReporte.h"
#include "records/ListadoReporte.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

void frmPLANILLA::Crear_Controles_Listas()
{
    // Builds the export's progress box under the browser and keeps its frame, bar and label in
    // CUADRO, BARRA and Label1, which Cmd_Exportar_Click passes on.
    const CuadroExportacion cuadro = Crear_Cuadro_Navegador(this, {120 / 15, 8040 / 15, 4800 / 15, 465 / 15});
    CUADRO = cuadro.CUADRO;
    BARRA = cuadro.BARRA;
    Label1 = cuadro.Label;
    connect(cmd_Imprimir, &QPushButton::clicked, this, &frmPLANILLA::cmd_Imprimir_Click);
    connect(Cmd_Exportar, &QPushButton::clicked, this, &frmPLANILLA::Cmd_Exportar_Click);
}

void frmPLANILLA::cmd_Imprimir_Click()
{
    // Cancel is the default button, so Enter alone prints nothing; any answer but OK leaves.
    if (MsgBox(QStringLiteral("Desea imprimir un reporte? "), Msg::OKCancel | Msg::Information | Msg::DefaultButton2,
               QStringLiteral("Atencion"))
        != Msg::OK)
        return;
    Carga_Columnas(QStringLiteral("Reporte"));
    const FormatoReporte formato = Leer_Formato_Reporte();
    Listado listado;
    try {
        // The listing takes the window title, the list's conditions and the rows Data1 holds; a
        // std::exception is reported under this routine's name and nothing is printed.
        listado = Armar_Listado_Reporte(windowTitle(), Lista, Data1->Lista());
    } catch (const std::exception &) {
        Referencia_Incorrecta(QStringLiteral("cmd_Imprimir_Click"), this);
        return;
    }
    // The format is read before printing, so its orientation is set before the listing prints.
    Imprimir_O_Avisar(QStringLiteral("cmd_Imprimir_Click"), this, [&](Printer &impresora) {
        impresora.setOrientation(formato.orientacion);
        Imprimir_Listado(listado, impresora, formato.listado);
    });
}

void frmPLANILLA::Cmd_Exportar_Click()
{
    // Exports the weighings of Lista, showing progress in the box built by Crear_Controles_Listas.
    Exportar_Reporte(Lista, {CUADRO, Label1, BARRA});
}
