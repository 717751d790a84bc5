#pragma once

#include <QDialog>
#include <QEvent>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QVariantList>

class ControlDatos;
class Etiqueta;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// One value label of a record list: its index, the column it shows, its caption and where
// both stand (twips).
struct Dato_Lista {
    int indice;
    const char *columna;
    const char *titulo; // fixed caption; nullptr: from the ticket model (item) or none
    int item;           // ticket model item of the caption, 0 none
    QRect valor;
    QPoint etiqueta; // x < 0: no caption
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
};

// The rows every record list shows alike, top to bottom: plate with trailer, ticket and first
// pass; transport company, sender and recipient with code and tax number; product; driver;
// the six aux values. The rule below them stands at Regla_Inferior.
const QList<Dato_Lista> &Datos_Comunes();
constexpr int Regla_Inferior = 3580;
// Where a window's own rows start, below that rule (twips).
constexpr int Fila_Inferior = 3680;
constexpr int Alto_Fila = 285;
// The three value columns (name, code, tax number) and the right half of the aux rows.
constexpr int Columna_Nombre = 1500;
constexpr int Columna_Codigo = 4620;
constexpr int Columna_Mitad = 4440;
constexpr int Columna_Valor_Mitad = 5880;

// Pieces every record-list window is made of, the report browser's included.
// A value label: boxed plain text in the window's colour, watched by the window for the
// double-clicks and mouse moves it answers.
Etiqueta *Valor_Lista(QWidget *ventana, int indice, QRect twips,
                      Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);
// The remarks of a record list: a read-only box in the window's colour whose text wraps at its
// width and scrolls down, so that remarks of any length read whole.
QPlainTextEdit *Notas_Lista(QWidget *ventana, const QString &nombre, QRect twips);
// The caption of value `indice`, watched by the window likewise.
QLabel *Titulo_Lista(QWidget *ventana, int indice, const char *titulo, QPoint twips);
// The direction text of an ING_EGR value: "I" entry, "E" exit; anything else, the "-" of
// neither included, shows `ninguna`.
QString Texto_Direccion(const QString &ingEgr, const QString &ninguna);
// Tells the operator, and logs under `rutina` of `ventana`, that the action found the row it
// acts on gone from the database (Es_Registro_Ausente).
void Avisar_Registro_Ausente(const QString &rutina, const QObject *ventana);
// Hands a double-click on a value or caption label, or a mouse move over a value label, to the
// window's handler for the label's index; true when the event was one of those.
template <typename Ventana>
bool Despachar_Raton(Ventana &ventana, const QObject *watched, const QEvent *event)
{
    const auto indice = [watched](const auto &rotulos) {
        for (auto it = rotulos.cbegin(); it != rotulos.cend(); ++it)
            if (watched == it.value())
                return it.key();
        return -1;
    };
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (const int i = indice(ventana.Lbl_Dato); i >= 0) {
            ventana.Lbl_Dato_DblClick(i);
            return true;
        }
        if (const int i = indice(ventana.Lbl_Campo); i >= 0) {
            ventana.Lbl_Campo_DblClick(i);
            return true;
        }
    } else if (event->type() == QEvent::MouseMove) {
        if (const int i = indice(ventana.Lbl_Dato); i >= 0) {
            ventana.Lbl_Dato_MouseMove(i);
            return true;
        }
    }
    return false;
}

// A record list: the rows of one weighing table one at a time through the data control Data1,
// whose caption counts them ("Pendiente: 2/7"), in value labels Lbl_Dato under caption labels
// Lbl_Campo of the same index; the remarks (INFO) in the box Txt_Info. A double-click on a caption reads the rows again ascending by
// its column (empty values first on both engines); cmdDelete removes the shown row after a
// question; cmdGrid shows the rows in the grid view. The window opens modally and does not
// appear when its rows cannot be read.
class NavegadorRegistros : public QDialog
{
    Q_OBJECT
public:
    // The texts of one list: its table word, title, counter ("Pendiente: ") and the name of
    // one record in its questions ("pendiente").
    struct Textos {
        QString palabra;
        QString titulo;
        QString contador;
        QString registro;
    };
    NavegadorRegistros(const Textos &textos, const QList<Dato_Lista> &datos, QSize twips, QWidget *parent);
    ~NavegadorRegistros() override;

    // Loads the window and shows it modally; Rejected without showing when it could not load.
    int exec() override;

    QMap<int, Etiqueta *> Lbl_Dato;
    QMap<int, QLabel *> Lbl_Campo;
    QPlainTextEdit *Txt_Info = nullptr; // the remarks, where the list shows them
    Etiqueta *Label5; // the shown row's ING_EGR, hidden
    QLabel *Label12;  // the direction text
    QLabel *lblCV;    // the check text
    QPushButton *cmdDelete;
    QPushButton *cmdGrid;
    ControlDatos *Data1;

    // False (after its message, with Lista_Abierta cleared) when the window cannot open.
    bool Form_Load();
    void Form_Unload();
    void cargar_labels();
    void Data1_MoveComplete();
    void Label5_Change();
    void Lbl_Campo_DblClick(int index);
    virtual void Lbl_Dato_DblClick(int index);
    virtual void Lbl_Dato_MouseMove(int index);
    void cmdDelete_Click();
    void cmdGrid_Click();

protected:
    // What a list adds to its opening, inside the same failure trap.
    virtual void Cargar() { }
    // Places the window once it has loaded.
    virtual void Ubicar();
    // Keeps `control`, placed by the design, at its distance from the window's right edge, the
    // window being wider than designed or widening later.
    void Anclar_Derecha(QWidget *control);
    // Reads the rows of the table that meet `condicion` (with its bound values), ordered by
    // the columns of `orden` ascending, standing on the first.
    void Leer(const QString &condicion, const QVariantList &valores, const QString &orden);
    // Before a write on the current row: when the database file was replaced under the window (a
    // restored copy), its rows are read again from the file its name gives now, on the row of the
    // same plate (the copy may have given the row's ID to another row), so that the write lands
    // there; with no row shown, on none either. Throws when that file does not hold the row.
    void Renovar();
    // Renovar before the action `rutina` reads the rows held (a reprint, the printed list, the
    // grid), and the row the window then stands on shown. False, after telling the operator and
    // logging it, when the file restored does not hold the row shown; other failures reach the
    // caller.
    bool Renovar_Para(const QString &rutina);
    // Widens the window to `ancho` pixels (never narrows it): the rules, the remarks and the data
    // control along the bottom grow with it, the anchored controls keep to its right edge.
    void Ensanchar_A(int ancho);

    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const Dato_Lista *Dato_De(int indice) const;
    // Shows `texto` in the value of `d`, the remarks box for the remarks.
    void Mostrar(const Dato_Lista &d, const QString &texto);
    // The first row shows the longest plate, trailer, ticket, date and time and its captions
    // whole in the window's font: each value takes the width its widest text needs, what
    // follows in the row moves right as far as the row before it pushes it, and the window
    // widens with the row.
    void Acomodar_Primera_Fila();
    // The rows of the parties, the product and the driver likewise show the longest codes and
    // tax numbers whole: name, code and tax number move right as far as the one before pushes.
    void Acomodar_Partes();
    // The aux rows show the longest values of their columns whole: the right half of the rows
    // moves right as far as the left values grew.
    void Acomodar_Aux();

    Textos textos_;
    QList<Dato_Lista> datos_;
    bool descargada_ = true;
    QList<QFrame *> reglas_;
    QList<QWidget *> anclados_;
    int anchoDisenio_; // pixels
};
