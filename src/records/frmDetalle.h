#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Detalle de Productos": the product lines of the weighing just completed. The opener puts the
// ticket into Label_Indice and gives the net with Fijar_Neto, then shows it modally; each
// "Agregar" stores a line at once, and "Aceptar" (the only way out) checks the lines against the
// net.
class frmDetalle : public QDialog
{
    Q_OBJECT
public:
    explicit frmDetalle(QWidget *parent = nullptr);

    QTableWidget *TABLA;
    QComboBox *DBCombo_Producto, *DBCombo_Codigo;
    QLineEdit *Text_Remito, *Text_Peso;
    QPushButton *cmdUpdate, *Command1;
    QLabel *Label_Indice, *Label_Neto;

    // The dark blue of a product name found in the products table.
    static const QColor Encontrado;
    // Rows of the grid with its heading row; more lines add rows.
    static constexpr int FilasTabla = 100;

    // The weighing's net in kg: the lines are checked against this number; Label_Neto only
    // shows it.
    void Fijar_Neto(double kg);

    void Form_Load();
    void Llena_Listas();
    void Cambia_Nombre_Producto1();
    void Cambia_Codigo_Producto1();
    void Text_Peso_KeyPress(int &KeyAscii);
    void cmdUpdate_Click();
    void Command1_Click();

    // No close box and no Escape: the window ends through the finishing of "Aceptar" only.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Mostrar_Lineas();

    // The grid's product column, as wide as the product box grew.
    QList<int> anchosColumnas_; // of the grid's columns, as the constructor measures them
    double neto_ = 0;
    bool terminado_ = false;
};
