#include "foundation/frmMenu.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// The design, in pixels: the window, its frame and the list in it, and the buttons under it.
constexpr QSize kVentana(313, 250);
constexpr QRect kMarco(8, 0, 297, 244);
constexpr QRect kLista(12, 16, 273, 176);
constexpr QRect kAceptar(52, 204, 84, 28);
constexpr QRect kCancelar(160, 204, 84, 28);

} // namespace

frmMenu::frmMenu(QWidget *parent) : Centrado_En_Duenio(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("ENCABEZADO"));
    setFixedSize(kVentana);

    FrmTipo = new QGroupBox(this);
    FrmTipo->setObjectName(QStringLiteral("FrmTipo"));
    FrmTipo->setGeometry(kMarco);
    Lista = new QListWidget(FrmTipo);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setSortingEnabled(false);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setGeometry(kLista);
    CmdOkDato = new QPushButton(QStringLiteral("Aceptar"), FrmTipo);
    CmdOkDato->setObjectName(QStringLiteral("CmdOkDato"));
    CmdOkDato->setGeometry(kAceptar);
    CmdOkDato->setDefault(true);
    CmdCancelDato = new QPushButton(QStringLiteral("Cancelar"), FrmTipo);
    CmdCancelDato->setObjectName(QStringLiteral("CmdCancelDato"));
    CmdCancelDato->setGeometry(kCancelar);

    connect(CmdOkDato, &QPushButton::clicked, this, &frmMenu::CmdOkDato_Click);
    connect(CmdCancelDato, &QPushButton::clicked, this, &frmMenu::CmdCancelDato_Click);
}

void frmMenu::setVisible(bool visible)
{
    if (visible)
        Acomodar_A_Entradas();
    Centrado_En_Duenio::setVisible(visible);
}

void frmMenu::Acomodar_A_Entradas()
{
    // The entries with the room the list's frame and its scroll bar take beside them.
    const int necesita = Lista->sizeHintForColumn(0) + 2 * Lista->frameWidth()
                         + Lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Lista->verticalScrollBar());
    const int crece = std::max(0, necesita - kLista.width());
    setFixedSize(kVentana + QSize(crece, 0));
    FrmTipo->setGeometry(kMarco.adjusted(0, 0, crece, 0));
    Lista->setGeometry(kLista.adjusted(0, 0, crece, 0));
    CmdOkDato->setGeometry(kAceptar.translated(crece / 2, 0));
    CmdCancelDato->setGeometry(kCancelar.translated(crece / 2, 0));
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
