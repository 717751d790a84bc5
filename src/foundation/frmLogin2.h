#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The first-run window: takes the user's name and organisation, then the two master
// passwords with which the login admits a user who has no account.
class frmLogin2 : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogin2(QWidget *parent = nullptr);

    bool OK = false; // true when the installation was completed

    QLabel *Label1;
    QGroupBox *Frame1;
    QLabel *lblLabels_0;
    QLineEdit *txtUserName;
    QLabel *lblLabels_1;
    QLineEdit *txtPassword; // the organisation, despite its name
    QLabel *Label2;
    QLabel *Label3;
    QGroupBox *Frame2;
    QLabel *lblLabels_2;
    QLineEdit *txtPassword1; // supervisor master password (level "Instalador")
    QLabel *lblLabels_3;
    QLineEdit *txtPassword2;
    QGroupBox *Frame3;
    QLabel *lblLabels_4;
    QLineEdit *txtPassword3; // operator master password (level "Operador")
    QLabel *lblLabels_5;
    QLineEdit *txtPassword4;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Change of any of the four password boxes.
    void txtPassword_Change();

    // Escape and the close box leave as "Salir" does.
    void reject() override;

private:
    bool enPaso2() const;
    // Stores settings of section "Global"; when the settings file cannot be written, says so
    // and why, and leaves as "Salir" does. False then.
    bool Guardar(const QList<QPair<QString, QVariant>> &valores);
    void paso1();
    void paso2();
};
