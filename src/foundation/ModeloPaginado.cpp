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
    // The row stood on is the list's from now on, followed once the list stands on it by its values.
    actual_.reset();
    movida_ = false;
    if (f < 0 || f >= filas_ || f >= lista_.RecordCount())
        return true;
    const int tamanio = ListaPaginada::kTamanioPagina;
    const QVariantList ancla = fila(f) ? paginas_[f / tamanio].anclas.value(f % tamanio) : QVariantList();
    if (!lista_.Situar(f + 1, ancla))
        return false;
    actual_ = Actual{f, lista_.Clave(ancla)};
    return true;
}

int ModeloPaginado::Leer_Fila_De_La_Lista(int f)
{
    const int tamanio = ListaPaginada::kTamanioPagina;
    try {
        if (f < 0 || !lista_.IsOpen() || lista_.Eof() || lista_.Bof())
            return -1;
        // The row as it is now, by its key; the rows around it as the list read it, so that they
        // are the ones its arrows show next to it.
        Recordset &registro = lista_.Fila();
        QVariantList valores;
        for (int c = 0; c < registro.FieldCount(); ++c)
            valores << registro.Fields(c);
        const QVariantList ancla = lista_.Ancla_Mostrada();
        const QVariant clave = lista_.Clave(ancla);
        if (clave.isNull())
            return -1;
        int numero = f / tamanio;
        QList<QVariantList> filas;
        QList<QVariantList> anclas;
        if (const int antes = f - numero * tamanio; antes > 0) {
            const std::optional<QList<QVariantList>> previas = lista_.Filas_Tras(ancla, f, false, antes, &anclas);
            if (!previas)
                return -1;
            filas = *previas;
            // Fewer: they are all the list holds before it.
            if (filas.size() < antes) {
                f = int(filas.size());
                numero = 0;
            }
        }
        filas << valores;
        anclas << ancla;
        QList<QVariantList> anclasTras;
        const std::optional<QList<QVariantList>> siguientes =
            lista_.Filas_Tras(ancla, f, true, (numero + 2) * tamanio - f - 1, &anclasTras);
        if (!siguientes)
            return -1;
        filas << *siguientes;
        anclas << anclasTras;
        const int tras = guardar(numero, filas, anclas);
        // Pages kept next to them were read apart.
        soltar(numero - 1, -1);
        soltar(tras, +1);
        actual_ = Actual{f, clave};
    } catch (const RuntimeError &) {
        return -1;
    }
    if (lista_.RecordCount() != filas_)
        avisar();
    return f;
}

void ModeloPaginado::seguirActual() const
{
    if (!actual_)
        return;
    const int tamanio = ListaPaginada::kTamanioPagina;
    const auto suya = paginas_.constFind(actual_->fila / tamanio);
    if (suya == paginas_.cend())
        return; // looked at once its page is read again
    const int lugar = actual_->fila % tamanio;
    if (lugar < suya->anclas.size() && lista_.Clave(suya->anclas.at(lugar)) == actual_->clave)
        return;
    for (auto pagina = paginas_.cbegin(); pagina != paginas_.cend(); ++pagina) {
        for (qsizetype i = 0; i < pagina->anclas.size(); ++i) {
            if (lista_.Clave(pagina->anclas.at(i)) == actual_->clave) {
                actual_->fila = pagina.key() * tamanio + int(i);
                movida_ = true;
                avisar();
                return;
            }
        }
    }
    // Farther than the pages kept: read where the view showed it, with the rows around it.
    const int antes = actual_->fila;
    const int ahora = const_cast<ModeloPaginado *>(this)->Leer_Fila_De_La_Lista(antes);
    if (ahora >= 0 && ahora != antes) {
        movida_ = true;
        avisar();
    }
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
    seguirActual();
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
    if (!filas) {
        soltar(numero + 1, +1);
        return false;
    }
    if (filas->size() < tamanio) {
        // Fewer rows before it than its place: another workstation deleted rows before it, and
        // the rows read are all the list holds before it now.
        correr(numero + 1, *filas, anclas);
        return true;
    }
    guardar(numero, *filas, anclas);
    soltar(numero - 1, -1);
    return true;
}

void ModeloPaginado::correr(int numero, QList<QVariantList> antes, QList<QVariantList> anclas) const
{
    for (auto pagina = paginas_.constFind(numero); pagina != paginas_.cend(); pagina = paginas_.constFind(++numero)) {
        antes << pagina->filas;
        anclas << pagina->anclas;
    }
    // Every row kept shows elsewhere now, and the rows its places showed are read again.
    for (auto pagina = paginas_.cbegin(); pagina != paginas_.cend(); ++pagina)
        cambiadas_.insert(pagina.key());
    paginas_.clear();
    usadas_.clear();
    const int tras = guardar(0, antes, anclas);
    for (int pagina = 0; pagina < tras; ++pagina)
        cambiadas_.insert(pagina);
    avisar();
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
    if (std::exchange(movida_, false) && actual_ && actual_->fila < filas_)
        emit Fila_Movida(actual_->fila);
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
                      modelo->seguirActual();
                  });
}

bool ModeloPaginado::pedida(int numero) const
{
    return pedido_ && numero >= pedido_->primera && numero < pedido_->primera + pedido_->paginas;
}
