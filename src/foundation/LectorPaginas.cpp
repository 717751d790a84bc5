#include "foundation/LectorPaginas.h"

#include "platform/Conexion.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

// What the two threads hand each other, under its lock: the page asked for and the page read
// (the calls queued between them, Llamadas_Aparte, only say that something is there).
struct LectorPaginas::Buzon {
    // The number of the page asked for last: the thread skips or stops the others.
    std::atomic<quint64> ultima{0};
    std::mutex mutex;
    struct Pedido {
        quint64 numero;
        std::shared_ptr<const ListaPaginada> lista; // a copy, which only the thread reads
        int inicio;
        int fin;
    };
    std::optional<Pedido> pedido; // the page asked for last, not begun yet
    struct Leida {
        quint64 numero;
        Pagina pagina;
    };
    std::optional<Leida> leida; // the page read last, not handed over yet
};

// What runs on the thread: its connection, made and closed there, as Qt's connections must be.
class LectorPaginas::Obrero : public QObject
{
public:
    Obrero(const QString &cadena, Llamadas_Aparte &llamadas) : cadena_(cadena), llamadas_(llamadas) { }

    bool event(QEvent *evento) override
    {
        llamadas_.Recibir(evento);
        return QObject::event(evento);
    }

    // The connection, opened when it is not yet; a failure reaches the caller.
    const Conexion &conexion()
    {
        if (!conexion_.IsOpen())
            conexion_.Open(cadena_);
        return conexion_;
    }
    // The page, read unless `querida` gives false meanwhile (SQLite stops its statement then).
    LectorPaginas::Pagina leer(const ListaPaginada &copia, int inicio, int fin, const std::function<bool()> &querida)
    {
        LectorPaginas::Pagina pagina;
        try {
            // The copy made on the window's thread, now on this thread's connection.
            ListaPaginada lista;
            lista.Abrir(copia, &conexion());
            const Parada_Sentencias parada(conexion_, [&querida] { return !querida(); });
            pagina.filas = lista.Filas(inicio, fin, &pagina.anclas);
            pagina.lugares = lista.Lugares_Leidos();
            pagina.leida = true;
        } catch (const std::exception &) {
            // A connection that failed is opened anew for the next page; one whose page was
            // stopped goes on.
            if (querida())
                cerrar();
            pagina = {};
        }
        return pagina;
    }
    void cerrar()
    {
        if (conexion_.IsOpen())
            conexion_.Close();
        Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    }

private:
    QString cadena_;
    Llamadas_Aparte &llamadas_; // of the LectorPaginas, which outlives the thread
    Conexion conexion_;
};

LectorPaginas::LectorPaginas(const QString &cadena, QObject *parent)
    : QObject(parent), hilo_(new QThread(this)), buzon_(std::make_shared<Buzon>()), obrero_(new Obrero(cadena, llamadas_))
{
    hilo_->setObjectName(QStringLiteral("lectorPaginas"));
    obrero_->moveToThread(hilo_);
    // It goes on its thread as the thread ends: nothing of it is left for this one to touch.
    connect(hilo_, &QThread::finished, obrero_, &QObject::deleteLater);
    hilo_->start();
}

LectorPaginas::~LectorPaginas()
{
    // No page waiting is read, and SQLite stops the one under way; the connection closes on its
    // own thread, once that one is over.
    ++buzon_->ultima;
    llamadas_.Enviar(obrero_, [obrero = obrero_] {
        obrero->cerrar();
        QThread::currentThread()->quit();
    });
    hilo_->wait();
    // A page handed back meanwhile goes unrun with this object.
    llamadas_.Recibir();
}

bool LectorPaginas::event(QEvent *evento)
{
    llamadas_.Recibir(evento);
    return QObject::event(evento);
}

void LectorPaginas::Preparar()
{
    llamadas_.Enviar(obrero_, [obrero = obrero_] {
        try {
            obrero->conexion();
        } catch (const std::exception &) {
            // The first page opens it again, and fails as a read does.
        }
    });
}

void LectorPaginas::Leer(const ListaPaginada &lista, int inicio, int fin, std::function<void(const Pagina &)> leida)
{
    // Copied here, where the list is used: the thread reads the copy alone.
    auto copia = std::make_shared<ListaPaginada>();
    copia->Abrir(lista);
    leida_ = std::move(leida);
    {
        const std::lock_guard<std::mutex> guard(buzon_->mutex);
        buzon_->pedido = Buzon::Pedido{++buzon_->ultima, std::move(copia), inicio, fin};
    }
    llamadas_.Enviar(obrero_, [this, obrero = obrero_, buzon = buzon_] {
        std::optional<Buzon::Pedido> pedido;
        {
            const std::lock_guard<std::mutex> guard(buzon->mutex);
            pedido = std::exchange(buzon->pedido, std::nullopt);
        }
        // None when a call queued before this one read the page asked for since.
        if (!pedido)
            return;
        const auto querida = [&buzon, numero = pedido->numero] { return buzon->ultima == numero; };
        if (!querida())
            return;
        Pagina pagina = obrero->leer(*pedido->lista, pedido->inicio, pedido->fin, querida);
        {
            const std::lock_guard<std::mutex> guard(buzon->mutex);
            buzon->leida = Buzon::Leida{pedido->numero, std::move(pagina)};
        }
        // This object outlives the thread's work, and what is posted to it goes with it.
        llamadas_.Enviar(this, [this] { entregar(); });
    });
}

void LectorPaginas::entregar()
{
    std::optional<Buzon::Leida> leida;
    {
        const std::lock_guard<std::mutex> guard(buzon_->mutex);
        leida = std::exchange(buzon_->leida, std::nullopt);
    }
    // None when the call posted before this one handed it over; a copy of where it goes, which
    // may ask for the next page on its way.
    if (leida && leida->numero == buzon_->ultima) {
        const auto entrega = leida_;
        entrega(leida->pagina);
    }
}
