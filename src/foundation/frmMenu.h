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
    // Takes the width its entries need before it shows (see Acomodar_A_Entradas).
    void setVisible(bool visible) override;

    // Shows the list `titulo` with `entradas` in that order over `parent` and gives the chosen
    // entry, empty when cancelled.
    static QString Elegir(QWidget *parent, const QString &titulo, const QStringList &entradas);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Widens the list to show its longest entry whole beside its scroll bar, and the frame and
    // the window with it, the buttons kept in the middle: two long names that differ only at
    // their end must read apart. Never narrower than designed.
    void Acomodar_A_Entradas();
};
