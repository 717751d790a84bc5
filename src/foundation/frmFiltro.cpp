#include "foundation/frmFiltro.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

QDate Fecha_Desde;
QDate Fecha_Hasta;

namespace {

constexpr int px(int twips) { return twips / 15; }

// The frame of each kind, and the window around it.
constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = 4455;
constexpr int kFrameHeight = 2175;
// Of the 500 twips the window is taller than its frame, 425 are its title bar and border.
constexpr int kClientExtra = 500 - 425;

QPushButton *button(QWidget *parent, const char *name, const QString &caption, int x)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 104, 84, 28);
    return b;
}

QLabel *caption(QWidget *parent, const QString &text, int y)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(12, y, 56, 24);
    return l;
}

} // namespace

Condicion Arma_Filtro(const QString &campo, int tipo)
{
    QPointer<frmFiltro> dialog = new frmFiltro(QApplication::activeWindow());
    dialog->Tipo = tipo;
    dialog->Campo = campo;
    dialog->exec();
    Condicion result;
    if (dialog) {
        result = dialog->Filtro;
        delete dialog;
    }
    return result;
}

frmFiltro::frmFiltro(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmFiltro"));
    setWindowTitle(QStringLiteral("Filtro de datos"));
    setFixedWidth(px(kFrameLeft + kFrameWidth + kFrameLeft));

    const auto frame = [this](const char *name) {
        auto *f = new QGroupBox(this);
        f->setObjectName(QLatin1String(name));
        f->setGeometry(px(kFrameLeft), 0, px(kFrameWidth), px(kFrameHeight));
        return f;
    };

    FrmTipo_0 = frame("FrmTipo_0");
    LblDato = new QLabel(QStringLiteral("Use * como comodín para busquedas genéricas"), FrmTipo_0);
    LblDato->setObjectName(QStringLiteral("LblDato"));
    LblDato->setWordWrap(true);
    LblDato->setGeometry(12, 14, px(kFrameWidth) - 24, 34);
    TxtDato = new QLineEdit(FrmTipo_0);
    TxtDato->setObjectName(QStringLiteral("TxtDato"));
    TxtDato->setGeometry(12, 56, px(kFrameWidth) - 24, 24);
    CmdOkDato = button(FrmTipo_0, "CmdOkDato", QStringLiteral("Aceptar"), 52);
    CmdCancelDato = button(FrmTipo_0, "CmdCancelDato", QStringLiteral("Cancelar"), 160);

    FrmTipo_1 = frame("FrmTipo_1");
    caption(FrmTipo_1, QStringLiteral("Desde:"), 24);
    TxtNumero_0 = new QLineEdit(FrmTipo_1);
    TxtNumero_0->setObjectName(QStringLiteral("TxtNumero_0"));
    TxtNumero_0->setGeometry(72, 24, 200, 24);
    caption(FrmTipo_1, QStringLiteral("Hasta:"), 60);
    TxtNumero_1 = new QLineEdit(FrmTipo_1);
    TxtNumero_1->setObjectName(QStringLiteral("TxtNumero_1"));
    TxtNumero_1->setGeometry(72, 60, 200, 24);
    CmdOkNumero = button(FrmTipo_1, "CmdOkNumero", QStringLiteral("Aceptar"), 52);
    CmdCancelNumero = button(FrmTipo_1, "CmdCancelNumero", QStringLiteral("Cancelar"), 160);

    FrmTipo_2 = frame("FrmTipo_2");
    caption(FrmTipo_2, QStringLiteral("Desde:"), 24);
    Fecha1 = new QDateEdit(FrmTipo_2);
    Fecha1->setObjectName(QStringLiteral("Fecha1"));
    Fecha1->setCalendarPopup(true);
    Fecha1->setGeometry(72, 24, 140, 24);
    caption(FrmTipo_2, QStringLiteral("Hasta:"), 60);
    Fecha2 = new QDateEdit(FrmTipo_2);
    Fecha2->setObjectName(QStringLiteral("Fecha2"));
    Fecha2->setCalendarPopup(true);
    Fecha2->setGeometry(72, 60, 140, 24);
    CmdOkFecha = button(FrmTipo_2, "CmdOkFecha", QStringLiteral("Aceptar"), 52);
    CmdCancelFecha = button(FrmTipo_2, "CmdCancelFecha", QStringLiteral("Cancelar"), 160);

    connect(CmdOkDato, &QPushButton::clicked, this, &frmFiltro::CmdOkDato_Click);
    connect(CmdCancelDato, &QPushButton::clicked, this, &frmFiltro::CmdCancelDato_Click);
    connect(CmdOkNumero, &QPushButton::clicked, this, &frmFiltro::CmdOkNumero_Click);
    connect(CmdCancelNumero, &QPushButton::clicked, this, &frmFiltro::CmdCancelNumero_Click);
    connect(CmdOkFecha, &QPushButton::clicked, this, &frmFiltro::CmdOkFecha_Click);
    connect(CmdCancelFecha, &QPushButton::clicked, this, &frmFiltro::CmdCancelFecha_Click);
}

QGroupBox *frmFiltro::frameOf(int tipo) const
{
    switch (tipo) {
    case TipoNumero:
        return FrmTipo_1;
    case TipoFecha:
        return FrmTipo_2;
    default:
        return FrmTipo_0;
    }
}

QPushButton *frmFiltro::okOf(int tipo) const
{
    switch (tipo) {
    case TipoNumero:
        return CmdOkNumero;
    case TipoFecha:
        return CmdOkFecha;
    default:
        return CmdOkDato;
    }
}

void frmFiltro::Form_Load()
{
    loaded_ = true;
    // Only the frame of the kind is in the window; the others stay disabled out of sight.
    for (QGroupBox *f : {FrmTipo_0, FrmTipo_1, FrmTipo_2}) {
        const bool mine = f == frameOf(Tipo);
        f->setEnabled(mine);
        f->setVisible(mine);
        if (mine)
            f->move(px(kFrameLeft), 0);
    }
    okOf(Tipo)->setDefault(true);
    setFixedHeight(px(kFrameHeight + kClientExtra));

    if (Tipo == TipoFecha) {
        Fecha1->setDate(Clock::today());
        Fecha2->setDate(Clock::today());
    }
}

void frmFiltro::showEvent(QShowEvent *event)
{
    if (!loaded_)
        Form_Load();
    QDialog::showEvent(event);
}

void frmFiltro::aceptar(const Condicion &condicion)
{
    Filtro = condicion;
    strTexto = condicion.texto;
    OK = true;
    QDialog::accept();
}

void frmFiltro::cancelar()
{
    OK = false;
    Filtro = Condicion();
    strTexto.clear();
    QDialog::reject();
}

void frmFiltro::CmdOkDato_Click()
{
    aceptar(Filtro_Texto(Campo, TxtDato->text()));
}

void frmFiltro::CmdCancelDato_Click()
{
    cancelar();
}

void frmFiltro::CmdOkNumero_Click()
{
    QString desde = TxtNumero_0->text();
    QString hasta = TxtNumero_1->text();
    const Condicion condicion = Filtro_Numero(Campo, desde, hasta);
    TxtNumero_0->setText(desde);
    TxtNumero_1->setText(hasta);
    aceptar(condicion);
}

void frmFiltro::CmdCancelNumero_Click()
{
    cancelar();
}

void frmFiltro::CmdOkFecha_Click()
{
    const QDate desde = Fecha1->date();
    const QDate hasta = Fecha2->date();
    if (desde > hasta) {
        MsgBox(QStringLiteral("Error en el rango de fechas"), Msg::Critical, QStringLiteral("Error"));
        Fecha1->setFocus();
        return;
    }
    Fecha_Desde = desde;
    Fecha_Hasta = hasta;
    aceptar(Filtro_Fechas(Campo, desde, hasta));
}

void frmFiltro::CmdCancelFecha_Click()
{
    cancelar();
}

void frmFiltro::reject()
{
    cancelar();
}
