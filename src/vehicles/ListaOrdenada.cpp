#include "vehicles/ListaOrdenada.h"

#include "platform/TextoSql.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace {

// Past this many rows added or gone one rebuild is cheaper than putting each in its place.
constexpr qsizetype kCambiosSueltos = 32;

} // namespace

void Lista_Ordenada::Llenar(const QStringList &leidas)
{
    if (!vigente_ || modelo_ != box_->model() || box_->count() != ordenadas_.size())
        Reconstruir(leidas);
    else if (leidas != leidas_ && !Cambiar(leidas))
        Reconstruir(leidas);
    leidas_ = leidas;
    if (box_->count() > 0 && box_->currentIndex() != 0)
        box_->setCurrentIndex(0);
    box_->setEditText(QString());
}

void Lista_Ordenada::Reconstruir(const QStringList &leidas)
{
    Vigilar();
    ordenadas_ = leidas;
    Ordenar_Espaniol(ordenadas_);
    propio_ = true;
    box_->clear();
    box_->addItems(ordenadas_);
    propio_ = false;
    vigente_ = true;
}

bool Lista_Ordenada::Cambiar(const QStringList &leidas)
{
    // Rows read in the same order as before differ only between their common ends; a table read
    // without an order may come back in another one, and then the whole lists are compared.
    qsizetype inicio = 0;
    while (inicio < leidas.size() && inicio < leidas_.size() && leidas.at(inicio) == leidas_.at(inicio))
        ++inicio;
    qsizetype finNuevo = leidas.size(), finViejo = leidas_.size();
    while (finNuevo > inicio && finViejo > inicio && leidas.at(finNuevo - 1) == leidas_.at(finViejo - 1)) {
        --finNuevo;
        --finViejo;
    }
    QHash<QString, int> saldo;
    for (qsizetype i = inicio; i < finNuevo; ++i)
        ++saldo[leidas.at(i)];
    for (qsizetype i = inicio; i < finViejo; ++i)
        --saldo[leidas_.at(i)];
    qsizetype cambios = 0;
    for (auto it = saldo.cbegin(); it != saldo.cend(); ++it)
        cambios += std::abs(it.value());
    if (cambios > kCambiosSueltos)
        return false;
    propio_ = true;
    for (auto it = saldo.cbegin(); it != saldo.cend(); ++it) {
        for (int n = it.value(); n < 0; ++n) {
            const auto lugar = std::lower_bound(ordenadas_.cbegin(), ordenadas_.cend(), it.key(), Antes_Espaniol);
            const int fila = int(lugar - ordenadas_.cbegin());
            if (lugar == ordenadas_.cend() || *lugar != it.key()) {
                propio_ = false;
                return false;
            }
            ordenadas_.removeAt(fila);
            box_->removeItem(fila);
        }
        for (int n = it.value(); n > 0; --n) {
            const auto lugar = std::lower_bound(ordenadas_.cbegin(), ordenadas_.cend(), it.key(), Antes_Espaniol);
            const int fila = int(lugar - ordenadas_.cbegin());
            ordenadas_.insert(fila, it.key());
            box_->insertItem(fila, it.key());
        }
    }
    propio_ = false;
    return true;
}

void Lista_Ordenada::Vigilar()
{
    if (modelo_ == box_->model())
        return;
    if (modelo_)
        QObject::disconnect(modelo_, nullptr, &vigia_, nullptr);
    modelo_ = box_->model();
    const auto ajeno = [this] {
        if (!propio_)
            vigente_ = false;
    };
    QAbstractItemModel *m = modelo_;
    QObject::connect(m, &QAbstractItemModel::rowsInserted, &vigia_, ajeno);
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, &vigia_, ajeno);
    QObject::connect(m, &QAbstractItemModel::rowsMoved, &vigia_, ajeno);
    QObject::connect(m, &QAbstractItemModel::dataChanged, &vigia_, ajeno);
    QObject::connect(m, &QAbstractItemModel::layoutChanged, &vigia_, ajeno);
    QObject::connect(m, &QAbstractItemModel::modelReset, &vigia_, ajeno);
}
