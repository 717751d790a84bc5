#include "foundation/ModeloPaginado.h"

#include "foundation/Exploracion.h"
#include "foundation/ListaPaginada.h"
#include "platform/RuntimeError.h"

ModeloPaginado::ModeloPaginado(ListaPaginada &lista, QObject *parent)
    : QAbstractTableModel(parent), lista_(lista), filas_(lista.RecordCount()), campos_(lista.Campos()),
      exploracion_(new Exploracion(lista, this))
{
}

int ModeloPaginado::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : filas_;
}

int ModeloPaginado::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(campos_.size());
}

QVariant ModeloPaginado::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariantList *valores = fila(index.row());
    // Once the view shows its first rows: the steps must not hold back its first painting.
    if (!exploracion_->Empezada())
        exploracion_->Empezar();
    return valores ? valores->value(index.column()) : QVariant();
}

QVariant ModeloPaginado::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
        return campos_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

const QVariantList *ModeloPaginado::fila(int fila) const
{
    const int numero = fila / ListaPaginada::kTamanioPagina;
    if (!paginas_.contains(numero) && !leer(numero))
        return nullptr;
    usadas_.removeOne(numero);
    usadas_.append(numero);
    const QList<QVariantList> &pagina = paginas_[numero];
    const int lugar = fila - numero * ListaPaginada::kTamanioPagina;
    return lugar < pagina.size() ? &pagina.at(lugar) : nullptr;
}

bool ModeloPaginado::leer(int numero) const
{
    // The view paints from its top row down, and a screen of rows fits in one page: the page
    // after it comes in the same read, so that a screen never costs two.
    const int tamanio = ListaPaginada::kTamanioPagina;
    const bool siguiente = !paginas_.contains(numero + 1);
    exploracion_->Pausar();
    QList<QVariantList> filas;
    try {
        filas = lista_.Filas(numero * tamanio, (numero + (siguiente ? 2 : 1)) * tamanio);
    } catch (const RuntimeError &) {
        // Shown empty; the view asks again when it paints the row again.
        return false;
    }
    guardar(numero, filas.mid(0, tamanio));
    if (siguiente)
        guardar(numero + 1, filas.mid(tamanio));
    return true;
}

void ModeloPaginado::guardar(int numero, const QList<QVariantList> &filas) const
{
    if (paginas_.size() >= kPaginasGuardadas)
        paginas_.remove(usadas_.takeFirst());
    paginas_.insert(numero, filas);
    usadas_.append(numero);
}
