/*
 * Builds and lays out the dialog that both totals windows share, and loads its data once, on the
 * first show or exec. The constructor places the grid, the four figure boxes with their labels,
 * and the export box relative to the grid's top. Subclasses then add buttons through Boton, which
 * lays out the whole row again on each call, wire them with Conectar, and call Acomodar once the
 * grid can give its widths. Design sizes are twips divided by 15 into pixels. diseno_ keeps the
 * fixed client size, which Ensanchar_Ventana and Abrir_Espacio only change through setFixedSize.
 * setVisible and exec call Form_Load once, keep its outcome, and never show a window whose load
 * failed.
 */
#include "records/VentanaTotales.h"

#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Ventanas.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// 7050 / 15 gives 470 pixels, the starting width of diseno_; Acomodar's grid margin is derived
// from it as well.
const int ANCHO_VENTANA = 7050; // client width, twips

QLineEdit *Caja(QWidget *parent, const char *name, const QRect &lugar)
{
    auto *caja = new QLineEdit(parent);
    caja->setObjectName(QString::fromLatin1(name));
    caja->setReadOnly(true);
    caja->setGeometry(lugar);
    return caja;
}

QLabel *Rotulo(QWidget *parent, const char *name, const QString &caption, const QRect &lugar)
{
    auto *rotulo = new QLabel(caption, parent);
    rotulo->setObjectName(QString::fromLatin1(name));
    rotulo->setGeometry(lugar);
    return rotulo;
}

} // namespace

VentanaTotales::VentanaTotales(const QString &name, const QString &caption, int arriba, int alto, QWidget *parent)
    : QDialog(parent), diseno_(ANCHO_VENTANA / 15, alto / 15), arriba_(arriba)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // diseno_ is the one record of the client size; every later widening or growth starts from it
    // and reapplies it here.
    setFixedSize(diseno_);
    // The places and sizes are those of a window in an 8-point font.
    QFont letra = font();
    letra.setPointSize(8);
    setFont(letra);

    Tabla = new RejillaTotales(this);
    Tabla->setGeometry(5, arriba, 6600 / 15, 2055 / 15);
    // The layout places these controls for a grid top of 8 pixels. With arriba 40, d is 32, so
    // Label4 stands at y 182.
    const int d = arriba - 8; // everything under the grid moves with it
    Label4 = Rotulo(this, "Label4", QStringLiteral("Producto:"), {8, 150 + d, 80, 16});
    txtProducto = Caja(this, "txtProducto", {8, 168 + d, 2200 / 15, 20});
    Label3 = Rotulo(this, "Label3", QStringLiteral("Ingreso:"), {168, 152 + d, 45, 16});
    txtIngreso = Caja(this, "txtIngreso", {215, 150 + d, 1000 / 15, 20});
    Label1 = Rotulo(this, "Label1", QStringLiteral("Egreso:"), {168, 174 + d, 45, 16});
    txtEgreso = Caja(this, "txtEgreso", {215, 172 + d, 1000 / 15, 20});
    Label2 = Rotulo(this, "Label2", QStringLiteral("Neto:"), {300, 152 + d, 33, 16});
    txtNeto = Caja(this, "txtNeto", {335, 150 + d, 1050 / 15, 20});
    lblEtiqueta = Rotulo(this, "lblEtiqueta", QString(), {8, 203 + d, 185, 16});
    lblEtiqueta->hide();
    // The export box sits 44 pixels below the grid's top, over the grid; Ensanchar_Ventana centres
    // it horizontally later.
    cuadro_ = Crear_Cuadro_Exportacion(this, {51, arriba + 44, 5520 / 15, 735 / 15});
    CUADRO = cuadro_.CUADRO;
    Label6 = cuadro_.Label;
    BARRA = cuadro_.BARRA;
}

QPushButton *VentanaTotales::Boton(const char *name, const QString &caption)
{
    auto *boton = new QPushButton(caption, this);
    boton->setObjectName(QString::fromLatin1(name));
    boton->setAutoDefault(false);
    // Every call places the whole row again, so the row stays right-aligned and the newest button
    // is the rightmost.
    botones_ << boton;
    Colocar_Botones();
    return boton;
}

void VentanaTotales::Colocar_Botones()
{
    const int ancho = 975 / 15, alto = 300 / 15, espacio = 3;
    // With three buttons of 65 pixels and a width of 470: x = 470 - 4 - 195 - 6 = 265. The buttons
    // stand at 265, 333 and 401, and the last ends 4 pixels from the edge.
    int x = diseno_.width() - 4 - int(botones_.size()) * ancho - int(botones_.size() - 1) * espacio;
    for (QPushButton *b : std::as_const(botones_)) {
        // The row's height follows arriba_, so it stays 192 pixels under the grid's top after
        // Abrir_Espacio.
        b->setGeometry(x, arriba_ + 192, ancho, alto);
        x += ancho + espacio;
    }
}

void VentanaTotales::Acomodar()
{
    const auto ensanchar = [](QLineEdit *caja, const QString &texto) {
        // mas is clamped at 0, so a box only grows and never shrinks below its design width.
        const int mas = std::max(0, Ancho_Para(caja, texto) - caja->width());
        caja->resize(caja->width() + mas, caja->height());
        return mas;
    };
    const auto correr = [](std::initializer_list<QWidget *> controles, int mas) {
        for (QWidget *control : controles)
            control->move(control->x() + mas, control->y());
    };
    // The product box grows first, and every control to its right moves by the same amount.
    correr({Label3, txtIngreso, Label1, txtEgreso, Label2, txtNeto}, ensanchar(txtProducto, Texto_Mas_Ancho(1)));
    // Only Ingreso's growth moves Neto. Egreso stands under Ingreso with the same width and text,
    // so it grows alike. Neto is rightmost, so its growth moves nothing.
    const int total = ensanchar(txtIngreso, Texto_Mas_Ancho(2));
    ensanchar(txtEgreso, Texto_Mas_Ancho(2));
    ensanchar(txtNeto, Texto_Mas_Ancho(2));
    correr({Label2, txtNeto}, total);

    // The grid keeps its design's margin either side, the boxes the left one on their right.
    const int margenRejilla = (ANCHO_VENTANA - 6890) / 2 / 15, margenCajas = txtProducto->x();
    // The window takes the larger of the grid's needed width plus both margins and the boxes'
    // right edge plus 8.
    Ensanchar_Ventana(std::max(Tabla->Ancho_Necesario() + 2 * margenRejilla, txtNeto->geometry().right() + 1 + margenCajas));
}

void VentanaTotales::Ensanchar_Ventana(int ancho)
{
    // Never narrower than the current width, so a smaller request only lays out the grid, buttons
    // and export box again.
    diseno_.setWidth(std::max(diseno_.width(), ancho));
    setFixedSize(diseno_);
    Tabla->Ubicar(diseno_.width());
    Colocar_Botones();
    // Centred horizontally in the new width; its y is kept.
    CUADRO->move((diseno_.width() - CUADRO->width()) / 2, CUADRO->y());
}

QSize VentanaTotales::Exterior_Disenio() const
{
    // The frame adds (7140 - 7050) / 15 = 6 pixels of width and 375 / 15 = 25 of height.
    return diseno_ + QSize(7140 - ANCHO_VENTANA, 375) / 15;
}

int VentanaTotales::Ancho_Posible() const
{
    const QScreen *pantalla = screen();
    // With no screen, the current inside width comes back, so the window will not be widened.
    return pantalla ? pantalla->availableGeometry().width() - (Exterior_Disenio().width() - diseno_.width()) : diseno_.width();
}

void VentanaTotales::Abrir_Espacio(int y, int alto)
{
    // A zero height would only reapply the same size.
    if (alto == 0)
        return;
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!control->isWindow() && control->y() >= y)
            control->move(control->x(), control->y() + alto);
    // arriba_ grows by alto whatever y is, so the buttons placed later shift as the moved ones
    // did.
    arriba_ += alto;
    diseno_.setHeight(diseno_.height() + alto);
    setFixedSize(diseno_);
}

void VentanaTotales::Conectar()
{
    connect(cmdTotales, &QPushButton::clicked, this, [this] { cmdTotales_Click(); });
    connect(cmdFiltro, &QPushButton::clicked, this, [this] { cmdFiltro_Click(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
    connect(Tabla, &RejillaTotales::Click, this, [this] { Tabla_Click(); });
}

QComboBox *VentanaTotales::Combo(const char *name, const QRect &lugar)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setGeometry(lugar);
    return combo;
}

int VentanaTotales::Elegir_Fila_Pulsada()
{
    const int fila = Tabla->Row();
    // A row below 1 leaves the highlight, Tag and current cell unchanged.
    if (fila < 1)
        return fila;
    Tabla->Normal_Tag();
    Tabla->Resaltar(fila);
    // Tag keeps the chosen row's number as text.
    Tabla->Tag = QString::number(fila);
    Tabla->setCurrent(fila, 1);
    return fila;
}

void VentanaTotales::Mostrar_Cifras(const QString &producto, int fila)
{
    txtProducto->setText(producto);
    // Grid columns 2, 3 and 4 hold the ingreso, egreso and neto figures.
    txtIngreso->setText(Tabla->TextMatrix(fila, 2));
    txtEgreso->setText(Tabla->TextMatrix(fila, 3));
    txtNeto->setText(Tabla->TextMatrix(fila, 4));
}

bool VentanaTotales::Elegir_Producto(const QString &producto)
{
    Tabla->Normal_Tag();
    // The search starts at row 1, past the heading, and the first matching name wins.
    for (int fila = 1; fila < Tabla->Rows(); ++fila) {
        if (Tabla->TextMatrix(fila, 1) != producto)
            continue;
        Tabla->Resaltar(fila);
        Mostrar_Cifras(producto, fila);
        Tabla->Tag = QString::number(fila);
        Tabla->setCurrent(fila, 0);
        return true;
    }
    return false;
}

void VentanaTotales::Seguir_Producto(const QString &producto)
{
    Vaciar_Cifras();
    // An empty name leaves the boxes cleared without searching the grid.
    if (!producto.isEmpty())
        Elegir_Producto(producto);
}

void VentanaTotales::Vaciar_Cifras()
{
    for (QLineEdit *caja : {txtProducto, txtIngreso, txtEgreso, txtNeto})
        caja->clear();
}

void VentanaTotales::Elegir_Texto(QComboBox *combo, const QString &texto, const std::function<void()> &cambio)
{
    // The text already shown would not change when set again, so the handler is run directly.
    if (combo->currentText() == texto)
        cambio();
    else
        combo->setEditText(texto);
}

bool VentanaTotales::Intentar(const QString &rutina, const std::function<void()> &accion)
{
    // Only RuntimeError is caught; any other exception passes on to the caller.
    try {
        accion();
        return true;
    } catch (const RuntimeError &) {
        Referencia_Incorrecta(rutina, this);
        return false;
    }
}

bool VentanaTotales::cargar()
{
    // Form_Load runs at most once per window; a failed load stays failed for every later show.
    if (!cargado_) {
        cargado_ = true;
        fallida_ = !Form_Load();
    }
    return !fallida_;
}

void VentanaTotales::setVisible(bool visible)
{
    // Returning before QDialog::setVisible keeps a failed window hidden; hiding always passes
    // through.
    if (visible && !cargar())
        return;
    // Centred by the frame it will have, before it is made: Qt's own centring of a dialog
    // stands it a title bar high under a window manager.
    if (visible && !isVisible())
        Centrar_En_Duenio(this);
    QDialog::setVisible(visible);
    // Runs on every call that shows, even when the window was already visible.
    if (visible)
        Form_Activate();
}

int VentanaTotales::exec()
{
    // The modal loop is never entered; the caller gets Rejected at once.
    if (!cargar()) {
        setResult(Rejected);
        return Rejected;
    }
    return QDialog::exec();
}

bool VentanaTotales::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void Fijar_Tamanio_Exterior(QWidget *ventana, QSize exterior, const QRect &area)
{
    // The frame is what the window's outer size exceeds its inside by, so exterior minus frame is
    // the fixed inside size.
    const QSize marco = ventana->frameGeometry().size() - ventana->geometry().size();
    ventana->setFixedSize(exterior - marco);
    Centrar_En(ventana, area);
}

void Agregar_Ordenado(QComboBox *combo, const QString &texto)
{
    int lugar = 0;
    // The text goes before the first item it precedes. Items equal to it keep their place ahead.
    // With "Ana" and "Luis", "Beto" goes at 1.
    while (lugar < combo->count() && !Nombre_Antes(texto, combo->itemText(lugar)))
        ++lugar;
    combo->insertItem(lugar, texto);
}
