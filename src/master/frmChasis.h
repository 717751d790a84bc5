#pragma once

#include "master/VentanaUnidad.h"

// The chassis window: table Chasis by plate, with the reverse-horn box and the chassis types
// of TChasis.
class frmChasis : public VentanaUnidad
{
    Q_OBJECT
public:
    explicit frmChasis(QWidget *parent = nullptr);
};
