#pragma once

#include <QDialog>

class QAbstractItemModel;
class QLabel;
class QTableView;

// The grid view of the rows a record window or browser holds. The caller hands its own model
// and current row, sets the title ("Tabla de " + its own title), shows it modally and reads
// back the row that was current in the grid when it closed. The window changes no data.
class frmDataGrid : public QDialog
{
    Q_OBJECT
public:
    explicit frmDataGrid(QWidget *parent = nullptr);

    // The hidden data control: its caption follows the grid's position, "Dato: 3/10".
    QLabel *Data1;
    QTableView *grdDataGrid;

    // Shows every column of `model`'s rows (not owned; it must outlive the window), starting
    // on `fila`.
    void Asignar_Registros(QAbstractItemModel *model, int fila = 0);
    // The row current in the grid, -1 when there is none.
    int Fila() const;

    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Data1_MoveComplete();
};
