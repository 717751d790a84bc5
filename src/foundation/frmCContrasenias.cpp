#include "foundation/frmCContrasenias.h"

frmCContrasenias::frmCContrasenias(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCContrasenias"));
}
