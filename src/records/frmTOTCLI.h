#pragma once

#include "records/VentanaTotales.h"

#include <QChartView>

class QComboBox;

// The chart of the client's totals; a click on it returns to the grid.
class GraficoTotales : public QChartView
{
    Q_OBJECT
public:
    explicit GraficoTotales(QWidget *parent = nullptr);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The totals by client: per product, the entries, exits and balance of the weighings booked
// to one client, over all time or a range of completion dates, also as a chart.
class frmTOTCLI : public VentanaTotales
{
    Q_OBJECT
public:
    explicit frmTOTCLI(QWidget *parent = nullptr);

    QLabel *Label5;
    QComboBox *DBCombo_Cliente;
    QPushButton *cmdGrafico;
    GraficoTotales *Grafico;

    bool Form_Load() override;
    void Carga_Tabla();
    void Llena_Lista_Clientes();
    void Cambia_Lista();
    void Actualiza_Grafico();

    void cmdGrafico_Click();
    void cmdTotales_Click() override;
    void cmdFiltro_Click() override;
    void cmdImprimir_Click() override;
    void Tabla_Click() override;
    void DBCombo_Cliente_Change();
    void DBCombo_Cliente_Click();
    void Grafico_Click();

private:
    // Product labels lie along the axis while each fits its product's width, else upright.
    void Ajustar_Etiquetas_Productos();

    QFont fuenteEtiquetas_; // the product labels' font as the chart's theme gives it
};
