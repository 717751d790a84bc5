#pragma once

#include "link/Tramas.h"
#include "link/Temporizador.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QTcpSocket;
class Intercambio;

// A frame cut from the text received over TCP.
struct TramaTCP {
    Lectura lectura;
    QString identificador, flags; // of a fixed frame; empty for a configurable one
    bool fija = false;
};

// Cuts the next frame of kind `tipo` from `buffer`: text before the start character goes; a
// whole candidate is taken out with whatever follows it (one frame per arrival), a candidate
// with a wrong end character is dropped the same way; an incomplete frame waits, so the buffer
// never holds more than the beginning of one frame. Nothing when no frame came out; a fixed
// frame whose flags are no number comes out without status.
std::optional<TramaTCP> Cortar_Trama_TCP(QByteArray &buffer, int tipo, const Config_Trama &config);

// The indicator address of scale 1 or 2 while its settings name none.
QString Host_Por_Defecto(int scale);

// The TCP link of one scale: a client of an indicator on the network. It decodes the fixed and
// the configurable frame from what arrives, relays each fixed frame to "Tx.txt", and keeps its
// own 5-second watchdog, which shows the silence, polls the indicator with "P" and reconnects a
// closed connection (the last two only when the link setting is exactly 1).
class EnlaceTCP : public QObject
{
    Q_OBJECT
public:
    static constexpr int Vigilancia = 5000;

    EnlaceTCP(int scale, Intercambio *relay, QObject *parent = nullptr);

    QTcpSocket *Winsock;
    Temporizador *TimerWin;
    // Received text not yet decoded: after every arrival at most the beginning of one frame.
    QByteArray BufferTCP;

    int Tipo = 0; // Trama_Fija or Trama_Configurable
    Config_Trama Config;
    qint16 Comunicacion = 0; // the scale's link setting
    QString Host;
    quint16 Port = 0;

    // Sets the connection up: buffer emptied, any connection closed, then connected; the
    // watchdog runs from here on.
    void Conectar();

    // Events of the connection and the watchdog.
    void DataArrival();
    void Winsock_Close();
    void Winsock_Error();
    void TimerWin_Timer();

    // Sends the zero command when connected.
    void Cero();

signals:
    void Leida(const Lectura &lectura);
    // No valid frame for the watchdog's interval.
    void Silencio();

private:
    Intercambio *relay_;
};
