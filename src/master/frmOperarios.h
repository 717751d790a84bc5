#pragma once

#include <QDialog>

// The operator-accounts window.
class frmOperarios : public QDialog
{
    Q_OBJECT
public:
    explicit frmOperarios(QWidget *parent = nullptr);
};
