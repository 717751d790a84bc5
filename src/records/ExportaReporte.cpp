/*
 * Fills a copy of a spreadsheet template with the rows of the report list. Exportar_Reporte asks,
 * takes a destination, copies the template over it, opens that copy's sheet and the database, then
 * hands both to one of two fillers: Llenar_Columnas when a column layout was loaded, Llenar_Fijas
 * otherwise. Both run the list's query forward once, write rows from sheet row 8 and move the
 * shared progress bar through AvanceBarra. An Avance passed by reference records the row, step and
 * column reached, so that the failure message can name where the export stopped.
 */
#include "records/ExportaReporte.h"

#include "foundation/CDatos.h"
#include "foundation/DatosLog.h"
#include "foundation/Globals.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "platform/Spreadsheet.h"
#include "records/Columnas.h"
#include "records/ListaReporte.h"
#include "records/SumaPesos.h"

#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

namespace {

// The 20 fields Llenar_Fijas reads, in the order its table campo indexes them: field 10 is NETO
// and field 14 is PESOTEORICO.
const QString COLUMNAS_FIJAS = QStringLiteral(
    "TICKET, PATENTE, FECHA_2, HORA_2, T_NOMBRE, R_NOMBRE, D_NOMBRE, P_NOMBRE, BRUTO, TARA, NETO, AUX4, AUX5, "
    "AUX6, PESOTEORICO, DIFIEREPT, BALANCE, FECHA_1, HORA_1, INFO");

// How far an export came, for its failure message.
struct Avance {
    // Sheet row being written; the failure message shows it less 7, so row 8 reads as record 1.
    qint64 fila = 0;
    int paso = 10;
    // Zero-based field being written by Llenar_Columnas; Llenar_Fijas leaves it 0.
    int columna = 0;
};

// Throws when the rows from avance.fila would pass the sheet's last row: from row 8, 1048569 rows
// end exactly on row 1048576 and pass, while 1048570 throw before anything is written.
void Limitar_Filas(const Avance &avance, int cantidad)
{
    if (avance.fila + cantidad - 1 > kUltimaFilaHoja)
        throw RuntimeError(QStringLiteral("La lista no cabe en una hoja"));
}

// A null cell counts 0, so an empty plan or net leaves column Q with the other value alone.
double Numero_Celda(const QVariant &valor)
{
    return valor.isNull() ? 0 : valor.toDouble();
}

// Both layouts read the list once, forward, so that a long list is never held whole in memory,
// and write its rows straight into the packed sheet where the template leaves room below.

// The configured layout: column n of the sheet takes Campos(n); a bold total of NETO follows.
// Returns whether rows were written.
bool Llenar_Columnas(Spreadsheet &libro, CDatos &datos, const ListaReporte &lista, Avance &avance,
                     const CuadroExportacion &cuadro)
{
    avance.fila = 8;
    const QString tabla = Tabla_SQL(QStringLiteral("Reporte"));
    QStringList citadas;
    for (const QString &c : Columnas_De_Tabla(datos.conexion, tabla))
        citadas << Identificador(c);
    // Selecting every column of the table, quoted, lets field n - 1 be read by position for sheet
    // column n.
    datos.registro.OpenForwardOnly(lista.Consulta(citadas.join(QStringLiteral(", "))), datos.conexion, lista.Valores());
    avance.fila = 8;
    // An empty list writes nothing and returns false, so the caller does not save the copy.
    if (datos.registro.Eof())
        return false;
    const int cantidad = datos.registro.RecordCount();
    Limitar_Filas(avance, cantidad);
    cuadro.BARRA->setMaximum(cantidad);
    cuadro.BARRA->setValue(0);
    libro.streamRowsFrom(int(avance.fila));
    AvanceBarra barra(cuadro.BARRA);
    SumaPesos total;
    int columnaTotal = 0;
    for (; !datos.registro.Eof(); datos.registro.MoveNext()) {
        for (int n = 1; n <= CantColumnas; ++n) {
            avance.columna = n - 1;
            const QVariant valor = datos.registro.Fields(n - 1);
            // A null field writes nothing to its cell.
            if (valor.isNull())
                continue;
            libro.setValue(int(avance.fila), n, valor);
            // Only a non-null net value sets columnaTotal, so a list without any net value gets no
            // total line.
            if (Es_Columna_Neto(Campos.value(n))) {
                columnaTotal = n;
                total.Sumar(valor.toDouble());
            }
        }
        barra.Paso();
        ++avance.fila;
    }
    barra.Terminar();
    QCoreApplication::processEvents();
    // columnName is used only for columns 1 to 26. The total goes on the row after the last
    // record: 3 records on rows 8 to 10 put it on row 11, with "Total:" in the cell to its left
    // unless the net is in column A.
    if (columnaTotal >= 1 && columnaTotal <= 26) {
        const QString fila = QString::number(avance.fila);
        const QString celda = Spreadsheet::columnName(columnaTotal) + fila;
        libro.setRangeValue(celda, total.Kilos());
        libro.setRangeBold(celda);
        if (columnaTotal > 1) {
            const QString izquierda = Spreadsheet::columnName(columnaTotal - 1) + fila;
            libro.setRangeValue(izquierda, QStringLiteral("Total:"));
            libro.setRangeBold(izquierda);
        }
    }
    return true;
}

// The 22 fixed columns A to V; Q is O less K as the sheet holds them, U stays empty.
bool Llenar_Fijas(Spreadsheet &libro, CDatos &datos, const ListaReporte &lista, Avance &avance,
                  const CuadroExportacion &cuadro)
{
    avance.paso = 2;
    avance.fila = 8; // a list that cannot be read fails on record 1
    datos.registro.OpenForwardOnly(lista.Consulta(COLUMNAS_FIJAS), datos.conexion, lista.Valores());
    if (datos.registro.Eof())
        return false;
    avance.paso = 3;
    const int cantidad = datos.registro.RecordCount();
    Limitar_Filas(avance, cantidad);
    cuadro.BARRA->setMaximum(cantidad);
    cuadro.BARRA->setValue(0);
    // Field of the query for each sheet column A to V; -1 none.
    const int ultimaFilaPlantilla = libro.lastTemplateRow();
    libro.streamRowsFrom(int(avance.fila));
    AvanceBarra barra(cuadro.BARRA);
    // Columns Q (17) and U (21) take no field; R to T take fields 16 to 18 and V takes field 19,
    // INFO.
    static const int campo[22] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1, 16, 17, 18, -1, 19};
    for (; !datos.registro.Eof(); datos.registro.MoveNext()) {
        avance.paso = 4;
        const int fila = int(avance.fila);
        QVariant o, k;
        for (int columna = 1; columna <= 22; ++columna) {
            // Column 17 is reached after 11 and 15 in the same row, so o and k already hold this
            // record's plan and net.
            if (columna == 17) {
                // Cells left to the template count as it holds them.
                const bool enPlantilla = fila <= ultimaFilaPlantilla;
                // Example: a plan of 1200 and a net of 1150 write 50 into Q; past the template's
                // rows a null value counts 0 instead of being read from the sheet.
                const double plan = Numero_Celda(o.isNull() && enPlantilla ? libro.value(fila, 15) : o);
                const double neto = Numero_Celda(k.isNull() && enPlantilla ? libro.value(fila, 11) : k);
                libro.setNumber(fila, 17, plan - neto);
                continue;
            }
            if (campo[columna - 1] < 0)
                continue;
            const QVariant valor = datos.registro.Fields(campo[columna - 1]);
            if (columna == 15)
                o = valor;
            else if (columna == 11)
                k = valor;
            libro.setValue(fila, columna, valor);
        }
        avance.paso = 5;
        barra.Paso();
        ++avance.fila;
    }
    barra.Terminar();
    avance.paso = 6;
    QCoreApplication::processEvents();
    return true;
}

} // namespace

void Exportar_Reporte(const ListaReporte &lista, const CuadroExportacion &cuadro)
{
    // The layout is loaded first because CantColumnas, read below, picks the filler.
    Carga_Columnas(QStringLiteral("ReporteExcel"));
    Avance avance;
    CDatos datos;
    try {
        if (!Preguntar_Exportacion())
            return;
        avance.paso = 11;
        cuadro.BARRA->setValue(0);
        cuadro.CUADRO->show();
        avance.paso = 12;
        const QString destino = Elegir_Archivo_Exportacion(QStringLiteral("REPORTE.xlsx"));
        // A cancelled dialog hides the box and returns without a message.
        if (destino.isEmpty()) {
            cuadro.CUADRO->hide();
            return;
        }
        avance.paso = 13;
        avance.paso = 14;
        avance.paso = 15;
        Paths::setCurrentDir(Paths::programFolder());
        avance.paso = 16;
        Copiar_Plantilla(Plantilla_Exportacion(QStringLiteral("REPORTE.xlsx")), destino);
        // Lets the shown box be drawn before the workbook is opened.
        QCoreApplication::processEvents();
        avance.paso = 1;
        Spreadsheet libro(destino, QStringLiteral("REPORTE"));
        datos.AbrirBase(DataCS(QStringLiteral("Reporte")));
        const bool filas = CantColumnas > 0 ? Llenar_Columnas(libro, datos, lista, avance, cuadro)
                                            : Llenar_Fijas(libro, datos, lista, avance, cuadro);
        // Only a list with rows is saved over the copy; an empty list leaves the copied template
        // as it stands.
        if (filas) {
            libro.save(destino);
            cuadro.Label->setText(QStringLiteral("LISTO"));
        }
        if (CantColumnas == 0)
            avance.paso = 7;
        datos.CierraRegistro();
        datos.CerrarBase();
    } catch (const std::exception &) {
        cuadro.CUADRO->hide();
        Avisar_Fallo(QStringLiteral("Exportar_Reporte"), cuadro.CUADRO->window(),
                     QStringLiteral("No se pudo exportar los datos a formato Excel. (%1 - %2-%3)")
                         .arg(avance.fila - 7)
                         .arg(avance.paso)
                         .arg(avance.columna),
                     Msg::Critical, QStringLiteral("ERROR"));
        // Each close has its own try so that a failing CierraRegistro still lets CerrarBase run,
        // and neither can escape after the message was shown.
        try {
            datos.CierraRegistro();
        } catch (const std::exception &) {
        }
        try {
            datos.CerrarBase();
        } catch (const std::exception &) {
        }
    }
    // Reached after success and failure but not after the early returns; the label goes back to
    // "EXPORTANDO" for the next export.
    cuadro.CUADRO->hide();
    cuadro.Label->setText(QStringLiteral("EXPORTANDO"));
}
