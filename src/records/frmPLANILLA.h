#pragma once

#include <QDialog>

// The report browser: the completed weighings.
class frmPLANILLA : public QDialog
{
    Q_OBJECT
public:
    explicit frmPLANILLA(QWidget *parent = nullptr);
};
