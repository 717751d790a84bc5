/*
 * Names and titles the main window; its Form_Load does nothing.
 */
#include "foundation/frmMain.h"

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Vorta"));
}

void frmMain::Form_Load()
{
}
