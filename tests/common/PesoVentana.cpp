/*
 * Fixture steps for weighing-window tests: settings and serial ports are written to the settings
 * file before abrir creates and loads the window. TearDown deletes the window before the database
 * fixture's own teardown runs.
 */
#include "common/PesoVentana.h"

#include "foundation/Settings.h"

void PesoTest::TearDown()
{
    // w is a QPointer, so data() is null once the window has gone, and the delete then does
    // nothing.
    delete w.data();
    DatabaseTest::TearDown();
}

void PesoTest::ajuste(const QString &key, const QVariant &value, const QString &section)
{
    Guardar_Config(section, key, value);
}

void PesoTest::puerto(int n, const Pty &pty)
{
    Guardar_Config(QStringLiteral("Puertos"), QStringLiteral("Com") + QString::number(n), pty.device());
}

frmPeso *PesoTest::abrir()
{
    w = new frmPeso;
    // Loaded and its lists shown, as the operator finds it once it has settled.
    if (w->Form_Load())
        w->Esperar_Listas();
    return w.data();
}

bool PesoTest::esperarEventos(PuertoSerie *port, int events, const std::function<void()> &send)
{
    int seen = 0;
    const QMetaObject::Connection c =
        QObject::connect(port, &PuertoSerie::OnComm, port, [&seen](int event) { seen += event == 2; });
    send();
    const bool ok = Esperar([&] { return seen >= events; });
    QObject::disconnect(c);
    return ok;
}
