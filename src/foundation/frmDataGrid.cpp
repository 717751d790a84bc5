#include "foundation/frmDataGrid.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>

frmDataGrid::frmDataGrid(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataGrid"));
    setSizeGripEnabled(true);
    Data1 = new QLabel(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->hide();
    grdDataGrid = new QTableView(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Designed at 6540 x 4635 twips, of which 425 are title bar and border.
    resize(6540 / 15, (4635 - 425) / 15);
}

void frmDataGrid::Asignar_Registros(QAbstractItemModel *model, int fila)
{
    grdDataGrid->setModel(model);
    if (!model)
        return;
    // The count in the caption is of all rows, not of those read so far.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    connect(grdDataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmDataGrid::Data1_MoveComplete);
    if (fila >= 0 && fila < model->rowCount())
        grdDataGrid->selectRow(fila);
    Data1_MoveComplete();
}

int frmDataGrid::Fila() const
{
    return grdDataGrid->selectionModel() ? grdDataGrid->selectionModel()->currentIndex().row() : -1;
}

void frmDataGrid::Data1_MoveComplete()
{
    const int count = grdDataGrid->model() ? grdDataGrid->model()->rowCount() : 0;
    Data1->setText(QStringLiteral("Dato: %1/%2").arg(Fila() + 1).arg(count));
}

void frmDataGrid::Form_Resize()
{
    // A minimised window keeps the grid as it was.
    if (isMinimized())
        return;
    grdDataGrid->setGeometry(0, 0, width(), height());
}

void frmDataGrid::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}
