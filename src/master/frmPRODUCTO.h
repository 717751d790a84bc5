#pragma once

#include "master/VentanaRegistros.h"

// The products window: table Productos by code, name and remarks.
class frmPRODUCTO : public VentanaRegistros
{
    Q_OBJECT
public:
    explicit frmPRODUCTO(QWidget *parent = nullptr);
};
