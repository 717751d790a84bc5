#pragma once

#include "common/TestDatabase.h"
#include "foundation/Controles.h"
#include "link/PuertoSerie.h"
#include "link/Temporizador.h"
#include "weighing/frmPeso.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <functional>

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

// A weighing window on a fresh program folder with a database.
class PesoTest : public DatabaseTest
{
protected:
    void TearDown() override;

    // Writes one setting into the settings file.
    static void ajuste(const QString &key, const QVariant &value, const QString &section = QStringLiteral("Global"));
    // Points serial port `n` at the pseudo-terminal.
    static void puerto(int n, const Pty &pty);
    // Creates the window and runs its load.
    frmPeso *abrir();
    // Waits until the serial port of the scale has raised `events` more receive events.
    bool esperarEventos(PuertoSerie *port, int events, const std::function<void()> &send);

    QPointer<frmPeso> w;
};
