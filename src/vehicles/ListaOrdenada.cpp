#include "vehicles/ListaOrdenada.h"

#include "platform/TextoSql.h"
#include "vehicles/LectorListas.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHash>
#include <QStringListModel>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Past this many rows added or gone one rebuild is cheaper than putting each in its place.
constexpr qsizetype kCambiosSueltos = 32;

} // namespace

Lista_Ordenada::Lista_Ordenada(QComboBox *box) : box_(box)
{
    Propia();
}

void Lista_Ordenada::Propia()
{
    if (propia_ && box_->model() == propia_)
        return;
    if (!propia_)
        propia_ = new QStringListModel(box_);
    box_->setModel(propia_);
}

void Lista_Ordenada::Llenar(const Textos &leidas, const std::vector<int> &orden, const QStringList &ordenadas)
{
    if (!Vigente())
        Reconstruir(leidas, orden, ordenadas);
    else if (leidas != leidas_ && !Cambiar(leidas))
        Reconstruir(leidas, orden, ordenadas);
    leidas_ = leidas;
    Dejar_Primera();
}

bool Lista_Ordenada::Vigente() const
{
    return vigente_ && modelo_ == box_->model() && box_->count() == ordenadas_.size();
}

void Lista_Ordenada::Dejar_Primera()
{
    if (box_->count() > 0 && box_->currentIndex() != 0)
        box_->setCurrentIndex(0);
    box_->setEditText(QString());
}

void Lista_Ordenada::Reconstruir(const Textos &leidas, const std::vector<int> &orden, const QStringList &ordenadas)
{
    Propia();
    Vigilar();
    if (ordenadas.size() == leidas.size() && qsizetype(orden.size()) == leidas.size()) {
        ordenadas_ = ordenadas;
    } else {
        ordenadas_ = Cadenas_En_Orden(leidas, orden);
        if (qsizetype(orden.size()) != leidas.size())
            Ordenar_Espaniol(ordenadas_);
    }
    propio_ = true;
    // Every entry gone is told as rows taken out, as a box emptied tells it.
    if (ordenadas_.isEmpty())
        propia_->removeRows(0, propia_->rowCount());
    else
        propia_->setStringList(ordenadas_);
    propio_ = false;
    vigente_ = true;
}

namespace {

// The rows added (positive) and gone (negative) between `viejas` and `nuevas` when one turns
// into the other by at most `limite` rows added or gone, found walking both lists in their
// order (the shortest edit script): a table read in its stored order comes back as before but
// for the rows removed and the rows appended at its end. Empty past the limit.
// The rows of a read from one of them on.
struct Tramo {
    const Textos &filas;
    qsizetype desde;
    QStringView operator[](qsizetype i) const { return filas.at(desde + i); }
};

std::optional<QHash<QString, int>> Saldo_Corto(Tramo viejas, int n, Tramo nuevas, int m, int limite)
{
    // x: rows of viejas passed on diagonal k (x - y = k); a furthest path per diagonal and step.
    constexpr int kFuera = std::numeric_limits<int>::min() / 2;
    const int ancho = 2 * limite + 3;
    std::vector<std::vector<int>> pasos;      // the furthest x by diagonal after each step
    std::vector<std::vector<char>> bajando;   // whether the step into that diagonal put a row in
    std::vector<int> v(ancho, kFuera);
    const int centro = limite + 1;
    for (int d = 0; d <= limite; ++d) {
        std::vector<char> baja(ancho, 0);
        for (int k = -d; k <= d; k += 2) {
            int x;
            if (d == 0) {
                x = 0;
            } else {
                // A row put in comes from diagonal k + 1, a row gone from k - 1; each only while
                // its list has rows left.
                const int arriba = k + 1 <= d - 1 ? v[centro + k + 1] : kFuera;
                const int izquierda = k - 1 >= -(d - 1) ? v[centro + k - 1] : kFuera;
                const int desdeArriba = arriba != kFuera && arriba - k <= m ? arriba : kFuera;
                const int desdeIzquierda = izquierda != kFuera && izquierda + 1 <= n ? izquierda + 1 : kFuera;
                baja[centro + k] = desdeArriba >= desdeIzquierda;
                x = std::max(desdeArriba, desdeIzquierda);
            }
            if (x == kFuera) {
                v[centro + k] = kFuera;
                continue;
            }
            int y = x - k;
            while (x < n && y < m && viejas[x] == nuevas[y]) {
                ++x;
                ++y;
            }
            v[centro + k] = x;
        }
        pasos.push_back(v);
        bajando.push_back(std::move(baja));
        if (n - m >= -d && n - m <= d && (n - m + d) % 2 == 0 && v[centro + n - m] >= n) {
            // Back from the end to the start, counting each row put in or gone.
            QHash<QString, int> saldo;
            int k = n - m;
            for (int paso = d; paso > 0; --paso) {
                const std::vector<int> &antes = pasos[paso - 1];
                if (bajando[paso][centro + k]) {
                    const int x = antes[centro + k + 1];
                    ++saldo[nuevas[x - (k + 1)].toString()];
                    ++k;
                } else {
                    --saldo[viejas[antes[centro + k - 1]].toString()];
                    --k;
                }
            }
            return saldo;
        }
    }
    return std::nullopt;
}

} // namespace

bool Lista_Ordenada::Cambiar(const Textos &leidas)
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
    std::optional<QHash<QString, int>> corto =
        Saldo_Corto({leidas_, inicio}, int(finViejo - inicio), {leidas, inicio}, int(finNuevo - inicio),
                    int(kCambiosSueltos));
    QHash<QString, int> saldo;
    if (corto) {
        saldo = std::move(*corto);
    } else {
        for (qsizetype i = inicio; i < finNuevo; ++i)
            ++saldo[leidas.at(i).toString()];
        for (qsizetype i = inicio; i < finViejo; ++i)
            --saldo[leidas_.at(i).toString()];
    }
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
