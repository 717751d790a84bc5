#include "foundation/frmDataGrid.h"

#include "foundation/ListaPaginada.h"
#include "foundation/ModeloPaginado.h"
#include "foundation/TextHelpers.h"
#include "platform/Recordset.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

#include <cmath>

namespace {

// Designed at 6540 x 4635 twips, of which 425 are title bar and border.
constexpr QSize kDisenio(6540 / 15, (4635 - 425) / 15);
constexpr int kBorde = 16;
constexpr int kTitulo = 30;

// The rows handed to the grid with each value as the record windows write it: a view's own text
// of a number keeps six digits (99999999 shows 1E+08) and of a date a two-digit year.
class TextosDeDatos : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        QVariant valor = QIdentityProxyModel::data(index, role);
        // A row not read yet stays without a value.
        if (role != Qt::DisplayRole || !valor.isValid())
            return valor;
        return Texto_Dato(valor);
    }
};

// A grid whose one highlighted row is the current one, whatever key brought it there: a view
// takes the highlight off a row that Ctrl with a key (Ctrl+End, Ctrl+Home) lands on when that
// row was current already, as Ctrl with a click toggles a row.
class Rejilla : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event) const override
    {
        if (event && event->type() == QEvent::KeyPress)
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        return QTableView::selectionCommand(index, event);
    }
};

} // namespace

frmDataGrid::frmDataGrid(QWidget *parent) : Centrado_En_Duenio(parent)
{
    setObjectName(QStringLiteral("frmDataGrid"));
    setSizeGripEnabled(true);
    Data1 = new QLabel(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->hide();
    grdDataGrid = new Rejilla(this);
    grdDataGrid->setObjectName(QStringLiteral("grdDataGrid"));
    grdDataGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDataGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDataGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // By the pixel, so that the end of a column wider than the grid (a long remark) comes into
    // sight too.
    grdDataGrid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    textos_ = new TextosDeDatos(this);
    // The rows scrolled to are measured as they come into sight, a screen at a time.
    connect(grdDataGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, &frmDataGrid::Ensanchar_A_Lo_Visible);
    resize(kDisenio);
}

void frmDataGrid::Ajustar_A_La_Tabla()
{
    // All the columns and rows the screen's free area holds, never less than designed.
    QHeaderView *columnas = grdDataGrid->horizontalHeader();
    QHeaderView *filas = grdDataGrid->verticalHeader();
    const int marco = 2 * grdDataGrid->frameWidth();
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grdDataGrid);
    const QSize tabla(filas->sizeHint().width() + columnas->length() + marco + barra,
                      columnas->sizeHint().height() + filas->length() + marco + barra);
    resize(tabla.expandedTo(kDisenio).boundedTo(Libre()));
}

QSize frmDataGrid::Libre() const
{
    QScreen *pantalla = parentWidget() ? parentWidget()->screen() : screen();
    // The title bar and border take the rest of the free area.
    return pantalla->availableGeometry().size() - QSize(kBorde, kBorde + kTitulo);
}

void frmDataGrid::Asignar_Registros(Recordset &registros)
{
    registros_ = nullptr;
    lista_ = nullptr;
    delete filas_;
    auto *filas = new QStandardItemModel(0, registros.FieldCount(), this);
    filas_ = filas;
    for (int c = 0; c < registros.FieldCount(); ++c)
        filas->setHeaderData(c, Qt::Horizontal, registros.FieldName(c));

    const int posicion = registros.AbsolutePosition();
    if (registros.RecordCount() > 0) {
        for (registros.MoveFirst(); !registros.Eof(); registros.MoveNext()) {
            QList<QStandardItem *> fila;
            for (int c = 0; c < registros.FieldCount(); ++c) {
                auto *celda = new QStandardItem;
                celda->setData(registros.Fields(c), Qt::DisplayRole);
                fila << celda;
            }
            filas->appendRow(fila);
        }
        // Reading the rows must not move the caller's recordset.
        if (posicion > 0) {
            registros.SetAbsolutePosition(posicion);
        } else if (posicion == -2) {
            registros.MoveFirst();
            registros.MovePrevious();
        }
    }
    Asignar_Registros(filas_, posicion > 0 ? posicion - 1 : -1);
    registros_ = &registros;
}

void frmDataGrid::Asignar_Registros(ListaPaginada &lista, const QString &cadena)
{
    registros_ = nullptr;
    lista_ = nullptr;
    delete filas_;
    auto *paginado = new ModeloPaginado(lista, this, cadena);
    filas_ = paginado;
    // Rows read apart widen the columns as they come into sight, as the rows scrolled to do.
    connect(filas_, &QAbstractItemModel::dataChanged, this, &frmDataGrid::Ensanchar_A_Lo_Visible);
    connect(filas_, &QAbstractItemModel::dataChanged, this, &frmDataGrid::Filas_Leidas);
    // The caption counts the rows the list holds once it finds fewer, or more.
    connect(filas_, &QAbstractItemModel::rowsRemoved, this, &frmDataGrid::Mostrar_Dato);
    connect(filas_, &QAbstractItemModel::rowsInserted, this, &frmDataGrid::Mostrar_Dato);
    // The list's row followed to where it shows when its page is read again; the rows in sight
    // stay where the operator scrolled them.
    connect(paginado, &ModeloPaginado::Fila_Movida, this, [this](int fila) {
        const bool seguir = grdDataGrid->hasAutoScroll();
        grdDataGrid->setAutoScroll(false);
        grdDataGrid->selectRow(fila);
        grdDataGrid->setAutoScroll(seguir);
    });
    const int posicion = lista.AbsolutePosition();
    // The grid opens on the list's row, at its place or where it lies after rows before it were
    // added or deleted since; the list stays on it until the grid moves.
    int fila = posicion > 0 ? posicion - 1 : -1;
    if (const int leida = paginado->Leer_Fila_De_La_Lista(fila); leida >= 0)
        fila = leida;
    Asignar_Registros(filas_, fila);
    lista_ = &lista;
    paginado_ = paginado;
}

void frmDataGrid::Asignar_Registros(QAbstractItemModel *model, int fila)
{
    registros_ = nullptr;
    lista_ = nullptr;
    paginado_ = nullptr;
    porLugar_ = false;
    // A new selection for the new rows, as a model of its own would have.
    grdDataGrid->setModel(nullptr);
    textos_->setSourceModel(model);
    if (!model)
        return;
    grdDataGrid->setModel(textos_);
    // The row key that every table carries for the program's own use is no column of the
    // operator's table.
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString name = model->headerData(c, Qt::Horizontal).toString();
        grdDataGrid->setColumnHidden(c, name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0);
    }
    // The count in the caption is of all rows, not of those read so far.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    connect(grdDataGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frmDataGrid::Data1_MoveComplete);
    if (fila >= 0 && fila < model->rowCount())
        grdDataGrid->selectRow(fila);
    Data1_MoveComplete();
    // Each column as wide as its heading, then as the values of the rows the grid opens on: as
    // many as the screen's height holds, from the first row, or down to the current row, which
    // the view scrolls to the foot of its screen. The rows scrolled to later widen it then.
    grdDataGrid->ensurePolished();
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grdDataGrid->isColumnHidden(c))
            grdDataGrid->setColumnWidth(c, grdDataGrid->horizontalHeader()->sectionSizeHint(c));
    const int pantalla = Libre().height() / grdDataGrid->verticalHeader()->defaultSectionSize() + 1;
    const int hasta = fila < pantalla ? std::min(model->rowCount(), pantalla) - 1 : fila;
    Ensanchar_Columnas(hasta - pantalla + 1, hasta);
    Ajustar_A_La_Tabla();
}

int frmDataGrid::Fila() const
{
    return grdDataGrid->selectionModel() ? grdDataGrid->selectionModel()->currentIndex().row() : -1;
}

void frmDataGrid::Ensanchar_Columnas(int desde, int hasta)
{
    const QAbstractItemModel *m = grdDataGrid->model();
    if (!m)
        return;
    desde = std::max(desde, 0);
    hasta = std::min(hasta, m->rowCount() - 1);
    // A cell's text has the column's width less the grid's line and the style's margin on either
    // side: that of a focus frame and a pixel. The text takes its advance in the grid's font,
    // unrounded, and what its last letter reaches past it (the foot of an A), as the view lays
    // it out: the same width as the view's own measure, at a third of its cost, which counts
    // since a screen is measured at each step of a scroll.
    const QFontMetricsF medida(grdDataGrid->font());
    const int margen = grdDataGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdDataGrid) + 1;
    const int resto = 2 * margen + (grdDataGrid->showGrid() ? 1 : 0);
    bool ensanchada = false;
    // Where the current cell stood before the columns widened; only a grid on the screen has one.
    const QModelIndex actual = grdDataGrid->currentIndex();
    const bool actualALaVista = grdDataGrid->isVisible() && actual.isValid()
                                && grdDataGrid->viewport()->rect().intersects(grdDataGrid->visualRect(actual));
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grdDataGrid->isColumnHidden(c))
            continue;
        qreal mayor = 0;
        for (int f = desde; f <= hasta; ++f) {
            const QString texto = m->index(f, c).data().toString();
            if (!texto.isEmpty())
                mayor = std::max(mayor, medida.horizontalAdvance(texto) + std::max<qreal>(0, -medida.rightBearing(texto.back())));
        }
        const int ancho = int(std::ceil(mayor)) + resto;
        if (ancho > grdDataGrid->columnWidth(c)) {
            grdDataGrid->setColumnWidth(c, ancho);
            ensanchada = true;
        }
    }
    if (!ensanchada || !grdDataGrid->isVisible())
        return;
    // The scroll range follows the widened columns at once, not once the view gets round to it:
    // a move to a far cell (Ctrl+End) widens the columns of the rows it scrolls to, then scrolls
    // across to the cell within the range of the widened columns.
    grdDataGrid->horizontalScrollBar()->setRange(
        0, std::max(0, grdDataGrid->horizontalHeader()->length() - grdDataGrid->viewport()->width()));
    // The current cell that was in sight stays in sight, back in it once the grid has laid
    // itself out again (a scroll bar the wider columns call for takes its height from the rows
    // only then): a move to the last row and column (Ctrl+End) whose rows are read after it
    // still shows that cell once they widen its column.
    if (actualALaVista)
        QMetaObject::invokeMethod(
            grdDataGrid,
            [vista = grdDataGrid, celda = QPersistentModelIndex(actual)] {
                if (celda.isValid())
                    vista->scrollTo(celda);
            },
            Qt::QueuedConnection);
}

void frmDataGrid::Ensanchar_A_Lo_Visible()
{
    const QAbstractItemModel *m = grdDataGrid->model();
    if (!m || m->rowCount() == 0)
        return;
    const int arriba = grdDataGrid->rowAt(0);
    const int abajo = grdDataGrid->rowAt(grdDataGrid->viewport()->height() - 1);
    Ensanchar_Columnas(arriba, abajo < 0 ? m->rowCount() - 1 : abajo);
}

void frmDataGrid::Data1_MoveComplete()
{
    if (registros_ && Fila() >= 0)
        registros_->SetAbsolutePosition(Fila() + 1);
    // The row the grid shows there, by what places it as the grid read it: its place may be
    // another row's now, after another workstation added or deleted rows before it.
    if (paginado_)
        porLugar_ = !paginado_->Situar(Fila());
    Mostrar_Dato();
}

void frmDataGrid::Mostrar_Dato()
{
    const int count = grdDataGrid->model() ? grdDataGrid->model()->rowCount() : 0;
    Data1->setText(QStringLiteral("Dato: %1/%2").arg(Fila() + 1).arg(count));
}

void frmDataGrid::Filas_Leidas(const QModelIndex &desde, const QModelIndex &hasta)
{
    if (porLugar_ && paginado_ && Fila() >= desde.row() && Fila() <= hasta.row())
        porLugar_ = !paginado_->Situar(Fila());
}

void frmDataGrid::Form_Resize()
{
    // A minimised window keeps the grid as it was.
    if (isMinimized())
        return;
    grdDataGrid->setGeometry(0, 0, width(), height());
    Ensanchar_A_Lo_Visible();
}

void frmDataGrid::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}
