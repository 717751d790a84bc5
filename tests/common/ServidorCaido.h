#pragma once

#include <QString>

#include <atomic>
#include <thread>

// Where a PostgreSQL server is expected but does not serve: a local socket in `carpeta` that
// takes each connection and drops it at once, so that every attempt to connect fails straight
// away, as against a server going down, and is counted. What the program makes of an outage
// is then told by how often it tried to reach the server, with no wait for a timeout.
class ServidorCaido
{
public:
    explicit ServidorCaido(const QString &carpeta);
    ~ServidorCaido();
    ServidorCaido(const ServidorCaido &) = delete;
    ServidorCaido &operator=(const ServidorCaido &) = delete;

    bool escuchando() const { return socket_ >= 0; }
    // The connection string of a database on it.
    QString cadena() const;
    // The connections attempted so far.
    int intentos() const { return intentos_; }

private:
    void atender();

    QString carpeta_;
    int socket_ = -1;
    int despertar_[2] = {-1, -1};
    std::atomic<int> intentos_{0};
    std::thread hilo_;
};

// The connection string of a database on a server that is down: a local TCP port nothing listens
// on (one the system gave a socket closed again), so that every connection is refused at once,
// in the engine's words for a server that is not running.
QString Cadena_Rehusada();
