#include "records/frmPENDFILE.h"

frmPENDFILE::frmPENDFILE(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPENDFILE"));
    setWindowTitle(QStringLiteral("Pendientes"));
}
