#include "records/frmPLANILLA.h"

frmPLANILLA::frmPLANILLA(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPLANILLA"));
    setWindowTitle(QStringLiteral("Reporte General de Pesadas realizadas"));
}
