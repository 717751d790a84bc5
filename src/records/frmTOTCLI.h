#pragma once

#include "records/VentanaTotales.h"

#include <QChartView>

class QScrollBar;

class QComboBox;
class QTextEdit;
class DelegadoEnLineas;

// The chart of the client's totals; a click on it returns to the grid. When its products are
// more than its width shows, it shows as many as fit and the scroll bar under it moves along
// them, while the title, the kilograms' scale and the legend stay in view.
class GraficoTotales : public QChartView
{
    Q_OBJECT
public:
    explicit GraficoTotales(QWidget *parent = nullptr);

    QScrollBar *Desplazamiento;

    // Shows `visibles` products of the category axis at a time, from the one the scroll bar is
    // on; 0, or as many as there are, shows them all and hides the scroll bar.
    void Mostrar_Productos(int visibles);
    // Sets the chart's title, on as many lines as the chart's width makes it take.
    void Fijar_Titulo(const QString &titulo);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Ajustar();
    void Desplazar(int primero);
    void Mostrar_Titulo();

    int visibles_ = 0;
    QString titulo_;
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
    // The chosen client's name whole, on as many lines as it takes, when the list holds one longer
    // than the box can show; hidden otherwise.
    QTextEdit *txtCliente;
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
    // Widens the client's box for the widest of `clientes`, and the window with it.
    void Ajustar_Cliente(const QStringList &clientes);
    // Shows the chosen client's name from its start in the client's box.
    void Mostrar_Comienzo();
    // Product labels lie along the axis while each fits its product's width, else upright, as
    // many products shown at a time as their upright labels leave room for.
    void Ajustar_Etiquetas_Productos();

    QFont letraEjes_; // the axes' labels' letter of the chart's theme
    // The frame the totals stood in when the chart took their place, and where the chart then
    // stood: the totals come back to their place, carried as far as the user moved the chart.
    QRect lugarTotales_;
    QSize tamanioTotales_;
    QPoint lugarGrafico_;
    DelegadoEnLineas *listaEnLineas_;
    int espacioCliente_ = 0; // the room the client's whole name takes under its box
};
