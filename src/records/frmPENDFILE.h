#pragma once

#include "records/NavegadorRegistros.h"
#include "tickets/ValoresTicket.h"

#include <QDate>
#include <QMap>

class PuertoSerie;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The pending browser: the weighings waiting for their second pass, one at a time in value
// labels under their captions, with the data control Data1 along the bottom. A double-click on
// a caption sorts by its column; on the plate it searches, on the first-pass time it lists
// the trucks in the plant for more than five hours, on the sixth auxiliary value it asks for it.
class frmPENDFILE : public NavegadorRegistros
{
    Q_OBJECT
public:
    explicit frmPENDFILE(QWidget *parent = nullptr);

    QMap<int, QLabel *> Label_2;
    QLabel *lblCV2;
    QPushButton *Cmd_Ticket;
    QPushButton *cmd_Imprimir;
    QPushButton *Cmd_Exportar;
    PuertoSerie *Comm3;

    void Lbl_Dato_DblClick(int index) override;
    void Lbl_Dato_MouseMove(int index) override;
    void Form_MouseMove();

    // The first-pass ticket of the shown record printed again.
    void Cmd_Ticket_Click();
    // The ticket values of the shown record as its labels show it.
    ValoresTicket Valores_Reimpresion() const;

    // The list and the export of the pending records, with the export's progress box.
    void cmd_Imprimir_Click();
    void Cmd_Exportar_Click();
    QFrame *CUADRO;
    QProgressBar *BARRA;
    QLabel *Label1;

protected:
    void Cargar() override;
    void Ubicar() override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void Crear_Controles();
    void Crear_Controles_Listas();
    void Busqueda_Patente();
    void Cinco_Horas();
    void Ingreso_Aux6();
};

// The five-hour condition at `ahora`: the limit day and the limit minute of the day.
struct LimiteCincoHoras {
    QDate dia;
    int minuto;
};
LimiteCincoHoras Limite_Cinco_Horas(const QDateTime &ahora);

// A number at the start of a typed text: blanks anywhere skipped, a sign, digits, a point and
// an exponent; 0 when the text does not begin with one.
double Numero_Inicial(const QString &texto);

// Whether `valor` holds `patron` without regard to case, "*" standing for any run of
// characters and every other character for itself.
bool Contiene_Patron(const QString &valor, const QString &patron);
