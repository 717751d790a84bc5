#include "records/frmTOTCLI.h"

#include "foundation/Controles.h"
#include "foundation/DatosLog.h"
#include "foundation/frmFiltro.h"
#include "platform/Centrado.h"
#include "platform/RuntimeError.h"
#include "platform/Textos.h"
#include "records/EnLineas.h"
#include "records/Exportacion.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// The room beside a product label that the chart wants within the product's width, lying along
// the axis and upright, in pixels; a label with less is cut.
constexpr int kHolguraALoLargo = 32;
constexpr int kHolguraDePie = 12;
// How the chart lays its products' axis out: the share of the height below its title and above
// its legend the axis may take, the gaps beside its labels and its title, in pixels, and a
// pixel's margin for rounding; the least letter the labels shrink to, in points.
constexpr qreal kPorcionEje = 0.4;
constexpr qreal kRellenoEtiqueta = 4;
constexpr qreal kRellenoTitulo = 2;
constexpr qreal kHolguraEje = 3;
constexpr qreal kLetraMenor = 6;
// The pixels a title's line keeps clear of its room's edges, for rounding.
constexpr qreal kHolguraTitulo = 3;
// The width the design gives the client's box, in pixels.
constexpr int kAnchoCliente = 2835 / 15;

// The height a read-only text box `ancho` pixels wide needs to show `texto` whole, on the lines
// it breaks it into.
int Alto_Para(const QTextEdit *caja, const QString &texto, int ancho)
{
    QTextDocument documento;
    documento.setDefaultFont(caja->font());
    documento.setDocumentMargin(caja->document()->documentMargin());
    documento.setDefaultTextOption(caja->document()->defaultTextOption());
    documento.setPlainText(texto);
    const int marco = 2 * caja->frameWidth();
    documento.setTextWidth(ancho - marco);
    return int(std::ceil(documento.size().height())) + marco;
}

} // namespace

GraficoTotales::GraficoTotales(QWidget *parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("Grafico"));
    setRenderHint(QPainter::Antialiasing);
    // The view never scrolls the chart itself: the scroll bar moves the products along their axis.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Desplazamiento = new QScrollBar(Qt::Horizontal, this);
    Desplazamiento->setObjectName(QStringLiteral("Desplazamiento"));
    Desplazamiento->hide();
    connect(Desplazamiento, &QScrollBar::valueChanged, this, &GraficoTotales::Desplazar);
}

void GraficoTotales::mousePressEvent(QMouseEvent *event)
{
    QChartView::mousePressEvent(event);
    emit Click();
}

void GraficoTotales::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    Ajustar();
}

void GraficoTotales::Ajustar()
{
    // The chart fills the view above the scroll bar's room, so nothing of it lies out of sight.
    chart()->resize(viewport()->size());
    setSceneRect(chart()->geometry());
    const int alto = Desplazamiento->sizeHint().height();
    const int borde = frameWidth();
    Desplazamiento->setGeometry(borde, height() - borde - alto, width() - 2 * borde, alto);
    Mostrar_Titulo();
}

void GraficoTotales::Fijar_Titulo(const QString &titulo)
{
    titulo_ = titulo;
    Mostrar_Titulo();
}

void GraficoTotales::Mostrar_Titulo()
{
    // The chart cuts a title wider than its room short with dots: a longer one takes as many
    // lines as it needs, within the chart's and its background's margins.
    qreal izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
    chart()->layout()->getContentsMargins(&izquierda, &arriba, &derecha, &abajo);
    const qreal ancho = chart()->size().width() - izquierda - derecha - chart()->margins().left()
                        - chart()->margins().right() - kHolguraTitulo;
    const QStringList lineas = En_Lineas(titulo_, QFontMetricsF(chart()->titleFont()), ancho);
    if (lineas.size() == 1) {
        chart()->setTitle(titulo_);
        return;
    }
    QStringList escritas;
    for (const QString &linea : lineas)
        escritas << linea.toHtmlEscaped();
    chart()->setTitle(QStringLiteral("<div align=\"center\">%1</div>").arg(escritas.join(QStringLiteral("<br>"))));
}

void GraficoTotales::Mostrar_Productos(int visibles)
{
    const auto *productos = qobject_cast<QBarCategoryAxis *>(chart()->axes(Qt::Horizontal).value(0));
    const int cantidad = productos ? int(productos->count()) : 0;
    const bool desplazar = visibles > 0 && visibles < cantidad;
    visibles_ = desplazar ? visibles : cantidad;
    {
        const QSignalBlocker quieto(Desplazamiento);
        Desplazamiento->setRange(0, cantidad - visibles_);
        Desplazamiento->setPageStep(std::max(visibles_, 1));
    }
    if (desplazar == Desplazamiento->isHidden()) {
        Desplazamiento->setVisible(desplazar);
        setViewportMargins(0, 0, 0, desplazar ? Desplazamiento->sizeHint().height() : 0);
        Ajustar();
    }
    Desplazar(Desplazamiento->value());
}

void GraficoTotales::Desplazar(int primero)
{
    auto *productos = qobject_cast<QBarCategoryAxis *>(chart()->axes(Qt::Horizontal).value(0));
    if (!productos || productos->count() == 0)
        return;
    const QStringList categorias = productos->categories();
    productos->setRange(categorias.value(primero), categorias.value(primero + visibles_ - 1));
}

frmTOTCLI::frmTOTCLI(QWidget *parent)
    : VentanaTotales(QStringLiteral("frmTOTCLI"), QStringLiteral("Totales por Cliente"), 34, 3840, parent)
{
    Label5 = new QLabel(QStringLiteral("Cliente:"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(96, 9, 50, 16);
    DBCombo_Cliente = Combo("DBCombo_Cliente", {150, 6, kAnchoCliente, 22});
    listaEnLineas_ = new DelegadoEnLineas(DBCombo_Cliente);
    DBCombo_Cliente->setItemDelegate(listaEnLineas_);
    txtCliente = new QTextEdit(this);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    txtCliente->setReadOnly(true);
    txtCliente->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtCliente->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCliente->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtCliente->hide();

    cmdGrafico = Boton("cmdGrafico", QStringLiteral("Gráfico"));
    cmdTotales = Boton("cmdTotales", QStringLiteral("Totales"));
    cmdFiltro = Boton("cmdFiltro", QStringLiteral("Filtro"));
    cmdImprimir = Boton("cmdImprimir", QStringLiteral("Exportar"));

    Acomodar();
    Ajustar_Cliente({});

    Grafico = new GraficoTotales(this);
    Grafico->setGeometry(0, 0, 7140 / 15, 4080 / 15);
    Grafico->chart()->setTitleBrush(QColor(0, 0, 255));
    Grafico->chart()->legend()->setAlignment(Qt::AlignBottom);
    Grafico->hide();

    connect(cmdGrafico, &QPushButton::clicked, this, &frmTOTCLI::cmdGrafico_Click);
    Conectar();
    connect(DBCombo_Cliente, &QComboBox::editTextChanged, this, &frmTOTCLI::DBCombo_Cliente_Change);
    connect(DBCombo_Cliente->lineEdit(), &QLineEdit::textChanged, txtCliente, &QTextEdit::setPlainText);
    connect(DBCombo_Cliente, &QComboBox::activated, this, &frmTOTCLI::DBCombo_Cliente_Click);
    connect(Grafico, &GraficoTotales::Click, this, &frmTOTCLI::Grafico_Click);
    connect(Grafico->chart(), &QChart::plotAreaChanged, this, &frmTOTCLI::Ajustar_Etiquetas_Productos);
}

bool frmTOTCLI::Form_Load()
{
    return Intentar(QStringLiteral("Form_Load"), [this] {
        Carga_Tabla();
        Llena_Lista_Clientes();
    });
}

void frmTOTCLI::Carga_Tabla()
{
    Tabla->Ubicar(diseno_.width());
    Tabla->Limpiar();
    Tabla->setRows(1);
}

void frmTOTCLI::Ajustar_Cliente(const QStringList &clientes)
{
    // The chosen client's name shows whole: the box as wide as the widest name of its list needs,
    // never narrower than the design nor than a client's name of the master data, and the window
    // as wide as the box needs, as far as the screen lets it. The caption and its box stand
    // centred in the window.
    const QFontMetrics letras = DBCombo_Cliente->fontMetrics();
    QString masAncho = Texto_Mas_Ancho(1);
    for (const QString &cliente : clientes)
        if (letras.horizontalAdvance(cliente) > letras.horizontalAdvance(masAncho))
            masAncho = cliente;
    const int separacion = 4, margen = txtProducto->x();
    const int rotulo = Label5->width() + separacion;
    const int ancho = std::min(std::max(kAnchoCliente, Ancho_Para(DBCombo_Cliente, masAncho)),
                               Ancho_Posible() - 2 * margen - rotulo);
    DBCombo_Cliente->resize(ancho, DBCombo_Cliente->height());
    Ensanchar_Ventana(rotulo + ancho + 2 * margen);
    Label5->move((width() - (rotulo + ancho)) / 2, Label5->y());
    DBCombo_Cliente->move(Label5->x() + rotulo, DBCombo_Cliente->y());

    // A name longer than the screen lets the box be reads whole in the list, on lines as wide as
    // the box shows, and, once chosen, in a box under the client's that takes as many lines as
    // the longest name needs, what stands below moving down for it.
    const bool cortado = Ancho_Para(DBCombo_Cliente, masAncho) > ancho;
    const int linea = ancho - Ancho_Para(DBCombo_Cliente, QString());
    listaEnLineas_->ancho = cortado ? linea : 0;
    if (cortado)
        Ensanchar_Lista_A(DBCombo_Cliente, linea);
    const int debajo = DBCombo_Cliente->geometry().bottom() + 1;
    const int alto = cortado ? Alto_Para(txtCliente, masAncho, ancho) : 0;
    const int espacio = cortado ? separacion + alto : 0;
    Abrir_Espacio(debajo, espacio - espacioCliente_);
    espacioCliente_ = espacio;
    txtCliente->setGeometry(DBCombo_Cliente->x(), debajo + separacion, ancho, alto);
    txtCliente->setVisible(cortado);
}

void frmTOTCLI::Mostrar_Comienzo()
{
    // A chosen name longer than the box shows its start, as the box under it reads on.
    DBCombo_Cliente->lineEdit()->home(false);
}

void frmTOTCLI::Llena_Lista_Clientes()
{
    const QStringList clientes = Clientes_Del_Reporte();
    {
        const QSignalBlocker quieto(DBCombo_Cliente);
        DBCombo_Cliente->clear();
        DBCombo_Cliente->addItems(clientes);
        Ensanchar_Lista(DBCombo_Cliente);
        Ajustar_Cliente(clientes);
        if (clientes.isEmpty())
            return;
        DBCombo_Cliente->setCurrentIndex(0);
        Mostrar_Comienzo();
    }
    // The choice of the first client is a list click; its failure is the load's.
    Cambia_Lista();
    Actualiza_Grafico();
    lblEtiqueta->hide();
}

void frmTOTCLI::Cambia_Lista()
{
    const QString cliente = DBCombo_Cliente->currentText();
    if (cliente.isEmpty())
        return;
    const Totales totales = Totales_Por_Cliente(cliente, {});
    Carga_Tabla();
    Tabla->Tag.clear();
    Tabla->setRows(totales.cantidad + 2);
    Tabla->setCurrent(1, 0);
    Tabla->Llenar(totales, true);
    for (int fila = 1; fila < Tabla->Rows(); ++fila)
        Tabla->Normal(fila);
    // Never the figures of a client no longer shown.
    Seguir_Producto(txtProducto->text());
}

void frmTOTCLI::DBCombo_Cliente_Click()
{
    Mostrar_Comienzo();
    Intentar(QStringLiteral("DBCombo_Cliente_Click"), [this] {
        Cambia_Lista();
        Actualiza_Grafico();
        lblEtiqueta->hide();
    });
}

void frmTOTCLI::DBCombo_Cliente_Change()
{
    Intentar(QStringLiteral("DBCombo_Cliente_Change"), [this] {
        Cambia_Lista();
        lblEtiqueta->hide();
    });
}

void frmTOTCLI::cmdTotales_Click()
{
    DBCombo_Cliente_Click();
}

void frmTOTCLI::cmdFiltro_Click()
{
    const Condicion rango = Arma_Filtro(QStringLiteral("FECHA_2"), frmFiltro::TipoFecha);
    if (rango.vacia())
        return;
    Totales totales;
    try {
        totales = Totales_Por_Cliente(DBCombo_Cliente->currentText(), rango);
    } catch (const RuntimeError &) {
        // Reported, so the operator does not take the totals of all time for the range's.
        Referencia_Incorrecta(QStringLiteral("cmdFiltro_Click"), this);
        cmdTotales_Click();
        return;
    }
    Carga_Tabla();
    Tabla->setRows(totales.cantidad + 2);
    Tabla->Tag.clear();
    Tabla->Llenar(totales, false);
    Tabla->setCurrent(1, 0);
    Seguir_Producto(txtProducto->text());
    Actualiza_Grafico();
    lblEtiqueta->setText(Texto_Rango());
    lblEtiqueta->show();
}

void frmTOTCLI::cmdImprimir_Click()
{
    Exportar_Totales(*Tabla, cuadro_, QStringLiteral("TOTCLI.xlsx"), [this](const QString &) -> std::optional<QString> {
        QString titulo = QStringLiteral("Cliente: ") + DBCombo_Cliente->currentText();
        if (!lblEtiqueta->isHidden())
            titulo += QStringLiteral("  ") + lblEtiqueta->text();
        return titulo;
    });
}

void frmTOTCLI::Actualiza_Grafico()
{
    QChart *grafico = Grafico->chart();
    Grafico->Fijar_Titulo(QStringLiteral("CLIENTE: ") + DBCombo_Cliente->currentText() + QStringLiteral(" [Kg/Prod.]"));
    grafico->removeAllSeries();
    for (QAbstractAxis *eje : grafico->axes())
        grafico->removeAxis(eje), delete eje;

    int n = 0;
    for (int fila = 1; fila < Tabla->Rows(); ++fila)
        n += !Tabla->TextMatrix(fila, 0).isEmpty();

    auto *serie = new QBarSeries;
    const char *const leyendas[] = {"INGRESO", "EGRESO", "NETO"};
    QList<QBarSet *> conjuntos;
    for (const char *leyenda : leyendas) {
        conjuntos << new QBarSet(QString::fromLatin1(leyenda));
        serie->append(conjuntos.last());
    }
    QStringList categorias;
    double minimo = 0, maximo = 0;
    for (int fila = 1; fila <= n; ++fila) {
        for (int s = 0; s < 3; ++s) {
            const double valor = Valor_Celda(Tabla->TextMatrix(fila, s + 2)).toDouble();
            conjuntos[s]->append(valor);
            minimo = std::min(minimo, valor);
            maximo = std::max(maximo, valor);
        }
        // A category axis takes each label once: a repeated label gets invisible marks.
        QString etiqueta = Cortar_Texto(Tabla->TextMatrix(fila, 1), 8) + QLatin1Char('*');
        while (categorias.contains(etiqueta))
            etiqueta += QChar(0x200B);
        categorias << etiqueta;
    }
    grafico->addSeries(serie);

    auto *productos = new QBarCategoryAxis;
    productos->setTitleText(QStringLiteral("PRODUCTO"));
    productos->append(categorias);
    grafico->addAxis(productos, Qt::AlignBottom);
    serie->attachAxis(productos);
    auto *kilos = new QValueAxis;
    kilos->setTitleText(QStringLiteral("[Kg]"));
    kilos->setRange(minimo, maximo > minimo ? maximo : minimo + 1);
    kilos->applyNiceNumbers();
    kilos->setLabelFormat(QStringLiteral("%.0f"));
    grafico->addAxis(kilos, Qt::AlignLeft);
    serie->attachAxis(kilos);
    letraEjes_ = kilos->labelsFont(); // the theme's
    grafico->legend()->setVisible(true);
    grafico->legend()->setAlignment(Qt::AlignBottom);
    {
        // Another client's products start from the first.
        const QSignalBlocker quieto(Grafico->Desplazamiento);
        Grafico->Desplazamiento->setValue(0);
    }
    Ajustar_Etiquetas_Productos();
}

void frmTOTCLI::Ajustar_Etiquetas_Productos()
{
    // The chart cuts a label wider than its product's room to a letter or two: the labels then
    // stand upright, where each product needs only its labels' height, and when even so the
    // products are too many for the chart's width the chart shows as many as fit at a time.
    QChart *grafico = Grafico->chart();
    auto *productos = qobject_cast<QBarCategoryAxis *>(grafico->axes(Qt::Horizontal).value(0));
    auto *kilos = grafico->axes(Qt::Vertical).value(0);
    if (!productos || !kilos || productos->count() == 0) {
        Grafico->Mostrar_Productos(0);
        return;
    }
    const qreal ancho = grafico->plotArea().width();
    const auto mayor = [productos](const QFont &letra) {
        const QFontMetricsF letras(letra);
        qreal mayor = 0;
        for (const QString &categoria : productos->categories())
            mayor = std::max(mayor, letras.horizontalAdvance(categoria));
        return mayor;
    };
    QFont letra = letraEjes_;
    const bool aLoLargo = mayor(letra) + kHolguraALoLargo <= ancho / productos->count();
    if (!aLoLargo) {
        // The chart gives the products' axis at most 40% of the height its plot and axes share
        // and cuts the labels beyond that: upright labels, and the kilograms' with them, take
        // a smaller letter until theirs fit (a window manager's title bar leaves the chart less
        // height than designed).
        const qreal compartido = grafico->legend()->geometry().top() - grafico->plotArea().top();
        const qreal titulo = QFontMetricsF(productos->titleFont()).height() + 2 * kRellenoTitulo;
        while (letra.pointSizeF() > kLetraMenor
               && std::ceil(mayor(letra)) + kRellenoEtiqueta + titulo + kHolguraEje > kPorcionEje * compartido)
            letra.setPointSizeF(letra.pointSizeF() - 0.5);
    }
    if (productos->labelsFont() != letra) {
        productos->setLabelsFont(letra);
        kilos->setLabelsFont(letra);
    }
    if (productos->labelsAngle() != (aLoLargo ? 0 : -90))
        productos->setLabelsAngle(aLoLargo ? 0 : -90);
    const int dePie = std::max(1, int(ancho / (QFontMetrics(letra).height() + kHolguraDePie)));
    Grafico->Mostrar_Productos(aLoLargo ? 0 : dePie);
}

void frmTOTCLI::cmdGrafico_Click()
{
    // The chart covers the whole window: never narrower than the window its longest values widened.
    // It stands where the totals stood, centred on their frame.
    lugarTotales_ = frameGeometry();
    tamanioTotales_ = size();
    Fijar_Tamanio_Exterior(this, QSize(9500 / 15, 7000 / 15).expandedTo(Exterior_Disenio()), lugarTotales_);
    lugarGrafico_ = frameGeometry().topLeft();
    // Within the window's inside, which its frame and title bar leave smaller than the outer size.
    Grafico->setGeometry(0, 0, width(), std::min(6865 / 15, height()));
    Grafico->raise();
    Grafico->show();
}

void frmTOTCLI::Grafico_Click()
{
    // The size the totals had, which is the designed window as wide as its values made it: the
    // outer size would count a frame the desktop may not draw.
    setFixedSize(tamanioTotales_);
    Centrar_En(this, lugarTotales_.translated(frameGeometry().topLeft() - lugarGrafico_));
    Grafico->hide();
}

void frmTOTCLI::Tabla_Click()
{
    if (const int fila = Elegir_Fila_Pulsada(); fila >= 1)
        Mostrar_Cifras(Tabla->TextMatrix(fila, 1), fila);
}
