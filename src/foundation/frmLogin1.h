#pragma once

#include <QDialog>

// The login window.
class frmLogin1 : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogin1(QWidget *parent = nullptr);

    bool OK = false;  // true when a user logged in
};
