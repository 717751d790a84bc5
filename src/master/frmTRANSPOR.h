#pragma once

#include <QDialog>

// The transport-company window.
class frmTRANSPOR : public QDialog
{
    Q_OBJECT
public:
    explicit frmTRANSPOR(QWidget *parent = nullptr);
};
