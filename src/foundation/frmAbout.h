#pragma once

#include "platform/Centrado.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;

// The about box: the program's title and version, the user and organisation of the
// installation, the system-information program and the tip of the day. It stands centred on the
// window it opens from.
class frmAbout : public Centrado_En_Duenio<QDialog>
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    void Form_Load();
    void cmdSysInfo_Click();
    void Cmd_Sugerencia_Click();
    void Label1_Click();
    // Starts the system-information program, or says that there is none.
    void StartSysInfo();

    // The system-information programs tried in this order; the first found on the path runs.
    static QStringList Programas_Informacion();

    QLabel *picIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QFrame *Line1_0;
    QPushButton *cmdOK;
    QPushButton *cmdSysInfo;
    QPushButton *Cmd_Sugerencia;
    QLabel *Label1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The heading of the user and organisation block of the about box.
extern const QString ENCABEZADO_LICENCIA;
