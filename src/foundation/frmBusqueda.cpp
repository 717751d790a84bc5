/*
 * Builds the search dialog on DialogoCampo. Arma_Busqueda hands Pedir_Dato the field, its type and
 * the member Busqueda, from which the result is read back. Accepting builds the criterion from the
 * typed text. Cancel and Escape both go through reject, which leaves Busqueda empty.
 */
#include "foundation/frmBusqueda.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Criterio Arma_Busqueda(const QString &campo, int tipo)
{
    return Pedir_Dato(campo, tipo, &frmBusqueda::Busqueda);
}

frmBusqueda::frmBusqueda(QWidget *parent) : DialogoCampo(QStringLiteral("frmBusqueda"), QStringLiteral("Buscar"), parent)
{
    // Texto applies until the caller sets Tipo, and Form_Load reads it to choose the caption.
    Tipo = Criterio::Texto;
    FrmTipo_0 = nuevoMarco("FrmTipo_0");
    LblDato = new QLabel(FrmTipo_0);
    LblDato->setObjectName(QStringLiteral("LblDato"));
    TxtDato = new QLineEdit(FrmTipo_0);
    TxtDato->setObjectName(QStringLiteral("TxtDato"));
    TxtDato->setGeometry(12, 56, FrmTipo_0->width() - 24, 24);
    CmdOkDato = nuevoBoton(FrmTipo_0, "CmdOkDato", QStringLiteral("Aceptar"), 52);
    CmdCancelDato = nuevoBoton(FrmTipo_0, "CmdCancelDato", QStringLiteral("Cancelar"), 160);

    connect(CmdOkDato, &QPushButton::clicked, this, &frmBusqueda::CmdOkDato_Click);
    connect(CmdCancelDato, &QPushButton::clicked, this, &frmBusqueda::CmdCancelDato_Click);
}

void frmBusqueda::Form_Load()
{
    LblDato->setText(Tipo == Criterio::Numero ? QStringLiteral("Ingrese el Valor Numérico")
                                              : QStringLiteral("Ingrese el criterio de busqueda."));
    LblDato->adjustSize();
    // Centred across the window, above the box, in the frame that holds both.
    LblDato->move((width() - LblDato->width()) / 2 - FrmTipo_0->x(), 24 - FrmTipo_0->y());

    ajustarA(FrmTipo_0);
    CmdOkDato->setDefault(true);
}

void frmBusqueda::CmdOkDato_Click()
{
    Busqueda = Criterio_Busqueda(Campo, Tipo, TxtDato->text());
    OK = true;
    QDialog::accept();
}

void frmBusqueda::CmdCancelDato_Click()
{
    reject();
}

void frmBusqueda::reject()
{
    OK = false;
    // Clearing the criterion here gives Cancel and Escape the same empty result.
    Busqueda = Criterio();
    QDialog::reject();
}
