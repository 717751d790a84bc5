#pragma once

#include <QColor>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPainter;
class QStyleOptionTabWidgetFrame;

// A round status lamp: a circle filled with one colour.
class Lampara : public QWidget
{
    Q_OBJECT
public:
    explicit Lampara(const QString &name, QWidget *parent = nullptr);

    QColor FillColor() const { return fill_; }
    void setFillColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fill_;
};

// A widget's own drawing kept as a picture, with the parts of it that are wholly opaque and
// wholly clear: a paint copies the opaque parts as they are, blends only the rest over what lies
// below and leaves the clear parts alone, which shows what blending all of it shows. Blending a
// frame's whole picture, clear and opaque alike, cost more than the rest of its paint.
class DibujoGuardado
{
public:
    bool isNull() const { return dibujo_.isNull(); }
    // Draws the picture anew, of the widget's size, through `dibujar`.
    void dibujar(const QWidget *widget, const std::function<void(QPainter &)> &dibujar);
    // Copies the parts `region` of the picture onto `widget`, in a paint event of it.
    void copiar(QWidget *widget, const QRegion &region) const;

private:
    QPixmap dibujo_;
    QRegion opaca_; // in the widget's coordinates
    QRegion vacia_;
};

// A tab widget that draws its frame once into a picture and then copies only the parts a
// paint asks for. The style draws the whole frame at every paint, however small the part
// that changed: clearing a few boxes on a page cost a full frame, filled by Qt's painting
// threads. The picture is drawn again whenever anything the frame depends on changes.
class CajaPestanias : public QTabWidget
{
    Q_OBJECT
public:
    using QTabWidget::QTabWidget;

    // Sets the caption of tab `indice`, painting again only the bar and the frame around the
    // page when the page keeps its place (see acomodarBarra).
    void ponerTexto(int indice, const QString &texto);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // QTabWidget lays itself out again whenever its bar asks (a caption changed) and then
    // repaints all of itself, the shown page with every box on it included. When the page
    // keeps its place this places only the bar, repaints the bar and the frame, and gives
    // true; otherwise it does nothing and gives false, and QTabWidget lays out as always.
    bool acomodarBarra();
    // What the frame's picture is drawn from, with `opcion` (as initStyleOption leaves it) set to
    // the pane the frame surrounds.
    QByteArray claveDelMarco(QStyleOptionTabWidgetFrame &opcion) const;

    DibujoGuardado marco_;
    QByteArray claveMarco_; // what the picture was drawn from
};

// A group box that draws itself once into a picture and then copies only the parts a paint
// asks for. The style loads the frame's picture from the resources again and draws the whole
// box at every paint, however small the part: a box hidden on it cost that much. The picture
// is drawn again whenever anything the box's drawing depends on changes; a box with a check
// box is drawn as always.
class CajaGrupo : public QGroupBox
{
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DibujoGuardado dibujo_;
    QByteArray clave_; // what the picture was drawn from, but the font
    QFont fuente_;
};

// A caption label whose caption changes raise `Change` (whether the program or a link sets it,
// and only when the text really changes) and whose clicks raise `Click`. It is a frame that
// holds its label rather than a label itself, so no call through a QLabel pointer can change
// the caption without the event.
//
// A live weight may change hundreds of times a second, more often than a screen shows: the
// caption is always current, while the label on the screen follows it at most every
// kRepintado milliseconds (the first change at once, the last one at the end of the period).
// All captions share one such period, so that the displays of a window that changed together
// are painted together.
class Etiqueta : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kRepintado = 16;

    explicit Etiqueta(const QString &name, QWidget *parent = nullptr);
    ~Etiqueta() override;

    QString text() const { return caption_; }
    void setText(const QString &text);

    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    void setTextFormat(Qt::TextFormat format);

    // Text and background colours of the caption.
    QColor ForeColor() const;
    void setForeColor(const QColor &color);
    QColor BackColor() const;
    void setBackColor(const QColor &color);

signals:
    void Change();
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class RepintadoEtiquetas;
    void colocarPantalla();
    // Shows the caption on the screen when it is behind; false when there was nothing to show.
    bool ponerAlDia();

    QLabel *pantalla_; // what the screen shows
    QString caption_;
};

// A picture that answers a click.
class Imagen : public QLabel
{
    Q_OBJECT
public:
    explicit Imagen(const QString &name, QWidget *parent = nullptr);

    // Draws the picture without the plain background it was drawn on (the colour of its top-left
    // corner), so that what stands under it shows through: a trailer's picture over the back of
    // a chassis's leaves the truck's cab in view. The picture held stays as it was.
    void Fondo_Transparente(bool transparente);

signals:
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool fondoTransparente_ = false;
    QPixmap calado_; // the picture held, its background cut out
    qint64 claveCalado_ = 0;
};

// A date box: the date is typed as a person writes it (dd/mm/yy, dd/mm/yyyy, with or without
// the separators; see Fecha_Tecleada) or picked from a calendar opened by the arrow at its
// right. A box that is left holding a date it reads shows it whole as dd/mm/yyyy, so the
// operator sees what was understood; any other text stays as typed, and reads as no date
// (`date()` invalid) for the window to refuse.
class CajaFecha : public QLineEdit
{
    Q_OBJECT
public:
    explicit CajaFecha(QWidget *parent = nullptr);

    QDate date() const;
    void setDate(const QDate &fecha);

    // Opens the calendar below the box on the box's date (today's when it reads none); a day
    // chosen there (a click, or Enter) becomes the box's date.
    void Mostrar_Calendario();
};

// ---- Keys and focus of entry boxes ----
// A keyboard gives the focus to an editable combo box itself, not to its line edit, and the box
// hands its keys and focus changes on to the line edit by direct calls that pass the line edit's
// event filters by: the rules of such a box are watched on the box. Vigilar installs `filtro`
// on a control and, for an editable combo box, on its line edit as well (an event sent to the
// line edit directly follows the same rules); Control_De gives the control that an event seen
// by either belongs to.
void Vigilar(QWidget *control, QObject *filtro);
QWidget *Control_De(QObject *watched);
// Hands a key that event filter `filtro` caught on `watched` to it again carrying `texto` in
// place of what was typed (a key rule's upper case, say), past that filter.
void Reenviar_Tecla(QObject *watched, const QKeyEvent &tecla, const QString &texto, QObject *filtro);
// An editable combo box that takes its text as typed: no completion from its list while typing,
// and no list entry picked (with the box's choice signal) when a typed text that matches one is
// left: only the operator chooses from the list.
void Tomar_Como_Tecleado(QComboBox *box);
// The pick list of a combo box is enabled only while it shows. Closed, it stays out of every
// enabling and disabling of the panels that hold the box: Qt walks every widget under a panel,
// and a closed list's nine inner widgets would be most of what a panel of such boxes holds.
void Lista_Aparte(QComboBox *box);

// Locks a text box or an editable combo box against typing; it still shows its text.
void Bloquear(QWidget *box, bool locked);
bool Bloqueado(const QWidget *box);

// A text box that holds at most `largo` characters as a column counts them (Largo_Texto),
// however they come (typed, pasted or set by the program): what goes past the limit is dropped
// from what was just put in, whole characters only. It stands in for QLineEdit's own length,
// which counts UTF-16 units and keeps half of an emoji typed at the last place.
void Fijar_Largo(QLineEdit *box, int largo);
// The limit Fijar_Largo set on `box`; 0 when none.
int Largo_Caja(const QLineEdit *box);

// The same for a multi-line box.
void Limitar_Largo(class QPlainTextEdit *box, int largo);

// True when `box` is empty and holds no edit to undo or redo: emptying it again or setting empty
// text would only rebuild its document, the same to the eye and to the keyboard.
bool Nota_Vacia(const class QPlainTextEdit *box);

// Sets the text of a text box or an editable combo box, unless the box already stands as the
// setting would leave it: that text, nothing to undo, redo or select, the cursor at the end,
// no mask and no focus (whatever the operator has under way in the focused box goes as ever).
// Setting the same text again only lays it out again and tells every listener of no change.
void Poner_Texto(QWidget *box, const QString &texto);

// Empties a text box as its clear does (an edit the operator can undo), unless it is empty with
// nothing to undo or redo already.
void Vaciar_Texto(QLineEdit *box);

// Empties a picture label unless it shows nothing already: emptying an empty label still
// repaints it and the panel behind it.
void Vaciar_Imagen(QLabel *imagen);

// The width a button's caption needs to show whole: for a push button its text with the style's
// margin on either side (not the least width the style gives every push button), for a check
// box its box and text.
int Ancho_Necesario(const QAbstractButton *button);

// Widens a control that its design cuts short to the width it asks for, its height kept.
void Ensanchar_A_Su_Texto(QWidget *control);

// Widens a caption (a value label) to show `texto` whole in its font, inside its border, its
// height kept.
void Ensanchar_Para(Etiqueta *etiqueta, const QString &texto);

// The width a combo box needs to show `texto` whole in its font, its button and frame included.
int Ancho_Para(const QComboBox *box, const QString &texto);
// The width a line edit needs to show `texto` whole in its own font and style.
int Ancho_Para(const QLineEdit *box, const QString &texto);

// The width a column of `tabla` needs to show `texto` whole in a cell: its advance in the grid's
// font, with what its last letter reaches past it, the style's margin on either side and the
// grid's line.
int Ancho_Celda(const class QTableView *tabla, const QString &texto);

// Makes the dropped list of a combo box at least as wide as its longest entry needs, its scroll
// bar included, so that no entry is cut; the list may so be wider than its box.
void Ensanchar_Lista(QComboBox *box);
// The same for the entries its list may come to hold, the widest of them `textos`, without
// measuring every entry: a list of thousands is filled often.
void Ensanchar_Lista_Para(QComboBox *box, const QStringList &textos);
// The same for entries `texto` pixels wide at most.
void Ensanchar_Lista_A(QComboBox *box, int texto);

// Lays a row of controls out from left to right: each keeps its place unless what the control
// before it shows reaches into it, and then stands `separacion` pixels after that. A caption
// shows its text, whatever the width of its label; any other control its whole width.
void Correr_Fila(const QList<QWidget *> &fila, int separacion);

// Moves each control `dx` pixels to the right: the controls right of a column that grew by as
// much.
void Correr_A_La_Derecha(const QList<QWidget *> &controles, int dx);
// Widens each control by `dx` pixels, its left edge kept.
void Ensanchar(const QList<QWidget *> &controles, int dx);

// Makes the font of a fixed-size button small enough for its caption to fit whole: a caption
// wider than the button would be cut at both ends.
void Ajustar_Fuente_Al_Ancho(QAbstractButton *button);
// The same for a caption label that must end within `ancho` pixels (before the box it names).
void Ajustar_Fuente_Al_Ancho(QLabel *label, int ancho);

// Background colour of a box.
void Fijar_Fondo(QWidget *box, const QColor &color);
QColor Fondo(const QWidget *box);

// Text colour of a box (a combo box's typed text included).
void Fijar_Color_Texto(QWidget *box, const QColor &color);
QColor Color_Texto(const QWidget *box);

// System colours: button face, window background (of entry boxes), highlight text.
QColor Color_Boton();
QColor Color_Ventana();
QColor Color_Texto_Resaltado();
// The system's window-text colour, the colour of text in entry boxes.
QColor Color_Texto_Ventana();

// A control's own enabled switch, whatever the state of the panel that holds it.
inline bool Habilitado(const QWidget *control)
{
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

// The tag of a control: a text a window keeps with it (a lookup box keeps the code of the
// record it matched).
inline QString Tag(const QWidget *control)
{
    return control->property("Tag").toString();
}
inline void Fijar_Tag(QWidget *control, const QString &tag)
{
    control->setProperty("Tag", tag);
}

// ---- Text colour of an entry box ----
// A lookup draws a box whose text matched a master record in dark blue; the passes test that
// colour before they store the weighing.
inline const QColor AZUL_ENCONTRADO{0, 0, 192};
QColor Color_Letra(const QWidget *box);
void Fijar_Color_Letra(QWidget *box, const QColor &color);
