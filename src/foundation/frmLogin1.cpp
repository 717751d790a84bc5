#include "foundation/frmLogin1.h"

frmLogin1::frmLogin1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin1"));
}
