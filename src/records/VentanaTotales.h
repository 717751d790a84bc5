#pragma once

#include "records/RejillaTotales.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the two totals windows share: the grid, the figures of the chosen row, the buttons
// "Totales", "Filtro" and "Exportar", the range caption and the export box. The window loads
// its data as it first shows; when that fails it says so and does not show.
class VentanaTotales : public QDialog
{
    Q_OBJECT
public:
    RejillaTotales *Tabla;
    QLabel *Label4;
    QLineEdit *txtProducto;
    QLabel *Label3;
    QLineEdit *txtIngreso;
    QLabel *Label1;
    QLineEdit *txtEgreso;
    QLabel *Label2;
    QLineEdit *txtNeto;
    QPushButton *cmdTotales;
    QPushButton *cmdFiltro;
    QPushButton *cmdImprimir;
    QLabel *lblEtiqueta;
    QFrame *CUADRO;
    QLabel *Label6;
    QProgressBar *BARRA;

    // Loads the data; false (after the message) when the data cannot be read.
    virtual bool Form_Load() = 0;
    virtual void Form_Activate() { }
    virtual void cmdTotales_Click() = 0;
    virtual void cmdFiltro_Click() = 0;
    virtual void cmdImprimir_Click() = 0;
    virtual void Tabla_Click() = 0;

    // The outer size the design gives the window (its inside and the frame the design counts),
    // as wide as its values made it.
    QSize Exterior_Disenio() const;

    void setVisible(bool visible) override;
    int exec() override;

protected:
    // `arriba`: top of the grid in pixels; `alto`: height of the client area in twips.
    VentanaTotales(const QString &name, const QString &caption, int arriba, int alto, QWidget *parent);

    // A button of the bottom row; the row is right-aligned in the order of the calls.
    QPushButton *Boton(const char *name, const QString &caption);
    // Once the controls exist: widens the boxes for the longest values they show, moving what
    // stands right of them along, and the window for the grid's columns and the boxes; the
    // grid, the buttons and the export box then stand in the window so widened.
    void Acomodar();
    // Widens the window to `ancho` pixels inside, if it is narrower, the grid, the buttons and
    // the export box standing in it as Acomodar puts them.
    void Ensanchar_Ventana(int ancho);
    // The widest inside the screen leaves the window, its frame counted.
    int Ancho_Posible() const;
    // Makes `alto` pixels more room (less, when negative) at the height `y` of the window: the
    // controls that stand there or below move down with the window's bottom.
    void Abrir_Espacio(int y, int alto);
    // Connects the shared buttons and the grid to their handlers, once the buttons exist.
    void Conectar();
    // An editable combo box of the window that adds nothing typed to its list.
    QComboBox *Combo(const char *name, const QRect &lugar);
    // Highlights the grid row clicked as the chosen one and stands on its name; the row, or
    // a row below 1 (the heading) when nothing was chosen.
    int Elegir_Fila_Pulsada();
    // Shows the figures of grid row `fila` in the four boxes, the product given apart.
    void Mostrar_Cifras(const QString &producto, int fila);
    // Returns the highlighted row to normal, then highlights the first row of `producto`, shows
    // its figures and stands on it; false, the boxes left, when the grid has no such row.
    bool Elegir_Producto(const QString &producto);
    // After the grid was filled again: the boxes show the figures of the product they showed, as
    // the grid now holds it, or nothing when it holds no such product.
    void Seguir_Producto(const QString &producto);
    // Empties the four boxes.
    void Vaciar_Cifras();
    // Sets the combo box's text and runs `cambio` also when the text was already that one.
    static void Elegir_Texto(QComboBox *combo, const QString &texto, const std::function<void()> &cambio);
    // Runs the routine `rutina` of the window, which reads the database; when it fails, says
    // so ("La referencia de datos es incorrecta.", logged under its name) and gives false.
    bool Intentar(const QString &rutina, const std::function<void()> &accion);

    CuadroExportacion cuadro_;
    // Client size in pixels at design.
    QSize diseno_;

    bool event(QEvent *event) override;

private:
    bool cargar();
    void Colocar_Botones();

    int arriba_;
    QList<QPushButton *> botones_;
    bool cargado_ = false;
    bool fallida_ = false;
};

// Sets a window's outer size in pixels and centres its frame on `area` (as Centrar_En does).
void Fijar_Tamanio_Exterior(QWidget *ventana, QSize exterior, const QRect &area);

// Adds `texto` to a sorted combo box at its place in the order of Nombre_Antes.
void Agregar_Ordenado(QComboBox *combo, const QString &texto);
