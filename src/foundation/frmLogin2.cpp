#include "foundation/frmLogin2.h"

frmLogin2::frmLogin2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin2"));
}
