#pragma once

#include <QDialog>

// The vehicle combinations of the transport company current in the transport companies window
// that opens it.
class frmVehiculos : public QDialog
{
    Q_OBJECT
public:
    explicit frmVehiculos(QWidget *parent = nullptr);
};
