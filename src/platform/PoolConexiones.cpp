// The pool of kept connections of each thread: lending one to a Conexion, taking it back, closing
// the ones left idle, and bringing a database's indexes in line once a run.

#include "platform/Enlace.h"

#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace {

// The databases a connection brought in line in this run (Alinear_Indices), by pool key and, on
// SQLite, the file under the name: reading the catalogue takes two statements, and an old
// database comes back only as another run's or as a file put in the place of its own.
struct Alineadas {
    std::mutex mutex;
    QSet<QString> bases;
};
Alineadas &alineadas()
{
    static Alineadas a;
    return a;
}

} // namespace

namespace Conexiones {

thread_local Pool pool;

bool primeraDeLaCorrida(const QString &clave, const Enlace::Identidad &identidad)
{
    const QString base = clave + QStringLiteral("\n%1:%2").arg(identidad.dispositivo).arg(identidad.nodo);
    Alineadas &a = alineadas();
    const std::lock_guard<std::mutex> guard(a.mutex);
    if (a.bases.contains(base))
        return false;
    a.bases.insert(base);
    return true;
}

} // namespace Conexiones

using namespace Conexiones;

namespace {

std::atomic<quint64> numeroSesion{0};
constexpr std::size_t kMaxInactivas = 8;
std::atomic<bool> contandoVueltas{false};

// At the end of the program, while Qt is still there.
void vaciarPool()
{
    pool.libres.clear();
    delete pool.temporizador;
    pool.temporizador = nullptr;
}

// In the program's main thread a timer closes the connections left idle.
void vigilarInactivas()
{
    if (pool.temporizador) {
        if (!pool.temporizador->isActive())
            pool.temporizador->start();
        return;
    }
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    static bool registrado = false;
    if (!registrado) {
        qAddPostRoutine(vaciarPool);
        registrado = true;
    }
    pool.temporizador = new QTimer;
    pool.temporizador->setInterval(Conexion::TiempoInactiva / 2);
    QObject::connect(pool.temporizador, &QTimer::timeout, [] { Conexion::CerrarInactivas(); });
    pool.temporizador->start();
}

// Closes the idle connections idle at least `edad`, and the one of each database given back
// last once idle at least `edadUltima`.
int cerrarInactivas(qint64 edad, qint64 edadUltima)
{
    const qint64 ahora = Clock::elapsedMs();
    // Every opening asks: mostly none is that old, which needs no sorting out.
    const qint64 menor = std::min(edad, edadUltima);
    if (std::none_of(pool.libres.begin(), pool.libres.end(),
                     [&](const std::shared_ptr<Enlace> &e) { return ahora - e->libreDesde >= menor; })) {
        if (pool.libres.empty() && pool.temporizador)
            pool.temporizador->stop();
        return 0;
    }
    QSet<QString> conUltima;
    std::vector<std::shared_ptr<Enlace>> quedan;
    // From the one given back last: the first met of each database is its last.
    for (auto it = pool.libres.rbegin(); it != pool.libres.rend(); ++it) {
        const bool ultima = !conUltima.contains((*it)->clave);
        conUltima.insert((*it)->clave);
        if (ahora - (*it)->libreDesde < (ultima ? edadUltima : edad))
            quedan.push_back(*it);
    }
    std::reverse(quedan.begin(), quedan.end());
    const int cerradas = int(pool.libres.size() - quedan.size());
    pool.libres = std::move(quedan);
    if (pool.libres.empty() && pool.temporizador)
        pool.temporizador->stop();
    return cerradas;
}

QString clavePool(const CadenaConexion &c, const QString &archivo)
{
    if (c.motor == Motor::SQLite)
        return QStringLiteral("SQLite\n") + archivo;
    return QStringList{QStringLiteral("PostgreSQL"), c.servidor, QString::number(c.puerto), c.base, c.usuario, c.clave,
                       QString::number(c.espera)}
        .join(QLatin1Char('\n'));
}

// What openings of one connection string need of it: read, its SQLite file found (a relative
// path against the working directory of the time), its key in the pool.
struct Destino {
    CadenaConexion c;
    QString archivo;
    QString clave;
};
thread_local QHash<QString, Destino> destinos;

Destino destinoDe(const QString &cadena, const QString &directorio)
{
    Destino d;
    d.c = CadenaConexion::leer(cadena);
    if (d.c.motor == Motor::SQLite)
        d.archivo = QFileInfo(d.c.archivo).isAbsolute() ? d.c.archivo : Paths::resolveNoCase(directorio, d.c.archivo);
    d.clave = clavePool(d.c, d.archivo);
    return d;
}

} // namespace

bool Conexion::tomarEnlace(const QString &cadena, bool alinear)
{
    // Worked out once per text and working directory: every opening of the program's tables
    // would otherwise read the text and search the folder again.
    const QString directorio = Paths::currentDir();
    const QString claveDestino = directorio + QChar(0) + cadena;
    auto it = destinos.find(claveDestino);
    const bool recordado = it != destinos.end();
    if (!recordado) {
        if (destinos.size() >= 64)
            destinos.clear();
        it = destinos.insert(claveDestino, destinoDe(cadena, directorio));
    }
    // A copy: opening a new connection may open others on the way and so add to the table.
    Destino d = it.value();
    // One look at the SQLite file tells both whether it is there and whether an idle
    // connection on it still has the file its path names.
    Enlace::Identidad identidad;
    if (d.c.motor == Motor::SQLite) {
        identidad = Enlace::Identidad::de(d.archivo);
        if (!identidad.existe && recordado) {
            // Renamed or gone since: found again as a first opening would.
            d = destinoDe(cadena, directorio);
            it.value() = d;
            identidad = Enlace::Identidad::de(d.archivo);
        }
        // The driver would create a missing file: an empty database is not the one meant.
        if (!identidad.existe)
            fallar(QStringLiteral("No se encuentra el archivo de base de datos \"%1\"").arg(d.archivo));
    }
    const CadenaConexion &c = d.c;
    const QString &archivo = d.archivo;
    const QString &clave = d.clave;
    CerrarInactivas();
    // A database found out of reach during this action is not tried again, not even through an
    // idle connection, which would wait for the same server.
    Sin_Reintentos *sinReintentos = reintentosDelHilo;
    if (sinReintentos) {
        if (const std::exception_ptr fallo = sinReintentos->fallidas_.value(clave)) {
            try {
                std::rethrow_exception(fallo);
            } catch (const RuntimeError &primera) {
                throw Apertura_Rehusada(primera);
            }
        }
    }
    // Nor is a server that left a statement of this action unanswered: a new connection would
    // wait as long again for the same server.
    if (c.motor == Motor::PostgreSQL)
        if (const QString corte = corteDelServidor(servidorDe(clave)); !corte.isEmpty())
            throw Apertura_Rehusada(RuntimeError(corte, ErrorDatos::Operacion));
    std::shared_ptr<Enlace> enlace;
    for (auto it = pool.libres.end(); !enlace && it != pool.libres.begin();) {
        --it;
        if ((*it)->clave != clave)
            continue;
        std::shared_ptr<Enlace> candidato = *it;
        it = pool.libres.erase(it);
        if (candidato->vivo(identidad))
            enlace = std::move(candidato);
    }
    bool primera = false;
    if (!enlace) {
        try {
            enlace = std::make_shared<Enlace>(clave, c, archivo, identidad, alinear);
        } catch (...) {
            if (sinReintentos)
                sinReintentos->fallidas_.insert(clave, std::current_exception());
            throw;
        }
        primera = enlace->primera;
    }
    enlace->contarVueltas(contandoVueltas);
    enlace->sesion = ++numeroSesion;
    enlace_ = std::move(enlace);
    sesion_ = enlace_->sesion;
    enTransaccion_ = false;
    return primera;
}

void Conexion::devolver()
{
    if (!enlace_)
        return;
    std::shared_ptr<Enlace> enlace = std::move(enlace_);
    enlace_.reset();
    enlace->sesion = 0;
    sesion_ = 0;
    enTransaccion_ = false;
    if (!enlace->liberar())
        return; // dropped: closes when the last reference goes
    enlace->libreDesde = Clock::elapsedMs();
    pool.libres.push_back(std::move(enlace));
    if (pool.libres.size() > kMaxInactivas)
        pool.libres.erase(pool.libres.begin());
    vigilarInactivas();
}

int Conexion::CerrarInactivas()
{
    return cerrarInactivas(TiempoInactiva.count(), TiempoUltimaInactiva.count());
}

int Conexion::CerrarInactivas(std::chrono::milliseconds edad)
{
    return cerrarInactivas(edad.count(), edad.count());
}

void Conexion::OlvidarIndicesAlineados()
{
    Alineadas &a = alineadas();
    const std::lock_guard<std::mutex> guard(a.mutex);
    a.bases.clear();
}

int Conexion::Inactivas()
{
    return int(pool.libres.size());
}

void Conexion::Contar_Vueltas(bool contar)
{
    contandoVueltas = contar;
    for (const std::shared_ptr<Enlace> &e : pool.libres)
        e->contarVueltas(contar);
}
