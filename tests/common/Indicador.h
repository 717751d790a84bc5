#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The other end of a scale's cable, for tests of the links and of the windows that read them.

// A pseudo-terminal pair: the program opens the secondary side as its serial port, the test
// writes into the primary side as an indicator on the other end of the cable would.
class Pty
{
public:
    Pty();
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    bool ok() const { return primary_ >= 0; }
    // Hangs the line up as an unplugged adapter does: the primary side goes.
    void hangUp();
    QString device() const { return device_; }
    void write(const QByteArray &data) const;
    // What the program sent, waiting up to `ms` for the first byte.
    QByteArray read(int ms = 1000) const;

private:
    int primary_ = -1;
    int secondary_ = -1;
    QString device_;
};

// A fixed frame: STX, identifier, weight and flags (each made 10 characters), ETX or `fin`.
QByteArray Trama_Fija_Prueba(const QString &id, const QString &peso, const QString &flags, char fin = 3);

// Pumps events until `done` holds or `ms` pass; true when it held.
bool Esperar(const std::function<bool()> &done, int ms = 3000);
