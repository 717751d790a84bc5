#pragma once

#include "tickets/ImprimeTicket.h"
#include "tickets/ModeloTicket.h"

#include <QDialog>
#include <QMap>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

// The ticket layout designer: the labels of one model on a drawing of the page, dragged onto
// the page (snapping to a grid of columns and rows) or below it to their parking places.
// Positions stay in twips in `Modelo`; the widgets show them at 15 twips a pixel.
class frmTicket : public QDialog
{
    Q_OBJECT
public:
    explicit frmTicket(QWidget *owner = nullptr);

    // Loads the model that ModTicket names and shows the designer modally over `owner`.
    // A load that fails shows its message and no designer.
    static void Mostrar(QWidget *owner);

    // Reads the settings and loads the model; false, after its message, when that failed.
    bool Form_Load();

    QLabel *Label4;
    QLabel *Label3;
    QFrame *picture_hoja2;
    QScrollBar *VscVertical;
    QWidget *picture_hoja;
    QFrame *Shape2;
    QLabel *ImgLogo;
    QMap<int, QLabel *> Label_texto; // by label index: 0 to 25, 31 to 43
    QList<QLabel *> Label_linea;     // 0 to 4
    QLabel *Label5;
    QLabel *Label_Ticket;
    QScrollBar *HScroll1;
    QPushButton *cmdOK;
    QPushButton *Command1;
    QPushButton *cmdCancel;
    // The three label menus: titles, fields, weights and notes.
    QMenu *menu_label[3];
    // Entries of each menu: Editar, Fuente, Ocultar, Quitar, Agregar.
    QAction *menu_editar[3];
    QAction *menu_centrar[3];
    QAction *menu_ocultar[3];
    QAction *menu_quitar[3];
    QAction *menu_agregar[3];

    int PasoX = 120;
    int PasoY = 200;
    // One column of the rulers and of the grid on the screen: PasoX twips in pixels.
    double Columna_Px() const;
    bool Modificado = false;
    int Accion = 0;
    ModeloTicket Modelo; // captions (Textos), print-caption flags (ConTexto), places and fonts

    int Numero() const { return numero_; }

    // Loads model n into the labels. Throws RuntimeError on a value that cannot be converted.
    void abrir_ticket(int n);
    // Stores the model; on failure says so and keeps Modificado. True when stored.
    bool guardar_ticket(int n);
    void actualizar();

    void VscVertical_Change();
    void HScroll1_Change();
    // A label dropped at (X, Y) twips of the sheet.
    void picture_hoja_DragDrop(QLabel *source, double X, double Y);
    void Label_texto_MouseDown(int L, Qt::MouseButton button, const QPoint &globalPos);
    void cmdOK_Click();
    void Command1_Click();
    void cmdCancel_Click();

    // The sample values of the test print.
    static ValoresTicket Valores_Muestra();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Cargar_Modelo(int n);
    void cargarLogo();
    void colocar(QLabel *label, const EtiquetaModelo &e);
    // Where a left button released at `globalPos` drops `source`: on the sheet, or nowhere.
    void soltar(QLabel *source, const QPoint &globalPos);
    void ejecutar(int L);

    int numero_ = 0;
    QLabel *arrastrada_ = nullptr;
};
