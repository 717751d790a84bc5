#pragma once

#include "records/VentanaTotales.h"

class QComboBox;

// The totals by product: every product's entries, exits and balance over all completed
// weighings or over a range of completion dates.
class frmTotProducto : public VentanaTotales
{
    Q_OBJECT
public:
    explicit frmTotProducto(QWidget *parent = nullptr);

    QComboBox *DBCombo_Producto; // hidden; its text is the chosen product
    QLabel *Label5;

    bool Primera_Vez = false;

    bool Form_Load() override;
    void Form_Activate() override;
    void Llena_Lista_Productos();
    void Carga_Tabla();
    void Cambia_Lista_Producto();

    void cmdTotales_Click() override;
    void cmdFiltro_Click() override;
    void cmdImprimir_Click() override;
    void Tabla_Click() override;
    void DBCombo_Producto_Change();
    void DBCombo_Producto_Click();
    void DBCombo_Producto_KeyPress(int &KeyAscii);

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // After the grid is filled again, the boxes show the figures it now has for the product
    // they showed (chosen again), or nothing when it has none.
    void Seguir_Producto(const QString &producto);
};
