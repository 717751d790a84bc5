#include "master/frmOperarios.h"

frmOperarios::frmOperarios(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOperarios"));
    setWindowTitle(QStringLiteral("Operarios"));
}
