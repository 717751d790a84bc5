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

    // Makes the chart at least `ancho` pixels wide; wider than the view, the view scrolls across it.
    void Fijar_Ancho_Minimo(int ancho);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Ajustar_Ancho();

    int anchoMinimo_ = 0;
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
    // Product labels lie along the axis while each fits its product's width, else upright, the
    // chart growing wide enough for every upright label.
    void Ajustar_Etiquetas_Productos();
};
