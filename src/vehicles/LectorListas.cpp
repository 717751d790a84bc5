#include "vehicles/LectorListas.h"

#include "platform/Conexion.h"
#include "platform/TextoSql.h"

#include <QThread>

#include <chrono>

Lista_Leida Leer_Lista(const Pedido_Lista &pedido, bool ordenar)
{
    Conexion conexion;
    conexion.Open(pedido.cadena);
    // One row past the limit tells that the table holds more.
    Lista_Leida lista;
    lista.columnas = conexion.Leer_Textos(pedido.sql, pedido.columnas, pedido.limite == 0 ? 0 : pedido.limite + 1);
    conexion.Close();
    if (pedido.limite != 0 && !lista.columnas.isEmpty() && lista.columnas.first().size() > pedido.limite)
        lista.columnas = QList<Textos>(pedido.columnas);
    if (ordenar) {
        for (int c = 0; c < lista.columnas.size(); ++c)
            lista.ordenes << (pedido.ordenar.value(c) ? Orden_Espaniol(lista.columnas[c]) : std::vector<int>());
    }
    return lista;
}

Lector_Listas::Lector_Listas(QList<Pedido_Lista> pedidos, Entrega leida, QObject *parent)
    : QObject(parent), leida_(std::move(leida)), total_(int(pedidos.size()))
{
    hilo_ = QThread::create([this, pedidos = std::move(pedidos)] { leer(pedidos); });
    hilo_->setObjectName(QStringLiteral("listas"));
    hilo_->start();
}

Lector_Listas::~Lector_Listas()
{
    parar_ = true;
    hilo_->wait();
    delete hilo_;
}

void Lector_Listas::leer(const QList<Pedido_Lista> &pedidos)
{
    for (int i = 0; i < pedidos.size() && !parar_; ++i) {
        Llegada llegada{i, {}, nullptr};
        try {
            llegada.lista = Leer_Lista(pedidos[i], true);
        } catch (...) {
            llegada.fallo = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> guard(mutex_);
            llegadas_.push_back(std::move(llegada));
        }
        llegada_.notify_all();
        // Posted to this object: gone with it, should it go first.
        QMetaObject::invokeMethod(
            this, [this] { entregar(false); }, Qt::QueuedConnection);
    }
    // The thread's connections close on it, as Qt's connections must.
    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        terminado_ = true;
    }
    llegada_.notify_all();
}

void Lector_Listas::Esperar()
{
    entregar(true);
}

bool Lector_Listas::Entregadas() const
{
    const std::lock_guard<std::mutex> guard(mutex_);
    return entregadas_ == total_;
}

void Lector_Listas::entregar(bool esperar)
{
    for (;;) {
        Llegada llegada;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (esperar)
                llegada_.wait(lock, [this] { return !llegadas_.empty() || terminado_; });
            if (llegadas_.empty())
                return;
            llegada = std::move(llegadas_.front());
            llegadas_.pop_front();
            ++entregadas_;
        }
        // Taken off first: a list handed over may call for the rest (Esperar) on its way.
        leida_(llegada.pedido, llegada.lista, llegada.fallo);
    }
}
