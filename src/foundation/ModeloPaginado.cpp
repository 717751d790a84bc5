#include "foundation/ModeloPaginado.h"

#include "foundation/Exploracion.h"
#include "foundation/LectorPaginas.h"
#include "foundation/ListaPaginada.h"
#include "platform/RuntimeError.h"

ModeloPaginado::ModeloPaginado(ListaPaginada &lista, QObject *parent, const QString &cadena)
    : QAbstractTableModel(parent), lista_(lista), filas_(lista.RecordCount()), campos_(lista.Campos()),
      exploracion_(new Exploracion(lista, this))
{
    // Its connection opens now: the first far page waits for no opening.
    if (!cadena.isEmpty() && filas_ > kLejos) {
        lector_ = new LectorPaginas(cadena, this);
        lector_->Preparar();
    }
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
    if (!paginas_.contains(numero) && (pedida(numero) || !leer(numero)))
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
    const int inicio = numero * tamanio;
    const int fin = (numero + (siguiente ? 2 : 1)) * tamanio;
    exploracion_->Pausar();
    QList<QVariantList> filas;
    try {
        if (lector_ && lista_.Legible_Aparte() && lista_.Recorrido(inicio, fin) > kLejos) {
            pedir(numero, siguiente ? 2 : 1);
            return false;
        }
        filas = lista_.Filas(inicio, fin);
    } catch (const RuntimeError &) {
        // Shown empty; the view asks again when it paints the row again.
        return false;
    }
    guardar(numero, filas.mid(0, tamanio));
    if (siguiente)
        guardar(numero + 1, filas.mid(tamanio));
    // A read that found fewer rows than the count (deleted by another workstation) corrected
    // it: the view follows once it is done painting.
    if (lista_.RecordCount() != filas_)
        QMetaObject::invokeMethod(const_cast<ModeloPaginado *>(this), &ModeloPaginado::seguirCuenta, Qt::QueuedConnection);
    return true;
}

void ModeloPaginado::seguirCuenta()
{
    if (!lista_.IsOpen())
        return;
    const int cantidad = lista_.RecordCount();
    if (cantidad < filas_) {
        beginRemoveRows(QModelIndex(), cantidad, filas_ - 1);
        filas_ = cantidad;
        endRemoveRows();
    } else if (cantidad > filas_) {
        beginInsertRows(QModelIndex(), filas_, cantidad - 1);
        filas_ = cantidad;
        endInsertRows();
    }
}

void ModeloPaginado::guardar(int numero, const QList<QVariantList> &filas) const
{
    if (paginas_.size() >= kPaginasGuardadas)
        paginas_.remove(usadas_.takeFirst());
    paginas_.insert(numero, filas);
    usadas_.append(numero);
}

void ModeloPaginado::pedir(int primera, int paginas) const
{
    const int tamanio = ListaPaginada::kTamanioPagina;
    pedido_ = Pedido{primera, paginas};
    auto *modelo = const_cast<ModeloPaginado *>(this);
    lector_->Leer(lista_, primera * tamanio, (primera + paginas) * tamanio,
                  [modelo, primera, paginas](const LectorPaginas::Pagina &pagina) {
                      modelo->pedido_.reset();
                      // A page that could not be read stays empty until the view asks for it again.
                      if (!pagina.leida || !modelo->lista_.IsOpen())
                          return;
                      modelo->lista_.Aprender(pagina.lugares);
                      for (int p = 0; p < paginas; ++p)
                          if (!modelo->paginas_.contains(primera + p))
                              modelo->guardar(primera + p, pagina.filas.mid(p * tamanio, tamanio));
                      const int ultima = qMin(modelo->filas_, (primera + paginas) * tamanio) - 1;
                      emit modelo->dataChanged(modelo->index(primera * tamanio, 0),
                                               modelo->index(ultima, modelo->columnCount() - 1));
                  });
}

bool ModeloPaginado::pedida(int numero) const
{
    return pedido_ && numero >= pedido_->primera && numero < pedido_->primera + pedido_->paginas;
}
