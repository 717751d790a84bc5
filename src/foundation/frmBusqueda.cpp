#include "foundation/frmBusqueda.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int px(int twips) { return twips / 15; }

constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = 4455;
constexpr int kFrameHeight = 2175;
// Of the 500 twips the window is taller than its frame, 425 are its title bar and border.
constexpr int kClientExtra = 500 - 425;

} // namespace

Criterio Arma_Busqueda(const QString &campo, int tipo)
{
    QPointer<frmBusqueda> dialog = new frmBusqueda(QApplication::activeWindow());
    dialog->Tipo = tipo;
    dialog->Campo = campo;
    dialog->exec();
    Criterio result;
    if (dialog) {
        result = dialog->Busqueda;
        delete dialog;
    }
    return result;
}

frmBusqueda::frmBusqueda(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmBusqueda"));
    setWindowTitle(QStringLiteral("Buscar"));
    setFixedWidth(px(kFrameLeft + kFrameWidth + kFrameLeft));

    FrmTipo_0 = new QGroupBox(this);
    FrmTipo_0->setObjectName(QStringLiteral("FrmTipo_0"));
    FrmTipo_0->setGeometry(px(kFrameLeft), 0, px(kFrameWidth), px(kFrameHeight));
    LblDato = new QLabel(this);
    LblDato->setObjectName(QStringLiteral("LblDato"));
    TxtDato = new QLineEdit(FrmTipo_0);
    TxtDato->setObjectName(QStringLiteral("TxtDato"));
    TxtDato->setGeometry(12, 56, px(kFrameWidth) - 24, 24);
    CmdOkDato = new QPushButton(QStringLiteral("Aceptar"), FrmTipo_0);
    CmdOkDato->setObjectName(QStringLiteral("CmdOkDato"));
    CmdOkDato->setGeometry(52, 104, 84, 28);
    CmdCancelDato = new QPushButton(QStringLiteral("Cancelar"), FrmTipo_0);
    CmdCancelDato->setObjectName(QStringLiteral("CmdCancelDato"));
    CmdCancelDato->setGeometry(160, 104, 84, 28);

    connect(CmdOkDato, &QPushButton::clicked, this, &frmBusqueda::CmdOkDato_Click);
    connect(CmdCancelDato, &QPushButton::clicked, this, &frmBusqueda::CmdCancelDato_Click);
}

void frmBusqueda::Form_Load()
{
    loaded_ = true;
    LblDato->setText(Tipo == Criterio::Numero ? QStringLiteral("Ingrese el Valor Numérico")
                                              : QStringLiteral("Ingrese el criterio de busqueda."));
    LblDato->adjustSize();
    // Centred across the window, above the box.
    LblDato->move((width() - LblDato->width()) / 2, 24);
    LblDato->raise();

    FrmTipo_0->setEnabled(true);
    FrmTipo_0->move(px(kFrameLeft), 0);
    CmdOkDato->setDefault(true);
    setFixedHeight(px(kFrameHeight + kClientExtra));
}

void frmBusqueda::showEvent(QShowEvent *event)
{
    if (!loaded_)
        Form_Load();
    QDialog::showEvent(event);
}

void frmBusqueda::CmdOkDato_Click()
{
    Busqueda = Criterio_Busqueda(Campo, Tipo, TxtDato->text());
    OK = true;
    QDialog::accept();
}

void frmBusqueda::CmdCancelDato_Click()
{
    OK = false;
    Busqueda = Criterio();
    QDialog::reject();
}

void frmBusqueda::reject()
{
    CmdCancelDato_Click();
}
