#pragma once

#include "link/Tramas.h"
#include "link/Temporizador.h"
#include "platform/AvisoCarpeta.h"
#include "platform/HuellaArchivo.h"

#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QString>

// The exchange files of one scale, shared with another program that owns the indicator: it
// writes the reading into "Rx.txt", the program writes commands into "Tx.txt" of the same
// folder (the current directory when the folder is empty).
class Intercambio : public QObject
{
    Q_OBJECT
public:
    Intercambio(const QString &timerName, QObject *parent = nullptr);

    // The poll of "Rx.txt", every 500 ms while enabled.
    Temporizador *Timer_Rx;

    QString Carpeta;   // folder of the files, with its closing separator, or empty
    QDateTime FechaRx; // modification time and length of "Rx.txt" last seen
    qint32 LargoRx = 0;

    // Takes the present time and length of "Rx.txt", when it exists, as seen.
    void Marcar();
    // Reads "Rx.txt" when it changed since last seen: the values of its "[I]", "[N]" and "[F]"
    // lines (the last of each), all empty when it is missing or unchanged.
    void Tx(QString &rx_id, QString &rx_neto, QString &rx_flags);
    // Replaces "Tx.txt" with `text` and one line end. Throws RuntimeError when it cannot.
    int Rx(const QString &text);

    // One poll: a changed "Rx.txt" with a weight becomes a reading.
    void Timer_Rx_Timer();

signals:
    void Leida(const Lectura &lectura);

private:
    QString archivo(const QString &name) const;
    QFile &archivoTx();

    // "Tx.txt" stays open between writes: a network indicator relays several frames a second,
    // and opening and closing the file for each costs more than the rest of the frame. It is
    // opened again when the folder changes or the other program removed or replaced it. The
    // file is looked at only when something happened in its folder.
    QFile tx_;
    QString carpetaTx_;
    HuellaArchivo huellaTx_;
    AvisoCarpeta avisoTx_;
};

// The reading of a weight and flags taken from "Rx.txt": the flags are a whole number whose bits
// 1 and 4 mean trouble (empty: in order); the weight is read as every link reads one
// (Leer_Peso). Nothing when the flags are no number.
std::optional<Lectura> Lectura_Intercambio(const QString &neto, const QString &flags);
