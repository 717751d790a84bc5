#include "foundation/Controles.h"

#include "foundation/TextHelpers.h"
#include "platform/AnchoCaja.h"
#include "platform/Clock.h"
#include "platform/Textos.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOption>
#include <QPaintEvent>
#include <QDataStream>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimerEvent>
#include <QValidator>
#include <QBasicTimer>
#include <QBitmap>
#include <QGlyphRun>
#include <QPointer>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

Lampara::Lampara(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
}

void Lampara::setFillColor(const QColor &color)
{
    if (color == fill_)
        return;
    fill_ = color;
    update();
}

void Lampara::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText)));
    painter.setBrush(fill_);
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

namespace {

// Copies the parts `region` of `dibujo` onto `pintor`'s widget in bands low enough that the copy
// stays on this thread: waking Qt's painting threads for a taller one costs more than the copy.
void Copiar_Bandas(QPainter &pintor, const QPixmap &dibujo, const QRegion &region)
{
    const qreal escala = dibujo.devicePixelRatio();
    const int banda = qMax(1, int(64 / escala));
    for (const QRect &parte : region) {
        for (int y = parte.top(); y <= parte.bottom(); y += banda) {
            const QRect tira(parte.left(), y, parte.width(), qMin(banda, parte.bottom() + 1 - y));
            pintor.drawPixmap(tira, dibujo, QRectF(QPointF(tira.topLeft()) * escala, QSizeF(tira.size()) * escala));
        }
    }
}

// The parts of a picture whose pixels all have one alpha, gathered row by row as bands of rows
// alike.
class PartesDeAlfa
{
public:
    explicit PartesDeAlfa(int alfa) : alfa_(alfa) { }
    // Row `y`, of `ancho` pixels, unlike the one before.
    void fila(const QRgb *linea, int ancho, int y)
    {
        fila_.clear();
        for (int x = 0; x < ancho;) {
            if (qAlpha(linea[x]) != alfa_) {
                ++x;
                continue;
            }
            const int inicio = x;
            while (x < ancho && qAlpha(linea[x]) == alfa_)
                ++x;
            fila_.emplace_back(QPoint(inicio, y), QPoint(x - 1, y));
        }
        const bool igual = std::equal(fila_.begin(), fila_.end(), banda_.begin(), banda_.end(),
                                      [](const QRect &a, const QRect &b) { return a.left() == b.left() && a.right() == b.right(); });
        if (!igual) {
            cerrar(y);
            banda_.swap(fila_);
        }
    }
    QRegion region(int alto)
    {
        cerrar(alto);
        return region_;
    }

private:
    void cerrar(int hasta)
    {
        for (QRect r : banda_) {
            r.setBottom(hasta - 1);
            region_ += r;
        }
        banda_.clear();
    }

    const int alfa_;
    QRegion region_;
    std::vector<QRect> banda_; // the runs of the rows gathered so far, all alike
    std::vector<QRect> fila_;
};

// The wholly opaque and the wholly clear parts of `imagen` (ARGB32 premultiplied). A frame's
// picture is mostly rows equal to the one above, which are passed over whole.
void Partes_Opaca_Y_Vacia(const QImage &imagen, QRegion &opaca, QRegion &vacia)
{
    PartesDeAlfa opacas(255);
    PartesDeAlfa vacias(0);
    const int ancho = imagen.width();
    const int alto = imagen.height();
    const QRgb *anterior = nullptr;
    for (int y = 0; y < alto; ++y) {
        const auto *linea = reinterpret_cast<const QRgb *>(imagen.constScanLine(y));
        if (anterior && std::memcmp(linea, anterior, size_t(ancho) * sizeof(QRgb)) == 0)
            continue;
        opacas.fila(linea, ancho, y);
        vacias.fila(linea, ancho, y);
        anterior = linea;
    }
    opaca = opacas.region(alto);
    vacia = vacias.region(alto);
}

} // namespace

void DibujoGuardado::dibujar(const QWidget *widget, const std::function<void(QPainter &)> &dibujar)
{
    const qreal escala = widget->devicePixelRatio();
    dibujo_ = QPixmap(widget->size() * escala);
    dibujo_.setDevicePixelRatio(escala);
    dibujo_.fill(Qt::transparent);
    {
        QPainter pintor(&dibujo_);
        dibujar(pintor);
    }
    opaca_ = QRegion();
    vacia_ = QRegion();
    // A pixel of the widget is a pixel of the picture only without scaling: otherwise all of it
    // is blended.
    if (escala != 1)
        return;
    Partes_Opaca_Y_Vacia(dibujo_.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), opaca_, vacia_);
}

void DibujoGuardado::copiar(QWidget *widget, const QRegion &region) const
{
    QPainter pintor(widget);
    // An opaque pixel blended over anything is itself; a clear one leaves what is there.
    pintor.setCompositionMode(QPainter::CompositionMode_Source);
    Copiar_Bandas(pintor, dibujo_, region & opaca_);
    pintor.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Copiar_Bandas(pintor, dibujo_, region - opaca_ - vacia_);
}

void CajaPestanias::ponerTexto(int indice, const QString &texto)
{
    if (tabText(indice) == texto)
        return;
    tabBar()->setTabText(indice, texto);
    if (!acomodarBarra())
        QTabWidget::setTabText(indice, texto);
}

bool CajaPestanias::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && acomodarBarra())
        return QWidget::event(event);
    return QTabWidget::event(event);
}

bool CajaPestanias::acomodarBarra()
{
    auto *pila = findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    if (!isVisible() || !pila || documentMode() || cornerWidget(Qt::TopLeftCorner) || cornerWidget(Qt::TopRightCorner))
        return false;
    QStyleOptionTabWidgetFrame opcion;
    initStyleOption(&opcion);
    const QRect contenido = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &opcion, this);
    if (contenido != pila->geometry())
        return false;
    tabBar()->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabBar, &opcion, this));
    // The bar repaints its own place, old and new, with what lies below it; the frame changes
    // only when its picture would be drawn anew.
    QStyleOptionTabWidgetFrame despues;
    initStyleOption(&despues);
    if (marco_.isNull() || claveDelMarco(despues) != claveMarco_)
        update(QRegion(rect()) - contenido);
    updateGeometry();
    return true;
}

QByteArray CajaPestanias::claveDelMarco(QStyleOptionTabWidgetFrame &opcion) const
{
    // The pane the frame surrounds, as the tab widget lays it out.
    opcion.rect = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &opcion, this);
    QByteArray clave;
    QDataStream s(&clave, QIODevice::WriteOnly);
    s << opcion.rect << opcion.tabBarRect << opcion.selectedTabRect << opcion.tabBarSize << opcion.leftCornerWidgetSize
      << opcion.rightCornerWidgetSize << int(opcion.shape) << opcion.lineWidth << opcion.midLineWidth
      << int(opcion.state) << int(opcion.direction) << opcion.palette.cacheKey() << opcion.fontMetrics.height()
      << devicePixelRatio() << quintptr(style());
    return clave;
}

void CajaPestanias::paintEvent(QPaintEvent *event)
{
    if (documentMode()) {
        QTabWidget::paintEvent(event); // draws more than the frame
        return;
    }
    QStyleOptionTabWidgetFrame opcion;
    initStyleOption(&opcion);
    const QByteArray clave = claveDelMarco(opcion);
    if (clave != claveMarco_ || marco_.isNull()) {
        marco_.dibujar(this, [&](QPainter &pintor) {
            style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opcion, &pintor, this);
        });
        claveMarco_ = clave;
    }
    marco_.copiar(this, event->region());
}

void CajaGrupo::paintEvent(QPaintEvent *event)
{
    if (isCheckable()) {
        QGroupBox::paintEvent(event);
        return;
    }
    QStyleOptionGroupBox opcion;
    initStyleOption(&opcion);
    const qreal escala = devicePixelRatio();
    QByteArray clave;
    {
        QDataStream s(&clave, QIODevice::WriteOnly);
        s << opcion.rect << int(opcion.state) << int(opcion.direction) << opcion.palette.cacheKey()
          << opcion.text << int(opcion.textAlignment) << opcion.textColor << opcion.lineWidth << opcion.midLineWidth
          << int(opcion.features) << int(opcion.subControls) << int(opcion.activeSubControls) << escala
          << quintptr(style()) << int(foregroundRole()) << int(backgroundRole());
    }
    // The font is compared whole: its key is a text built anew at every call.
    if (clave != clave_ || font() != fuente_ || dibujo_.isNull()) {
        dibujo_.dibujar(this, [&](QPainter &pintor) {
            // As a painter on the box itself starts.
            pintor.setPen(QPen(palette().brush(foregroundRole()), 1));
            pintor.setBackground(palette().brush(backgroundRole()));
            pintor.setFont(QFont(font(), this));
            style()->drawComplexControl(QStyle::CC_GroupBox, &opcion, &pintor, this);
        });
        clave_ = clave;
        fuente_ = font();
    }
    dibujo_.copiar(this, event->region());
}

// The one period of every caption whose screen is behind or was just brought up to date: at
// each tick the captions still behind show their caption, those that were not leave.
class RepintadoEtiquetas : public QObject
{
public:
    static RepintadoEtiquetas *existente() { return instancia_; }
    static RepintadoEtiquetas *uno()
    {
        // Kept by the application, so that its timer goes with the event loop it runs on.
        if (!instancia_) {
            instancia_ = new RepintadoEtiquetas(QCoreApplication::instance());
            instancia_->setObjectName(QStringLiteral("RepintadoEtiquetas"));
        }
        return instancia_;
    }

    bool enPeriodo(const Etiqueta *etiqueta) const
    {
        return std::find(etiquetas_.begin(), etiquetas_.end(), etiqueta) != etiquetas_.end();
    }
    void anotar(Etiqueta *etiqueta)
    {
        etiquetas_.push_back(etiqueta);
        if (!tick_.isActive())
            tick_.start(Etiqueta::kRepintado, this);
    }
    void quitar(const Etiqueta *etiqueta)
    {
        etiquetas_.erase(std::remove(etiquetas_.begin(), etiquetas_.end(), etiqueta), etiquetas_.end());
    }

protected:
    // Its one timer's tick.
    void timerEvent(QTimerEvent *) override
    {
        quitarSi([](Etiqueta *etiqueta) { return !etiqueta->ponerAlDia(); });
        if (etiquetas_.empty())
            tick_.stop();
    }

private:
    using QObject::QObject;
    ~RepintadoEtiquetas() override { instancia_ = nullptr; }

    template <class Pred>
    void quitarSi(Pred pred)
    {
        etiquetas_.erase(std::remove_if(etiquetas_.begin(), etiquetas_.end(), pred), etiquetas_.end());
    }

    static inline QPointer<RepintadoEtiquetas> instancia_;
    std::vector<Etiqueta *> etiquetas_;
    QBasicTimer tick_;
};

namespace {

// The screen of a caption. A live weight changes with every frame, and laying out and shaping
// a text anew is most of what repainting it costs: a text of digits is drawn from glyphs shaped
// once for the font, placed exactly where the label's own drawing puts them. Any other text, or
// a label set up otherwise, the label draws itself.
class PantallaEtiqueta : public QLabel
{
public:
    using QLabel::QLabel;

    // A screen that fills its part with a plain colour paints that colour itself, with its
    // text: one painter a repaint instead of two.
    void fondoPropio()
    {
        const QBrush fondo = palette().brush(backgroundRole());
        setAttribute(Qt::WA_OpaquePaintEvent,
                     autoFillBackground() && fondo.style() == Qt::SolidPattern && fondo.isOpaque());
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        if (testAttribute(Qt::WA_OpaquePaintEvent)) {
            const QBrush fondo = palette().brush(backgroundRole());
            for (const QRect &r : event->region())
                painter.fillRect(r, fondo);
        }
        if (!dibujarCifras(painter)) {
            painter.end();
            QLabel::paintEvent(event);
        }
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            probado_ = false;
        if (event->type() == QEvent::PaletteChange)
            fondoPropio();
    }

private:
    // The characters of a weight.
    static constexpr QLatin1StringView kCifras{" 0123456789-+.,"};

    struct Glifos {
        QRawFont fuente;
        std::array<quint32, 128> glifo{};
        std::array<qreal, 128> avance{};
        std::array<bool, 128> hay{};
        qreal ascenso = 0, alto = 0;
    };

    bool dibujarCifras(QPainter &painter);
    // The glyphs of the characters of a weight in this font, when the font shapes each of them
    // alike whatever stands beside it (no kerning, no ligatures, one face for all).
    static std::optional<Glifos> formarGlifos(const QFont &font, const QPaintDevice *device);

    std::optional<Glifos> glifos_;
    bool probado_ = false;
};

std::optional<PantallaEtiqueta::Glifos> PantallaEtiqueta::formarGlifos(const QFont &font, const QPaintDevice *device)
{
    // Every ordered pair of the characters, each pair with the characters around it, and one
    // more at the end so that the last one counted has a glyph after it.
    QString prueba;
    for (QChar a : kCifras)
        for (QChar b : kCifras)
            prueba += QString(a) + b;
    prueba += kCifras.front();
    QTextLayout layout(prueba, font, device);
    QTextOption option;
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (!line.isValid() || runs.size() != 1 || runs[0].glyphIndexes().size() != prueba.size())
        return std::nullopt;
    const QList<quint32> indices = runs[0].glyphIndexes();
    const QList<QPointF> posiciones = runs[0].positions();
    Glifos g;
    g.fuente = runs[0].rawFont();
    for (qsizetype i = 0; i + 1 < prueba.size(); ++i) {
        const int c = prueba[i].unicode();
        const qreal avance = posiciones[i + 1].x() - posiciones[i].x();
        if (posiciones[i].y() != posiciones[0].y())
            return std::nullopt;
        if (!g.hay[c]) {
            g.hay[c] = true;
            g.glifo[c] = indices[i];
            g.avance[c] = avance;
        } else if (g.glifo[c] != indices[i] || g.avance[c] != avance) {
            return std::nullopt;
        }
    }
    g.ascenso = line.ascent();
    g.alto = line.ascent() + line.descent();
    return g;
}

bool PantallaEtiqueta::dibujarCifras(QPainter &painter)
{
    const QString &texto = text();
    const Qt::Alignment align = alignment();
    if (texto.isEmpty() || !isEnabled() || frameShape() != QFrame::NoFrame || margin() != 0 || indent() > 0
        || wordWrap() || hasSelectedText() || !pixmap().isNull() || layoutDirection() != Qt::LeftToRight
        || (align & Qt::AlignJustify) || textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText)
        return false;
    if (!probado_) {
        glifos_ = formarGlifos(font(), this);
        probado_ = true;
    }
    if (!glifos_)
        return false;
    const Glifos &g = *glifos_;
    qreal ancho = 0;
    for (QChar c : texto) {
        if (c.unicode() >= g.hay.size() || !g.hay[c.unicode()])
            return false;
        ancho += g.avance[c.unicode()];
    }
    // As the label's text drawing places one line: within the contents, aligned, its start and
    // top at whole 64ths of a pixel.
    const QRectF r = contentsRect();
    qreal x = 0, y = 0;
    if (align & Qt::AlignRight)
        x = r.width() - ancho;
    else if (align & Qt::AlignHCenter)
        x = (r.width() - ancho) / 2;
    if (align & Qt::AlignBottom)
        y = r.height() - g.alto;
    else if (align & Qt::AlignVCenter)
        y = (r.height() - g.alto) / 2;
    auto fijo = [](qreal v) { return qRound(v * 64) / 64.0; };
    x = fijo(r.x() + x);
    const qreal base = fijo(r.y() + y) + g.ascenso;

    QList<quint32> indices;
    QList<QPointF> posiciones;
    indices.reserve(texto.size());
    posiciones.reserve(texto.size());
    for (QChar c : texto) {
        indices.append(g.glifo[c.unicode()]);
        posiciones.append(QPointF(x, base));
        x += g.avance[c.unicode()];
    }
    QGlyphRun run;
    run.setRawFont(g.fuente);
    run.setGlyphIndexes(indices);
    run.setPositions(posiciones);

    // The label's text colour: its palette gives the colour group of the widget's state.
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    painter.drawGlyphRun(QPointF(), run);
    return true;
}

} // namespace

Etiqueta::Etiqueta(const QString &name, QWidget *parent) : QFrame(parent), pantalla_(new PantallaEtiqueta(this))
{
    setObjectName(name);
    pantalla_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

Etiqueta::~Etiqueta()
{
    if (RepintadoEtiquetas *repintado = RepintadoEtiquetas::existente())
        repintado->quitar(this);
}

// Placed by hand rather than by a layout: a layout would measure the caption's text again at
// every change, and a weight display changes with every frame of its indicator. Of a fixed
// size, so that a new text asks no one to lay anything out again.
void Etiqueta::colocarPantalla()
{
    pantalla_->setFixedSize(contentsRect().size());
    pantalla_->move(contentsRect().topLeft());
}

void Etiqueta::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    colocarPantalla();
}

void Etiqueta::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::ContentsRectChange) // a border set or taken away
        colocarPantalla();
}

void Etiqueta::setText(const QString &text)
{
    if (text == caption_)
        return;
    caption_ = text;
    RepintadoEtiquetas *repintado = RepintadoEtiquetas::uno();
    if (!repintado->enPeriodo(this)) {
        pantalla_->setText(text);
        repintado->anotar(this);
    }
    emit Change();
}

bool Etiqueta::ponerAlDia()
{
    if (pantalla_->text() == caption_)
        return false;
    pantalla_->setText(caption_);
    return true;
}

Qt::Alignment Etiqueta::alignment() const
{
    return pantalla_->alignment();
}

void Etiqueta::setAlignment(Qt::Alignment alignment)
{
    pantalla_->setAlignment(alignment);
}

void Etiqueta::setTextFormat(Qt::TextFormat format)
{
    pantalla_->setTextFormat(format);
}

QColor Etiqueta::ForeColor() const
{
    return palette().color(QPalette::WindowText);
}

void Etiqueta::setForeColor(const QColor &color)
{
    if (color == ForeColor())
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor Etiqueta::BackColor() const
{
    return palette().color(QPalette::Window);
}

void Etiqueta::setBackColor(const QColor &color)
{
    setAutoFillBackground(true);
    // The caption fills its part with the same colour, so that a new text repaints the caption
    // alone and not the frame behind it.
    pantalla_->setAutoFillBackground(true);
    static_cast<PantallaEtiqueta *>(pantalla_)->fondoPropio();
    if (color == BackColor())
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void Etiqueta::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

Imagen::Imagen(const QString &name, QWidget *parent) : QLabel(parent)
{
    setObjectName(name);
}

void Imagen::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

void Imagen::Fondo_Transparente(bool transparente)
{
    fondoTransparente_ = transparente;
    update();
}

void Imagen::paintEvent(QPaintEvent *event)
{
    const QPixmap dibujo = pixmap();
    if (!fondoTransparente_ || dibujo.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    // Cut once for each picture held.
    if (dibujo.cacheKey() != claveCalado_) {
        claveCalado_ = dibujo.cacheKey();
        calado_ = dibujo;
        calado_.setMask(dibujo.createMaskFromColor(QColor(dibujo.toImage().pixel(0, 0)), Qt::MaskInColor));
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect lugar = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    if (hasScaledContents())
        painter.drawPixmap(lugar, calado_);
    else
        style()->drawItemPixmap(&painter, lugar, QStyle::visualAlignment(layoutDirection(), alignment()), calado_);
}

namespace {
// The style's own down arrow, as a combo box draws it: the sign of a list that drops down.
QIcon flechaAbajo(const QWidget *box)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption opcion;
    opcion.initFrom(box);
    opcion.rect = pixmap.rect();
    box->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opcion, &painter, box);
    return QIcon(pixmap);
}
} // namespace

CajaFecha::CajaFecha(QWidget *parent) : QLineEdit(parent)
{
    Fijar_Largo(this, 10);
    setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    QAction *calendario = addAction(flechaAbajo(this), QLineEdit::TrailingPosition);
    calendario->setObjectName(QStringLiteral("Calendario"));
    connect(calendario, &QAction::triggered, this, &CajaFecha::Mostrar_Calendario);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (const QDate fecha = date(); fecha.isValid())
            setDate(fecha);
    });
}

QDate CajaFecha::date() const
{
    return Fecha_Tecleada(text()).value_or(QDate());
}

void CajaFecha::setDate(const QDate &fecha)
{
    setText(Texto_Fecha_Ticket(fecha));
}

void CajaFecha::Mostrar_Calendario()
{
    auto *calendario = new QCalendarWidget(this);
    calendario->setObjectName(QStringLiteral("Calendario"));
    calendario->setWindowFlags(Qt::Popup);
    calendario->setAttribute(Qt::WA_DeleteOnClose);
    calendario->setSelectedDate(date().isValid() ? date() : Clock::today());
    auto elegir = [this, calendario](QDate fecha) {
        setDate(fecha);
        calendario->close();
    };
    connect(calendario, &QCalendarWidget::clicked, this, elegir);
    connect(calendario, &QCalendarWidget::activated, this, elegir);
    calendario->move(mapToGlobal(rect().bottomLeft()));
    calendario->show();
    calendario->setFocus(Qt::PopupFocusReason);
}

namespace {
QLineEdit *editorOf(QWidget *box)
{
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    return nullptr;
}
} // namespace

void Vigilar(QWidget *control, QObject *filtro)
{
    control->installEventFilter(filtro);
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filtro);
}

QWidget *Control_De(QObject *watched)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (auto *combo = qobject_cast<QComboBox *>(edit->parentWidget()); combo && combo->lineEdit() == edit)
            return combo;
    }
    return widget;
}

void Reenviar_Tecla(QObject *watched, const QKeyEvent &tecla, const QString &texto, QObject *filtro)
{
    QKeyEvent cambiada(QEvent::KeyPress, tecla.key(), tecla.modifiers(), texto);
    watched->removeEventFilter(filtro);
    QCoreApplication::sendEvent(watched, &cambiada);
    watched->installEventFilter(filtro);
}

void Tomar_Como_Tecleado(QComboBox *box)
{
    box->setCompleter(nullptr);
    if (QLineEdit *edit = box->lineEdit())
        QObject::disconnect(edit, &QLineEdit::editingFinished, box, nullptr);
}

namespace {

// Enables the pick list it watches as it shows and disables it as it closes.
class Estado_De_Lista : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            static_cast<QWidget *>(watched)->setEnabled(event->type() == QEvent::Show);
        return false;
    }
};

} // namespace

void Lista_Aparte(QComboBox *box)
{
    QWidget *lista = box->view()->parentWidget();
    lista->installEventFilter(new Estado_De_Lista(lista));
    lista->setEnabled(lista->isVisible());
}

void Bloquear(QWidget *box, bool locked)
{
    if (QLineEdit *edit = editorOf(box))
        edit->setReadOnly(locked);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(box))
        text->setReadOnly(locked);
}

bool Nota_Vacia(const QPlainTextEdit *box)
{
    const QTextDocument *d = box->document();
    return d->isEmpty() && !d->isUndoAvailable() && !d->isRedoAvailable();
}

void Poner_Texto(QWidget *box, const QString &texto)
{
    QLineEdit *edit = editorOf(box);
    if (!edit) {
        if (auto *combo = qobject_cast<QComboBox *>(box))
            combo->setEditText(texto);
        return;
    }
    const bool igual = !box->hasFocus() && !edit->hasFocus() && edit->text() == texto && edit->inputMask().isEmpty()
                       && !edit->isModified() && !edit->isUndoAvailable() && !edit->isRedoAvailable()
                       && !edit->hasSelectedText() && edit->cursorPosition() == texto.size();
    if (igual)
        return;
    if (auto *combo = qobject_cast<QComboBox *>(box))
        combo->setEditText(texto);
    else
        edit->setText(texto);
}

void Vaciar_Texto(QLineEdit *box)
{
    if (!box->text().isEmpty() || box->isUndoAvailable() || box->isRedoAvailable())
        box->clear();
}

void Vaciar_Imagen(QLabel *imagen)
{
    if (!imagen->text().isEmpty() || !imagen->pixmap().isNull() || !imagen->picture().isNull() || imagen->movie())
        imagen->clear();
}

namespace {

// Where the characters that take `texto` past `largo` begin and end: those just put in, before
// the cursor at `cursor`; the last ones when fewer stand before it (a text set whole leaves the
// cursor at its start). Empty when nothing goes past.
std::pair<qsizetype, qsizetype> exceso(QStringView texto, qsizetype cursor, int largo)
{
    const qsizetype sobran = Largo_Texto(texto) - largo;
    if (sobran <= 0)
        return {cursor, cursor};
    if (Largo_Texto(texto.first(cursor)) < sobran)
        cursor = texto.size();
    return {Caracteres_Antes(texto, cursor, sobran), cursor};
}

// The limit of Fijar_Largo: it takes out of what the box would hold whatever goes past the limit.
class LargoCaracteres : public QValidator
{
public:
    LargoCaracteres(int largo, QObject *parent) : QValidator(parent), largo_(largo) { }
    int largo() const { return largo_; }

    State validate(QString &texto, int &cursor) const override
    {
        const auto [desde, hasta] = exceso(texto, cursor, largo_);
        if (desde != hasta) {
            texto.remove(desde, hasta - desde);
            if (cursor > desde)
                cursor = int(qMax(desde, cursor - (hasta - desde)));
        }
        return Acceptable;
    }

private:
    int largo_;
};

} // namespace

void Fijar_Largo(QLineEdit *box, int largo)
{
    // QLineEdit's own length counts UTF-16 units and keeps half of a character at the last
    // place: the limit is the validator's, and the box's own length no less than the units
    // `largo` characters may take.
    box->setMaxLength(qMax(box->maxLength(), 2 * largo));
    if (auto *anterior = dynamic_cast<const LargoCaracteres *>(box->validator()))
        delete anterior;
    box->setValidator(new LargoCaracteres(largo, box));
}

int Largo_Caja(const QLineEdit *box)
{
    const auto *limite = dynamic_cast<const LargoCaracteres *>(box->validator());
    return limite ? limite->largo() : 0;
}

void Limitar_Largo(QPlainTextEdit *box, int largo)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, largo] {
        const QString texto = box->toPlainText();
        QTextCursor cursor = box->textCursor();
        const auto [desde, hasta] = exceso(texto, cursor.position(), largo);
        if (desde == hasta)
            return;
        cursor.setPosition(int(desde));
        cursor.setPosition(int(hasta), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

bool Bloqueado(const QWidget *box)
{
    if (QLineEdit *edit = editorOf(const_cast<QWidget *>(box)))
        return edit->isReadOnly();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(box))
        return text->isReadOnly();
    return false;
}

void Fijar_Fondo(QWidget *box, const QColor &color)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, color);
    // A new palette goes down to every widget under the box: one it already has is not set again.
    auto poner = [&p](QWidget *w) {
        if (!w->palette().isBrushSet(QPalette::Active, QPalette::Base) || w->palette() != p)
            w->setPalette(p);
    };
    poner(box);
    if (QLineEdit *edit = editorOf(box))
        poner(edit);
}

QColor Fondo(const QWidget *box)
{
    return box->palette().color(QPalette::Base);
}

void Fijar_Color_Texto(QWidget *box, const QColor &color)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, color);
    box->setPalette(p);
    if (QLineEdit *edit = editorOf(box))
        edit->setPalette(p);
}

QColor Color_Texto(const QWidget *box)
{
    return box->palette().color(QPalette::Text);
}

QColor Color_Texto_Ventana()
{
    return QApplication::palette().color(QPalette::Text);
}

QColor Color_Boton()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor Color_Ventana()
{
    return QApplication::palette().color(QPalette::Base);
}

QColor Color_Texto_Resaltado()
{
    return QApplication::palette().color(QPalette::HighlightedText);
}

int Ancho_Necesario(const QAbstractButton *button)
{
    if (!qobject_cast<const QPushButton *>(button))
        return button->sizeHint().width();
    const QStyle *style = button->style();
    const int texto = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    // The style's margin on either side, clear of the frame.
    return texto + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
           + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

void Ensanchar_A_Su_Texto(QWidget *control)
{
    control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
}

void Ensanchar_Para(Etiqueta *etiqueta, const QString &texto)
{
    const int borde = etiqueta->width() - etiqueta->contentsRect().width();
    etiqueta->resize(std::max(etiqueta->width(), etiqueta->fontMetrics().horizontalAdvance(texto) + borde),
                     etiqueta->height());
}

int Ancho_Para(const QComboBox *box, const QString &texto)
{
    QStyleOptionComboBox opcion;
    opcion.initFrom(box);
    opcion.editable = box->isEditable();
    opcion.frame = box->hasFrame();
    // As the box sizes itself for its longest entry.
    const QSize contenido(box->fontMetrics().horizontalAdvance(texto), box->fontMetrics().height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &opcion, contenido, box).width();
}

int Ancho_Para(const QLineEdit *box, const QString &texto)
{
    return Ancho_Caja_Para(box, texto);
}

int Ancho_Celda(const QTableView *tabla, const QString &texto)
{
    const QFontMetricsF medida(tabla->font());
    qreal ancho = medida.horizontalAdvance(texto);
    if (!texto.isEmpty())
        ancho += std::max<qreal>(0, -medida.rightBearing(texto.back()));
    const int margen = tabla->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tabla) + 1;
    return int(std::ceil(ancho)) + 2 * margen + (tabla->showGrid() ? 1 : 0);
}

void Ensanchar_Lista_A(QComboBox *box, int texto)
{
    QAbstractItemView *lista = box->view();
    // The list cuts a text it has no room for in its middle.
    lista->setTextElideMode(Qt::ElideNone);
    // An entry's text stands within the style's margins on either side.
    const int margen = 2 * (box->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista) + 1);
    const int barra = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista);
    lista->setMinimumWidth(texto + margen + barra + 2 * lista->frameWidth());
}

void Ensanchar_Lista(QComboBox *box)
{
    int texto = 0;
    for (int i = 0; i < box->count(); ++i)
        texto = std::max(texto, box->view()->fontMetrics().horizontalAdvance(box->itemText(i)));
    Ensanchar_Lista_A(box, texto);
}

void Ensanchar_Lista_Para(QComboBox *box, const QStringList &textos)
{
    int texto = 0;
    for (const QString &t : textos)
        texto = std::max(texto, box->view()->fontMetrics().horizontalAdvance(t));
    Ensanchar_Lista_A(box, texto);
}

namespace {

// Where what a control shows ends, in its parent.
int Fin_Visible(const QWidget *control)
{
    if (const auto *rotulo = qobject_cast<const QLabel *>(control))
        return rotulo->x() + rotulo->margin() + rotulo->fontMetrics().horizontalAdvance(rotulo->text());
    return control->x() + control->width();
}

} // namespace

void Correr_Fila(const QList<QWidget *> &fila, int separacion)
{
    for (qsizetype i = 1; i < fila.size(); ++i)
        fila[i]->move(std::max(fila[i]->x(), Fin_Visible(fila[i - 1]) + separacion), fila[i]->y());
}

void Correr_A_La_Derecha(const QList<QWidget *> &controles, int dx)
{
    for (QWidget *control : controles)
        control->move(control->x() + dx, control->y());
}

void Ensanchar(const QList<QWidget *> &controles, int dx)
{
    for (QWidget *control : controles)
        control->resize(control->width() + dx, control->height());
}

namespace {

template <class Cabe>
void Achicar_Hasta_Que_Quepa(QWidget *control, Cabe cabe)
{
    QFont font = control->font();
    while (!cabe() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        control->setFont(font);
    }
}

} // namespace

void Ajustar_Fuente_Al_Ancho(QAbstractButton *button)
{
    Achicar_Hasta_Que_Quepa(button, [button] { return Ancho_Necesario(button) <= button->width(); });
}

void Ajustar_Fuente_Al_Ancho(QLabel *label, int ancho)
{
    Achicar_Hasta_Que_Quepa(label, [label, ancho] { return label->sizeHint().width() <= ancho; });
}

QColor Color_Letra(const QWidget *box)
{
    return box->palette().color(QPalette::Text);
}

void Fijar_Color_Letra(QWidget *box, const QColor &color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::WindowText, color);
    box->setPalette(palette);
}
