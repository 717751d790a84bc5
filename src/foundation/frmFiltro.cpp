/*
 * Asks the operator for one filter condition on a field: a text pattern, a range of numbers or a
 * range of dates, each in its own frame, of which Form_Load shows the one for Tipo. Each Aceptar
 * button builds the condition with Filtro_Texto, Filtro_Numero or Filtro_Fechas and hands it to
 * aceptar, which stores it with its text and closes. Each Cancelar button and Esc pass through
 * reject, which empties them. An accepted date range is also copied to Fecha_Desde and
 * Fecha_Hasta.
 */
#include "foundation/frmFiltro.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Written only by an accepted date range; a cancel, or a text or number filter, leaves the
// previous values.
QDate Fecha_Desde;
QDate Fecha_Hasta;

namespace {

// A box after its caption ("Desde:", "Hasta:") in a frame.
template <class Box>
Box *conEtiqueta(QGroupBox *marco, const char *name, const QString &text, int y, int width)
{
    auto *etiqueta = new QLabel(text, marco);
    etiqueta->setGeometry(12, y, 56, 24);
    // Both widgets belong to marco; only the box is returned, the caption is not.
    auto *box = new Box(marco);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(72, y, width, 24);
    return box;
}

} // namespace

Condicion Arma_Filtro(const QString &campo, int tipo, Motor motor)
{
    // The lambda stores motor in the dialog, where CmdOkDato_Click passes it to Filtro_Texto.
    return Pedir_Dato<frmFiltro>(campo, tipo, &frmFiltro::Filtro, [motor](frmFiltro &d) { d.motor = motor; });
}

frmFiltro::frmFiltro(QWidget *parent) : DialogoCampo(QStringLiteral("frmFiltro"), QStringLiteral("Filtro de datos"), parent)
{
    // All three frames are built for every dialog; Form_Load later decides which one is seen.
    FrmTipo_0 = nuevoMarco("FrmTipo_0");
    LblDato = new QLabel(QStringLiteral("Use * como comodín para busquedas genéricas"), FrmTipo_0);
    LblDato->setObjectName(QStringLiteral("LblDato"));
    LblDato->setWordWrap(true);
    LblDato->setGeometry(12, 14, FrmTipo_0->width() - 24, 34);
    TxtDato = new QLineEdit(FrmTipo_0);
    TxtDato->setObjectName(QStringLiteral("TxtDato"));
    TxtDato->setGeometry(12, 56, FrmTipo_0->width() - 24, 24);
    CmdOkDato = nuevoBoton(FrmTipo_0, "CmdOkDato", QStringLiteral("Aceptar"), 52);
    CmdCancelDato = nuevoBoton(FrmTipo_0, "CmdCancelDato", QStringLiteral("Cancelar"), 160);

    FrmTipo_1 = nuevoMarco("FrmTipo_1");
    TxtNumero_0 = conEtiqueta<QLineEdit>(FrmTipo_1, "TxtNumero_0", QStringLiteral("Desde:"), 24, 200);
    TxtNumero_1 = conEtiqueta<QLineEdit>(FrmTipo_1, "TxtNumero_1", QStringLiteral("Hasta:"), 60, 200);
    CmdOkNumero = nuevoBoton(FrmTipo_1, "CmdOkNumero", QStringLiteral("Aceptar"), 52);
    CmdCancelNumero = nuevoBoton(FrmTipo_1, "CmdCancelNumero", QStringLiteral("Cancelar"), 160);

    FrmTipo_2 = nuevoMarco("FrmTipo_2");
    Fecha1 = conEtiqueta<CajaFecha>(FrmTipo_2, "Fecha1", QStringLiteral("Desde:"), 24, 140);
    Fecha2 = conEtiqueta<CajaFecha>(FrmTipo_2, "Fecha2", QStringLiteral("Hasta:"), 60, 140);
    CmdOkFecha = nuevoBoton(FrmTipo_2, "CmdOkFecha", QStringLiteral("Aceptar"), 52);
    CmdCancelFecha = nuevoBoton(FrmTipo_2, "CmdCancelFecha", QStringLiteral("Cancelar"), 160);

    connect(CmdOkDato, &QPushButton::clicked, this, &frmFiltro::CmdOkDato_Click);
    connect(CmdCancelDato, &QPushButton::clicked, this, &frmFiltro::CmdCancelDato_Click);
    connect(CmdOkNumero, &QPushButton::clicked, this, &frmFiltro::CmdOkNumero_Click);
    connect(CmdCancelNumero, &QPushButton::clicked, this, &frmFiltro::CmdCancelNumero_Click);
    connect(CmdOkFecha, &QPushButton::clicked, this, &frmFiltro::CmdOkFecha_Click);
    connect(CmdCancelFecha, &QPushButton::clicked, this, &frmFiltro::CmdCancelFecha_Click);
}

void frmFiltro::Form_Load()
{
    // Only the frame of the kind is in the window; the others stay disabled out of sight.
    const int indice = Tipo == TipoNumero ? 1 : Tipo == TipoFecha ? 2 : 0;
    // The array order follows indice: Tipo 1 picks the number frame, Tipo 3 (TipoFecha) the date
    // frame at index 2, and any other Tipo, 2 included, the text frame.
    QGroupBox *const marcos[] = {FrmTipo_0, FrmTipo_1, FrmTipo_2};
    QPushButton *const botones[] = {CmdOkDato, CmdOkNumero, CmdOkFecha};
    for (QGroupBox *marco : marcos) {
        marco->setEnabled(false);
        marco->hide();
    }
    marcos[indice]->show();
    ajustarA(marcos[indice]);
    // Return then triggers the Aceptar button of the visible frame only.
    botones[indice]->setDefault(true);

    if (Tipo == TipoFecha) {
        // Both boxes start at today, a one-day range that passes the check in CmdOkFecha_Click.
        Fecha1->setDate(Clock::today());
        Fecha2->setDate(Clock::today());
    }
}

void frmFiltro::aceptar(const Condicion &condicion)
{
    Filtro = condicion;
    strTexto = condicion.texto;
    OK = true;
    // Filtro and strTexto are set before the dialog closes, so whoever reads them after it
    // finishes sees the accepted condition.
    QDialog::accept();
}

void frmFiltro::CmdOkDato_Click()
{
    aceptar(Filtro_Texto(Campo, TxtDato->text(), motor));
}

void frmFiltro::CmdCancelDato_Click()
{
    reject();
}

void frmFiltro::CmdOkNumero_Click()
{
    QString desde = TxtNumero_0->text();
    QString hasta = TxtNumero_1->text();
    const Condicion condicion = Filtro_Numero(Campo, desde, hasta);
    // The boxes are given back whatever desde and hasta hold after Filtro_Numero.
    TxtNumero_0->setText(desde);
    TxtNumero_1->setText(hasta);
    aceptar(condicion);
}

void frmFiltro::CmdCancelNumero_Click()
{
    reject();
}

std::optional<QDate> frmFiltro::fechaDe(CajaFecha *caja, const QString &nombre)
{
    const QDate fecha = caja->date();
    if (fecha.isValid())
        return fecha;
    MsgBox(QStringLiteral("Esta fecha ") + nombre
               + QStringLiteral(" no es valida.\nIngrese otra como dd/mm/aa o dd/mm/aaaa."),
           Msg::Exclamation, QStringLiteral("Error"));
    caja->setFocus();
    caja->selectAll();
    return std::nullopt;
}

void frmFiltro::CmdOkFecha_Click()
{
    // DESDE is checked first; when it is invalid the dialog stays open and HASTA is not looked at.
    const std::optional<QDate> desde = fechaDe(Fecha1, QStringLiteral("DESDE"));
    if (!desde)
        return;
    const std::optional<QDate> hasta = fechaDe(Fecha2, QStringLiteral("HASTA"));
    if (!hasta)
        return;
    // Equal dates pass. DESDE 10/05 with HASTA 01/05 stops here with the focus in Fecha1 and the
    // dialog still open.
    if (*desde > *hasta) {
        MsgBox(QStringLiteral("Error en el rango de fechas"), Msg::Critical, QStringLiteral("Error"));
        Fecha1->setFocus();
        return;
    }
    Fecha_Desde = *desde;
    Fecha_Hasta = *hasta;
    aceptar(Filtro_Fechas(Campo, *desde, *hasta));
}

void frmFiltro::CmdCancelFecha_Click()
{
    reject();
}

void frmFiltro::reject()
{
    // Every cancel button and Esc end here, so the caller finds OK false and an empty condition
    // and text.
    OK = false;
    Filtro = Condicion();
    strTexto.clear();
    QDialog::reject();
}
