#pragma once

#include <QDialog>

// The products window.
class frmPRODUCTO : public QDialog
{
    Q_OBJECT
public:
    explicit frmPRODUCTO(QWidget *parent = nullptr);
};
