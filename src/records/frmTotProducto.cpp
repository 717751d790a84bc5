#include "records/frmTotProducto.h"

frmTotProducto::frmTotProducto(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTotProducto"));
    setWindowTitle(QStringLiteral("Totales por Productos"));
}
