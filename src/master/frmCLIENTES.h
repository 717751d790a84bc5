#pragma once

#include <QDialog>

// The clients window.
class frmCLIENTES : public QDialog
{
    Q_OBJECT
public:
    explicit frmCLIENTES(QWidget *parent = nullptr);
};
