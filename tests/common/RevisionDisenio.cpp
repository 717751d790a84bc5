#include "common/RevisionDisenio.h"

#include "common/Teclado.h"
#include "foundation/Controles.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A control that lays out and draws its own parts: what it holds is not looked at apart (but
// for the text box of a combo or spin box).
bool Compuesto(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QTabBar *>(w)
           || qobject_cast<const QToolBar *>(w) || qobject_cast<const QMenuBar *>(w)
           || qobject_cast<const QCalendarWidget *>(w) || qobject_cast<const Etiqueta *>(w);
}

bool Dentro_De_Compuesto(const QWidget *w, const QWidget *ventana)
{
    for (const QWidget *p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (Compuesto(p))
            return true;
    return false;
}

QString Texto_De(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *e = qobject_cast<const Etiqueta *>(w))
        return e->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->displayText();
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return {};
}

QString Nombre(const QWidget *w)
{
    QString nombre = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    const QString texto = Texto_De(w);
    if (!texto.isEmpty())
        nombre += QStringLiteral(" \"%1\"").arg(texto);
    return nombre;
}

// The name an exception gives a control: its object name, or its class when it has none.
QString Clave(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

QString Falta_Ancho(const QWidget *w, const QString &texto, int necesita, int tiene)
{
    return QStringLiteral("%1 \"%2\" does not show whole: it needs %3 px, it has %4")
        .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(), texto)
        .arg(necesita)
        .arg(tiene);
}

QString Lugar(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool Texto_Rico(const QLabel *l)
{
    return l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

int Banderas_Rotulo(const QLabel *l)
{
    // A caption with a buddy shows "&" as the mark of its access key; one without shows it.
    return l->buddy() ? Qt::TextShowMnemonic : 0;
}

// The room a plain caption leaves its text: inside its frame and margin, less the indent on the
// side its text is aligned to.
QRect Lugar_Texto(const QLabel *l)
{
    const int m = l->margin();
    QRect cr = l->contentsRect().adjusted(m, m, -m, -m);
    int sangria = l->indent();
    if (sangria < 0)
        sangria = l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    if (a & Qt::AlignLeft)
        cr.setLeft(cr.left() + sangria);
    else if (a & Qt::AlignRight)
        cr.setRight(cr.right() - sangria);
    return cr;
}

// What a plain caption's text covers in its parent, as its alignment puts it.
QRect Lugar_Del_Texto(const QLabel *l)
{
    const QRect cr = Lugar_Texto(l);
    const QSize t = l->fontMetrics().size(Banderas_Rotulo(l), l->text());
    const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
    int x = cr.left();
    if (a & Qt::AlignRight)
        x = cr.right() + 1 - t.width();
    else if (a & Qt::AlignHCenter)
        x = cr.left() + (cr.width() - t.width()) / 2;
    int y = cr.top() + (cr.height() - t.height()) / 2;
    if (a & Qt::AlignTop)
        y = cr.top();
    else if (a & Qt::AlignBottom)
        y = cr.bottom() + 1 - t.height();
    return QRect(QPoint(x, y) + l->pos(), t);
}

// A caption drawn as bare text: it takes the place of its text, not of its label.
bool Rotulo_Sin_Fondo(const QLabel *l)
{
    return l->frameShape() == QFrame::NoFrame && !l->autoFillBackground() && l->pixmap().isNull() && !l->wordWrap()
           && !Texto_Rico(l);
}

// Where a control shows something in its parent.
QRect Ocupa(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w); l && Rotulo_Sin_Fondo(l))
        return l->text().isEmpty() ? QRect() : Lugar_Del_Texto(l);
    return w->geometry();
}

// Where a control shows something, and for a bare caption the few pixels it keeps clear on
// either side: a caption whose text runs against a box reads as part of it.
QRect Con_Holgura(const QWidget *w)
{
    const QRect lugar = Ocupa(w);
    const auto *l = qobject_cast<const QLabel *>(w);
    if (l && Rotulo_Sin_Fondo(l) && !lugar.isEmpty())
        return lugar.adjusted(-1, 0, 1, 0);
    return lugar;
}

std::optional<QString> Falta_Rotulo(const QLabel *l)
{
    if (l->text().isEmpty() || !l->pixmap().isNull())
        return std::nullopt;
    const QRect cr = Lugar_Texto(l);
    if (l->wordWrap()) {
        const int alto = l->heightForWidth(l->width());
        if (alto > l->height())
            return QStringLiteral("%1 does not show all its lines: they need %2 px of height, it has %3")
                .arg(Nombre(l))
                .arg(alto)
                .arg(l->height());
        return std::nullopt;
    }
    QSize t;
    if (Texto_Rico(l)) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(l->text());
        t = QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
    } else {
        t = l->fontMetrics().size(Banderas_Rotulo(l), l->text());
    }
    if (t.width() > cr.width())
        return Falta_Ancho(l, l->text(), t.width(), cr.width());
    if (t.height() > cr.height())
        return QStringLiteral("%1 is cut at the top or bottom: its text needs %2 px of height, it has %3")
            .arg(Nombre(l))
            .arg(t.height())
            .arg(cr.height());
    return std::nullopt;
}

std::optional<QString> Falta_Boton(const QAbstractButton *b)
{
    if (b->text().isEmpty())
        return std::nullopt;
    const QStyle *style = b->style();
    int texto = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
    if (!b->icon().isNull())
        texto += b->iconSize().width() + 4;
    if (qobject_cast<const QPushButton *>(b)) {
        // The room the style draws the caption in, inside the frame.
        QStyleOptionButton opcion;
        opcion.initFrom(b);
        opcion.text = b->text();
        opcion.icon = b->icon();
        opcion.iconSize = b->iconSize();
        const int tiene = style->subElementRect(QStyle::SE_PushButtonContents, &opcion, b).width();
        if (texto > tiene)
            return Falta_Ancho(b, b->text(), texto, tiene);
        return std::nullopt;
    }
    if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b)) {
        QStyleOptionButton opcion;
        opcion.initFrom(b);
        opcion.text = b->text();
        opcion.icon = b->icon();
        opcion.iconSize = b->iconSize();
        const bool casilla = qobject_cast<const QCheckBox *>(b);
        const QRect lugar = style->subElementRect(
            casilla ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opcion, b);
        if (texto > lugar.width())
            return Falta_Ancho(b, b->text(), texto, lugar.width());
        return std::nullopt;
    }
    if (const auto *t = qobject_cast<const QToolButton *>(b)) {
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
            return std::nullopt;
        if (t->sizeHint().width() > t->width())
            return Falta_Ancho(b, b->text(), t->sizeHint().width(), t->width());
    }
    return std::nullopt;
}

std::optional<QString> Falta_Linea(const QLineEdit *e)
{
    const QString texto = e->displayText();
    if (texto.isEmpty())
        return std::nullopt;
    QStyleOptionFrame opcion;
    opcion.initFrom(e);
    opcion.rect = e->rect();
    opcion.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, e) : 0;
    opcion.midLineWidth = 0;
    opcion.state |= QStyle::State_Sunken;
    if (e->isReadOnly())
        opcion.state |= QStyle::State_ReadOnly;
    opcion.features = QStyleOptionFrame::None;
    const QRect lugar = e->style()->subElementRect(QStyle::SE_LineEditContents, &opcion, e).marginsRemoved(e->textMargins());
    // A line edit keeps two pixels clear on either side of its text and scrolls a text that
    // leaves no pixel for the cursor after it.
    const int tiene = lugar.width() - 2 * 2;
    const int necesita = e->fontMetrics().horizontalAdvance(texto) + 1;
    if (necesita > tiene)
        return Falta_Ancho(e, texto, necesita, tiene);
    return std::nullopt;
}

std::optional<QString> Falta_Lista(const QComboBox *c)
{
    if (c->isEditable() || c->count() == 0)
        return std::nullopt;
    QStyleOptionComboBox opcion;
    opcion.initFrom(c);
    opcion.editable = false;
    opcion.frame = c->hasFrame();
    opcion.subControls = QStyle::SC_All;
    // The style draws the chosen entry one pixel in from either side of the field.
    const int tiene = c->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, c).width() - 2;
    for (int i = 0; i < c->count(); ++i) {
        int necesita = c->fontMetrics().horizontalAdvance(c->itemText(i));
        if (!c->itemIcon(i).isNull())
            necesita += c->iconSize().width() + 4;
        if (necesita > tiene)
            return Falta_Ancho(c, c->itemText(i), necesita, tiene);
    }
    return std::nullopt;
}

std::optional<QString> Falta_Grupo(const QGroupBox *g)
{
    if (g->title().isEmpty())
        return std::nullopt;
    QStyleOptionGroupBox opcion;
    opcion.initFrom(g);
    opcion.text = g->title();
    opcion.lineWidth = 1;
    opcion.midLineWidth = 0;
    opcion.textAlignment = g->alignment();
    opcion.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable())
        opcion.subControls |= QStyle::SC_GroupBoxCheckBox;
    opcion.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    const QRect titulo = g->style()->subControlRect(QStyle::CC_GroupBox, &opcion, QStyle::SC_GroupBoxLabel, g);
    if (titulo.right() >= g->width())
        return Falta_Ancho(g, g->title(), titulo.right() + 1, g->width());
    return std::nullopt;
}

QStringList Faltas_Pestanias(const QTabBar *barra)
{
    QStringList faltas;
    const int espacio = barra->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, barra);
    for (int i = 0; i < barra->count(); ++i) {
        if (!barra->isTabVisible(i))
            continue;
        const QRect lugar = barra->tabRect(i);
        const int necesita = barra->fontMetrics().size(Qt::TextShowMnemonic, barra->tabText(i)).width() + espacio;
        if (lugar.width() < necesita)
            faltas << Falta_Ancho(barra, barra->tabText(i), necesita, lugar.width());
        else if (lugar.right() >= barra->width())
            faltas << QStringLiteral("%1: the tab \"%2\" stands past the end of its bar")
                          .arg(Nombre(barra), barra->tabText(i));
    }
    return faltas;
}

QStringList Faltas_De_Texto(const QWidget *w)
{
    std::optional<QString> falta;
    if (const auto *l = qobject_cast<const QLabel *>(w))
        falta = Falta_Rotulo(l);
    else if (const auto *e = qobject_cast<const Etiqueta *>(w)) {
        const int necesita = e->fontMetrics().horizontalAdvance(e->text());
        if (!e->text().isEmpty() && necesita > e->contentsRect().width())
            falta = Falta_Ancho(e, e->text(), necesita, e->contentsRect().width());
    } else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        falta = Falta_Boton(b);
    else if (const auto *e = qobject_cast<const QLineEdit *>(w))
        falta = Falta_Linea(e);
    else if (const auto *c = qobject_cast<const QComboBox *>(w))
        falta = Falta_Lista(c);
    else if (const auto *g = qobject_cast<const QGroupBox *>(w))
        falta = Falta_Grupo(g);
    else if (const auto *t = qobject_cast<const QTabBar *>(w))
        return Faltas_Pestanias(t);
    return falta ? QStringList{*falta} : QStringList{};
}

// Whether the window shows `texto` whole in a read-only box of several lines that holds just that
// text and needs no scrolling to show all of it.
bool Entero_En_Caja_De_Lineas(const QWidget *ventana, const QString &texto)
{
    const QList<QTextEdit *> cajas = ventana->findChildren<QTextEdit *>();
    return std::any_of(cajas.cbegin(), cajas.cend(), [ventana, &texto](const QTextEdit *caja) {
        return caja->isVisibleTo(ventana) && caja->isReadOnly() && caja->toPlainText() == texto
               && caja->verticalScrollBar()->maximum() == 0 && caja->horizontalScrollBar()->maximum() == 0;
    });
}

// What Faltas_De_Texto finds in a control of the window, but for a one-line box whose whole text
// the window shows in a box of several lines: a text longer than a line reads there.
QStringList Faltas_De_Texto(const QWidget *w, const QWidget *ventana)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(w); e && Entero_En_Caja_De_Lineas(ventana, e->displayText()))
        return {};
    return Faltas_De_Texto(w);
}

// What an item view and its heading measure for an entry, which they keep to themselves.
struct VistaAbierta : QAbstractItemView {
    using QAbstractItemView::initViewItemOption;
};
struct EncabezadoAbierto : QHeaderView {
    using QHeaderView::sectionSizeFromContents;
};

// A cell shows its value whole: a number reads back as the number stored, every digit and
// decimal of it, and a date shows its year's four digits.
std::optional<QString> Falta_Valor(const QString &mostrado, const QVariant &valor, const QLocale &locale)
{
    switch (valor.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        QString cifras = mostrado.trimmed();
        cifras.remove(locale.groupSeparator());
        bool leido = false;
        const double numero = locale.toDouble(cifras, &leido);
        const double guardado = valor.toDouble();
        if (!leido || std::abs(numero - guardado) > 1e-12 * std::max(1.0, std::abs(guardado)))
            return QStringLiteral("shows %1 as \"%2\"").arg(QString::number(guardado, 'f', 3), mostrado);
        return std::nullopt;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QString anio = QString::number(valor.toDate().year());
        if (!mostrado.contains(anio))
            return QStringLiteral("shows the date %1 as \"%2\"").arg(valor.toDate().toString(Qt::ISODate), mostrado);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// The rows of a view that stand, whole or in part, on its page.
std::pair<int, int> Filas_En_Pagina(const QAbstractItemView *vista)
{
    const int filas = vista->model()->rowCount(vista->rootIndex());
    if (filas == 0)
        return {0, -1};
    const int alto = vista->viewport()->height();
    int primera = 0;
    int ultima = -1;
    if (const auto *tabla = qobject_cast<const QTableView *>(vista)) {
        primera = tabla->rowAt(0);
        ultima = tabla->rowAt(alto - 1);
    } else {
        primera = vista->indexAt(QPoint(0, 0)).row();
        ultima = vista->indexAt(QPoint(0, alto - 1)).row();
    }
    return {std::max(primera, 0), ultima < 0 ? filas - 1 : ultima};
}

// A grid or list: each heading whole in its column, and each entry of the rows on its page
// whole in its cell, showing its value whole.
QStringList Faltas_Vista(QAbstractItemView *vista)
{
    QStringList faltas;
    const QAbstractItemModel *modelo = vista->model();
    if (!modelo)
        return faltas;
    const QString nombre = Clave(vista);
    auto *tabla = qobject_cast<QTableView *>(vista);
    if (tabla && tabla->horizontalHeader()->isVisibleTo(vista)) {
        auto *encabezado = tabla->horizontalHeader();
        const auto medida = &EncabezadoAbierto::sectionSizeFromContents;
        for (int c = 0; c < encabezado->count(); ++c) {
            if (encabezado->isSectionHidden(c))
                continue;
            const int necesita = (encabezado->*medida)(c).width();
            if (necesita > encabezado->sectionSize(c))
                faltas << QStringLiteral("%1: the heading \"%2\" does not show whole: it needs %3 px, its column has %4")
                              .arg(nombre, modelo->headerData(c, Qt::Horizontal).toString())
                              .arg(necesita)
                              .arg(encabezado->sectionSize(c));
        }
    }
    const auto opciones = &VistaAbierta::initViewItemOption;
    const auto [primera, ultima] = Filas_En_Pagina(vista);
    const int columnas = tabla ? modelo->columnCount(vista->rootIndex()) : 1;
    for (int f = primera; f <= ultima; ++f) {
        for (int c = 0; c < columnas; ++c) {
            if (tabla && tabla->isColumnHidden(c))
                continue;
            const QModelIndex indice = modelo->index(f, c, vista->rootIndex());
            QStyleOptionViewItem opcion;
            (vista->*opciones)(&opcion);
            QAbstractItemDelegate *delegado = vista->itemDelegateForIndex(indice);
            const int necesita = delegado->sizeHint(opcion, indice).width();
            const int tiene = tabla ? tabla->columnWidth(c) - (tabla->showGrid() ? 1 : 0) : vista->viewport()->width();
            const QVariant valor = modelo->data(indice, Qt::DisplayRole);
            const auto *estilizado = qobject_cast<const QStyledItemDelegate *>(delegado);
            const QString mostrado = estilizado ? estilizado->displayText(valor, vista->locale()) : valor.toString();
            if (necesita > tiene)
                faltas << QStringLiteral("%1: the cell \"%2\" (row %3, column %4) does not show whole: it needs %5 px, it has %6")
                              .arg(nombre, mostrado)
                              .arg(f)
                              .arg(c)
                              .arg(necesita)
                              .arg(tiene);
            if (const std::optional<QString> falta = Falta_Valor(mostrado, valor, vista->locale()))
                faltas << QStringLiteral("%1: the cell of row %2, column %3 %4").arg(nombre).arg(f).arg(c).arg(*falta);
        }
    }
    return faltas;
}

// The horizontal range of a grid follows its columns: each column's end can be brought into
// sight, the last one's at the end of the range, also a column wider than the grid.
QStringList Faltas_Alcance(QTableView *tabla)
{
    QStringList faltas;
    QHeaderView *encabezado = tabla->horizontalHeader();
    QScrollBar *barra = tabla->horizontalScrollBar();
    const int ancho = tabla->viewport()->width();
    const auto fin_visible = [&](int c) {
        const int fin = encabezado->sectionViewportPosition(c) + encabezado->sectionSize(c);
        return fin > 0 && fin <= ancho;
    };
    const QAbstractItemModel *modelo = tabla->model();
    int logica = -1;
    for (int v = encabezado->count() - 1; v >= 0 && logica < 0; --v)
        if (!encabezado->isSectionHidden(encabezado->logicalIndex(v)))
            logica = encabezado->logicalIndex(v);
    if (logica < 0)
        return faltas;
    barra->setValue(barra->maximum());
    if (!fin_visible(logica))
        faltas << QStringLiteral("%1: at the end of its horizontal range the last column \"%2\" ends at %3 px, past its %4 px")
                      .arg(Clave(tabla), modelo->headerData(logica, Qt::Horizontal).toString())
                      .arg(encabezado->sectionViewportPosition(logica) + encabezado->sectionSize(logica))
                      .arg(ancho);
    for (int c = 0; c < modelo->columnCount(tabla->rootIndex()); ++c) {
        if (tabla->isColumnHidden(c))
            continue;
        bool visto = false;
        if (tabla->horizontalScrollMode() == QAbstractItemView::ScrollPerItem) {
            for (int v = barra->minimum(); v <= barra->maximum() && !visto; ++v) {
                barra->setValue(v);
                visto = fin_visible(c);
            }
        } else {
            barra->setValue(encabezado->sectionPosition(c) + encabezado->sectionSize(c) - ancho);
            visto = fin_visible(c);
        }
        if (!visto)
            faltas << QStringLiteral("%1: the end of the column \"%2\" (%3 px wide) can never be scrolled into its %4 px")
                          .arg(Clave(tabla), modelo->headerData(c, Qt::Horizontal).toString())
                          .arg(encabezado->sectionSize(c))
                          .arg(ancho);
    }
    return faltas;
}

// A grid as the user sees it on opening, and again taken to its last row and last column as
// Ctrl+End takes it (the rows that come into sight may widen its columns): its headings and
// cells whole, and every column's end within its reach.
QStringList Faltas_Tabla(QTableView *tabla)
{
    QStringList faltas = Faltas_Vista(tabla);
    if (!tabla->model() || tabla->model()->rowCount(tabla->rootIndex()) == 0 || !tabla->isEnabled()
        || tabla->focusPolicy() == Qt::NoFocus)
        return faltas;
    Enfocar(tabla);
    Pulsar_Foco(Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // The cell Ctrl+End went to is in sight: whole, or from its start when it is wider than
    // the grid.
    const QRect celda = tabla->visualRect(tabla->currentIndex());
    const QRect vista = tabla->viewport()->rect();
    if (tabla->currentIndex().isValid()
        && (celda.width() <= vista.width() ? !vista.contains(celda) : celda.left() < 0 || celda.left() >= vista.width()))
        faltas << QStringLiteral("%1: after Ctrl+End its last cell (row %2, column \"%3\") stands at %4, out of its %5x%6")
                      .arg(Clave(tabla))
                      .arg(tabla->currentIndex().row())
                      .arg(tabla->model()->headerData(tabla->currentIndex().column(), Qt::Horizontal).toString(), Lugar(celda))
                      .arg(vista.width())
                      .arg(vista.height());
    faltas << Faltas_Vista(tabla) << Faltas_Alcance(tabla);
    return faltas;
}

// The list an editable box drops: each entry whole in the list's width, as the box shows it
// dropped, and the list on the screen.
QStringList Faltas_Lista_Desplegada(QComboBox *c)
{
    if (!c->isEditable() || c->count() == 0 || !c->isEnabled())
        return {};
    c->showPopup();
    QStringList faltas = Faltas_Vista(c->view());
    // What stands past the screen's edge is as cut as what the list has no room for.
    const QRect lista = c->view()->window()->geometry();
    if (const QScreen *pantalla = c->screen(); pantalla && !pantalla->geometry().contains(lista))
        faltas << QStringLiteral("it stands out of the screen: %1 on %2").arg(Lugar(lista), Lugar(pantalla->geometry()));
    c->hidePopup();
    for (QString &falta : faltas)
        falta = QStringLiteral("the list of %1 dropped: %2").arg(Clave(c), falta);
    return faltas;
}

// A chart or other drawn scene: each text it draws whole, not cut short with dots, and in sight.
QStringList Faltas_Escena(const QGraphicsView *vista)
{
    QStringList faltas;
    if (!vista->scene())
        return faltas;
    const QRect visible = vista->viewport()->rect();
    for (const QGraphicsItem *item : vista->scene()->items()) {
        if (!item->isVisible())
            continue;
        QString texto;
        if (const auto *t = dynamic_cast<const QGraphicsTextItem *>(item))
            texto = t->toPlainText();
        else if (const auto *t = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
            texto = t->text();
        else
            continue;
        if (texto.isEmpty())
            continue;
        if (texto.contains(QChar(0x2026)) || texto.contains(QLatin1String("...")))
            faltas << QStringLiteral("%1: the text \"%2\" is cut").arg(Clave(vista), texto);
        const QRect lugar = vista->mapFromScene(item->sceneBoundingRect()).boundingRect();
        if (!visible.contains(lugar))
            faltas << QStringLiteral("%1: the text \"%2\" stands out of sight: %3 in %4x%5")
                          .arg(Clave(vista), texto, Lugar(lugar))
                          .arg(visible.width())
                          .arg(visible.height());
    }
    return faltas;
}

// Where a caption's picture stands in its parent.
QRect Lugar_Dibujo(const QLabel *l)
{
    const QSize tamanio = l->pixmap().deviceIndependentSize().toSize();
    if (l->hasScaledContents())
        return l->contentsRect().translated(l->pos());
    return QStyle::alignedRect(l->layoutDirection(), l->alignment(), tamanio, l->contentsRect()).translated(l->pos());
}

// A picture standing over another does not hide the other's drawing with its own background.
// Both hold pictures drawn on a plain background, the colour of their top-left corner.
QStringList Faltas_Dibujos(const QWidget *uno, const QWidget *otro)
{
    const auto *a = qobject_cast<const QLabel *>(uno);
    const auto *b = qobject_cast<const QLabel *>(otro);
    if (!a || !b || a->pixmap().isNull() || b->pixmap().isNull())
        return {};
    // A parent draws its children in their order: the later stands on top.
    const QObjectList &hermanos = a->parentWidget()->children();
    const bool aAbajo = hermanos.indexOf(a) < hermanos.indexOf(b);
    const QLabel *abajo = aAbajo ? a : b;
    const QLabel *arriba = aAbajo ? b : a;
    const QRect lugarAbajo = Lugar_Dibujo(abajo);
    const QRect lugarArriba = Lugar_Dibujo(arriba);
    const QRect comun = lugarAbajo & lugarArriba;
    if (comun.isEmpty() || abajo->hasScaledContents() || arriba->hasScaledContents())
        return {};
    const QImage dibujoAbajo = abajo->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage dibujoArriba = arriba->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    // What the panel shows there, both pictures drawn as they are.
    const QImage vista = abajo->parentWidget()->grab(comun).toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb fondoAbajo = dibujoAbajo.pixel(0, 0);
    const QRgb fondoArriba = dibujoArriba.pixel(0, 0);
    int tapados = 0;
    for (int y = comun.top(); y <= comun.bottom(); ++y)
        for (int x = comun.left(); x <= comun.right(); ++x) {
            const QRgb a = dibujoAbajo.pixel(QPoint(x, y) - lugarAbajo.topLeft());
            const QRgb b = dibujoArriba.pixel(QPoint(x, y) - lugarArriba.topLeft());
            // Where the upper one has only its background and the lower one a drawing, the
            // drawing shows.
            if (qAlpha(a) != 0 && a != fondoAbajo && b == fondoArriba
                && qRgb(qRed(a), qGreen(a), qBlue(a)) != (vista.pixel(QPoint(x, y) - comun.topLeft()) | 0xff000000))
                ++tapados;
        }
    if (tapados == 0)
        return {};
    return {QStringLiteral("%1 hides %2 pixels of the drawing of %3 under its background")
                .arg(Clave(arriba))
                .arg(tapados)
                .arg(Clave(abajo))};
}

// A button whose font was made smaller than its window's to squeeze its caption in.
std::optional<QString> Falta_Letra(const QWidget *w, const QWidget *ventana)
{
    const auto *boton = qobject_cast<const QPushButton *>(w);
    if (!boton || boton->text().isEmpty())
        return std::nullopt;
    const int suya = QFontInfo(w->font()).pixelSize();
    const int deVentana = QFontInfo(ventana->font()).pixelSize();
    if (suya < deVentana)
        return QStringLiteral("%1 is drawn in a font of %2 px against its window's %3 px").arg(Nombre(w)).arg(suya).arg(deVentana);
    return std::nullopt;
}

// Whether `w` is, or stands inside, a panel whose contents the user lays out.
bool En_Panel_Libre(const QWidget *w, const QWidget *ventana, const QList<Encimado_Permitido> &permitidos)
{
    for (const QWidget *p = w; p && p != ventana; p = p->parentWidget())
        for (const Encimado_Permitido &e : permitidos)
            if (e.otro == QLatin1String("*") && e.uno == Clave(p))
                return true;
    return false;
}

bool Permitido(const QWidget *a, const QWidget *b, const QList<Encimado_Permitido> &permitidos)
{
    return std::any_of(permitidos.cbegin(), permitidos.cend(), [a, b](const Encimado_Permitido &p) {
        return (p.uno == Clave(a) && p.otro == Clave(b)) || (p.uno == Clave(b) && p.otro == Clave(a));
    });
}

QStringList Revisar(QWidget *ventana, const QList<Encimado_Permitido> &permitidos)
{
    QStringList faltas;
    QList<QWidget *> mirados;
    for (QWidget *w : ventana->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(ventana) || w->isWindow())
            continue;
        if (Dentro_De_Compuesto(w, ventana)) {
            // The text box of a combo or spin box shows its text like any other.
            const QWidget *p = w->parentWidget();
            if (qobject_cast<QLineEdit *>(w) && (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p))
                && !Dentro_De_Compuesto(p, ventana))
                faltas << Faltas_De_Texto(w, ventana);
            continue;
        }
        faltas << Faltas_De_Texto(w, ventana);
        if (auto *tabla = qobject_cast<QTableView *>(w))
            faltas << Faltas_Tabla(tabla);
        else if (auto *vista = qobject_cast<QAbstractItemView *>(w))
            faltas << Faltas_Vista(vista);
        else if (const auto *escena = qobject_cast<const QGraphicsView *>(w))
            faltas << Faltas_Escena(escena);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            faltas << Faltas_Lista_Desplegada(combo);
        if (const std::optional<QString> letra = Falta_Letra(w, ventana))
            faltas << *letra;
        if (En_Panel_Libre(w, ventana, permitidos))
            continue;
        mirados << w;
        const QRect lugar = Ocupa(w);
        if (!lugar.isEmpty() && !QRect(QPoint(), w->parentWidget()->size()).contains(lugar))
            faltas << QStringLiteral("%1 reaches out of %2: %3 in %4x%5")
                          .arg(Nombre(w), Nombre(w->parentWidget()), Lugar(lugar))
                          .arg(w->parentWidget()->width())
                          .arg(w->parentWidget()->height());
    }
    for (qsizetype i = 0; i < mirados.size(); ++i)
        for (qsizetype j = i + 1; j < mirados.size(); ++j) {
            const QWidget *a = mirados[i];
            const QWidget *b = mirados[j];
            if (a->parentWidget() != b->parentWidget() || !Con_Holgura(a).intersects(Con_Holgura(b)))
                continue;
            faltas << Faltas_Dibujos(a, b);
            if (Permitido(a, b, permitidos))
                continue;
            faltas << QStringLiteral("%1 and %2 overlap: %3 and %4").arg(Nombre(a), Nombre(b), Lugar(Ocupa(a)), Lugar(Ocupa(b)));
        }
    return faltas;
}

} // namespace

QStringList Faltas_De_Disenio(QWidget *ventana, const QList<Encimado_Permitido> &permitidos)
{
    QStringList faltas = Revisar(ventana, permitidos);
    // Each page of a tab widget in turn, back where it stood afterwards.
    for (QTabWidget *pestanias : ventana->findChildren<QTabWidget *>()) {
        if (!pestanias->isVisibleTo(ventana))
            continue;
        const int actual = pestanias->currentIndex();
        for (int i = 0; i < pestanias->count(); ++i) {
            if (i == actual || !pestanias->isTabVisible(i))
                continue;
            pestanias->setCurrentIndex(i);
            faltas << Revisar(ventana, permitidos);
        }
        pestanias->setCurrentIndex(actual);
    }
    faltas.removeDuplicates();
    const QString titulo = ventana->objectName().isEmpty() ? QString::fromLatin1(ventana->metaObject()->className())
                                                           : ventana->objectName();
    for (QString &falta : faltas)
        falta.prepend(titulo + QStringLiteral(": "));
    return faltas;
}
