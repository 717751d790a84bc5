#include "records/frmDetalle.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/Disenio.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/Ventanas.h"
#include "link/Conversion.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "records/Detalles.h"
#include "vehicles/ColumnasPartes.h"
#include "platform/TextoSql.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <cmath>

using namespace Disenio::Truncado;

namespace {

const QString kProductos = QStringLiteral("Productos");

// The code and name of the products whose `columna` equals `valor`: the first row, or none.
std::optional<std::pair<QString, QString>> Producto(const QString &condicion, const QVariant &valor)
{
    CDatos datos;
    datos.AbrirBase(DataCS(kProductos));
    datos.AbreRegistro(QStringLiteral("SELECT CODIGO, NOMBRE FROM ") + Tabla_SQL(kProductos) + QStringLiteral(" WHERE ")
                           + condicion + QStringLiteral(" ORDER BY CODIGO"),
                       {valor});
    std::optional<std::pair<QString, QString>> r;
    if (!datos.registro.Eof())
        r = std::make_pair(datos.registro.Fields(QStringLiteral("CODIGO")).toString(),
                           datos.registro.Fields(QStringLiteral("NOMBRE")).toString());
    datos.CierraRegistro();
    datos.CerrarBase();
    return r;
}

// Sets a box's text only when it differs, so the exchange between the two lookups stops.
void fijarTexto(QComboBox *box, const QString &texto)
{
    if (box->currentText() != texto)
        box->setEditText(texto);
}

// The headings of the grid's columns.
QStringList Titulos_Tabla()
{
    return {QStringLiteral("PRODUCTO"), QStringLiteral("REMITO"), QStringLiteral("NETO"), QStringLiteral("CODIGO")};
}

} // namespace

const QColor frmDetalle::Encontrado = AZUL_ENCONTRADO;

frmDetalle::frmDetalle(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmDetalle"));
    setWindowTitle(QStringLiteral("Detalle de Productos"));
    setFixedSize(px(6810) - 6, px(3720) - 25);

    TABLA = new QTableWidget(FilasTabla - 1, 4, this);
    TABLA->setObjectName(QStringLiteral("TABLA"));
    TABLA->setGeometry(tw(120, 120, 6570, 1815));
    TABLA->verticalHeader()->hide();
    TABLA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TABLA->verticalHeader()->setDefaultSectionSize(px(255));

    auto caption = [this](const QString &texto, const QRect &r) {
        auto *l = new QLabel(texto, this);
        l->setGeometry(r);
        QFont f(QStringLiteral("Courier New"));
        f.setPointSizeF(9.75);
        f.setStyleHint(QFont::Monospace);
        l->setFont(f);
        return l;
    };
    caption(QStringLiteral("PRODUCTO:"), tw(120, 2040, 1215, 270))->setObjectName(QStringLiteral("Label1"));
    caption(QStringLiteral("CODIGO:"), tw(3480, 2040, 1215, 270))->setObjectName(QStringLiteral("Label2"));
    caption(QStringLiteral("REMITO:"), tw(120, 2520, 1215, 270))->setObjectName(QStringLiteral("Label3"));
    caption(QStringLiteral("PESO:"), tw(3480, 2520, 1215, 270))->setObjectName(QStringLiteral("Label4"));

    auto combo = [this](const QString &name, const QRect &r) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setGeometry(r);
        return c;
    };
    DBCombo_Producto = combo(QStringLiteral("DBCombo_Producto"), tw(1320, 1995, 2055, 315));
    DBCombo_Codigo = combo(QStringLiteral("DBCombo_Codigo"), tw(4680, 1995, 2010, 315));
    Text_Remito = new QLineEdit(this);
    Text_Remito->setObjectName(QStringLiteral("Text_Remito"));
    Text_Remito->setGeometry(tw(1320, 2475, 2055, 315));
    Text_Remito->setToolTip(QStringLiteral("Remito"));
    Text_Peso = new QLineEdit(this);
    Text_Peso->setObjectName(QStringLiteral("Text_Peso"));
    Text_Peso->setGeometry(tw(4680, 2475, 2010, 315));
    Text_Peso->setToolTip(QStringLiteral("Peso"));
    // The column holds 8 characters: a ninth digit would be cut to a tenfold smaller weight.
    Fijar_Largo(Text_Peso, 8);
    Text_Peso->installEventFilter(this);

    cmdUpdate = new QPushButton(QStringLiteral("Agregar"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdUpdate->setToolTip(QStringLiteral("Agregar Producto"));
    cmdUpdate->setGeometry(tw(1320, 2955, 1215, 375));
    cmdUpdate->setAutoDefault(false);
    Command1 = new QPushButton(QStringLiteral("Aceptar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Finalizar carga"));
    Command1->setGeometry(tw(4680, 2955, 1215, 375));
    Command1->setAutoDefault(false);

    // A product's name shows whole: its box takes the room the longest name needs, the remito box
    // below it keeps the column's width, the code and weight column and the grid's product
    // column move and grow as far, and the window with them.
    const int crece = std::max(0, Ancho_Para(DBCombo_Producto, QString(LARGO_NOMBRE, QLatin1Char('W')))
                                      - DBCombo_Producto->width());
    Ensanchar({DBCombo_Producto, Text_Remito, TABLA}, crece);
    Correr_A_La_Derecha({findChild<QLabel *>(QStringLiteral("Label2")), findChild<QLabel *>(QStringLiteral("Label4")),
                         DBCombo_Codigo, Text_Peso, Command1},
                        crece);
    setFixedSize(width() + crece, height());

    // The grid shows every line whole: each column takes the room its column's widest value and
    // its heading need (a name of thirty and a remito of fifteen of the widest letters, a code
    // and a net of the digits their columns keep), never less than designed, and the grid and
    // the window grow as far as the columns need.
    const QString masAnchos[][2] = {
        {QString(LARGO_PRODUCTO_DETALLE, QLatin1Char('W')), QString(LARGO_PRODUCTO_DETALLE, QLatin1Char('M'))},
        {QString(LARGO_REMITO, QLatin1Char('W')), QString(LARGO_REMITO, QLatin1Char('M'))},
        {QString(LARGO_NETO_DETALLE, QLatin1Char('9')), QString()},
        {QString(LARGO_CODIGO_DETALLE, QLatin1Char('9')), QString()}};
    const QHeaderView *encabezado = TABLA->horizontalHeader();
    const int margenTitulo = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, encabezado);
    int columnas = 0;
    for (int c = 0; c < 4; ++c) {
        int ancho = std::max(c == 0 ? px(1623) + crece : px(1624),
                             encabezado->fontMetrics().horizontalAdvance(Titulos_Tabla()[c]) + margenTitulo);
        for (const QString &texto : masAnchos[c])
            ancho = std::max(ancho, Ancho_Celda(TABLA, texto));
        anchosColumnas_ << ancho;
        columnas += ancho;
    }
    const int mas = std::max(0, columnas + 2 * TABLA->frameWidth()
                                    + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, TABLA->verticalScrollBar())
                                    - TABLA->width());
    TABLA->resize(TABLA->width() + mas, TABLA->height());
    setFixedSize(width() + mas, height());

    Label_Indice = new QLabel(this);
    Label_Indice->setObjectName(QStringLiteral("Label_Indice"));
    Label_Indice->hide();
    Label_Neto = new QLabel(this);
    Label_Neto->setObjectName(QStringLiteral("Label_Neto"));
    Label_Neto->hide();

    connect(DBCombo_Producto, &QComboBox::editTextChanged, this, &frmDetalle::Cambia_Nombre_Producto1);
    connect(DBCombo_Producto, &QComboBox::activated, this, &frmDetalle::Cambia_Nombre_Producto1);
    connect(DBCombo_Codigo, &QComboBox::editTextChanged, this, &frmDetalle::Cambia_Codigo_Producto1);
    connect(DBCombo_Codigo, &QComboBox::activated, this, &frmDetalle::Cambia_Codigo_Producto1);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmDetalle::cmdUpdate_Click);
    connect(Command1, &QPushButton::clicked, this, &frmDetalle::Command1_Click);

    Form_Load();
    // Centred by the frame it will have, before it is made: Qt's own centring of a dialog
    // stands it a title bar high under a window manager.
    Centrar_En_Duenio(this);
}

void frmDetalle::Fijar_Neto(double kg)
{
    neto_ = kg;
    Label_Neto->setText(Texto_Peso(kg));
}

void frmDetalle::Form_Load()
{
    try {
        Llena_Listas();
    } catch (const std::exception &) {
        // Without the lists the boxes still take what the operator types.
    }
    TABLA->setHorizontalHeaderLabels(Titulos_Tabla());
    for (int c = 0; c < 4; ++c) {
        TABLA->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
        TABLA->setColumnWidth(c, anchosColumnas_[c]);
    }
}

void frmDetalle::Llena_Listas()
{
    CDatos datos;
    datos.AbrirBase(DataCS(kProductos));
    datos.AbreRegistro(QStringLiteral("SELECT CODIGO, NOMBRE FROM ") + Tabla_SQL(kProductos));
    QStringList nombres, codigos;
    for (; !datos.registro.Eof(); datos.registro.MoveNext()) {
        nombres << datos.registro.Fields(QStringLiteral("NOMBRE")).toString();
        codigos << datos.registro.Fields(QStringLiteral("CODIGO")).toString();
    }
    datos.CierraRegistro();
    datos.CerrarBase();
    for (auto [box, lista] : {std::pair{DBCombo_Producto, nombres}, std::pair{DBCombo_Codigo, codigos}}) {
        const QSignalBlocker quieto(box);
        box->clear();
        box->addItems(lista);
        // A dropped list shows its longest name whole, wider than its box if need be.
        Ensanchar_Lista(box);
        box->setEditText(QString());
    }
}

void frmDetalle::Cambia_Nombre_Producto1()
{
    Fijar_Color_Letra(DBCombo_Producto, palette().color(QPalette::Text));
    try {
        const auto producto = Producto(Igual_Sin_Caso(QStringLiteral("NOMBRE")), DBCombo_Producto->currentText());
        if (!producto)
            return;
        fijarTexto(DBCombo_Codigo, producto->first);
        Fijar_Color_Letra(DBCombo_Producto, Encontrado);
    } catch (const std::exception &) {
        // A lookup that fails leaves the boxes as they are.
    }
}

void frmDetalle::Cambia_Codigo_Producto1()
{
    const std::optional<qint32> codigo = Numero_Clave(DBCombo_Codigo->currentText());
    if (!codigo)
        return;
    try {
        const auto producto = Producto(QStringLiteral("CODIGO = ?"), *codigo);
        if (producto)
            fijarTexto(DBCombo_Producto, producto->second);
    } catch (const std::exception &) {
    }
}

bool frmDetalle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text_Peso && event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        int codigo = Codigo_Tecla(*tecla);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            codigo = 13;
        if (codigo != 0) {
            Text_Peso_KeyPress(codigo);
            if (codigo == 0)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDetalle::Text_Peso_KeyPress(int &KeyAscii)
{
    Valida_Tecla(Text_Peso->text(), KeyAscii, 1);
}

void frmDetalle::cmdUpdate_Click()
{
    const Linea_Detalle linea{DBCombo_Producto->currentText(), DBCombo_Codigo->currentText(), Text_Remito->text(),
                              Text_Peso->text()};
    try {
        Agregar_Detalle(Label_Indice->text(), linea);
    } catch (const std::exception &) {
        // Nothing was stored: the boxes keep the line for another try.
        Avisar_Fallo(QStringLiteral("cmdUpdate_Click"), this, QStringLiteral("No se pudo guardar los detalles de la carga."),
                     Msg::OKOnly | Msg::Exclamation, QStringLiteral("Detalle de Productos"));
        return;
    }
    Mostrar_Lineas();
    DBCombo_Producto->setEditText(QString());
    DBCombo_Codigo->setEditText(QString());
    Text_Remito->clear();
    Text_Peso->clear();
}

void frmDetalle::Mostrar_Lineas()
{
    QList<Linea_Detalle> lineas;
    try {
        lineas = Lineas_Detalle(Label_Indice->text());
    } catch (const std::exception &) {
        return; // the grid keeps what it showed
    }
    TABLA->clearContents();
    TABLA->setRowCount(std::max<int>(FilasTabla - 1, int(lineas.size())));
    for (int f = 0; f < lineas.size(); ++f) {
        const Linea_Detalle &l = lineas[f];
        const QString celdas[] = {l.producto, l.remito, l.neto, l.codigo};
        for (int c = 0; c < 4; ++c)
            TABLA->setItem(f, c, new QTableWidgetItem(celdas[c]));
    }
}

void frmDetalle::Command1_Click()
{
    std::optional<double> suma;
    try {
        suma = Suma_Detalle(Label_Indice->text());
    } catch (const std::exception &) {
        // A sum of 0 kg would read as if no line had been entered.
        Avisar_Fallo(QStringLiteral("Command1_Click"), this, QStringLiteral("No se pudo leer los detalles de la carga."),
                     Msg::OKOnly | Msg::Exclamation, QStringLiteral("Salir"));
    }
    if (MsgBox(QStringLiteral("Desea finalizar la carga de productos?"), Msg::YesNo | Msg::Information | Msg::DefaultButton2,
               QStringLiteral("Salir"))
        != Msg::Yes)
        return;
    if (suma) {
        const std::optional<double> desvio = Desvio_Detalle(*suma, neto_);
        if (desvio && Desvio_Excesivo(*desvio)
            && MsgBox(QStringLiteral("Se han ingresado ") + Texto_Numero(std::nearbyint(*suma))
                          + QStringLiteral(" kg\nEl peso neto es ") + Texto_Peso(neto_)
                          + QStringLiteral(" kg\nDesea continuar de todos modos?"),
                      Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Salir"))
                   != Msg::Yes)
            return;
    }
    terminado_ = true;
    accept();
}

void frmDetalle::reject()
{
    if (terminado_)
        QDialog::reject();
}

void frmDetalle::closeEvent(QCloseEvent *event)
{
    if (terminado_) {
        QDialog::closeEvent(event);
        return;
    }
    // The window asks for no close box, yet some window managers draw one all the same: it
    // finishes the load as "Aceptar" does, questions included, rather than do nothing.
    event->ignore();
    Command1_Click();
}
