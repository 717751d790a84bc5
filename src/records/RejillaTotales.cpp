/*
 * Gives a QTableWidget the addressing of a flexible grid, where row 0 is the horizontal header and
 * data row n is table row n-1, and builds the totals grid on it. Llenar writes the totals,
 * Resaltar and Normal mark a row by its font and colour, and Ubicar sizes each column to its
 * widest possible text and centres the grid. Exportar_Totales copies the data rows into a
 * spreadsheet template behind a progress box, and Texto_Rango formats the global date range.
 */
#include "records/RejillaTotales.h"

#include "foundation/Disenio.h"
#include "foundation/TextHelpers.h"
#include "foundation/frmFiltro.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "platform/Spreadsheet.h"
#include "records/Exportacion.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

using namespace Disenio::Truncado;

namespace {

// Design widths, converted with px; a column is never narrower than these.
const int ANCHOS[] = {500, 2500, 1200, 1200, 1200}; // twips
const char *const TITULOS[] = {"COD.", "PRODUCTO", "INGRESO [Kg]", "EGRESO [Kg]", "NETO [Kg]"};
const int COLUMNAS = 5;
// Least width of the grid, whatever its columns add up to.
const int ANCHO_REJILLA = 6890;

} // namespace

RejillaTotales::RejillaTotales(QWidget *parent) : QTableWidget(0, COLUMNAS, parent)
{
    setObjectName(QStringLiteral("Tabla"));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is one font line plus 4 pixels high and cannot be resized.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The highlight is the grid's own bold on cyan, not the view's selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    setStyleSheet(QStringLiteral("QTableWidget { background-color: white; }"));
    // The cell becomes current before Click is emitted, so a handler that reads Row() sees the
    // clicked row.
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        setCurrentCell(row, column);
        emit Click();
    });
    Limpiar();
}

void RejillaTotales::setRows(int filas)
{
    // Rows() counts the heading, so setRows(5) gives 4 table rows, and 0 or 1 leave none.
    setRowCount(std::max(filas, 1) - 1);
}

QString RejillaTotales::TextMatrix(int fila, int columna) const
{
    if (fila == 0) {
        const QTableWidgetItem *titulo = horizontalHeaderItem(columna);
        return titulo ? titulo->text() : QString();
    }
    const QTableWidgetItem *celda = item(fila - 1, columna);
    return celda ? celda->text() : QString();
}

void RejillaTotales::setTextMatrix(int fila, int columna, const QString &texto)
{
    if (fila == 0) {
        auto *titulo = new QTableWidgetItem(texto);
        titulo->setTextAlignment(Qt::AlignCenter);
        setHorizontalHeaderItem(columna, titulo);
        return;
    }
    // Cells are made on their first write, so reading a cell never written gives the empty text.
    QTableWidgetItem *celda = item(fila - 1, columna);
    if (!celda) {
        celda = new QTableWidgetItem;
        setItem(fila - 1, columna, celda);
    }
    celda->setText(texto);
}

void RejillaTotales::setCurrent(int fila, int columna)
{
    // The heading row and rows past the end are ignored.
    if (fila >= 1 && fila < Rows())
        setCurrentCell(fila - 1, columna);
}

QString Texto_Mas_Ancho(int columna)
{
    switch (columna) {
    case 0:
        return Texto_Dato(9999999999.0);
    case 1:
        return QString(30, QLatin1Char('W'));
    default:
        return Texto_Dato(-999999999999.999);
    }
}

int RejillaTotales::Ancho_Columna(int columna) const
{
    QFont negrita = font();
    negrita.setBold(true);
    // A cell keeps the style's margin either side of its text, and the grid line takes a pixel;
    // the text is laid out at its fractional width, a cut at the last pixel.
    const int celda = int(std::ceil(QFontMetricsF(negrita).horizontalAdvance(Texto_Mas_Ancho(columna))))
                      + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1 + 1;
    // The heading needs its text in the header's font plus the header margin on each side.
    const int titulo = horizontalHeader()->fontMetrics().horizontalAdvance(QString::fromUtf8(TITULOS[columna]))
                       + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    // The widest of design, value and heading width wins, so a column only ever grows past its
    // design.
    return std::max({px(ANCHOS[columna]), celda, titulo});
}

int RejillaTotales::Ancho_Necesario() const
{
    // Room is kept for the frame on both sides and a vertical scroll bar, so the columns fit
    // whether or not the rows scroll.
    int ancho = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    for (int c = 0; c < COLUMNAS; ++c)
        ancho += Ancho_Columna(c);
    return std::max(ancho, px(ANCHO_REJILLA));
}

void RejillaTotales::Ubicar(int anchoVentana)
{
    for (int c = 0; c < COLUMNAS; ++c)
        setColumnWidth(c, Ancho_Columna(c));
    const int ancho = Ancho_Necesario();
    // The grid keeps its y and height; a grid wider than the window gets a negative x.
    setGeometry((anchoVentana - ancho) / 2, y(), ancho, height());
}

void RejillaTotales::Limpiar()
{
    clearContents();
    for (int c = 0; c < COLUMNAS; ++c)
        setTextMatrix(0, c, QString::fromUtf8(TITULOS[c]));
}

void RejillaTotales::Llenar(const Totales &totales, bool ceroEnVacios)
{
    // The grid first grows to hold every row, so each setTextMatrix finds a table row: 3 totals
    // need 4 grid rows.
    setRows(std::max(Rows(), int(totales.filas.size()) + 1));
    int fila = 1;
    for (const FilaTotal &total : totales.filas) {
        const QVariant valores[] = {total.codigo, total.nombre, total.ingreso, total.egreso, total.balance};
        for (int c = 0; c < COLUMNAS; ++c) {
            QString texto = Texto_Dato(valores[c]);
            if (ceroEnVacios && texto.isEmpty())
                texto = QStringLiteral("0");
            setTextMatrix(fila, c, texto);
        }
        ++fila;
    }
    // Leer_Totales counts rows skipped for a Null name in cantidad, so 3 rows read with one
    // skipped give 2 written rows in a grid of 5, with rows 3 and 4 blank.
    setRows(totales.cantidad + 2);
}

void RejillaTotales::Formato(int fila, bool resaltada)
{
    // The heading and rows past the end are left alone.
    if (fila < 1 || fila >= Rows())
        return;
    for (int c = 0; c < COLUMNAS; ++c) {
        QTableWidgetItem *celda = item(fila - 1, c);
        // Missing cells are created so that the highlight also covers blank cells.
        if (!celda) {
            celda = new QTableWidgetItem;
            setItem(fila - 1, c, celda);
        }
        QFont fuente = celda->font();
        fuente.setBold(resaltada);
        celda->setFont(fuente);
        celda->setBackground(resaltada ? QColor(0, 255, 255) : QColor(255, 255, 255));
    }
}

void RejillaTotales::Resaltar(int fila)
{
    Formato(fila, true);
}

void RejillaTotales::Normal(int fila)
{
    Formato(fila, false);
}

bool RejillaTotales::Resaltada(int fila) const
{
    // Only column 0 is checked, and it must be both bold and cyan.
    const QTableWidgetItem *celda = fila >= 1 ? item(fila - 1, 0) : nullptr;
    return celda && celda->font().bold() && celda->background().color() == QColor(0, 255, 255);
}

void RejillaTotales::Normal_Tag()
{
    // A Tag that is not a number reads as 0, which Formato ignores.
    if (!Tag.isEmpty())
        Normal(Tag.toInt());
}

void Exportar_Totales(const RejillaTotales &tabla, const CuadroExportacion &cuadro, const QString &plantilla,
                      const std::function<std::optional<QString>(const QString &)> &tituloA4)
{
    // Answering no returns before the progress box shows.
    if (!Preguntar_Exportacion())
        return;
    try {
        cuadro.BARRA->setValue(0);
        cuadro.CUADRO->show();
        const QString destino = Elegir_Archivo_Exportacion(plantilla);
        // An empty choice throws, so a cancelled export also ends in the failure message.
        if (destino.isEmpty())
            throw RuntimeError(QStringLiteral("Exportación cancelada"));
        Paths::setCurrentDir(Paths::programFolder());
        Spreadsheet libro(Plantilla_Exportacion(plantilla), QStringLiteral("REPORTE"));
        QCoreApplication::processEvents();
        // Cell A4 is rewritten only when tituloA4 returns a text.
        if (const auto titulo = tituloA4(libro.value(4, 1).toString()))
            libro.setText(4, 1, *titulo);
        cuadro.BARRA->setMaximum(tabla.Rows());
        cuadro.BARRA->setValue(0);
        for (int fila = 1; fila < tabla.Rows(); ++fila) {
            for (int c = 0; c < tabla.columnCount(); ++c) {
                const QString texto = tabla.TextMatrix(fila, c);
                if (!texto.isEmpty())
                    libro.setValue(fila + 7, c + 1, Valor_Celda(texto));
            }
            cuadro.BARRA->setValue(cuadro.BARRA->value() + 1);
        }
        QCoreApplication::processEvents();
        libro.save(destino);
        cuadro.Label->setText(QStringLiteral("LISTO"));
        cuadro.CUADRO->hide();
        // The label goes back to EXPORTANDO after hiding, which leaves the box ready for the next
        // export.
        cuadro.Label->setText(QStringLiteral("EXPORTANDO"));
    } catch (const RuntimeError &) {
        // Only RuntimeError is handled here; other exceptions reach the caller.
        cuadro.CUADRO->hide();
        Informar_Fallo_Exportacion(QStringLiteral("Exportar_Totales"), cuadro);
    }
}

QString Texto_Rango()
{
    // The default QLocale applies the user's settings to the globals Fecha_Desde and Fecha_Hasta.
    const QLocale locale;
    return QStringLiteral("Entre: ") + locale.toString(Fecha_Desde, QLocale::ShortFormat) + QStringLiteral(" y ")
           + locale.toString(Fecha_Hasta, QLocale::ShortFormat);
}
