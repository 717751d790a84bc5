#pragma once

#include <QDialog>
#include <QMap>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The options window. So far it holds the choice of the ticket model and the button that
// opens the ticket designer on it.
class frmOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);

    QGroupBox *Frm_Ticket;
    QMap<int, QRadioButton *> Option1;  // 1 to 4 "Ticket 1" to "Ticket 4", 5 "T. FISCAL"
    QPushButton *Command1;

    // Stores the chosen model in ModTicket (empty when none is chosen) and opens the designer.
    void Command1_Click();

private:
    int elegido() const;
};
