#include "master/frmTRANSPOR.h"

frmTRANSPOR::frmTRANSPOR(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTRANSPOR"));
    setWindowTitle(QStringLiteral("Transportistas"));
}
