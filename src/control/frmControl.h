#pragma once

#include <QWidget>

// The vehicle control station, where vehicles are checked before they are weighed.
class frmControl : public QWidget
{
    Q_OBJECT
public:
    explicit frmControl(QWidget *parent = nullptr);
};
