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
    const QList<QVariantList> &pagina = paginas_[numero].filas;
    const int lugar = fila - numero * ListaPaginada::kTamanioPagina;
    return lugar < pagina.size() ? &pagina.at(lugar) : nullptr;
}

bool ModeloPaginado::Situar(int f)
{
    if (f < 0 || f >= filas_ || f >= lista_.RecordCount())
        return true;
    const int tamanio = ListaPaginada::kTamanioPagina;
    const QVariantList ancla = fila(f) ? paginas_[f / tamanio].anclas.value(f % tamanio) : QVariantList();
    return lista_.Situar(f + 1, ancla);
}

bool ModeloPaginado::leer(int numero) const
{
    exploracion_->Pausar();
    try {
        if (!leerJunto(numero)) {
            // The view paints from its top row down, and a screen of rows fits in one page: the
            // page after it comes in the same read, so that a screen never costs two.
            const int tamanio = ListaPaginada::kTamanioPagina;
            const int inicio = numero * tamanio;
            const int fin = (numero + 2) * tamanio;
            if (lector_ && lista_.Legible_Aparte() && lista_.Recorrido(inicio, fin) > kLejos) {
                pedir(numero, 2);
                return false;
            }
            QList<QVariantList> anclas;
            const QList<QVariantList> filas = lista_.Filas(inicio, fin, &anclas);
            const int tras = guardar(numero, filas, anclas);
            // Pages kept next to them were read apart: dropped, unless a page of this list
            // cannot be read on from a row, whose pages are all read by their places.
            if (!anclas.isEmpty()) {
                soltar(numero - 1, -1);
                soltar(tras, +1);
            }
        }
    } catch (const RuntimeError &) {
        // Shown empty; the view asks again when it paints the row again.
        return false;
    }
    // A read that found fewer or more rows than the count (deleted or added by another
    // workstation) corrected it.
    if (lista_.RecordCount() != filas_)
        avisar();
    return paginas_.contains(numero);
}

bool ModeloPaginado::leerJunto(int numero) const
{
    const int tamanio = ListaPaginada::kTamanioPagina;
    const auto antes = paginas_.constFind(numero - 1);
    QList<QVariantList> anclas;
    if (antes != paginas_.cend() && antes->filas.size() == tamanio && !antes->ultima().isEmpty()) {
        const std::optional<QList<QVariantList>> filas =
            lista_.Filas_Tras(antes->ultima(), numero * tamanio - 1, true, 2 * tamanio, &anclas);
        if (!filas)
            return false;
        // Fewer than asked for: the list ends there, and the view with it once it follows the count.
        soltar(guardar(numero, *filas, anclas), +1);
        return true;
    }
    const auto despues = paginas_.constFind(numero + 1);
    if (despues == paginas_.cend() || despues->primera().isEmpty())
        return false;
    const std::optional<QList<QVariantList>> filas =
        lista_.Filas_Tras(despues->primera(), (numero + 1) * tamanio, false, tamanio, &anclas);
    if (!filas || filas->size() != tamanio) {
        // Fewer rows before it than its place: the list's start lies elsewhere than the pages
        // kept say. Those are read again on from the page read by its place.
        soltar(numero + 1, +1);
        return false;
    }
    guardar(numero, *filas, anclas);
    soltar(numero - 1, -1);
    return true;
}

int ModeloPaginado::guardar(int numero, const QList<QVariantList> &filas, const QList<QVariantList> &anclas) const
{
    const int tamanio = ListaPaginada::kTamanioPagina;
    const bool conAnclas = anclas.size() == filas.size();
    int pagina = numero;
    for (int desde = 0; desde < filas.size() || pagina == numero; desde += tamanio, ++pagina) {
        const QList<QVariantList> suyas = filas.mid(desde, tamanio);
        const QList<QVariantList> susAnclas = conAnclas ? anclas.mid(desde, tamanio) : QList<QVariantList>();
        if (paginas_.remove(pagina) > 0) {
            usadas_.removeOne(pagina);
            cambiadas_.insert(pagina);
        } else if (paginas_.size() >= kPaginasGuardadas) {
            paginas_.remove(usadas_.takeFirst());
        }
        paginas_.insert(pagina, Pagina{suyas, susAnclas});
        usadas_.append(pagina);
    }
    return pagina;
}

void ModeloPaginado::soltar(int numero, int paso) const
{
    for (; paginas_.remove(numero) > 0; numero += paso) {
        usadas_.removeOne(numero);
        cambiadas_.insert(numero);
    }
    if (!cambiadas_.isEmpty())
        avisar();
}

void ModeloPaginado::avisar() const
{
    if (avisando_)
        return;
    avisando_ = true;
    QMetaObject::invokeMethod(const_cast<ModeloPaginado *>(this), &ModeloPaginado::avisados, Qt::QueuedConnection);
}

void ModeloPaginado::avisados()
{
    avisando_ = false;
    if (!lista_.IsOpen())
        return;
    seguirCuenta();
    const int tamanio = ListaPaginada::kTamanioPagina;
    const QSet<int> cambiadas = std::exchange(cambiadas_, {});
    for (const int numero : cambiadas) {
        const int ultima = qMin(filas_, (numero + 1) * tamanio) - 1;
        if (numero * tamanio <= ultima)
            emit dataChanged(index(numero * tamanio, 0), index(ultima, columnCount() - 1));
    }
}

void ModeloPaginado::seguirCuenta()
{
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
                      // Read by their places: the pages kept next to them were read apart.
                      const int tras = modelo->guardar(primera, pagina.filas, pagina.anclas);
                      if (!pagina.anclas.isEmpty()) {
                          modelo->soltar(primera - 1, -1);
                          modelo->soltar(tras, +1);
                      }
                      const int ultima = qMin(modelo->filas_, (primera + paginas) * tamanio) - 1;
                      emit modelo->dataChanged(modelo->index(primera * tamanio, 0),
                                               modelo->index(ultima, modelo->columnCount() - 1));
                  });
}

bool ModeloPaginado::pedida(int numero) const
{
    return pedido_ && numero >= pedido_->primera && numero < pedido_->primera + pedido_->paginas;
}
