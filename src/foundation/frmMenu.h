#pragma once

#include "platform/Centrado.h"

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QListWidget;
class QPushButton;

// The choice-list dialog. The caller sets the title, fills Lista in the order it wants,
// may set Dato to the entry to preselect, shows it modally and reads Dato: the chosen
// entry, or empty when the operator cancelled or nothing was selected. It stands centred on the
// window it opens from.
class frmMenu : public Centrado_En_Duenio<QDialog>
{
    Q_OBJECT
public:
    explicit frmMenu(QWidget *parent = nullptr);

    QString Dato;

    QGroupBox *FrmTipo;
    QListWidget *Lista;
    QPushButton *CmdOkDato;
    QPushButton *CmdCancelDato;

    void Form_Activate();
    void CmdOkDato_Click();
    void CmdCancelDato_Click();

    void reject() override; // Esc

    // Shows the list `titulo` with `entradas` in that order over `parent` and gives the chosen
    // entry, empty when cancelled.
    static QString Elegir(QWidget *parent, const QString &titulo, const QStringList &entradas);

protected:
    void showEvent(QShowEvent *event) override;
};
