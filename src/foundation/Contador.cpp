#include "foundation/Contador.h"

#include "platform/Conexion.h"

#include <QSqlQuery>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <optional>

// The count the thread runs now and what stops it, for Cuenta_Aparte::Dejar on another thread.
struct Marcha_Cuentas {
    std::mutex mutex;
    const Cuenta_Aparte *enCurso = nullptr;
    const Parada_Sentencias *parada = nullptr;
};

namespace {

// Holds `cuenta` as the count under way, stopped by `parada`, for as long as it lives.
class EnCurso
{
public:
    EnCurso(Marcha_Cuentas &marcha, const Cuenta_Aparte *cuenta, const Parada_Sentencias *parada) : marcha_(marcha)
    {
        const std::lock_guard<std::mutex> guard(marcha_.mutex);
        marcha_.enCurso = cuenta;
        marcha_.parada = parada;
    }
    ~EnCurso()
    {
        // Waits for a stop being asked for: the server takes it before the next statement goes.
        const std::lock_guard<std::mutex> guard(marcha_.mutex);
        marcha_.enCurso = nullptr;
        marcha_.parada = nullptr;
    }
    EnCurso(const EnCurso &) = delete;
    EnCurso &operator=(const EnCurso &) = delete;

private:
    Marcha_Cuentas &marcha_;
};

} // namespace

bool Cuenta_Aparte::Terminada() const
{
    const std::lock_guard<std::mutex> guard(mutex_);
    return lista_;
}

int Cuenta_Aparte::Esperar() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    terminada_.wait(lock, [this] { return lista_; });
    if (fallo_)
        std::rethrow_exception(fallo_);
    return cantidad_;
}

void Cuenta_Aparte::Dejar() const
{
    if (dejada_.exchange(true) || Terminada() || !marcha_)
        return;
    // Asked on a thread of the pool: a PostgreSQL server is asked over a connection of its own,
    // which the window's thread is not to wait for.
    QThreadPool::globalInstance()->start([marcha = marcha_, cuenta = shared_from_this()] {
        const std::lock_guard<std::mutex> guard(marcha->mutex);
        if (marcha->enCurso == cuenta.get() && marcha->parada)
            marcha->parada->Parar();
    });
}

void Cuenta_Aparte::terminar(int cantidad, std::exception_ptr fallo)
{
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        cantidad_ = cantidad;
        fallo_ = std::move(fallo);
        lista_ = true;
    }
    terminada_.notify_all();
}

QString Sql_Cuenta(const QString &seleccion)
{
    return QStringLiteral("SELECT COUNT(*) FROM (%1) lista").arg(seleccion);
}

// What runs on the thread: its connection, made and closed there, as Qt's connections must be.
class Contador::Obrero : public QObject
{
public:
    Obrero(Llamadas_Aparte &llamadas, std::shared_ptr<Marcha_Cuentas> marcha)
        : llamadas_(llamadas), marcha_(std::move(marcha))
    {
    }

    bool event(QEvent *evento) override
    {
        llamadas_.Recibir(evento);
        return QObject::event(evento);
    }

    // The connection to `cadena`, opened when it is not yet; a failure reaches the caller.
    Conexion &conexion(const QString &cadena)
    {
        if (!conexion_ || cadena_ != cadena) {
            cerrar();
            auto nueva = std::make_unique<Conexion>();
            nueva->Open(cadena);
            // The connection only counts: PostgreSQL shares a long count out among its workers
            // (200,000 rows of an index in 65-73 ms against 111-123 ms in one process, on a busy
            // machine), which it would not plan for a range whose rows it underestimates.
            if (nueva->motor() == Motor::PostgreSQL) {
                QSqlQuery &q = nueva->Consultar(QStringLiteral("SELECT set_config('parallel_setup_cost', '10', false), "
                                                               "set_config('min_parallel_index_scan_size', '0', false)"),
                                                {});
                q.finish();
            }
            conexion_ = std::move(nueva);
            cadena_ = cadena;
        }
        return *conexion_;
    }
    // The first column of the first row of `sql`, read to its end; with `cuenta`, not begun or
    // stopped once that is left.
    int leer(const QString &cadena, const QString &sql, const QVariantList &valores,
             const Cuenta_Aparte *cuenta = nullptr)
    {
        try {
            Conexion &c = conexion(cadena);
            std::optional<Parada_Sentencias> parada;
            if (cuenta)
                parada.emplace(c, [cuenta] { return cuenta->Dejada(); });
            const EnCurso enCurso(*marcha_, cuenta, parada ? &*parada : nullptr);
            // Looked at once the count is seen under way: left before, it is stopped by now.
            if (cuenta && cuenta->Dejada())
                throw RuntimeError(QStringLiteral("La cuenta ya no se espera."));
            QSqlQuery &q = c.Consultar(sql, valores);
            const int valor = q.next() ? q.value(0).toInt() : 0;
            q.finish();
            return valor;
        } catch (...) {
            // A connection that failed is opened anew for the next count; one whose count was
            // stopped is as good as before, and warm.
            if (!cuenta || !cuenta->Dejada())
                cerrar();
            throw;
        }
    }
    void cerrar()
    {
        conexion_.reset();
        Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    }

private:
    Llamadas_Aparte &llamadas_; // of the Contador, which outlives the thread
    std::shared_ptr<Marcha_Cuentas> marcha_;
    std::unique_ptr<Conexion> conexion_;
    QString cadena_;
};

Contador::Contador(QObject *parent)
    : QObject(parent), marcha_(std::make_shared<Marcha_Cuentas>()), hilo_(new QThread(this)),
      obrero_(new Obrero(llamadas_, marcha_))
{
    hilo_->setObjectName(QStringLiteral("contador"));
    obrero_->moveToThread(hilo_);
    // It goes on its thread as the thread ends: nothing of it is left for this one to touch.
    connect(hilo_, &QThread::finished, obrero_, &QObject::deleteLater);
    hilo_->start();
}

Contador::~Contador()
{
    // The connection closes on its own thread, after the count under way.
    llamadas_.Enviar(obrero_, [obrero = obrero_] {
        obrero->cerrar();
        QThread::currentThread()->quit();
    });
    hilo_->wait();
    // A count's end told meanwhile goes unrun with this object.
    llamadas_.Recibir();
}

bool Contador::event(QEvent *evento)
{
    llamadas_.Recibir(evento);
    return QObject::event(evento);
}

void Contador::Preparar(const QString &cadena, const QString &seleccion, const QVariantList &valores)
{
    // With LIMIT 0 both engines plan the count, reading what it needs of the table, and stop
    // before its first row.
    const QString sql = Sql_Cuenta(seleccion) + QStringLiteral(" LIMIT 0");
    llamadas_.Enviar(obrero_, [obrero = obrero_, cadena, sql, valores] {
        try {
            obrero->leer(cadena, sql, valores);
        } catch (const std::exception &) {
            // The first count opens it again, and fails as a count does.
        }
    });
}

std::shared_ptr<const Cuenta_Aparte> Contador::Contar(const QString &cadena, const QString &seleccion,
                                                      const QVariantList &valores, std::function<void()> contada)
{
    auto cuenta = std::make_shared<Cuenta_Aparte>();
    cuenta->marcha_ = marcha_;
    llamadas_.Enviar(
        obrero_,
        [this, obrero = obrero_, cuenta, cadena, sql = Sql_Cuenta(seleccion), valores, contada = std::move(contada)]() mutable {
            int cantidad = 0;
            std::exception_ptr fallo;
            try {
                cantidad = obrero->leer(cadena, sql, valores, cuenta.get());
            } catch (...) {
                fallo = std::current_exception();
            }
            // Posted first, so that whoever waited for the count finds its end posted: this
            // object outlives the thread's work, and what is posted to it goes with it.
            if (contada && !cuenta->Dejada())
                llamadas_.Enviar(this, contada);
            cuenta->terminar(cantidad, fallo);
            // Let go of here, on the thread that ended it: Qt destroys this call on the thread
            // done with it last, often the one that queued it, through a reference count of its
            // own that the thread checks cannot see; the list that drops the count last is then
            // seen to come after its end.
            cuenta.reset();
        });
    return cuenta;
}
