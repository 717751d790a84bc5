/*
 * Totals by product, all weighings over all time or over a range of completion dates. Form_Load
 * fills the hidden product combo and the table and sets Primera_Vez, and the first activation then
 * chooses the combo's first product. The filter rebuilds the combo from the range's rows only.
 * Choosing a row, or a product in the combo, goes through Cambia_Lista_Producto. The event filter
 * swallows every typed key aimed at the combo, so it changes only through its list or by code.
 */
#include "records/frmTotProducto.h"

#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Ventanas.h"
#include "foundation/frmFiltro.h"
#include "platform/RuntimeError.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

frmTotProducto::frmTotProducto(QWidget *parent)
    : VentanaTotales(QStringLiteral("frmTotProducto"), QStringLiteral("Totales por Productos"), 8, 3375, parent)
{
    cmdTotales = Boton("cmdTotales", QStringLiteral("Totales"));
    cmdFiltro = Boton("cmdFiltro", QStringLiteral("Filtro"));
    cmdImprimir = Boton("cmdImprimir", QStringLiteral("Exportar"));

    DBCombo_Producto = Combo("DBCombo_Producto", {100, 230, 2835 / 15, 22});
    DBCombo_Producto->hide();
    Vigilar(DBCombo_Producto, this);
    Label5 = new QLabel(QStringLiteral("Buscar Producto:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(8, 233, 90, 16);
    Label5->hide();

    Acomodar();
    Conectar();
    connect(DBCombo_Producto, &QComboBox::editTextChanged, this, &frmTotProducto::DBCombo_Producto_Change);
    connect(DBCombo_Producto, &QComboBox::activated, this, &frmTotProducto::DBCombo_Producto_Click);
}

bool frmTotProducto::Form_Load()
{
    return Intentar(QStringLiteral("Form_Load"), [this] {
        Llena_Lista_Productos();
        Carga_Tabla();
        // Set only once both steps returned without throwing, so the first activation picks a
        // product only for a list that got loaded.
        Primera_Vez = true;
    });
}

void frmTotProducto::Form_Activate()
{
    if (!Primera_Vez)
        return;
    // Cleared before the choice, so an activation caused by what the choice opens does not choose
    // again.
    Primera_Vez = false;
    if (DBCombo_Producto->count() > 0)
        Elegir_Texto(DBCombo_Producto, DBCombo_Producto->itemText(0), [this] { DBCombo_Producto_Click(); });
}

void frmTotProducto::Llena_Lista_Productos()
{
    const QStringList productos = Productos_Del_Reporte();
    // Blocked so that clearing and refilling fire no DBCombo_Producto_Change, which would choose a
    // product for each step.
    const QSignalBlocker quieto(DBCombo_Producto);
    DBCombo_Producto->clear();
    DBCombo_Producto->addItems(productos);
}

void frmTotProducto::Carga_Tabla()
{
    const Totales totales = Totales_Por_Producto({});
    Tabla->Ubicar(diseno_.width());
    Tabla->Limpiar();
    Tabla->setRows(200);
    Tabla->Llenar(totales, true);
    Tabla->setCurrent(1, 0);
}

void frmTotProducto::cmdTotales_Click()
{
    Intentar(QStringLiteral("cmdTotales_Click"), [this] {
        // Read before the table is reloaded, so the reloaded figures follow the same product.
        const QString mostrado = txtProducto->text();
        Carga_Tabla();
        lblEtiqueta->hide();
        Seguir_Producto(mostrado);
    });
}

void frmTotProducto::cmdFiltro_Click()
{
    const Condicion rango = Arma_Filtro(QStringLiteral("FECHA_2"), frmFiltro::TipoFecha);
    if (rango.vacia())
        return;
    Totales totales;
    try {
        totales = Totales_Por_Producto(rango);
    } catch (const RuntimeError &) {
        Referencia_Incorrecta(QStringLiteral("cmdFiltro_Click"), this);
        // On a failed range query the table and the combo stay as they were.
        return;
    }
    Tabla->setRows(150);
    Tabla->Limpiar();
    Tabla->Tag.clear();
    {
        const QSignalBlocker quieto(DBCombo_Producto);
        DBCombo_Producto->clear();
        // The combo then offers only the range's products, kept in order by Agregar_Ordenado.
        for (const FilaTotal &fila : totales.filas)
            Agregar_Ordenado(DBCombo_Producto, fila.nombre.toString());
    }
    Tabla->Llenar(totales, false);
    Tabla->setCurrent(1, 0);
    lblEtiqueta->setText(Texto_Rango());
    lblEtiqueta->show();
    Seguir_Producto(txtProducto->text());
}

void frmTotProducto::Seguir_Producto(const QString &producto)
{
    if (!producto.isEmpty()) {
        // Blocked so that setting the text does not run DBCombo_Producto_Change, which would
        // choose the product a second time.
        const QSignalBlocker quieto(DBCombo_Producto);
        DBCombo_Producto->setEditText(producto);
    }
    VentanaTotales::Seguir_Producto(producto);
}

void frmTotProducto::cmdImprimir_Click()
{
    Exportar_Totales(*Tabla, cuadro_, QStringLiteral("TOTPRO.xlsx"),
                     [this](const QString &titulo) -> std::optional<QString> {
                         // With no range shown, the export gets no title of its own.
                         if (lblEtiqueta->isHidden())
                             return std::nullopt;
                         return titulo + QStringLiteral("  ") + lblEtiqueta->text();
                     });
}

void frmTotProducto::Cambia_Lista_Producto()
{
    Elegir_Producto(DBCombo_Producto->currentText());
}

void frmTotProducto::Tabla_Click()
{
    const int fila = Elegir_Fila_Pulsada();
    if (fila < 1)
        return;
    // The product's selection decides the row that stays highlighted: the first of its name.
    Elegir_Texto(DBCombo_Producto, Tabla->TextMatrix(fila, 1), [this] { Cambia_Lista_Producto(); });
}

void frmTotProducto::DBCombo_Producto_Change()
{
    Cambia_Lista_Producto();
}

void frmTotProducto::DBCombo_Producto_Click()
{
    Cambia_Lista_Producto();
}

void frmTotProducto::DBCombo_Producto_KeyPress(int &KeyAscii)
{
    // Zeroing every key makes eventFilter swallow each key press that carries text. Keys without
    // text, such as the arrows, still reach the combo.
    KeyAscii = 0;
}

void frmTotProducto::done(int result)
{
    // Closing sets the screen's mouse pointer back to the default.
    Restaurar_Puntero();
    VentanaTotales::done(result);
}

bool frmTotProducto::eventFilter(QObject *watched, QEvent *event)
{
    if (Control_De(watched) == DBCombo_Producto && event->type() == QEvent::KeyPress
        && !static_cast<QKeyEvent *>(event)->text().isEmpty()) {
        // Only the first character of the event's text counts; an empty text never gets here.
        int KeyAscii = static_cast<QKeyEvent *>(event)->text().at(0).unicode();
        DBCombo_Producto_KeyPress(KeyAscii);
        if (KeyAscii == 0)
            return true;
    }
    return VentanaTotales::eventFilter(watched, event);
}
