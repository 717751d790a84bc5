#include "records/frmTOTCLI.h"

frmTOTCLI::frmTOTCLI(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTOTCLI"));
    setWindowTitle(QStringLiteral("Totales por Cliente"));
}
