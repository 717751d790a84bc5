#pragma once

#include "records/Exportacion.h"
#include "records/Totales.h"

#include <QTableWidget>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QProgressBar;

// The totals grid of both totals windows, addressed as a flexible grid is: row 0 is the fixed
// heading row, data rows count from 1, Rows() counts both.
class RejillaTotales : public QTableWidget
{
    Q_OBJECT
public:
    explicit RejillaTotales(QWidget *parent = nullptr);

    // The highlighted row as decimal text; empty when none is.
    QString Tag;

    int Rows() const { return rowCount() + 1; }
    void setRows(int filas);
    QString TextMatrix(int fila, int columna) const;
    void setTextMatrix(int fila, int columna, const QString &texto);
    // The current row (0 when there is none) and making a cell current.
    int Row() const { return currentRow() + 1; }
    void setCurrent(int fila, int columna);

    // Column widths, grid width 6890 twips, centred in a window of `anchoVentana` pixels; each
    // column as wide as its heading and its longest value need, the grid as wide as its columns.
    void Ubicar(int anchoVentana);
    // The width the grid needs to show every column whole side by side, rows scrolled or not.
    int Ancho_Necesario() const;
    // Clears texts and cell formats and writes the centred headings.
    void Limpiar();
    // Writes the rows from row 1 (the grid grows when they need more rows), `ceroEnVacios`
    // writing "0" for a missing or empty value, then gives the grid (cantidad + 2) rows.
    void Llenar(const Totales &totales, bool ceroEnVacios);

    void Resaltar(int fila); // bold on cyan
    void Normal(int fila);   // normal weight on white
    bool Resaltada(int fila) const;
    // Returns the row named by Tag, if any, to normal.
    void Normal_Tag();

signals:
    // A click on a cell, after it became the current cell.
    void Click();

private:
    void Formato(int fila, bool resaltada);
    int Ancho_Columna(int columna) const;
};

// The longest text a column of the grid shows, bold as a highlighted row: a code of the ten
// digits a code box takes, a name of thirty of the widest letter, a total of twelve whole digits
// and three decimals with its sign (a plant's all-time totals reach such lengths).
QString Texto_Mas_Ancho(int columna);

// Exports the data rows of `tabla` into a copy of the template `plantilla` of the program
// folder, from row 8 and column A of its sheet "REPORTE", after the operator's yes and choice
// of file. `tituloA4` gives the text for cell A4 from the template's text there, or nothing
// to leave it. Every failure ends in the failure message.
void Exportar_Totales(const RejillaTotales &tabla, const CuadroExportacion &cuadro, const QString &plantilla,
                      const std::function<std::optional<QString>(const QString &)> &tituloA4);

// "Entre: <desde> y <hasta>" in the user's short date form.
QString Texto_Rango();
