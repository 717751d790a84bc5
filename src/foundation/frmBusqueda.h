#pragma once

#include "foundation/DialogoCampo.h"
#include "foundation/Filtros.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks the operator for a value to look for in `campo` (0 a number, 1 a text) in the search
// dialog. The caller applies the criterion to the rows it holds (Buscar_Registro on its
// recordset); an empty criterion (cancelled) means no search.
Criterio Arma_Busqueda(const QString &campo, int tipo);

// The search dialog "Buscar".
class frmBusqueda : public DialogoCampo
{
    Q_OBJECT
public:
    explicit frmBusqueda(QWidget *parent = nullptr);

    Criterio Busqueda; // the accepted criterion; empty when cancelled

    QGroupBox *FrmTipo_0;
    QLineEdit *TxtDato;
    QLabel *LblDato;
    QPushButton *CmdOkDato;
    QPushButton *CmdCancelDato;

    void Form_Load() override;
    void CmdOkDato_Click();
    void CmdCancelDato_Click();

    void reject() override; // Esc
};
