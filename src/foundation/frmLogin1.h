#pragma once

#include <QDialog>

class CDatos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Opens `datos.registro` on the account of `nombre` in the operators' table. The name is
// compared without regard to case, as the user expects; when accounts differ only in case
// (the database keeps such names apart) the one of exactly that name comes first.
void Abrir_Cuenta(CDatos &datos, const QString &nombre);

// The login window: admits an operator account with its own password or, with the name box
// empty, one of the two master passwords, and sets Usuario_Actual and Nivel_Usuario.
class frmLogin1 : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogin1(QWidget *parent = nullptr);

    bool OK = false; // true when a user logged in

    QLabel *lblLabels_0;
    QComboBox *DBCombo_Operarrio; // the account names: a list that takes no typing
    QLabel *lblLabels_1;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void DBCombo_Operarrio_KeyPress(int &KeyAscii);

    // Escape and the close box leave as "Cancelar" does.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void llenaOperarios();
    void Elegir_Nombre(const QString &nombre);
};
