#pragma once

#include "platform/Centrado.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// Name of the program's executable, the application under which the per-user store keeps the
// options of the tip window and the about box.
QString Nombre_Ejecutable();

// Per-user key of the switch that shows the tip of the day at start ("1" show, "0" not).
extern const QString CLAVE_SUGERENCIAS;

// The tip of the day: one tip taken at random from "TIPOFDAY.TXT" of the program folder.
// exec() loads the window first; when the switch is off or the file cannot be read the window
// closes itself while loading and is never shown. It stands centred on the window it opens from.
class frmTip : public Centrado_En_Duenio<QDialog>
{
    Q_OBJECT
public:
    explicit frmTip(QWidget *parent = nullptr);

    int exec() override;

    // Reads the switch and the tips; false when the window closed itself instead of showing.
    bool Form_Load();
    // Reads `sFile` into the list and shows a random tip; false, reading nothing, when the name
    // is empty or no such file exists.
    bool LoadTips(const QString &sFile);
    void DisplayCurrentTip();
    void PickRandomTip();

    void cmdNextTip_Click();
    void chkLoadTipsAtStartup_Click();

    const QStringList &Tips() const { return tips_; }
    int CurrentTip() const { return currentTip_; }

    QFrame *Picture1;
    QLabel *Label1;
    QLabel *lblTipText;
    QPushButton *cmdOK;
    QPushButton *cmdNextTip;
    QCheckBox *chkLoadTipsAtStartup;

private:
    QStringList tips_;
    int currentTip_ = 0; // numbered from 1; 0 while nothing is shown
};
