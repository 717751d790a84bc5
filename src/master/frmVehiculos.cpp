#include "master/frmVehiculos.h"

frmVehiculos::frmVehiculos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVehiculos"));
    setWindowTitle(QStringLiteral("Vehiculos"));
}
