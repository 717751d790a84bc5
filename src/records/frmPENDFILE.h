#pragma once

#include <QDialog>

// The pending browser: the weighings waiting for their second pass.
class frmPENDFILE : public QDialog
{
    Q_OBJECT
public:
    explicit frmPENDFILE(QWidget *parent = nullptr);
};
