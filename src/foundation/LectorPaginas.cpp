#include "foundation/LectorPaginas.h"

#include "platform/Conexion.h"

#include <QThread>

#include <chrono>
#include <exception>

// What runs on the thread: its connection, made and closed there, as Qt's connections must be.
class LectorPaginas::Obrero : public QObject
{
public:
    explicit Obrero(const QString &cadena) : cadena_(cadena) { }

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
    Conexion conexion_;
};

LectorPaginas::LectorPaginas(const QString &cadena, QObject *parent)
    : QObject(parent), hilo_(new QThread(this)), obrero_(new Obrero(cadena))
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
    ++*ultima_;
    QMetaObject::invokeMethod(
        obrero_, [obrero = obrero_] { obrero->cerrar(); }, Qt::BlockingQueuedConnection);
    hilo_->quit();
    hilo_->wait();
}

void LectorPaginas::Preparar()
{
    QMetaObject::invokeMethod(
        obrero_,
        [obrero = obrero_] {
            try {
                obrero->conexion();
            } catch (const std::exception &) {
                // The first page opens it again, and fails as a read does.
            }
        },
        Qt::QueuedConnection);
}

void LectorPaginas::Leer(const ListaPaginada &lista, int inicio, int fin, std::function<void(const Pagina &)> leida)
{
    const quint64 numero = ++*ultima_;
    // Copied here, where the list is used: the thread reads the copy alone.
    auto copia = std::make_shared<ListaPaginada>();
    copia->Abrir(lista);
    QMetaObject::invokeMethod(
        obrero_,
        [this, obrero = obrero_, ultima = ultima_, numero, copia, inicio, fin, leida = std::move(leida)] {
            const auto querida = [&ultima, numero] { return *ultima == numero; };
            if (!querida())
                return;
            const Pagina pagina = obrero->leer(*copia, inicio, fin, querida);
            // This object outlives the thread's work, and what is posted to it goes with it.
            QMetaObject::invokeMethod(
                this,
                [ultima, numero, pagina, leida] {
                    if (*ultima == numero)
                        leida(pagina);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
