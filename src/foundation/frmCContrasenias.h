#pragma once

#include <QDialog>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;

// The password change window of the logged-in user's own account.
class frmCContrasenias : public QDialog
{
    Q_OBJECT
public:
    explicit frmCContrasenias(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *txtCAnterior;
    QLabel *Label3;
    QLineEdit *txtCNueva;
    QLabel *Label2;
    QLineEdit *txtCCNueva;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

    // The stored hash of the account's password, read at load; null when the account was
    // not found or could not be read, and then no old password passes.
    QVariant Clave_Actual;

    void Form_Load();
    void cmdAceptar_Click();
    void cmdCancelar_Click();

    // The window has no close box and closes only through its buttons: Escape does nothing.
    void reject() override;

private:
    void guardar();
};
