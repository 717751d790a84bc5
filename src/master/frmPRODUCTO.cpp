#include "master/frmPRODUCTO.h"

frmPRODUCTO::frmPRODUCTO(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPRODUCTO"));
    setWindowTitle(QStringLiteral("Productos"));
}
