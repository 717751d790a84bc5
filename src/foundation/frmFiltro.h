#pragma once

#include "foundation/Controles.h"
#include "foundation/DialogoCampo.h"
#include "foundation/Filtros.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Process-wide: the date range last accepted in the filter dialog.
extern QDate Fecha_Desde;
extern QDate Fecha_Hasta;

// Asks the operator for one condition on `campo` (0 a text pattern, 1 a range of numbers,
// 3 a range of dates) in the filter dialog. A text pattern is written for the engine `motor`
// (Filtro_Texto). Gives an empty condition when he cancels; an accepted date range is also left
// in Fecha_Desde and Fecha_Hasta.
Condicion Arma_Filtro(const QString &campo, int tipo, Motor motor = Motor::Ninguno);

// The filter dialog "Filtro de datos": one frame per kind of condition.
class frmFiltro : public DialogoCampo
{
    Q_OBJECT
public:
    enum { TipoTexto = 0, TipoNumero = 1, TipoFecha = 3 };

    explicit frmFiltro(QWidget *parent = nullptr);

    Motor motor = Motor::Ninguno; // the engine the condition runs on, set before the dialog shows
    Condicion Filtro;             // the accepted condition; empty when cancelled
    QString strTexto; // its readable description; empty when cancelled

    QGroupBox *FrmTipo_0;
    QLineEdit *TxtDato;
    QLabel *LblDato;
    QPushButton *CmdOkDato;
    QPushButton *CmdCancelDato;

    QGroupBox *FrmTipo_1;
    QLineEdit *TxtNumero_0;
    QLineEdit *TxtNumero_1;
    QPushButton *CmdOkNumero;
    QPushButton *CmdCancelNumero;

    QGroupBox *FrmTipo_2;
    CajaFecha *Fecha1;
    CajaFecha *Fecha2;
    QPushButton *CmdOkFecha;
    QPushButton *CmdCancelFecha;

    void Form_Load() override;
    void CmdOkDato_Click();
    void CmdCancelDato_Click();
    void CmdOkNumero_Click();
    void CmdCancelNumero_Click();
    void CmdOkFecha_Click();
    void CmdCancelFecha_Click();

    void reject() override; // Esc

private:
    void aceptar(const Condicion &condicion);
    // The date of `caja`, or the message that refuses what it holds (naming it by `nombre`)
    // with the focus back in it.
    std::optional<QDate> fechaDe(CajaFecha *caja, const QString &nombre);
};
