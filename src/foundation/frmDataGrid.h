#pragma once

#include "platform/Centrado.h"

#include <QDialog>

class QAbstractItemModel;
class QIdentityProxyModel;
class QLabel;
class ListaPaginada;
class ModeloPaginado;
class QTableView;
class Recordset;

// The grid view of the rows a record window or browser holds. The caller hands its own
// recordset (or a model and its current row), sets the title ("Tabla de " + its own title)
// and shows it modally. The window changes no data. Each value shows as the record windows write
// it (Texto_Dato). Each column opens as wide as its heading and the values of the rows it opens
// on, and widens for the wider values of the rows scrolled to. It opens centred on its caller.
class frmDataGrid : public Centrado_En_Duenio<QDialog>
{
    Q_OBJECT
public:
    explicit frmDataGrid(QWidget *parent = nullptr);

    // The hidden data control: its caption follows the grid's position, "Dato: 3/10".
    QLabel *Data1;
    QTableView *grdDataGrid;

    // Shows every column of the recordset's rows but the row key ID, starting on its current row. The recordset
    // follows the grid, so the row current in the grid when it closes is the caller's current
    // row; it must stay open while the window lives. A closed recordset throws RuntimeError.
    void Asignar_Registros(Recordset &registros);
    // The same for a paged list, read a page at a time as the grid shows its rows, so that a
    // long list opens at once; the list follows the grid and must stay open while the window lives.
    // With `cadena`, the connection string of the list's database, a page far from every row the
    // list knows is read apart while the grid goes on answering, its cells empty meanwhile
    // (ModeloPaginado).
    void Asignar_Registros(ListaPaginada &lista, const QString &cadena = {});
    // Shows every column of `model`'s rows but ID (not owned; it must outlive the window), starting
    // on `fila`; Fila() gives back the row current in the grid.
    void Asignar_Registros(QAbstractItemModel *model, int fila = 0);
    // The row current in the grid, -1 when there is none.
    int Fila() const;
    // Widens each column that is narrower than a value of rows `desde` to `hasta` (both
    // included) as the grid shows it; no column narrows.
    void Ensanchar_Columnas(int desde, int hasta);

    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The caller's rows follow the grid's current row, and the caption with them.
    void Data1_MoveComplete();
    // The caption: the grid's current row and the rows it holds.
    void Mostrar_Dato();
    // The rows read of `desde` to `hasta` came in: a list stood at the current row's place alone
    // while its row was being read stands on it now.
    void Filas_Leidas(const QModelIndex &desde, const QModelIndex &hasta);
    // Ensanchar_Columnas for the rows the grid shows.
    void Ensanchar_A_Lo_Visible();
    void Ajustar_A_La_Tabla();
    // The room the window has on its screen, title bar and border aside.
    QSize Libre() const;

    QAbstractItemModel *filas_ = nullptr; // the rows of a recordset or list handed in
    QIdentityProxyModel *textos_;         // the rows handed in, each value as the record windows write it
    Recordset *registros_ = nullptr;
    ListaPaginada *lista_ = nullptr;
    ModeloPaginado *paginado_ = nullptr; // the rows of lista_
    bool porLugar_ = false;               // lista_ stands at the current row's place, not on its row
};
