#include "link/EnlaceSerie.h"

#include "link/PuertoSerie.h"
#include "link/Temporizador.h"
#include "platform/RuntimeError.h"

namespace {

// Characters waiting on a serial port, handed out as the port gives them.
class EntradaPuerto : public Entrada
{
public:
    explicit EntradaPuerto(PuertoSerie &port) : port_(port) { }
    QByteArray tomar(int k) override
    {
        port_.setInputLen(k);
        return port_.Input();
    }

private:
    PuertoSerie &port_;
};

} // namespace

EnlaceSerie::EnlaceSerie(int scale, QObject *parent) : QObject(parent)
{
    const QString n = QString::number(scale);
    Comm = new PuertoSerie(QStringLiteral("Comm") + n, this);
    Tmr_encuesta = new Temporizador(QStringLiteral("Tmr_encuesta") + n, 0, true, this);
    Tmr_Reabrir = new Temporizador(QStringLiteral("Tmr_Reabrir") + n, IntervaloReabrir, false, this);
    connect(Comm, &PuertoSerie::OnComm, this, &EnlaceSerie::Comm_OnComm);
    connect(Comm, &PuertoSerie::Perdido, this, [this](const QString &reason) {
        emit Perdido(reason);
        // The scale goes on; its watchdog shows the silence while the port is tried again.
        Tmr_Reabrir->restart();
    });
    connect(Tmr_encuesta, &Temporizador::Timer, this, &EnlaceSerie::Tmr_encuesta_Timer);
    connect(Tmr_Reabrir, &Temporizador::Timer, this, &EnlaceSerie::Reabrir_Puerto);
}

void EnlaceSerie::Abrir(int commPort, const QString &settings)
{
    UsaPuerto = true;
    Comm->setRTSEnable(false);
    Comm->setCommPort(commPort);
    Comm->setRThreshold(1);
    Comm->setSettings(settings);
    if (!Comm->PortOpen())
        Comm->setPortOpen(true);
    Comm->setHandshaking(PuertoSerie::comRTS);
}

void EnlaceSerie::Soltar()
{
    UsaPuerto = false;
    Tmr_Reabrir->setEnabled(false);
    if (Comm->PortOpen())
        Comm->setPortOpen(false);
}

void EnlaceSerie::Pausar()
{
    if (Comm->PortOpen())
        Comm->setPortOpen(false);
}

void EnlaceSerie::Reanudar()
{
    if (Comm->PortOpen() || !UsaPuerto)
        return;
    try {
        Comm->setPortOpen(true);
    } catch (const RuntimeError &) {
        // A port that does not open again is a failed port: the watchdog shows it.
    }
}

void EnlaceSerie::Cero()
{
    if (!UsaPuerto)
        return;
    try {
        Comm->setHandshaking(PuertoSerie::comNone);
        Comm->Output(QByteArrayLiteral("Z"));
    } catch (const RuntimeError &) {
        // The operator may try again.
    }
    try {
        Comm->setHandshaking(PuertoSerie::comRTS);
    } catch (const RuntimeError &) {
    }
}

void EnlaceSerie::Comm_OnComm(int CommEvent)
{
    if (CommEvent == PuertoSerie::comEvSend) {
        emit Aviso(QStringLiteral("Situación no valida"));
        return;
    }
    if (CommEvent == PuertoSerie::comEventTxFull) {
        emit Aviso(QStringLiteral("Hubo error"));
        return;
    }
    if (CommEvent != PuertoSerie::comEvReceive)
        return;

    emit Recibiendo();
    EntradaPuerto entrada(*Comm);
    try {
        const Recepcion r = Recibir_Trama(entrada, Tipo, Config, EnTrama);
        Comm->setRThreshold(r.umbral);
        emit Recibida(r);
    } catch (const RuntimeError &) {
        if (Comm->PortOpen())
            Comm->setPortOpen(false);
        emit Fallo();
        if (!Comm->PortOpen() && UsaPuerto)
            Reabrir_Puerto();
    }
}

void EnlaceSerie::Tmr_encuesta_Timer()
{
    Comm->setDTREnable(!Comm->DTREnable());
}

void EnlaceSerie::Reabrir_Puerto()
{
    if (!UsaPuerto || Comm->PortOpen()) {
        Tmr_Reabrir->setEnabled(false);
        return;
    }
    try {
        Comm->setPortOpen(true);
        // A frame cut by the loss is not finished by what the new device sends.
        EnTrama = false;
        Comm->setRThreshold(1);
        Tmr_Reabrir->setEnabled(false);
    } catch (const RuntimeError &) {
        // Not back yet: the next tick tries again.
        if (!Tmr_Reabrir->Enabled())
            Tmr_Reabrir->restart();
    }
}
