#include "foundation/frmMenu.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

frmMenu::frmMenu(QWidget *parent) : Centrado_En_Duenio(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("ENCABEZADO"));
    setFixedSize(313, 250);

    FrmTipo = new QGroupBox(this);
    FrmTipo->setObjectName(QStringLiteral("FrmTipo"));
    FrmTipo->setGeometry(8, 0, 297, 244);
    Lista = new QListWidget(FrmTipo);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setSortingEnabled(false);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setGeometry(12, 16, 273, 176);
    CmdOkDato = new QPushButton(QStringLiteral("Aceptar"), FrmTipo);
    CmdOkDato->setObjectName(QStringLiteral("CmdOkDato"));
    CmdOkDato->setGeometry(52, 204, 84, 28);
    CmdOkDato->setDefault(true);
    CmdCancelDato = new QPushButton(QStringLiteral("Cancelar"), FrmTipo);
    CmdCancelDato->setObjectName(QStringLiteral("CmdCancelDato"));
    CmdCancelDato->setGeometry(160, 204, 84, 28);

    connect(CmdOkDato, &QPushButton::clicked, this, &frmMenu::CmdOkDato_Click);
    connect(CmdCancelDato, &QPushButton::clicked, this, &frmMenu::CmdCancelDato_Click);
}

void frmMenu::showEvent(QShowEvent *event)
{
    Centrado_En_Duenio::showEvent(event);
    Form_Activate();
}

void frmMenu::Form_Activate()
{
    Lista->setFocus();
    // An entry that is not there leaves the selection as it is.
    if (Dato.isEmpty()) {
        if (Lista->count() > 0)
            Lista->setCurrentRow(0);
        return;
    }
    for (int i = 0; i < Lista->count(); ++i) {
        if (Lista->item(i)->text() == Dato) {
            Lista->setCurrentRow(i);
            return;
        }
    }
}

void frmMenu::CmdOkDato_Click()
{
    const QList<QListWidgetItem *> selected = Lista->selectedItems();
    Dato = selected.isEmpty() ? QString() : selected.first()->text();
    QDialog::accept();
}

void frmMenu::CmdCancelDato_Click()
{
    Dato.clear();
    QDialog::reject();
}

void frmMenu::reject()
{
    CmdCancelDato_Click();
}

QString frmMenu::Elegir(QWidget *parent, const QString &titulo, const QStringList &entradas)
{
    frmMenu menu(parent);
    menu.setWindowTitle(titulo);
    menu.Lista->clear();
    menu.Lista->addItems(entradas);
    menu.exec();
    // The window the list stood over is drawn again before the caller goes on: the look-ups or
    // the next list that follow keep the event loop from doing it, and the place the list left
    // would stay black or show the list until then.
    if (parent)
        parent->window()->repaint();
    return menu.Dato;
}
