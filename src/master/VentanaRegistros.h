#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <exception>

#include "foundation/Filtros.h"
#include "platform/Recordset.h"

class ControlDatos;
class Listado;
class QLabel;
class QLineEdit;
class QPushButton;

// How a record window was opened. It decides where the window starts and what it hands back
// when it closes: Normal (a menu, a caption of the weighing window), Selector (a "..." button
// of the vehicles window: start on the row of that window's box, write the key back on
// closing), Advertencia (the document-check warning dialog).
enum class Apertura { Normal, Selector, Advertencia };

// One bound field of a record window: a box of a control array with its caption label.
struct CampoRegistro {
    enum Clase { Linea, Memo, Fecha, Casilla };
    enum Rol { Otro, Codigo, Nombre, Operador };
    static constexpr int SinBusqueda = -1;
    static constexpr int SinFiltro = -1;

    int indice = 0;  // index in the control array (one index space for all arrays)
    QString columna; // bound column; empty: a box bound to no column
    QString titulo;  // caption label; empty: no label, no sort
    QPoint etiqueta; // twips: top left of the caption label
    QRect caja;      // twips: the box
    int largo = 0;   // most characters the box takes (its column's length), 0 no limit; the box
                     // grows to show that many of the widest letters whole
    Clase clase = Linea;
    bool editable = true;             // open in edit mode
    int busqueda = SinBusqueda;       // double-click on the box: Arma_Busqueda kind, 0 number, 1 text
    int filtro = SinFiltro;           // Valida_Tecla mode applied to its keys
    Rol rol = Otro;                   // code: key of the re-find, first to check and focus; name; operator row
    QString columnaOrden;             // double-click on the caption sorts by it; empty: the bound column
    const char *control = "txt_Dato"; // name of the box's control array

    // A field described in one expression:
    //   CampoRegistro::Caja(0, "CODIGO", {1080, 120, 1455, 285}).Titulo("Codigo:", {120, 120}).Largo(10)
    static CampoRegistro Caja(int indice, const QString &columna, const QRect &caja, Clase clase = Linea);
    CampoRegistro &Titulo(const QString &texto, const QPoint &lugar);
    CampoRegistro &Largo(int caracteres);
    CampoRegistro &Busqueda(int tipo);
    CampoRegistro &Filtro(int modo);
    CampoRegistro &Con_Rol(Rol papel);
    CampoRegistro &Fija();
    CampoRegistro &Orden(const QString &columnaDeOrden);
    CampoRegistro &Control(const char *nombre);
};

// The printed list of a record window: a title between two lines of hyphens, the date line,
// underlined headings, one line per row of the window's rows in their order, and hyphens.
struct ListadoRegistros {
    struct Columna {
        int columna = 1;
        QString campo;
        bool comoTexto = false; // printed as its text, a number without the blanks around it
    };
    QString pregunta;                       // "Desea imprimir la lista de productos? "
    QString titulo;                         // "Listado de Productos", at column 30
    QList<QPair<int, QString>> encabezados; // column and heading
    QList<Columna> columnas;
    bool lineaAntesDelCierre = true; // false: the empty line before the hyphens only without rows
};

// What a record window is: its table, order, counter, fields, list and layout.
struct DefinicionVentana {
    enum Cancelacion { PrimeraFila, ReleerYPrimeraFila, Quedarse };

    const char *nombre = ""; // objectName, "frmPRODUCTO"
    QString titulo;          // caption, "Productos"
    QSize tamanio;           // twips
    bool centrada = true;    // centred on its owner, else at `posicion` (twips on the screen)
    QPoint posicion;
    QString palabra;      // table word: DataCS and DataTb of it
    QString ordenInicial; // column of the opening order
    QString contador;     // record counter prefix, "Producto: "
    QList<CampoRegistro> campos;
    int filaBotones = 0;      // twips: top of the button row
    QString preguntaEliminar; // "Desea eliminar el producto " (+ name + " ? ")
    ListadoRegistros listado;
    bool grillaTablaEntera = true; // the grid reads the whole table; false: it gets the window's rows
    bool listadoYGrilla = true;    // false: no printed list and no grid, the other three buttons at the right
    bool sellarOperador = true;    // every save writes the user into OPERADOR
    QString yaExiste = QStringLiteral("Este Codigo o Nombre ya existe. Ingrese otro."); // a repeated code or name
    Cancelacion cancelar = PrimeraFila;
    int indiceFoco = -1; // box that takes the focus in edit mode; -1: the code box
};

// The record window: one row of a table at a time in bound boxes, with the data control Data1
// along the bottom. View mode offers adding, editing, deleting, the printed list and the grid;
// edit mode opens the editable boxes (light yellow) and offers saving and cancelling. A
// double-click on a caption sorts by its column, one on a box searches its column; typed
// letters become capitals and Enter moves on. Every save stamps OPERADOR with the user.
//
// A window derives from it, hands its DefinicionVentana to the constructor and overrides the
// hooks where it differs. Show it with Mostrar(apertura); each showing loads it afresh.
class VentanaRegistros : public QDialog
{
    Q_OBJECT
public:
    // Loads the window afresh and shows it modally over `dueno` (its owner when given, centred on
    // it); SinCargar without showing when it could not load.
    static constexpr int SinCargar = -1;
    int Mostrar(Apertura apertura = Apertura::Normal, QWidget *dueno = nullptr);
    int exec() override;
    Apertura Abierta_Como() const { return apertura_; }

    // Opened by a "..." button of another window to pick a row: the window starts on the row
    // whose key equals the text of `caja` (the first row when it is empty or no row matches)
    // and, when it closes, writes the text of its own key box into `caja`.
    int Elegir(QLineEdit *caja, QWidget *dueno);

    // The boxes of every control array and their caption labels, by index.
    QMap<int, QWidget *> txt_Dato;
    QMap<int, QLabel *> Lbl_Campo;
    QPushButton *cmdAgregar;
    QPushButton *cmdEditar;
    QPushButton *cmdDelete;
    QPushButton *cmdImprimir; // null in a window without printed list and grid
    QPushButton *cmdGrid;
    QPushButton *cmdActualizar;
    QPushButton *cmdCancelar;
    ControlDatos *Data1;

    // Binds Data1 and opens the rows in view mode; false (after its message) when the rows
    // cannot be read, and the window must not be shown.
    bool Form_Load();
    void Form_Unload();
    void cmdAgregar_Click();
    void cmdEditar_Click();
    void cmdActualizar_Click();
    void cmdCancelar_Click();
    void cmdDelete_Click();
    void cmdImprimir_Click();
    void cmdGrid_Click();
    void Lbl_Campo_DblClick(int index);
    void txt_Dato_DblClick(int index);
    void txt_Dato_KeyPress(int index, int &KeyAscii);
    void Data1_MoveComplete();
    // Moves to the first row, in the window's order, that meets the criterion (a double-click on
    // a box after the search dialog); past the last row when none does. A search that cannot
    // run has no effect.
    bool Buscar(const Criterio &criterio);

    // The mode, as the controls show it.
    bool En_Edicion() const;
    // The text of a box (a date box as it shows, a check box "1" or "0").
    QString Texto(int index) const;
    void Fijar_Texto(int index, const QString &text);
    const CampoRegistro *Campo(int index) const;
    // The printed list of the window's rows as it is printed, read apart: the window stays on its row.
    Listado Armar_Listado();

protected:
    // A caption ends a few pixels before its box, in the window's font. Captions that stand in
    // one column keep it: when one of them would reach into its box, the column moves left as
    // far as that one needs, not past the window's margin. A window that adds captions of its
    // own calls it once they stand.
    void Dar_Lugar_A_Titulos();
    // Before the window is first shown, with all its controls in place: each text box that takes
    // at most so many characters grows to show that many of the widest letters whole; what
    // stands to its right on its row moves right as far, and the window widens to hold it.
    void Dar_Lugar_A_Textos();
    // Within Dar_Lugar_A_Textos, once the boxes stand, before the window widens: a window lays
    // out its own controls that go with the boxes.
    virtual void Al_Ubicar_Textos() { }
    // The width a text box needs to show `largo` of the widest letters whole.
    static int Ancho_Para_Largo(const QLineEdit *caja, int largo);
    // Widens a control to `ancho` pixels (never narrows it); what stands to its right on its row
    // moves right as far.
    void Dar_Ancho(QWidget *caja, int ancho);
    VentanaRegistros(DefinicionVentana definicion, QWidget *parent);
    const DefinicionVentana &Definicion() const { return definicion_; }
    // The table of the window, checked and quoted for a query.
    QString Tabla() const;
    const CampoRegistro *Campo_De(CampoRegistro::Rol rol) const;
    QWidget *Caja_De(CampoRegistro::Rol rol) const;
    // The field that finds a saved row again: the code, or the name in a table without codes.
    const CampoRegistro *Campo_Clave() const;

    // Hooks where a window differs; each default is the products window's behaviour.
    // Before Data1 is bound, while the window loads.
    virtual void Antes_De_Enlazar() { }
    // The query of the window's rows without an order, "SELECT * FROM <table>" (Data1->Valores
    // holds the values of its "?"). The window reads the rows it shows, in the order of a column.
    virtual QString Seleccion() const;
    // After the rows opened on their first row: where the window starts, by how it was opened.
    virtual void Al_Abrir() { }
    // After the record counter was written for a new current row.
    virtual void Registro_Cambiado() { }
    // Whether cmdEditar may enter edit mode (it may ask first).
    virtual bool Puede_Editar() { return true; }
    // Whether the current row may be deleted (it may say why not).
    virtual bool Puede_Eliminar() { return true; }
    // The delete question: preguntaEliminar + the name box's text + " ? ".
    virtual QString Pregunta_Eliminar() const;
    // Deletes the current row (a window may delete dependent rows first).
    virtual void Eliminar_Registro();
    // The boxes of a new row, which start empty: the code box gets Proximo_Codigo.
    virtual void Valores_Nuevos();
    // The checks before saving, in order; false after its message stops the save in edit mode.
    virtual bool Validar();
    // After the boxes were written into the row and OPERADOR stamped, before the row is stored.
    virtual void Completar_Registro() { }
    // The key that finds the saved row again (the code box's text without outer blanks, or the
    // name box's in a table without codes), compared exactly with that box's column.
    virtual QVariant Clave_Guardada() const;
    // After a successful save, in view mode.
    virtual void Despues_De_Guardar() { }
    // After cmdCancelar came back to view mode.
    virtual void Despues_De_Cancelar() { }
    // Where cmdCancelar leaves the window.
    virtual DefinicionVentana::Cancelacion Cancelacion() const { return definicion_.cancelar; }
    // After the controls of a mode were set: a window's own controls of each mode.
    virtual void Al_Cambiar_Modo(bool edicion) { Q_UNUSED(edicion); }
    // When the window closes, before its rows are closed; also when it could not open.
    virtual void Al_Cerrar() { }

    // The row the boxes show and write: the row being added, else the current row of the rows
    // (read as it is shown); fails without one.
    Recordset &Registro();
    bool Agregando() const;
    // A column of the current stored row; fails without one.
    QVariant Valor(const QString &columna) const;

    void Modo_Edicion(bool edicion);
    // Shows the current row's values in the boxes; empty boxes with no current row.
    void Mostrar_Registro();
    // Moves to the first row whose column equals `clave` exactly; after the last row when none does.
    bool Buscar_Clave(const QString &columna, const QVariant &clave);
    // The same without showing the row.
    bool Ubicar_Clave(const QString &columna, const QVariant &clave);
    // Before a write: when the database file was replaced under the window (a restored copy), its
    // rows are read again from the file its name gives now, on the row the user works on (the
    // stored row of the same key, or a new row), so that the write lands there. Throws when
    // that row is not in the file.
    void Renovar();

    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Crear_Controles();
    QWidget *Crear_Caja(const CampoRegistro &campo);
    QPushButton *Crear_Boton(const char *name, const QString &caption);
    // Places the button row: the buttons of view mode in their places from the left, "Actualizar"
    // and "Cancelar" over the last two, all in one width and font; a row wider than the window
    // widens it.
    void Ubicar_Botones();
    void Colocar();
    void Escribir_Campos();
    QVariant Valor_Caja(const CampoRegistro &campo) const;
    void Mostrar_Valor(const CampoRegistro &campo, const QVariant &valor);
    // Moves to a place (Data1->Posicion's numbers; a place past the end stops at the last row)
    // and raises MoveComplete.
    void Volver_A(int posicion);
    // The ascending order of a column: a text column in Spanish order.
    QStringList Orden_De(const QString &columna) const;
    bool Es_Texto(const QString &columna) const;
    void Enfocar_Codigo();
    // The picker's start: the row whose key equals the text of the opener's box.
    void Ubicar_Eleccion();
    DefinicionVentana definicion_;
    Apertura apertura_ = Apertura::Normal;
    bool textosUbicados_ = false;
    bool descargada_ = true;
    QPointer<QLineEdit> eleccion_; // the opener's box while the window is a picker
    // The table's columns without rows, read at loading: where a new row is added, and what
    // tells a text column from others.
    Recordset columnas_;
};

// The one window of class V for the run, made on first use. Every Mostrar loads it afresh, while
// its own members (what an opener sets, what a window keeps across openings) keep their values.
//   Ventana_Unica<frmChasis>().Mostrar(Apertura::Selector, this);
template <class V>
V &Ventana_Unica()
{
    static QPointer<V> ventana;
    if (!ventana)
        ventana = new V;
    return *ventana;
}

// What a record window says when a save failed: `yaExiste` (its "ya existe" text) only when the
// table holds the code or name already; what the operator can mend of a text; else the
// engine's own words, so that a read-only database or a refused value is named as it is.
QString Rechazo_Guardado(const std::exception &error, const QString &yaExiste);
// Whether a stored value equals a key exactly: a number column compares as a number with a key
// that reads wholly as one, a text column compares its text character for character.
bool Mismo_Valor(const QVariant &guardado, const QVariant &clave);
// The same equality as a condition on a column (checked and quoted here), `texto` when it
// holds text; empty when no stored value can equal the key.
Condicion Condicion_Clave(const QString &columna, const QVariant &clave, bool texto);
