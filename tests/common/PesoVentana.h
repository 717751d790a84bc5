#pragma once

#include "common/Indicador.h"
#include "common/TestDatabase.h"
#include "foundation/Controles.h"
#include "link/PuertoSerie.h"
#include "link/Temporizador.h"
#include "weighing/frmPeso.h"

#include <QPointer>
#include <QString>
#include <functional>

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
