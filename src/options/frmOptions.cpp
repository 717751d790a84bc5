#include "options/frmOptions.h"

#include "foundation/Settings.h"
#include "tickets/frmTicket.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString kGlobal = QStringLiteral("Global");
}

frmOptions::frmOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Opciones"));

    Frm_Ticket = new QGroupBox(QStringLiteral("Ticket a imprimir"), this);
    Frm_Ticket->setObjectName(QStringLiteral("Frm_Ticket"));
    auto *opciones = new QVBoxLayout(Frm_Ticket);
    auto *grupo = new QButtonGroup(this);
    const QString activo = Leer_Config(kGlobal, QStringLiteral("ModTicket"), QString()).toString().trimmed();
    for (int i = 1; i <= 5; ++i) {
        auto *opcion = new QRadioButton(i == 5 ? QStringLiteral("T. FISCAL") : QStringLiteral("Ticket %1").arg(i), Frm_Ticket);
        opcion->setObjectName(QStringLiteral("Option1_%1").arg(i));
        opcion->setChecked(activo == QString::number(i));
        grupo->addButton(opcion, i);
        opciones->addWidget(opcion);
        Option1.insert(i, opcion);
    }
    Command1 = new QPushButton(QStringLiteral("Editor"), Frm_Ticket);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    opciones->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, &frmOptions::Command1_Click);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Frm_Ticket);
    layout->addStretch();
}

int frmOptions::elegido() const
{
    for (auto it = Option1.cbegin(); it != Option1.cend(); ++it)
        if (it.value()->isChecked())
            return it.key();
    return 0;
}

void frmOptions::Command1_Click()
{
    const int n = elegido();
    Guardar_Config(kGlobal, QStringLiteral("ModTicket"), n > 0 ? QString::number(n) : QString());
    frmTicket::Mostrar(this);
}
