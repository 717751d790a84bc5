/*
 * Reads master lists on worker threads and hands them back, in the order asked, on this object's
 * thread. Each worker claims the next index from siguiente_, reads and sorts that list, and stores
 * it in its slot of llegadas_ under mutex_. avisada_ keeps at most one handing-over event posted
 * at a time. entregar, run from that event or from Esperar, moves ready lists out of consecutive
 * slots and calls leida_ outside the lock.
 */
#include "vehicles/LectorListas.h"

#include "platform/Conexion.h"
#include "platform/TextoSql.h"

#include <QThread>

#include <algorithm>
#include <chrono>

QStringList Cadenas_En_Orden(const Textos &textos, const std::vector<int> &orden)
{
    QStringList cadenas;
    cadenas.reserve(textos.size());
    // The order is used only when it covers every text, so an empty order (a column not sorted)
    // keeps the read order.
    if (qsizetype(orden.size()) == textos.size()) {
        for (const int i : orden)
            cadenas << textos.at(i).toString();
    } else {
        for (qsizetype i = 0; i < textos.size(); ++i)
            cadenas << textos.at(i).toString();
    }
    return cadenas;
}

Lista_Leida Leer_Lista(const Pedido_Lista &pedido, bool ordenar)
{
    Conexion conexion;
    conexion.Open(pedido.cadena);
    // One row past the limit tells that the table holds more.
    Lista_Leida lista;
    lista.columnas = conexion.Leer_Textos(pedido.sql, pedido.columnas, pedido.limite == 0 ? 0 : pedido.limite + 1);
    conexion.Close();
    // With limite 5, six rows are asked for. Reading six means the table holds more, so every
    // column becomes one empty Textos.
    if (pedido.limite != 0 && !lista.columnas.isEmpty() && lista.columnas.first().size() > pedido.limite)
        lista.columnas = QList<Textos>(pedido.columnas);
    if (ordenar) {
        for (int c = 0; c < lista.columnas.size(); ++c)
            lista.ordenes << (pedido.ordenar.value(c) ? Orden_Espaniol(lista.columnas[c]) : std::vector<int>());
        if (pedido.cadenas && !lista.columnas.isEmpty())
            lista.cadenas = Cadenas_En_Orden(lista.columnas.first(), lista.ordenes.first());
    }
    return lista;
}

Lector_Listas::Lector_Listas(QList<Pedido_Lista> pedidos, Entrega leida, QObject *parent)
    : QObject(parent), leida_(std::move(leida)), total_(int(pedidos.size())), llegadas_(size_t(pedidos.size()))
{
    for (int i = 0; i < Hilos(total_); ++i) {
        QThread *hilo = QThread::create([this, pedidos] { leer(pedidos); });
        hilo->setObjectName(QStringLiteral("listas"));
        hilos_.push_back(hilo);
    }
    for (QThread *hilo : hilos_)
        hilo->start();
}

int Lector_Listas::Hilos(int listas)
{
    // For example, 2 lists on an 8-thread machine give 2 threads, and 10 lists on 2 give 3. With
    // no lists there are no threads.
    return std::min(listas, std::max(kMinimoHilos, QThread::idealThreadCount()));
}

Lector_Listas::~Lector_Listas()
{
    parar_ = true;
    for (QThread *hilo : hilos_) {
        hilo->wait();
        delete hilo;
    }
    // A list's arrival told meanwhile goes unrun with this object.
    llamadas_.Recibir();
}

bool Lector_Listas::event(QEvent *evento)
{
    llamadas_.Recibir(evento);
    return QObject::event(evento);
}

void Lector_Listas::leer(const QList<Pedido_Lista> &pedidos)
{
    // The atomic post-increment gives each index to one thread only. parar_ is checked only
    // between lists, so a list under way is finished.
    for (int i = siguiente_++; i < total_ && !parar_; i = siguiente_++) {
        Llegada llegada{i, {}, nullptr};
        try {
            llegada.lista = Leer_Lista(pedidos[i], true);
        } catch (...) {
            llegada.fallo = std::current_exception();
        }
        bool avisar = false;
        {
            const std::lock_guard<std::mutex> guard(mutex_);
            llegadas_[size_t(i)] = std::move(llegada);
            // Only the first arrival since the last handing over posts an event. Later arrivals
            // wait for entregar to post again.
            avisar = !avisada_;
            avisada_ = true;
        }
        llegada_.notify_all();
        if (avisar)
            avisarLlegada();
    }
    // The thread's connections close on it, as Qt's connections must.
    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        // Lets Esperar stop waiting once every thread has ended, even with lists left unread after
        // parar_.
        ++terminados_;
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

void Lector_Listas::avisarLlegada()
{
    // Posted to this object: gone with it, should it go first.
    llamadas_.Enviar(this, [this] { entregar(false); });
}

bool Lector_Listas::siguienteLeida() const
{
    return entregadas_ < total_ && llegadas_[size_t(entregadas_)];
}

void Lector_Listas::entregar(bool esperar)
{
    for (;;) {
        Llegada llegada;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The posted event is running now, so the next arrival may post again.
            if (!esperar)
                avisada_ = false;
            if (esperar)
                llegada_.wait(lock, [&] {
                    return entregadas_ == total_ || siguienteLeida() || terminados_ == int(hilos_.size());
                });
            // A slot not yet read stops the handing over, even when later lists are already in.
            if (!siguienteLeida())
                return;
            llegada = std::move(*llegadas_[size_t(entregadas_)]);
            llegadas_[size_t(entregadas_)].reset();
            ++entregadas_;
        }
        // Taken off first: a list handed over may call for the rest (Esperar) on its way.
        leida_(llegada.pedido, llegada.lista, llegada.fallo);
        if (esperar)
            continue;
        // Lists read at once come together: one to an event, the next one posted behind what the
        // window was asked meanwhile (a paint, the desktop's ping), which it answers first.
        bool avisar = false;
        {
            const std::lock_guard<std::mutex> guard(mutex_);
            avisar = siguienteLeida() && !avisada_;
            avisada_ = avisada_ || avisar;
        }
        if (avisar)
            avisarLlegada();
        return;
    }
}
