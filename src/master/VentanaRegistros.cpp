/*
 * A record-maintenance dialog built from a DefinicionVentana: it creates one box and caption per
 * field, loads a table's rows through the ControlDatos Data1, shows the current row in the boxes,
 * and switches between a view mode and an edit mode to add, edit, save, cancel or delete.
 * columnas_ is opened on the table with no rows, so it gives column types and holds the buffer of
 * a row being added, while edits to existing rows go to Data1's current row; Registro() picks
 * between the two. The constructor builds the controls, Mostrar lays out widths once and then runs
 * Form_Load before the modal exec, and done runs Form_Unload once per showing. Data1's
 * MoveComplete refreshes the boxes and the counter, and the event filter routes double clicks and
 * keys from boxes and captions to their handlers.
 */
#include "master/VentanaRegistros.h"

#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Disenio.h"
#include "foundation/Globals.h"
#include "foundation/Impresion.h"
#include "foundation/Listado.h"
#include "foundation/TextHelpers.h"
#include "foundation/Ventanas.h"
#include "foundation/frmBusqueda.h"
#include "foundation/frmDataGrid.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"
#include "platform/TipoValor.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Disenio::Truncado;

namespace {

constexpr int kAltoFila = 285;
// Layout sizes are in design units and pass through px() where they are used; this is the designed
// width of one button.
constexpr int kAnchoBoton = 1095;
constexpr int kPasoBoton = 1170; // from the left edge of one button place to the next
constexpr int kMargen = 120; // the window's margin: left of the first button place, and the least left of a caption
constexpr int kAltoBoton = 300;
// Background of a box while it is open for editing; other boxes get the window colour.
const QColor kAmarilloEdicion(255, 255, 192);

// A rule of 80 dashes, used above and below the printed list's header and again at its end.
QString Guiones()
{
    return QString(80, QLatin1Char('-'));
}

// A date box's input mask from the settings' mask ("##/##/####"): digits, "_" for blanks.
QString Mascara_Fecha()
{
    // Example: "##/##/####" becomes "99/99/9999;_", so each place takes a digit and shows "_"
    // while empty.
    QString mascara = Fecha_Msk.isEmpty() ? QStringLiteral("##/##/####") : Fecha_Msk;
    mascara.replace(QLatin1Char('#'), QLatin1Char('9'));
    return mascara + QStringLiteral(";_");
}

// A key as a number, when it reads wholly as one.
std::optional<double> Numero_Clave(const QVariant &clave)
{
    bool ok = false;
    const double numero = clave.typeId() == QMetaType::QString ? clave.toString().toDouble(&ok) : clave.toDouble(&ok);
    return ok ? std::optional<double>(numero) : std::nullopt;
}

// Moves rows of either kind to a place: 1-based, -2 before the first row, -3 past the last.
template <class Filas>
void Ir_A(Filas &filas, int posicion)
{
    // With no rows there is nowhere to move, and every position is ignored.
    if (filas.RecordCount() == 0)
        return;
    if (posicion > 0) {
        // A place past the end is clamped to the last row: 7 in a list of 5 rows goes to row 5.
        filas.SetAbsolutePosition(qMin(posicion, filas.RecordCount()));
    } else if (posicion == -2) {
        // Stepping back from the first row leaves no row current; any other value that is not
        // positive, such as 0 or -1, leaves the rows where they are.
        filas.MoveFirst();
        filas.MovePrevious();
    } else if (posicion == -3) {
        filas.MoveLast();
        filas.MoveNext();
    }
}

} // namespace

// Tells whether a stored value equals a key. A null on either side never matches. A numeric stored
// value is compared as a number, so the key "5" matches 5.0 but "5a" matches nothing; any other
// stored value is compared as text.
bool Mismo_Valor(const QVariant &guardado, const QVariant &clave)
{
    if (guardado.isNull() || clave.isNull())
        return false;
    if (Es_Numero(guardado)) {
        const std::optional<double> numero = Numero_Clave(clave);
        return numero && *numero == guardado.toDouble();
    }
    return guardado.toString() == clave.toString();
}

// Chooses the message for a failed save: a cause the user can correct comes first, then the
// window's own "already exists" text for a repeated key, and otherwise a generic line ending in
// the short cause.
QString Rechazo_Guardado(const std::exception &error, const QString &yaExiste)
{
    if (const QString corregible = Causa_Corregible(error); !corregible.isEmpty())
        return corregible;
    if (Es_Clave_Repetida(error))
        return yaExiste;
    return QStringLiteral("No se pudo guardar el registro: ") + Causa_Breve(error);
}

// Builds the WHERE condition for a key. A null key, or a key that does not read as a number for a
// non-text column, gives an empty condition, which Ubicar_Clave treats as not found. A text column
// gets "(column = ?)" with the key's text bound as its value.
Condicion Condicion_Clave(const QString &columna, const QVariant &clave, bool texto)
{
    if (clave.isNull())
        return {};
    if (!texto) {
        const std::optional<double> numero = Numero_Clave(clave);
        return numero ? Filtro_Igual_Numero(Identificador(columna), *numero) : Condicion();
    }
    Condicion c;
    c.sql = QStringLiteral("(%1 = ?)").arg(Identificador(columna));
    c.valores = {clave.toString()};
    return c;
}

// Starts a field definition from its index, column, rectangle and box class; the setters below
// return *this so that calls chain.
CampoRegistro CampoRegistro::Caja(int indice, const QString &columna, const QRect &caja, Clase clase)
{
    CampoRegistro campo;
    campo.indice = indice;
    campo.columna = columna;
    campo.caja = caja;
    campo.clase = clase;
    return campo;
}

CampoRegistro &CampoRegistro::Titulo(const QString &texto, const QPoint &lugar)
{
    titulo = texto;
    etiqueta = lugar;
    return *this;
}

CampoRegistro &CampoRegistro::Largo(int caracteres)
{
    largo = caracteres;
    return *this;
}

CampoRegistro &CampoRegistro::Busqueda(int tipo)
{
    busqueda = tipo;
    return *this;
}

CampoRegistro &CampoRegistro::Filtro(int modo)
{
    filtro = modo;
    return *this;
}

// An operator field can never be typed into: Escribir_Campos skips that role and only stamps
// Usuario_Actual into it when sellarOperador is set.
CampoRegistro &CampoRegistro::Con_Rol(Rol papel)
{
    rol = papel;
    if (papel == Operador)
        editable = false;
    return *this;
}

// Marks the field read-only; a checkbox marked this way stays enabled in both modes, as set in
// Modo_Edicion.
CampoRegistro &CampoRegistro::Fija()
{
    editable = false;
    return *this;
}

CampoRegistro &CampoRegistro::Orden(const QString &columnaDeOrden)
{
    columnaOrden = columnaDeOrden;
    return *this;
}

CampoRegistro &CampoRegistro::Control(const char *nombre)
{
    control = nombre;
    return *this;
}

// Builds a fixed-size dialog with a title and a close button only. Crear_Controles must run before
// Modo_Edicion, which needs the boxes, the buttons and Data1.
VentanaRegistros::VentanaRegistros(DefinicionVentana definicion, QWidget *parent)
    : QDialog(parent), definicion_(std::move(definicion))
{
    setObjectName(QString::fromLatin1(definicion_.nombre));
    setWindowTitle(definicion_.titulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(definicion_.tamanio.width()), px(definicion_.tamanio.height()));
    Crear_Controles();
    Modo_Edicion(false);
}

void VentanaRegistros::Crear_Controles()
{
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSizeF(9.75);
    // Boxes and captions are keyed by the field's indice, which Campo, Texto and the event filter
    // use to find their field again.
    for (const CampoRegistro &campo : std::as_const(definicion_.campos)) {
        QWidget *caja = Crear_Caja(campo);
        // The object name is "<control>_<indice>", such as "txt_Dato_3" for a field with that
        // control name and index 3.
        caja->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(campo.control)).arg(campo.indice));
        caja->setGeometry(px(campo.caja));
        if (campo.clase != CampoRegistro::Casilla)
            caja->setFont(courier);
        // The filter brings each box's key presses and double clicks to eventFilter.
        caja->installEventFilter(this);
        if (auto *memo = qobject_cast<QPlainTextEdit *>(caja))
            memo->viewport()->installEventFilter(this);
        txt_Dato.insert(campo.indice, caja);
        if (!campo.titulo.isEmpty()) {
            auto *etiqueta = new QLabel(campo.titulo, this);
            etiqueta->setObjectName(QStringLiteral("Lbl_Campo_%1").arg(campo.indice));
            // The caption is set 2 pixels lower than its designed place.
            etiqueta->move(px(campo.etiqueta.x()), px(campo.etiqueta.y()) + 2);
            etiqueta->adjustSize();
            etiqueta->installEventFilter(this);
            Lbl_Campo.insert(campo.indice, etiqueta);
        }
    }

    const bool listado = definicion_.listadoYGrilla;
    cmdAgregar = Crear_Boton("cmdAgregar", QStringLiteral("Agregar"));
    cmdEditar = Crear_Boton("cmdEditar", QStringLiteral("Editar"));
    cmdDelete = Crear_Boton("cmdDelete", QStringLiteral("Eliminar"));
    // Printing and the grid exist only when the definition asks for them; elsewhere these pointers
    // are null and are checked before use.
    cmdImprimir = listado ? Crear_Boton("cmdImprimir", QStringLiteral("Imprimir")) : nullptr;
    cmdGrid = listado ? Crear_Boton("cmdGrid", QStringLiteral("Cuadrícula")) : nullptr;
    cmdActualizar = Crear_Boton("cmdActualizar", QStringLiteral("Actualizar"));
    cmdCancelar = Crear_Boton("cmdCancelar", QStringLiteral("Cancelar"));
    connect(cmdAgregar, &QPushButton::clicked, this, &VentanaRegistros::cmdAgregar_Click);
    connect(cmdEditar, &QPushButton::clicked, this, &VentanaRegistros::cmdEditar_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &VentanaRegistros::cmdDelete_Click);
    if (listado) {
        connect(cmdImprimir, &QPushButton::clicked, this, &VentanaRegistros::cmdImprimir_Click);
        connect(cmdGrid, &QPushButton::clicked, this, &VentanaRegistros::cmdGrid_Click);
    }
    connect(cmdActualizar, &QPushButton::clicked, this, &VentanaRegistros::cmdActualizar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &VentanaRegistros::cmdCancelar_Click);

    Data1 = new ControlDatos(QStringLiteral("Data1"), this);
    // Captions are shifted first, then the buttons are placed, which may widen the window, and
    // only then is Data1 placed with Al_Pie.
    Dar_Lugar_A_Titulos();
    Ubicar_Botones();
    Data1->Al_Pie();
    connect(Data1, &ControlDatos::MoveComplete, this, &VentanaRegistros::Data1_MoveComplete);
}

// For each caption whose box lies to its right, measures by how much the caption text plus 4
// pixels runs over the box, and moves every caption of that column left by the largest overrun. A
// column never moves past the margin unless it was designed left of it. Example with px(kMargen)
// at 120: a caption at 200 with text 150 wide and its box at 320 overruns by 34 and moves to 166;
// an overrun of 100 stops it at 120.
void VentanaRegistros::Dar_Lugar_A_Titulos()
{
    constexpr int holgura = 4;
    constexpr char disenio[] = "vortaIzquierdaDisenio";
    // Columns go by the captions' designed left edges, so that a caption added later joins its
    // column wherever that has moved.
    const auto izquierda = [&](QLabel *titulo) {
        if (!titulo->property(disenio).isValid())
            titulo->setProperty(disenio, titulo->x());
        return titulo->property(disenio).toInt();
    };
    QMap<int, int> corrimiento; // by a column's designed left edge: how far it moves left
    for (auto it = Lbl_Campo.cbegin(); it != Lbl_Campo.cend(); ++it) {
        QLabel *titulo = it.value();
        const QWidget *caja = txt_Dato.value(it.key());
        const int x = izquierda(titulo);
        // Captions without a box, and captions whose box starts at or left of them, set no shift.
        if (!caja || caja->x() <= x)
            continue;
        const int falta = x + titulo->fontMetrics().horizontalAdvance(titulo->text()) + holgura - caja->x();
        // value() gives 0 for a new column, so a negative overrun leaves the shift at 0 and
        // captions never move right.
        corrimiento[x] = std::max(corrimiento.value(x), falta);
    }
    for (QLabel *titulo : std::as_const(Lbl_Campo)) {
        const int x = izquierda(titulo);
        titulo->move(std::max(std::min(x, px(kMargen)), x - corrimiento.value(x)), titulo->y());
    }
}

// Runs once per window, from the first Mostrar: each line box with a declared length is widened to
// fit it and pushes its row to the right, the Al_Ubicar_Textos hook runs, and the window is
// widened when the rightmost control plus the margin no longer fits.
void VentanaRegistros::Dar_Lugar_A_Textos()
{
    for (QLineEdit *caja : findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        if (const int largo = Largo_Caja(caja); largo > 0)
            Dar_Ancho(caja, Ancho_Para_Largo(caja, largo));
    Al_Ubicar_Textos();
    int derecha = 0;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w != Data1)
            derecha = std::max(derecha, w->geometry().right() + 1);
    if (derecha + px(kMargen) > width()) {
        setFixedWidth(derecha + px(kMargen));
        // Data1 is placed again because the window's width has changed.
        Data1->Al_Pie();
    }
}

int VentanaRegistros::Ancho_Para_Largo(const QLineEdit *caja, int largo)
{
    // The width of the wider of a run of "W" and a run of "M", as either letter may be the widest
    // in the box's font.
    return std::max(Ancho_Para(caja, QString(largo, QLatin1Char('W'))), Ancho_Para(caja, QString(largo, QLatin1Char('M'))));
}

// Only grows a box. Every direct child whose left edge lies past the box's right edge and whose
// height overlaps the box's is shifted right by the growth: a box going from 100 to 140 pixels
// moves its neighbours 40 pixels right.
void VentanaRegistros::Dar_Ancho(QWidget *caja, int ancho)
{
    const QRect lugar = caja->geometry();
    if (ancho <= lugar.width())
        return;
    QList<QWidget *> aLaDerecha;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect otro = w->geometry();
        if (w != caja && !w->isWindow() && otro.left() > lugar.right() && otro.top() <= lugar.bottom()
            && otro.bottom() >= lugar.top())
            aLaDerecha << w;
    }
    Correr_A_La_Derecha(aLaDerecha, ancho - lugar.width());
    caja->resize(ancho, lugar.height());
}

// Buttons take five places along a row. Actualizar and Cancelar hold places 3 and 4, and the view
// buttons fill places up to 4, so they share places with the editing buttons that are only shown
// in the other mode.
void VentanaRegistros::Ubicar_Botones()
{
    // Without the printed list and the grid the other three buttons take the last three places.
    QList<QPushButton *> vista = {cmdAgregar, cmdEditar, cmdDelete};
    if (cmdImprimir)
        vista << cmdImprimir << cmdGrid;
    // With five view buttons they start at place 0; with three they start at place 2 and take
    // places 2, 3 and 4.
    const int primero = 5 - int(vista.size());
    // All seven buttons share one width, at least the designed width, so that every caption fits.
    const int ancho = Ancho_Fila_Botones(vista + QList<QPushButton *>{cmdActualizar, cmdCancelar}, kAnchoBoton);
    const auto lugar = [&](QPushButton *boton, int n) {
        // Place n starts at the margin plus n steps of one button width and the designed gap of 75
        // units.
        boton->setGeometry(px(kMargen) + n * (ancho + px(kPasoBoton - kAnchoBoton)), px(definicion_.filaBotones),
                           ancho, px(kAltoBoton));
    };
    for (qsizetype i = 0; i < vista.size(); ++i)
        lugar(vista[i], primero + int(i));
    lugar(cmdActualizar, 3);
    lugar(cmdCancelar, 4);
    // The window is widened when the last place and the margin do not fit.
    const int derecha = cmdCancelar->geometry().right() + 1 + px(kMargen);
    if (derecha > width())
        setFixedWidth(derecha);
}

QWidget *VentanaRegistros::Crear_Caja(const CampoRegistro &campo)
{
    switch (campo.clase) {
    case CampoRegistro::Memo: {
        auto *memo = new QPlainTextEdit(this);
        // Tab moves on as from every other box: it types no tab into the text.
        memo->setTabChangesFocus(true);
        return memo;
    }
    case CampoRegistro::Casilla:
        return new QCheckBox(this);
    case CampoRegistro::Fecha: {
        auto *fecha = new QLineEdit(this);
        // A date box is sized for the 10 characters of "dd/MM/yyyy".
        Fijar_Largo(fecha, 10);
        return fecha;
    }
    case CampoRegistro::Linea:
        break;
    }
    auto *linea = new QLineEdit(this);
    if (campo.largo > 0)
        Fijar_Largo(linea, campo.largo);
    return linea;
}

QPushButton *VentanaRegistros::Crear_Boton(const char *name, const QString &caption)
{
    return Boton(this, name, caption, QString(), {});
}

// Reparents the window to its opener, keeping its flags, and lays out the text widths on the first
// showing only. When Form_Load fails it returns SinCargar without showing anything; otherwise it
// positions the window and runs it as a modal dialog.
int VentanaRegistros::Mostrar(Apertura apertura, QWidget *dueno)
{
    if (dueno && dueno != parentWidget())
        setParent(dueno, windowFlags());
    apertura_ = apertura;
    if (!textosUbicados_) {
        Dar_Lugar_A_Textos();
        textosUbicados_ = true;
    }
    if (!Form_Load())
        return SinCargar;
    Colocar();
    return QDialog::exec();
}

// Opens the window as a picker: the box's text is looked up on loading, and Form_Unload writes the
// key shown back into the box. eleccion_ is cleared once the dialog ends.
int VentanaRegistros::Elegir(QLineEdit *caja, QWidget *dueno)
{
    eleccion_ = caja;
    const int resultado = Mostrar(Apertura::Selector, dueno);
    eleccion_ = nullptr;
    // The window outlives its opener: what it keeps for the run stays.
    setParent(nullptr, windowFlags());
    return resultado;
}

// Moves to the row whose key matches the picker box's text and falls back to the first row when
// none matches. An empty text or a window with no key field leaves the rows where they are.
void VentanaRegistros::Ubicar_Eleccion()
{
    const CampoRegistro *clave = Campo_Clave();
    const QString texto = eleccion_ ? eleccion_->text() : QString();
    if (!clave || texto.isEmpty())
        return;
    // A number key cannot be looked for with a text that is no number: the opening fails.
    bool numero = true;
    // A key field with a busqueda of 0 is taken as numeric, so the text must parse as a number.
    if (clave->busqueda == 0)
        texto.toDouble(&numero);
    if (!numero)
        throw RuntimeError(QStringLiteral("La clave buscada no es un número: ") + texto);
    if (!Buscar_Clave(clave->columna, texto))
        Data1->MoveFirst();
}

// A plain exec also goes through Mostrar, so the window always loads before it shows.
int VentanaRegistros::exec()
{
    return Mostrar(Apertura::Normal);
}

void VentanaRegistros::Colocar()
{
    if (!definicion_.centrada) {
        // The designed place is that of the inner area, below the title bar.
        setGeometry(QRect(QPoint(px(definicion_.posicion.x()), px(definicion_.posicion.y())), size()));
        return;
    }
    Centrar_En_Duenio(this);
}

QString VentanaRegistros::Tabla() const
{
    return Tabla_SQL(definicion_.palabra);
}

QString VentanaRegistros::Seleccion() const
{
    return QStringLiteral("SELECT * FROM ") + Tabla();
}

// Column types come from columnas_, which Form_Load opens; before that, the lookup cannot answer.
bool VentanaRegistros::Es_Texto(const QString &columna) const
{
    return columnas_.EsTexto(columna);
}

// When the column's type or length cannot be read, it is ordered as a non-text column of unknown
// length (-1).
QStringList VentanaRegistros::Orden_De(const QString &columna) const
{
    bool texto = false;
    int largo = -1;
    try {
        texto = Es_Texto(columna);
        largo = columnas_.Largo(columna);
    } catch (const RuntimeError &) {
        // Sorted as stored; the query that uses the order reports what is wrong.
    }
    return Terminos_Orden(columna, texto, Data1->Conexion_Datos().motor(), largo);
}

// While a row is being added, fields go to columnas_'s new-row buffer; otherwise they go to the
// current row of Data1's list.
Recordset &VentanaRegistros::Registro()
{
    return Agregando() ? columnas_ : Data1->Lista().Fila();
}

bool VentanaRegistros::Agregando() const
{
    return columnas_.IsOpen() && columnas_.EditMode() == Recordset::Agregando;
}

QVariant VentanaRegistros::Valor(const QString &columna) const
{
    return Data1->Lista().Fields(columna);
}

// Returns the first field with this indice, or null when none has it.
const CampoRegistro *VentanaRegistros::Campo(int index) const
{
    for (const CampoRegistro &campo : definicion_.campos)
        if (campo.indice == index)
            return &campo;
    return nullptr;
}

// Returns the first field with this role, or null when none has it.
const CampoRegistro *VentanaRegistros::Campo_De(CampoRegistro::Rol rol) const
{
    for (const CampoRegistro &campo : definicion_.campos)
        if (campo.rol == rol)
            return &campo;
    return nullptr;
}

QWidget *VentanaRegistros::Caja_De(CampoRegistro::Rol rol) const
{
    const CampoRegistro *campo = Campo_De(rol);
    return campo ? txt_Dato.value(campo->indice) : nullptr;
}

// The key is the Codigo field when there is one, otherwise the Nombre field, and null when neither
// exists.
const CampoRegistro *VentanaRegistros::Campo_Clave() const
{
    const CampoRegistro *codigo = Campo_De(CampoRegistro::Codigo);
    return codigo ? codigo : Campo_De(CampoRegistro::Nombre);
}

// Loads in order: the hook before binding, the connection string, the connection, the empty
// recordset used for column types, then the row source and the initial order, and finally Refresh.
// Any std::exception, including the one Ubicar_Eleccion throws, closes the window unshown and
// returns false.
bool VentanaRegistros::Form_Load()
{
    // Each showing starts from the window as designed.
    descargada_ = false;
    Modo_Edicion(false);
    Data1->setCaption(QString());
    try {
        Antes_De_Enlazar();
        Data1->ConnectionString = DataCS(definicion_.palabra);
        Data1->Conectar();
        // "WHERE 1 = 0" opens the table with its columns and no rows.
        columnas_.Open(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabla()), Data1->Conexion_Datos());
        // The rows are counted and only the row shown is read.
        Data1->RecordSource = Seleccion();
        Data1->Orden = Orden_De(definicion_.ordenInicial);
        Data1->Refresh();
        if (Data1->Cantidad() > 0) {
            if (apertura_ == Apertura::Selector)
                Ubicar_Eleccion();
        } else {
            Restaurar_Puntero();
        }
        Al_Abrir();
    } catch (const std::exception &) {
        Referencia_Incorrecta(QStringLiteral("Form_Load"), this);
        // The window closes unshown: what it does on closing still runs.
        Al_Cerrar();
        if (columnas_.IsOpen())
            columnas_.Close();
        Data1->Cerrar();
        // Marks the window as unloaded, so that a later done() does not run Form_Unload again.
        descargada_ = true;
        return false;
    }
    return true;
}

// Runs once per showing, guarded by descargada_. It hands the key back to a picker, runs
// Al_Cerrar, drops any pending change, and closes both recordsets. The key is read from its box
// before anything is closed.
void VentanaRegistros::Form_Unload()
{
    if (descargada_)
        return;
    descargada_ = true;
    // A picker hands back the key it shows, whatever the mode: an empty table gives "".
    if (eleccion_ && apertura_ == Apertura::Selector) {
        const CampoRegistro *clave = Campo_Clave();
        eleccion_->setText(clave ? Texto(clave->indice) : QString());
    }
    Al_Cerrar();
    // Changes still pending when the window closes are dropped.
    try {
        if (Agregando() || Data1->Hay_Registro())
            Registro().CancelUpdate();
    } catch (const std::exception &) {
    }
    if (columnas_.IsOpen())
        columnas_.Close();
    Data1->Cerrar();
    Restaurar_Puntero();
}

// Every way of closing passes through done, so the unload steps run before the dialog ends.
void VentanaRegistros::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void VentanaRegistros::keyPressEvent(QKeyEvent *event)
{
    // Neither Enter nor Esc has a button of its own in a record window.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// The mode is read from the Actualizar button, whose visibility Modo_Edicion sets.
bool VentanaRegistros::En_Edicion() const
{
    return !cmdActualizar->isHidden();
}

// Switches the whole window between view and edit mode. Operator boxes and their captions are
// shown only in view mode. Dates and checkboxes are enabled only while open for editing, except a
// fixed checkbox, which is always enabled. Other boxes are locked through Bloquear, and open boxes
// get the yellow background. Each view button and Data1 are shown only in view mode, Actualizar
// and Cancelar only in edit mode.
void VentanaRegistros::Modo_Edicion(bool edicion)
{
    for (const CampoRegistro &campo : std::as_const(definicion_.campos)) {
        QWidget *caja = txt_Dato.value(campo.indice);
        if (campo.rol == CampoRegistro::Operador) {
            caja->setVisible(!edicion);
            if (QLabel *etiqueta = Lbl_Campo.value(campo.indice))
                etiqueta->setVisible(!edicion);
        }
        const bool abierta = edicion && campo.editable;
        if (campo.clase == CampoRegistro::Fecha || campo.clase == CampoRegistro::Casilla)
            caja->setEnabled(abierta || (campo.clase == CampoRegistro::Casilla && !campo.editable));
        else
            Bloquear(caja, !abierta);
        if (campo.clase != CampoRegistro::Casilla)
            Fijar_Fondo(caja, abierta ? kAmarilloEdicion : Color_Ventana());
    }
    for (QPushButton *boton : {cmdAgregar, cmdEditar, cmdDelete, cmdImprimir, cmdGrid})
        if (boton)
            boton->setVisible(!edicion);
    cmdActualizar->setVisible(edicion);
    cmdCancelar->setVisible(edicion);
    Data1->setVisible(!edicion);
    Al_Cambiar_Modo(edicion);
    if (edicion)
        Enfocar_Codigo();
}

// Focus goes to the box at indiceFoco when that is 0 or more, otherwise to the Codigo box, and,
// failing either, to the first field's box.
void VentanaRegistros::Enfocar_Codigo()
{
    QWidget *codigo = definicion_.indiceFoco >= 0 ? txt_Dato.value(definicion_.indiceFoco) : Caja_De(CampoRegistro::Codigo);
    if (!codigo && !definicion_.campos.isEmpty())
        codigo = txt_Dato.value(definicion_.campos.first().indice);
    if (codigo)
        codigo->setFocus();
}

QString VentanaRegistros::Texto(int index) const
{
    QWidget *caja = txt_Dato.value(index);
    if (auto *linea = qobject_cast<QLineEdit *>(caja))
        return linea->inputMask().isEmpty() ? linea->text() : linea->displayText();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(caja))
        return memo->toPlainText();
    if (auto *casilla = qobject_cast<QCheckBox *>(caja))
        return casilla->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

void VentanaRegistros::Fijar_Texto(int index, const QString &text)
{
    QWidget *caja = txt_Dato.value(index);
    if (auto *linea = qobject_cast<QLineEdit *>(caja))
        linea->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(caja))
        memo->setPlainText(text);
    else if (auto *casilla = qobject_cast<QCheckBox *>(caja))
        casilla->setChecked(text == QLatin1String("1"));
}

void VentanaRegistros::Mostrar_Valor(const CampoRegistro &campo, const QVariant &valor)
{
    switch (campo.clase) {
    case CampoRegistro::Casilla:
        Fijar_Texto(campo.indice, valor.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        return;
    case CampoRegistro::Fecha: {
        auto *fecha = static_cast<QLineEdit *>(txt_Dato.value(campo.indice));
        // The mask is set before the text, so a null value, whose date is invalid and formats as
        // "", shows as blank places.
        fecha->setInputMask(Mascara_Fecha());
        fecha->setText(valor.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        return;
    }
    case CampoRegistro::Linea:
    case CampoRegistro::Memo:
        break;
    }
    Fijar_Texto(campo.indice, Texto_Dato(valor));
}

void VentanaRegistros::Mostrar_Registro()
{
    // While adding, or with no current row, every box is cleared; a field without a column is
    // cleared as well.
    const bool actual = !Agregando() && Data1->Hay_Registro();
    for (const CampoRegistro &campo : std::as_const(definicion_.campos))
        Mostrar_Valor(campo, actual && !campo.columna.isEmpty() ? Valor(campo.columna) : QVariant());
}

// Turns a box's text into the value to store: a checkbox gives a bool, a valid "dd/MM/yyyy" gives
// a QDate, and anything else gives the text.
QVariant VentanaRegistros::Valor_Caja(const CampoRegistro &campo) const
{
    const QString texto = Texto(campo.indice);
    switch (campo.clase) {
    case CampoRegistro::Casilla:
        return texto == QLatin1String("1");
    case CampoRegistro::Fecha: {
        const QDate fecha = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (fecha.isValid())
            return fecha;
        // A box with nothing typed holds no date; anything else is handed on and refused.
        return QString(texto).remove(QLatin1Char('_')).remove(QLatin1Char('/')).trimmed().isEmpty() ? QVariant()
                                                                                                    : QVariant(texto);
    }
    case CampoRegistro::Linea:
    case CampoRegistro::Memo:
        break;
    }
    return texto;
}

// Writes every editable, non-operator field that has a column into the row being saved; when
// sellarOperador is set, it also stamps the current user into the operator field's column, or into
// "OPERADOR" when there is no operator field.
void VentanaRegistros::Escribir_Campos()
{
    Recordset &registros = Registro();
    for (const CampoRegistro &campo : std::as_const(definicion_.campos))
        if (campo.editable && campo.rol != CampoRegistro::Operador && !campo.columna.isEmpty())
            registros.SetField(campo.columna, Valor_Caja(campo));
    if (!definicion_.sellarOperador)
        return;
    const CampoRegistro *operador = Campo_De(CampoRegistro::Operador);
    registros.SetField(operador ? operador->columna : QStringLiteral("OPERADOR"), Usuario_Actual);
}

void VentanaRegistros::cmdAgregar_Click()
{
    try {
        // When the new row cannot be started, the window stays in view mode unchanged.
        columnas_.AddNew();
    } catch (const std::exception &) {
        return;
    }
    for (const CampoRegistro &campo : std::as_const(definicion_.campos))
        Mostrar_Valor(campo, QVariant());
    try {
        Valores_Nuevos();
    } catch (const std::exception &) {
        // Without a proposed value the box stays empty for the user to fill.
    }
    Modo_Edicion(true);
}

// Proposes the next code for the Codigo field; a failure here is caught by cmdAgregar_Click.
void VentanaRegistros::Valores_Nuevos()
{
    if (const CampoRegistro *codigo = Campo_De(CampoRegistro::Codigo))
        Fijar_Texto(codigo->indice,
                    Proximo_Codigo(DataCS(definicion_.palabra), DataTb(definicion_.palabra), codigo->columna).toString());
}

void VentanaRegistros::cmdEditar_Click()
{
    // Puede_Editar can keep the window in view mode.
    if (Puede_Editar())
        Modo_Edicion(true);
}

// Checks Codigo before Nombre, and a box holding only spaces counts as blank; the first blank box
// shows its message and stops the save. A window without these fields always passes.
bool VentanaRegistros::Validar()
{
    const struct {
        CampoRegistro::Rol rol;
        const char *mensaje;
    } pruebas[] = {{CampoRegistro::Codigo, "Este Codigo no es valido. Ingrese otro."},
                   {CampoRegistro::Nombre, "Este Nombre no es valido. Ingrese otro."}};
    for (const auto &prueba : pruebas) {
        const CampoRegistro *campo = Campo_De(prueba.rol);
        if (campo && Texto(campo->indice).trimmed().isEmpty()) {
            MsgBox(QString::fromLatin1(prueba.mensaje), Msg::Exclamation, QStringLiteral("Error"));
            return false;
        }
    }
    return true;
}

// The trimmed text of the key box, or null when there is no key field, in which case
// Condicion_Clave builds no condition.
QVariant VentanaRegistros::Clave_Guardada() const
{
    const CampoRegistro *clave = Campo_Clave();
    return clave ? QVariant(Texto(clave->indice).trimmed()) : QVariant();
}

// With an empty condition it moves past the last row and reports the key as not found.
bool VentanaRegistros::Ubicar_Clave(const QString &columna, const QVariant &clave)
{
    ListaPaginada &lista = Data1->Lista();
    const Condicion condicion = Condicion_Clave(columna, clave, Es_Texto(columna));
    if (!condicion.vacia())
        return lista.Ubicar(condicion.sql, condicion.valores);
    Ir_A(lista, -3);
    return false;
}

bool VentanaRegistros::Buscar_Clave(const QString &columna, const QVariant &clave)
{
    const bool hallada = Ubicar_Clave(columna, clave);
    // Data1 is told of a move whether or not the key was found.
    Data1->Movido();
    return hallada;
}

// Acts only when Data1 reports that its rows were replaced. It keeps the current row's key,
// rereads the list, reopens columnas_, and then either starts a fresh new row, when adding, or
// finds the same row again by its key. It fails when the row can no longer be found.
void VentanaRegistros::Renovar()
{
    if (!Data1->Reemplazada())
        return;
    const bool agregando = Agregando();
    const CampoRegistro *campo = Campo_Clave();
    const QVariant clave = !agregando && campo ? Valor(campo->columna) : QVariant();
    columnas_.Close();
    // Read again quietly: the boxes hold what the user typed.
    Data1->Releer();
    columnas_.Open(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabla()), Data1->Conexion_Datos());
    if (agregando) {
        columnas_.AddNew();
        return;
    }
    if (!campo || !Ubicar_Clave(campo->columna, clave))
        Fallar_Registro_Ausente();
}

// Saves in order: validate, refresh the rows, write the boxes, run the completion hook, read the
// key, update, reread, and find the saved row by its key. Any failure shows the message chosen by
// Rechazo_Guardado and leaves the window in edit mode with the typed values.
void VentanaRegistros::cmdActualizar_Click()
{
    if (!Validar())
        return;
    try {
        Renovar();
        Escribir_Campos();
        Completar_Registro();
        // The key is read before the rows are read again and the boxes show the first row.
        const QVariant clave = Clave_Guardada();
        Registro().Update();
        // Counted again, and only the saved row read, in its place.
        Data1->Releer();
        if (const CampoRegistro *campo = Campo_Clave())
            Buscar_Clave(campo->columna, clave);
        else
            Data1->Movido();
        Modo_Edicion(false);
        Despues_De_Guardar();
    } catch (const std::exception &e) {
        qCWarning(lcDatos) << "La fila no se guardó:" << e.what();
        Avisar_Fallo(QStringLiteral("cmdActualizar_Click"), this, Rechazo_Guardado(e, definicion_.yaExiste),
                     Msg::Exclamation, QStringLiteral("Error"));
        Modo_Edicion(true);
    }
}

void VentanaRegistros::cmdCancelar_Click()
{
    // Every step is tried, so that the window always comes back to view mode.
    try {
        Registro().CancelUpdate();
    } catch (const std::exception &) {
    }
    // ReleerYPrimeraFila rereads the rows and then goes to the first one, Quedarse stays on the
    // current row, and any other choice goes to the first row without rereading.
    const DefinicionVentana::Cancelacion cancelar = Cancelacion();
    try {
        if (cancelar == DefinicionVentana::ReleerYPrimeraFila)
            Data1->Releer();
        if (cancelar != DefinicionVentana::Quedarse && Data1->Cantidad() > 0)
            Data1->Lista().MoveFirst();
    } catch (const std::exception &) {
    }
    Modo_Edicion(false);
    Data1->Movido();
    Despues_De_Cancelar();
}

// Example: preguntaEliminar followed by the name shown and " ? ".
QString VentanaRegistros::Pregunta_Eliminar() const
{
    const CampoRegistro *nombre = Campo_De(CampoRegistro::Nombre);
    return definicion_.preguntaEliminar + (nombre ? Texto(nombre->indice) : QString()) + QStringLiteral(" ? ");
}

void VentanaRegistros::Eliminar_Registro()
{
    Registro().Delete();
}

void VentanaRegistros::cmdDelete_Click()
{
    if (!Data1->Hay_Registro()) {
        MsgBox(QStringLiteral("No se puede eliminar el registro."), Msg::Critical, QStringLiteral("Atención"));
        try {
            if (Data1->Cantidad() > 0)
                Data1->MoveFirst();
        } catch (const std::exception &) {
        }
        return;
    }
    if (!Puede_Eliminar())
        return;
    if (MsgBox(Pregunta_Eliminar(), Msg::OKCancel | Msg::Critical | Msg::DefaultButton2, QStringLiteral("Atencion"))
        != Msg::OK)
        return;
    // The position is kept so that the row that follows can be shown after the rows are read
    // again.
    const int lugar = Data1->Posicion();
    try {
        Renovar();
        Eliminar_Registro();
    } catch (const std::exception &) {
        // The record stays where it was: the user sees which one the database kept.
        Avisar_Fallo(QStringLiteral("cmdDelete_Click"), this, QStringLiteral("No se puede eliminar el registro."),
                     Msg::Critical, QStringLiteral("Atención"));
        Data1->Movido();
        return;
    }
    // The row that followed takes the deleted row's place; after the last row none is current.
    int despues = -3;
    try {
        Data1->Releer();
        // Deleting row 2 of 5 leaves 4 rows and shows position 2, the former row 3. Deleting row 5
        // of 5 leaves 4 rows, so the window moves past the last row.
        if (lugar <= Data1->Cantidad())
            despues = lugar;
    } catch (const std::exception &) {
    }
    Volver_A(despues);
}

// Lays out the printed list: a dash line, the title at column 30, a dash line, the date at column
// 3 and the time at column 71, a blank line, and the underlined headings. Then comes one line per
// row, an optional blank line, and a closing dash line with a blank line after it.
Listado VentanaRegistros::Armar_Listado()
{
    const ListadoRegistros &definicion = definicion_.listado;
    Listado listado;
    listado.Texto_En(1, Guiones());
    listado.Fin_Linea();
    listado.Texto_En(30, definicion.titulo);
    listado.Fin_Linea();
    listado.Texto_En(1, Guiones());
    listado.Fin_Linea();
    listado.Texto_En(3, Fecha_Sistema());
    listado.Texto_En(71, Hora_Sistema());
    listado.Fin_Linea();
    listado.Fin_Linea();
    listado.Subrayado(true);
    for (const auto &[columna, encabezado] : definicion.encabezados)
        listado.Texto_En(columna, encabezado);
    listado.Subrayado(false);
    listado.Fin_Linea();

    // Every row is printed: they are read once, forward, beside the rows the window shows.
    Recordset filas;
    if (Data1->Lista().IsOpen())
        filas.OpenForwardOnly(Data1->Lista().Consulta(), Data1->Conexion_Datos(), Data1->Lista().Valores());
    const bool hayFilas = filas.IsOpen() && !filas.Eof();
    for (; filas.IsOpen() && !filas.Eof(); filas.MoveNext()) {
        for (const ListadoRegistros::Columna &c : definicion.columnas) {
            const QVariant valor = filas.Fields(c.campo);
            if (c.comoTexto)
                listado.Texto_En(c.columna, valor.isNull() ? QString() : valor.toString());
            else
                listado.Valor_En(c.columna, valor);
        }
        listado.Fin_Linea();
    }
    if (definicion.lineaAntesDelCierre || !hayFilas)
        listado.Fin_Linea();
    listado.Texto_En(1, Guiones());
    listado.Fin_Linea();
    listado.Fin_Linea();
    return listado;
}

// Moves Data1's list to a position as Ir_A reads it, ignoring any error, and always reports the
// move.
void VentanaRegistros::Volver_A(int posicion)
{
    try {
        if (Data1->Lista().IsOpen())
            Ir_A(Data1->Lista(), posicion);
    } catch (const std::exception &) {
    }
    Data1->Movido();
}

void VentanaRegistros::cmdImprimir_Click()
{
    if (MsgBox(definicion_.listado.pregunta, Msg::OKCancel | Msg::Information | Msg::DefaultButton2,
               QStringLiteral("Atencion"))
        != Msg::OK)
        return;
    try {
        // Prints on the default printer; any failure there or while building the list shows the
        // printer message instead.
        std::unique_ptr<Printer> impresora = Printer::Predeterminada();
        Imprimir_Listado(Armar_Listado(), *impresora);
    } catch (const std::exception &) {
        Mensaje_Impresora(QStringLiteral("cmdImprimir_Click"), this);
    }
}

void VentanaRegistros::cmdGrid_Click()
{
    int posicion = Data1->Posicion();
    // The grid reads its rows a page at a time as it shows them, so that it opens at once on a
    // table of any length: the whole table in the order its rows were added, which the grid moves
    // through on its own, or the window's own rows in its order, which the grid moves through
    // from the window's row and hands back on its own. The list outlives the grid.
    ListaPaginada tabla;
    try {
        ListaPaginada *filas = &Data1->Lista();
        if (definicion_.grillaTablaEntera) {
            tabla.Abrir(Data1->Conexion_Datos(), QStringLiteral("SELECT * FROM ") + Tabla(), {});
            filas = &tabla;
        }
        frmDataGrid grid(this);
        grid.setWindowTitle(QStringLiteral("Tabla de ") + windowTitle());
        grid.Asignar_Registros(*filas, Data1->ConnectionString);
        grid.exec();
        // The grid's last position is only applied back when it showed the window's own list.
        posicion = filas->AbsolutePosition();
    } catch (const std::exception &) {
        // A grid that cannot be prepared is not shown.
    }
    if (!definicion_.grillaTablaEntera)
        Volver_A(posicion);
}

// In view mode, a double click on a caption sorts the rows by the field's columnaOrden, or by its
// column when columnaOrden is empty; a failed sort leaves the order as it was.
void VentanaRegistros::Lbl_Campo_DblClick(int index)
{
    const CampoRegistro *campo = Campo(index);
    if (En_Edicion() || !campo || campo->titulo.isEmpty() || campo->columna.isEmpty())
        return;
    try {
        Data1->Orden = Orden_De(campo->columnaOrden.isEmpty() ? campo->columna : campo->columnaOrden);
        Data1->Refresh();
    } catch (const std::exception &) {
    }
}

// In view mode, a double click on a box with a search type asks for a criterion, and an empty
// criterion does nothing.
void VentanaRegistros::txt_Dato_DblClick(int index)
{
    const CampoRegistro *campo = Campo(index);
    if (En_Edicion() || !campo || campo->busqueda == CampoRegistro::SinBusqueda)
        return;
    const Criterio criterio = Arma_Busqueda(campo->columna, campo->busqueda);
    if (!criterio.vacio())
        Buscar(criterio);
}

// Finds the first row that matches the criterion within the list and reports whether it found one;
// the move is reported either way.
bool VentanaRegistros::Buscar(const Criterio &criterio)
{
    bool hallada = false;
    try {
        const Condicion condicion = Condicion_Busqueda(criterio, Es_Texto(criterio.campo), Data1->Conexion_Datos().motor());
        if (!condicion.vacia() && Data1->Lista().IsOpen())
            hallada = Data1->Lista().Ubicar(condicion.sql, condicion.valores);
    } catch (const std::exception &) {
        // A search that cannot run has no effect.
    }
    Data1->Movido();
    return hallada;
}

void VentanaRegistros::txt_Dato_KeyPress(int index, int &KeyAscii)
{
    // Uppercase is kept only when it stays in Latin-1: 'a' (97) becomes 'A' (65), while 'ÿ' (255)
    // stays as it is, because its uppercase is U+0178.
    const QChar mayuscula = QChar(KeyAscii).toUpper();
    if (mayuscula.unicode() < 256)
        KeyAscii = mayuscula.unicode();
    if (KeyAscii == 13) {
        // As a Tab typed after the key: the box takes the Enter first.
        QMetaObject::invokeMethod(
            this, [this] { focusNextChild(); }, Qt::QueuedConnection);
    }
    const CampoRegistro *campo = Campo(index);
    if (campo && campo->filtro != CampoRegistro::SinFiltro)
        Valida_Tecla(Texto(index), KeyAscii, campo->filtro);
}

void VentanaRegistros::Data1_MoveComplete()
{
    Restaurar_Puntero();
    try {
        Mostrar_Registro();
        // The caption reads the counter text followed by "position/count", such as "3/10".
        Data1->setCaption(definicion_.contador + QString::number(Data1->Posicion()) + QLatin1Char('/')
                          + QString::number(Data1->Cantidad()));
    } catch (const std::exception &) {
        // The caption keeps its last text.
    }
    // The Registro_Cambiado hook runs even when the boxes could not be refreshed.
    Registro_Cambiado();
}

bool VentanaRegistros::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *control = qobject_cast<QWidget *>(watched);
    if (auto *memo = control ? qobject_cast<QPlainTextEdit *>(control->parentWidget()) : nullptr;
        memo && memo->viewport() == control)
        control = memo; // a multi-line box takes its mouse through its viewport
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A double click on a caption is handled before one on a box; neither is consumed.
        if (const int etiqueta = Lbl_Campo.key(qobject_cast<QLabel *>(watched), -1); etiqueta >= 0)
            Lbl_Campo_DblClick(etiqueta);
        else if (const int caja = txt_Dato.key(control, -1); caja >= 0)
            txt_Dato_DblClick(caja);
        return false;
    }
    const int caja = txt_Dato.key(control, -1);
    // Only keys sent to a box itself are handled; keys from a memo's viewport are left alone.
    if (event->type() != QEvent::KeyPress || caja < 0 || watched != control)
        return false;
    auto *tecla = static_cast<QKeyEvent *>(event);
    const int codigo = Codigo_Tecla(*tecla);
    // A key with no character code passes to the box untouched.
    if (codigo == 0)
        return false;
    int KeyAscii = codigo;
    txt_Dato_KeyPress(caja, KeyAscii);
    // A key set to 0 by the handler is swallowed.
    if (KeyAscii == 0)
        return true;
    if (KeyAscii != codigo) {
        // The box gets the key as the handler changed it.
        Reenviar_Tecla(control, *tecla, QString(QChar(KeyAscii)), this);
        return true;
    }
    return false;
}
