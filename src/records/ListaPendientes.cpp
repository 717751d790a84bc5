/*
 * Builds the printed list of pending records and exports the pending table to a spreadsheet.
 * Armar_Listado_Pendientes walks a Recordset it is given, writing its fields at fixed text columns
 * into a Listado, and puts the record set back on its row when done. Exportar_Pendientes instead
 * reads the table Pendientes itself in one forward-only query, fills the template's sheet from row
 * 8 and saves the result only under the chosen file name.
 */
#include "records/ListaPendientes.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "platform/Paths.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"
#include "platform/Spreadsheet.h"
#include "records/ExportaReporte.h"
#include "records/ListaReporte.h"
#include "records/ListadoReporte.h"
#include "tickets/ValoresTicket.h"
#include "platform/Textos.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

Listado Armar_Listado_Pendientes(Recordset &filas)
{
    Listado l;
    Lineas_Iniciales(l, QStringLiteral("Listado de pendientes"), Fecha_Sistema() + QStringLiteral(" - ") + Hora_Sistema());
    // Start columns of the headings; the data lines below use their own columns, one or two
    // positions off from some of these.
    static const std::pair<int, const char *> titulos[] = {{2, "Ticket"},   {11, "Patente"},    {23, "Fecha"},
                                                           {35, "Hora"},    {43, "Transporte"}, {64, "Remitente"},
                                                           {85, "Destino"}, {106, "Producto"},  {127, "Peso"}};
    l.Subrayado(true);
    for (const auto &[columna, titulo] : titulos)
        l.Texto_En(columna, QString::fromLatin1(titulo));
    l.Subrayado(false);
    l.Fin_Linea();

    // A closed or empty record set gives the headings and closing lines only.
    if (filas.IsOpen() && filas.RecordCount() > 0) {
        // The rows go back where they stood, whatever happens to the list.
        struct Volver {
            Recordset &filas;
            int posicion;
            // Runs when the loop ends or throws. A position above 0 is set again; otherwise the
            // rows are left past the last one. Errors are swallowed because a destructor throwing
            // during unwinding would end the program.
            ~Volver()
            {
                try {
                    if (posicion > 0) {
                        filas.SetAbsolutePosition(posicion);
                    } else {
                        filas.MoveLast();
                        filas.MoveNext();
                    }
                } catch (const std::exception &) {
                }
            }
        } volver{filas, filas.AbsolutePosition()};
        for (filas.MoveFirst(); !filas.Eof(); filas.MoveNext()) {
            // The widths passed fit the gaps between start columns: 15 characters at 41 end before
            // 62, 8 at 11 end before 21.
            auto texto = [&](const char *nombre) { return Texto_Dato(filas.Fields(QString::fromLatin1(nombre))); };
            l.Texto_En(1, Derecha(texto("TICKET"), 8));
            l.Texto_En(11, Cortar_Texto(texto("PATENTE"), 8));
            l.Texto_En(21, Cortar_Texto(texto("FECHA_1"), 10));
            l.Texto_En(34, Cortar_Texto(texto("HORA_1"), 5));
            l.Texto_En(41, Cortar_Texto(texto("T_NOMBRE"), 15));
            l.Texto_En(62, Cortar_Texto(texto("R_NOMBRE"), 15));
            l.Texto_En(83, Cortar_Texto(texto("D_NOMBRE"), 15));
            l.Texto_En(104, Cortar_Texto(texto("P_NOMBRE"), 15));
            l.Texto_En(124, Derecha(texto("PESO"), 6));
            l.Fin_Linea();
        }
    }
    Lineas_Finales(l);
    return l;
}

void Exportar_Pendientes(const CuadroExportacion &cuadro)
{
    // Asked before anything else, so No returns without showing the box.
    if (!Preguntar_Exportacion())
        return;
    CDatos datos;
    try {
        cuadro.BARRA->setValue(0);
        cuadro.CUADRO->show();
        const QString destino = Elegir_Archivo_Exportacion(QStringLiteral("PENDIENTES.xlsx"));
        // A cancelled dialog is thrown as a failure, so it shows the export failure message.
        if (destino.isEmpty())
            throw RuntimeError(QStringLiteral("Exportación cancelada"));
        Paths::setCurrentDir(Paths::programFolder());
        // The workbook is opened on the template itself; only libro.save below names destino.
        Spreadsheet libro(Plantilla_Exportacion(QStringLiteral("PENDIENTES.xlsx")), QStringLiteral("REPORTE"));
        QCoreApplication::processEvents();
        datos.AbrirBase(DataCS(QStringLiteral("Pendientes")));
        // Read once, forward, so that a long list is never held whole in memory.
        datos.registro.OpenForwardOnly(
            QStringLiteral("SELECT TICKET, PATENTE, FECHA_1, HORA_1, T_NOMBRE, R_NOMBRE, D_NOMBRE, P_NOMBRE, PESO FROM ")
                + Tabla_SQL(QStringLiteral("Pendientes")) + QStringLiteral(" ORDER BY TICKET ASC, ID ASC"),
            datos.conexion);
        if (datos.registro.Eof()) {
            // With no pending records the template is copied whole to destino through a temporary
            // file, so the file holds the empty template.
            Copiar_Plantilla_Entera(Plantilla_Exportacion(QStringLiteral("PENDIENTES.xlsx")), destino);
        } else {
            const int cantidad = datos.registro.RecordCount();
            // Rows start at 8, so cantidad rows end on row 7 + cantidad: 1048569 rows end on
            // 1048576, the last one allowed.
            if (7 + qint64(cantidad) > kUltimaFilaHoja)
                throw RuntimeError(QStringLiteral("La lista no cabe en una hoja"));
            cuadro.BARRA->setMaximum(cantidad);
            cuadro.BARRA->setValue(0);
            cuadro.CUADRO->show();
            qint64 fila = 8;
            libro.streamRowsFrom(int(fila));
            AvanceBarra barra(cuadro.BARRA);
            for (; !datos.registro.Eof(); datos.registro.MoveNext()) {
                for (int columna = 1; columna <= 9; ++columna)
                    libro.setValue(int(fila), columna, datos.registro.Fields(columna - 1));
                barra.Paso();
                ++fila;
            }
            barra.Terminar();
            QCoreApplication::processEvents();
            libro.save(destino);
            cuadro.Label->setText(QStringLiteral("LISTO"));
        }
        datos.CierraRegistro();
        datos.CerrarBase();
    } catch (const std::exception &) {
        cuadro.CUADRO->hide();
        Informar_Fallo_Exportacion(QStringLiteral("Exportar_Pendientes"), cuadro);
    }
    // Reached after success and failure alike; the label goes back to "EXPORTANDO" for the next
    // export.
    cuadro.CUADRO->hide();
    cuadro.Label->setText(QStringLiteral("EXPORTANDO"));
}
