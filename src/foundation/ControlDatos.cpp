/*
 * Keeps a record window's rows in one of two modes, chosen by whether Orden is set: a Recordset
 * read whole, or a ListaPaginada read a page at a time, which may be counted on a Contador and
 * explored by an Exploracion while the window is idle. Every public move dispatches to the chosen
 * mode and ends in Movido, which pauses exploration and raises MoveComplete. The arrow buttons go
 * through Flecha, which asks Antes_De_Mover first and swallows RuntimeError. Conectar keeps one
 * connection per window, reopening it only when the connection string changed or the file was
 * replaced; Renovar reads the rows again and finds the same row after a replacement.
 */
#include "foundation/ControlDatos.h"

#include "foundation/Contador.h"
#include "foundation/Disenio.h"
#include "foundation/Exploracion.h"
#include "platform/RuntimeError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// With no focus policy, clicking an arrow leaves keyboard focus on whatever widget had it.
QToolButton *flecha(QWidget *parent, const char *name, Qt::ArrowType arrow)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

void Fallar_Registro_Ausente()
{
    throw RuntimeError(REGISTRO_AUSENTE, ErrorDatos::SinRegistroActual);
}

bool Es_Registro_Ausente(const std::exception &error)
{
    const auto *e = dynamic_cast<const RuntimeError *>(&error);
    // Only a RuntimeError whose number and text both match counts; a RuntimeError with the same
    // number but other text does not.
    return e && e->number() == ErrorDatos::SinRegistroActual && e->description() == REGISTRO_AUSENTE;
}

ControlDatos::ControlDatos(const QString &name, QWidget *parent)
    : QWidget(parent), exploracion_(new Exploracion(lista_, this))
{
    setObjectName(name);
    cmdPrimero = flecha(this, "cmdPrimero", Qt::LeftArrow);
    // The text-only style shows "|<" and ">|" instead of a bare arrow, so the first and last
    // buttons differ from previous and next.
    cmdPrimero->setText(QStringLiteral("|<"));
    cmdPrimero->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdAnterior = flecha(this, "cmdAnterior", Qt::LeftArrow);
    cmdSiguiente = flecha(this, "cmdSiguiente", Qt::RightArrow);
    cmdUltimo = flecha(this, "cmdUltimo", Qt::RightArrow);
    cmdUltimo->setText(QStringLiteral(">|"));
    cmdUltimo->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setFrameShape(QFrame::StyledPanel);
    // The caption takes the room between the arrows, whatever its text.
    lblCaption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    bar->addWidget(cmdPrimero);
    bar->addWidget(cmdAnterior);
    bar->addWidget(lblCaption, 1);
    bar->addWidget(cmdSiguiente);
    bar->addWidget(cmdUltimo);

    // The first and last arrows call the public moves; previous and next use Anterior and
    // Siguiente, which stop at the ends.
    connect(cmdPrimero, &QToolButton::clicked, this, [this] { Flecha(&ControlDatos::MoveFirst); });
    connect(cmdAnterior, &QToolButton::clicked, this, [this] { Flecha(&ControlDatos::Anterior); });
    connect(cmdSiguiente, &QToolButton::clicked, this, [this] { Flecha(&ControlDatos::Siguiente); });
    connect(cmdUltimo, &QToolButton::clicked, this, [this] { Flecha(&ControlDatos::MoveLast); });
}

void ControlDatos::Refresh()
{
    Releer();
    emit MoveComplete();
}

void ControlDatos::Releer()
{
    // The old rows and the list are closed before Conectar, which may close and reopen the
    // connection they read through.
    if (registros_.IsOpen())
        registros_.Close();
    exploracion_->Parar();
    // A new list is explored again unless Detener_Exploracion is called anew.
    exploracionDetenida_ = false;
    lista_.Close();
    Conectar();
    if (Paginada()) {
        // This exists only after Contar_Aparte. CountComplete is raised whether or not exploration
        // starts.
        if (contador_)
            lista_.Contar_Aparte(contador_, ConnectionString, [this] {
                // The steps learn the places of rows the count tells, unless a view walks a copy.
                if (Explorar_En_Reposo && !exploracionDetenida_)
                    exploracion_->Empezar();
                emit CountComplete();
            });
        lista_.Abrir(conexion_, RecordSource, Orden, Valores, En_Orden, Valores_En_Orden);
        // When the count is already known after Abrir, exploration starts here; otherwise the
        // count's callback starts it.
        if (Explorar_En_Reposo && lista_.Contada())
            exploracion_->Empezar();
    } else {
        registros_.Open(RecordSource, conexion_, Valores);
        // A statement that yields no rowset fails with ErrorDatos::Cerrado, leaving no rows open.
        if (!registros_.IsOpen())
            throw RuntimeError(QStringLiteral("La consulta no devuelve filas."), ErrorDatos::Cerrado);
    }
}

void ControlDatos::Conectar()
{
    // The same string on a file not replaced keeps the open connection; a different string, or a
    // replaced file, closes it and opens again.
    if (conexion_.IsOpen() && conexionAbierta_ == ConnectionString && !conexion_.Archivo_Reemplazado())
        return;
    if (conexion_.IsOpen())
        conexion_.Close();
    conexion_.Open(ConnectionString);
    // Remembered so that the next Conectar can tell whether the string changed.
    conexionAbierta_ = ConnectionString;
}

bool ControlDatos::Reemplazada() const
{
    return conexion_.IsOpen() && conexion_.Archivo_Reemplazado();
}

bool ControlDatos::Renovar(const QString &clave)
{
    if (!Reemplazada())
        return true;
    // The key is read from the current row now, because the rereading in the other overload closes
    // these rows.
    return Renovar(clave, Paginada() ? lista_.Fields(clave) : registros_.Fields(clave));
}

bool ControlDatos::Renovar(const QString &clave, const QVariant &valor)
{
    if (!Reemplazada())
        return true;
    Releer();
    if (Paginada())
        return lista_.Ubicar(Identificador(clave) + QStringLiteral(" = ?"), {valor});
    // Scans from the first row; on no match the rows are left past the end and the result is
    // false.
    if (registros_.RecordCount() > 0)
        for (registros_.MoveFirst(); !registros_.Eof(); registros_.MoveNext())
            if (registros_.Fields(clave) == valor)
                return true;
    return false;
}

void ControlDatos::Contar_Aparte()
{
    // Created once and owned by this control, so later calls only prepare the same Contador again.
    if (!contador_)
        contador_ = new Contador(this);
    // The engine reads the table's description on the new connection now, not at the first count.
    contador_->Preparar(ConnectionString, RecordSource, Valores);
}

bool ControlDatos::Contada() const
{
    // True for a Recordset or a closed list, since Cantidad then has nothing to wait for.
    return !Paginada() || !lista_.IsOpen() || lista_.Contada();
}

void ControlDatos::Al_Pie()
{
    const int alto = Disenio::Truncado::px(330);
    // Needs a parent widget; the control spans its full width and sits against its bottom edge.
    setGeometry(0, parentWidget()->height() - alto, parentWidget()->width(), alto);
}

void ControlDatos::Detener_Exploracion()
{
    // The flag is set before stopping, so the count's callback does not start exploration again
    // until Seguir_Exploracion.
    exploracionDetenida_ = true;
    exploracion_->Parar();
}

void ControlDatos::Seguir_Exploracion()
{
    exploracionDetenida_ = false;
    // Resumes only for a paged list with Explorar_En_Reposo set.
    if (Paginada() && Explorar_En_Reposo)
        exploracion_->Empezar();
}

void ControlDatos::Cerrar()
{
    exploracion_->Parar();
    if (registros_.IsOpen())
        registros_.Close();
    lista_.Close();
    if (conexion_.IsOpen())
        conexion_.Close();
    // Cleared so that no connection string matches a connection that is closed.
    conexionAbierta_.clear();
}

void ControlDatos::MoveFirst()
{
    Paginada() ? lista_.MoveFirst() : registros_.MoveFirst();
    Movido();
}

void ControlDatos::MoveLast()
{
    Paginada() ? lista_.MoveLast() : registros_.MoveLast();
    Movido();
}

void ControlDatos::MoveNext()
{
    Paginada() ? lista_.MoveNext() : registros_.MoveNext();
    Movido();
}

void ControlDatos::MovePrevious()
{
    Paginada() ? lista_.MovePrevious() : registros_.MovePrevious();
    Movido();
}

void ControlDatos::SetAbsolutePosition(int posicion)
{
    Paginada() ? lista_.SetAbsolutePosition(posicion) : registros_.SetAbsolutePosition(posicion);
    Movido();
}

void ControlDatos::Movido()
{
    // A move is the user's: the steps wait.
    exploracion_->Pausar();
    // The row is read before the window shows it and its counter: a read that finds fewer rows
    // than the count (deleted by another workstation) corrects the count first.
    if (Paginada() && lista_.IsOpen() && !lista_.Vacia()) {
        try {
            // At Bof or Eof there is no current row to read.
            if (!lista_.Bof() && !lista_.Eof())
                lista_.Fila();
        } catch (const std::exception &) {
            // The window shows no row, as it would reading it itself.
        }
    }
    emit MoveComplete();
}

bool ControlDatos::Bof() const
{
    return Paginada() ? lista_.Bof() : registros_.Bof();
}

bool ControlDatos::Eof() const
{
    return Paginada() ? lista_.Eof() : registros_.Eof();
}

void ControlDatos::Anterior()
{
    // On the first row, MovePrevious reaches Bof and MoveFirst brings it back, so "previous" on
    // row 1 stays on row 1.
    if (!Bof())
        Paginada() ? lista_.MovePrevious() : registros_.MovePrevious();
    if (Bof())
        Paginada() ? lista_.MoveFirst() : registros_.MoveFirst();
    Movido();
}

void ControlDatos::Siguiente()
{
    if (!Eof())
        Paginada() ? lista_.MoveNext() : registros_.MoveNext();
    // On the last row, MoveNext reaches Eof and MoveLast returns, so "next" there stays put.
    if (Eof())
        Paginada() ? lista_.MoveLast() : registros_.MoveLast();
    Movido();
}

void ControlDatos::Flecha(void (ControlDatos::*mover)())
{
    // A refusal moves nothing and raises no MoveComplete.
    if (Antes_De_Mover && !Antes_De_Mover())
        return;
    try {
        // Whether there are rows is known without a count under way, which the move may not need.
        if (Paginada() ? lista_.IsOpen() && !lista_.Vacia() : Cantidad() > 0)
            (this->*mover)();
    } catch (const RuntimeError &) {
        // An arrow that cannot move leaves the rows where they are.
    }
}

bool ControlDatos::Hay_Registro() const
{
    if (Paginada())
        return lista_.IsOpen() && !lista_.Vacia() && !lista_.Bof() && !lista_.Eof();
    // The markers for no current row are all negative, so only a real place is above 0.
    return Posicion() > 0;
}

int ControlDatos::Posicion() const
{
    if (Paginada())
        return lista_.IsOpen() && !lista_.Vacia() ? lista_.AbsolutePosition() : -1;
    if (Cantidad() == 0)
        return -1;
    return registros_.AbsolutePosition();
}

int ControlDatos::Cantidad() const
{
    if (Paginada())
        return lista_.IsOpen() ? lista_.RecordCount() : 0;
    return registros_.IsOpen() ? registros_.RecordCount() : 0;
}

QString ControlDatos::Caption() const
{
    return caption_;
}

void ControlDatos::setCaption(const QString &caption)
{
    caption_ = caption;
    Mostrar_Caption();
}

void ControlDatos::Mostrar_Caption()
{
    // A caption wider than its room loses its end rather than both ends, so the record counter
    // at its start stays readable; the whole caption is the tooltip.
    const int ancho = lblCaption->contentsRect().width() - 2 * lblCaption->margin();
    const QString visible = lblCaption->fontMetrics().elidedText(caption_, Qt::ElideRight, ancho);
    lblCaption->setText(visible);
    // When the whole caption fits, the tooltip is emptied so that none shows.
    lblCaption->setToolTip(visible == caption_ ? QString() : caption_);
}

void ControlDatos::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout has given the caption its new room.
    Mostrar_Caption();
}
