/*
 * Creates the weighing window with its object name and title.
 */
#include "link/frmPeso.h"

frmPeso::frmPeso(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPeso"));
    setWindowTitle(QStringLiteral("Pesar"));
}
