#pragma once

#include "foundation/Filtros.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks the operator for a value to look for in `campo` (0 a number, 1 a text) in the search
// dialog. The caller applies the criterion to the rows it holds, from the first row forward;
// an empty criterion (cancelled) means no search.
Criterio Arma_Busqueda(const QString &campo, int tipo);

// The search dialog "Buscar".
class frmBusqueda : public QDialog
{
    Q_OBJECT
public:
    explicit frmBusqueda(QWidget *parent = nullptr);

    int Tipo = Criterio::Texto;  // set before the dialog loads
    QString Campo;               // the column searched, given by the caller
    Criterio Busqueda;           // the accepted criterion; empty when cancelled
    bool OK = false;

    QGroupBox *FrmTipo_0;
    QLineEdit *TxtDato;
    QLabel *LblDato;
    QPushButton *CmdOkDato;
    QPushButton *CmdCancelDato;

    void Form_Load();
    void CmdOkDato_Click();
    void CmdCancelDato_Click();

    void reject() override;  // Esc

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool loaded_ = false;
};
