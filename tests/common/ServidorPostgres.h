#pragma once

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A PostgreSQL server of one test's own, in a temporary folder, reachable only through a socket
// there, so that a test may stop and start it without disturbing tests running beside it.
// Run by the postgres user when the tests run as root. Every step that fails leaves error()
// set; the server is stopped and its folder removed when the object goes.
class ServidorPostgres
{
public:
    ServidorPostgres();
    ~ServidorPostgres();
    ServidorPostgres(const ServidorPostgres &) = delete;
    ServidorPostgres &operator=(const ServidorPostgres &) = delete;

    bool iniciar();
    bool detener();
    // Stops every process of the server where it stands (SIGSTOP), as a paused machine or a
    // stuck disk leave it: connections stay open, nothing answers. reanudar lets it go on.
    bool congelar();
    bool reanudar();
    QString error() const { return error_; }
    // The connection string of a database of this server.
    QString cadena(const QString &base = QStringLiteral("postgres")) const;

private:
    bool ejecutar(const QString &programa, const QStringList &argumentos);
    bool senalar(int senal);

    QTemporaryDir carpeta_;
    QString binarios_;
    QString error_;
    bool enMarcha_ = false;
};

// The server stopped where it stands while one lives. Should the program wait for it without
// limit, it goes on after kRescate all the same, so that the test fails on what the program
// did, not by hanging.
class Congelado
{
public:
    static constexpr std::chrono::seconds kRescate{20};
    explicit Congelado(ServidorPostgres &servidor);
    ~Congelado();
    Congelado(const Congelado &) = delete;
    Congelado &operator=(const Congelado &) = delete;
    bool ok() const { return ok_; }

private:
    ServidorPostgres &servidor_;
    bool ok_;
    std::mutex mutex_;
    std::condition_variable fin_;
    bool terminado_ = false;
    std::thread rescate_;
};
