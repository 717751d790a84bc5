#pragma once

#include <QDialog>

// The totals by client.
class frmTOTCLI : public QDialog
{
    Q_OBJECT
public:
    explicit frmTOTCLI(QWidget *parent = nullptr);
};
