#pragma once

#include <QDialog>

// The totals by product.
class frmTotProducto : public QDialog
{
    Q_OBJECT
public:
    explicit frmTotProducto(QWidget *parent = nullptr);
};
