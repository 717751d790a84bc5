#include "control/frmControl.h"

frmControl::frmControl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmControl"));
    setWindowTitle(QStringLiteral("Control Vehicular"));
}
