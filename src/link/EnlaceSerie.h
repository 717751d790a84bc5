#pragma once

#include "link/Tramas.h"

#include <QObject>
#include <QString>

class PuertoSerie;
class Temporizador;

// The serial link of one scale: its port, the frame it is in the middle of, the DTR poll of an
// indicator that answers it, and the reopening of a port whose device went away. It knows no
// window: each receive event is announced (`Recibiendo`), its outcome handed over
// (`Recibida`), and a failed receive (`Fallo`) is reported before the link closes the port and
// tries to open it again.
class EnlaceSerie : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervaloReabrir = 3000;

    EnlaceSerie(int scale, QObject *parent = nullptr);

    PuertoSerie *Comm;
    Temporizador *Tmr_encuesta;
    // Reopening of a port whose device went away (an adapter unplugged), every few seconds
    // until it is back.
    Temporizador *Tmr_Reabrir;

    bool UsaPuerto = false; // the scale reads this port
    bool EnTrama = false;   // a fixed frame has started and waits for its body
    int Tipo = 0;           // Trama_Fija or Trama_Configurable
    Config_Trama Config;

    // Opens the port with the settings text ("9600,n,8,1") under the RTS handshake; the scale
    // reads it from now on. Failures throw RuntimeError.
    void Abrir(int commPort, const QString &settings);
    // The scale stops reading the port, which is closed.
    void Soltar();

    // Closes the port for a while (a pass asking its questions) and opens it again.
    void Pausar();
    void Reanudar();

    // Sends the zero command; a closed port or a failed write sends nothing.
    void Cero();

    // Events of the port and the timers.
    void Comm_OnComm(int CommEvent);
    void Tmr_encuesta_Timer();
    void Reabrir_Puerto();

signals:
    // A receive event starts.
    void Recibiendo();
    void Recibida(const Recepcion &recepcion);
    // The receive failed; the port is closed and will be opened again.
    void Fallo();
    // The device went away while the port was open; the port is closed and tried again.
    void Perdido(const QString &reason);
    // A port event that is no reception worth telling the operator about.
    void Aviso(const QString &text);
};
