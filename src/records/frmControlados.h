#pragma once

#include "records/NavegadorRegistros.h"

class QLabel;

// The list of controlled vehicles: the trucks the control station registered that have not
// been weighed yet, one at a time in ticket (control number) order, with the record-list
// sort, deletion and grid view. Opened modally over the control station.
class frmControlados : public NavegadorRegistros
{
    Q_OBJECT
public:
    explicit frmControlados(QWidget *parent = nullptr);

    QLabel *Label_Sentido;
    QLabel *Label_Control;
};
