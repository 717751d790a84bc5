#pragma once

#include <QDialog>

// The first-run window.
class frmLogin2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogin2(QWidget *parent = nullptr);

    bool OK = false;  // true when the installation was completed
};
