#pragma once

#include <QDialog>

// The password change window of the logged-in user.
class frmCContrasenias : public QDialog
{
    Q_OBJECT
public:
    explicit frmCContrasenias(QWidget *parent = nullptr);
};
