#include "master/frmCLIENTES.h"

frmCLIENTES::frmCLIENTES(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCLIENTES"));
    setWindowTitle(QStringLiteral("Clientes"));
}
