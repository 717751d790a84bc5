#pragma once

#include <QWidget>

// The weighing window.
class frmPeso : public QWidget
{
    Q_OBJECT
public:
    explicit frmPeso(QWidget *parent = nullptr);
};
