/*
 * Fakes a PostgreSQL server that is down, in two ways. ServidorCaido binds a Unix socket in the
 * given folder under the name the engine's clients look for with port kPuerto. It then runs
 * atender on its own thread, which accepts each connection, closes it at once and counts it in the
 * atomic intentos_. The destructor wakes that thread through a pipe and joins it. Cadena_Rehusada
 * instead gives a loopback TCP port that nothing listens on.
 */
#include "common/ServidorCaido.h"

#include <QDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <QFile>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr int kPuerto = 5999;
}

ServidorCaido::ServidorCaido(const QString &carpeta) : carpeta_(carpeta)
{
    const QByteArray ruta = QFile::encodeName(QDir(carpeta).filePath(QStringLiteral(".s.PGSQL.%1").arg(kPuerto)));
    sockaddr_un direccion{};
    direccion.sun_family = AF_UNIX;
    // A path too long for sun_path, or a failed pipe, leaves socket_ at -1, so escuchando() is
    // false and no thread starts; the short-circuit means pipe is not even called for a long path.
    if (size_t(ruta.size()) >= sizeof direccion.sun_path || ::pipe(despertar_) != 0)
        return;
    std::memcpy(direccion.sun_path, ruta.constData(), size_t(ruta.size()));
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket_ < 0)
        return;
    if (::bind(socket_, reinterpret_cast<sockaddr *>(&direccion), sizeof direccion) != 0 || ::listen(socket_, 16) != 0) {
        ::close(socket_);
        socket_ = -1;
        return;
    }
    // The thread is started only once listen has succeeded, so the destructor joins it only in
    // that case.
    hilo_ = std::thread([this] { atender(); });
}

ServidorCaido::~ServidorCaido()
{
    if (hilo_.joinable()) {
        const char fin = 0;
        // One byte on the pipe makes poll report the read end, and that ends atender's loop.
        [[maybe_unused]] const ssize_t escrito = ::write(despertar_[1], &fin, 1);
        hilo_.join();
    }
    for (int fd : {socket_, despertar_[0], despertar_[1]})
        if (fd >= 0)
            ::close(fd);
}

QString ServidorCaido::cadena() const
{
    return QStringLiteral("Provider=PostgreSQL;Server=%1;Port=%2;Database=vorta;User Id=balanza").arg(carpeta_).arg(kPuerto);
}

void ServidorCaido::atender()
{
    for (;;) {
        pollfd esperas[2] = {{socket_, POLLIN, 0}, {despertar_[0], POLLIN, 0}};
        // A poll error or any event on the wake pipe ends the thread; otherwise the socket is
        // ready to accept.
        if (::poll(esperas, 2, -1) < 0 || esperas[1].revents != 0)
            return;
        const int conexion = ::accept(socket_, nullptr, nullptr);
        if (conexion >= 0) {
            ++intentos_;
            ::close(conexion);
        }
    }
}

QString Cadena_Rehusada()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof direccion;
    // sin_port is 0, so bind lets the system pick a free port, which getsockname reads back;
    // closing the socket then leaves that port with no listener. If any step fails, kPuerto is
    // used instead.
    const bool dada = s >= 0 && ::bind(s, reinterpret_cast<sockaddr *>(&direccion), sizeof direccion) == 0
                      && ::getsockname(s, reinterpret_cast<sockaddr *>(&direccion), &largo) == 0;
    if (s >= 0)
        ::close(s);
    return QStringLiteral("Provider=PostgreSQL;Server=127.0.0.1;Port=%1;Database=vorta;User Id=balanza")
        .arg(dada ? ntohs(direccion.sin_port) : kPuerto);
}
