#pragma once

#include <QString>
#include <QTemporaryDir>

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
    QString error() const { return error_; }
    // The connection string of a database of this server.
    QString cadena(const QString &base = QStringLiteral("postgres")) const;

private:
    bool ejecutar(const QString &programa, const QStringList &argumentos);

    QTemporaryDir carpeta_;
    QString binarios_;
    QString error_;
    bool enMarcha_ = false;
};
