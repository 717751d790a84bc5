#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

// The device that port number `n` names: key "Com<n>" of section "Puertos" in the settings
// file, else /dev/ttyS<n-1> (COM<n> on Windows).
QString Dispositivo_Puerto(int n);

// A serial port with the properties the indicator link and the label printer use: port number,
// settings text ("9600,n,8,1"), receive threshold, input length, the RTS and DTR lines, the
// handshake, and a receive event `OnComm(2)` that comes while at least the threshold of
// characters waits. Failures throw RuntimeError with the number the callers report.
//
// The modem lines: RTSEnable and DTREnable keep what was asked even while the port is closed
// and are put on the line when it opens; whether the device took them is told by the setter's
// result and by linesApplied(). A pseudo-terminal takes no modem-line call (RTS and DTR fail
// there) but does take the RTS/CTS and XON/XOFF handshakes.
class PuertoSerie : public QObject
{
    Q_OBJECT
public:
    enum Handshake { comNone = 0, comXOnXoff = 1, comRTS = 2 };
    enum Evento { comEvSend = 1, comEvReceive = 2, comEventTxFull = 1010 };

    explicit PuertoSerie(const QString &name, QObject *parent = nullptr);

    int CommPort() const { return commPort_; }
    void setCommPort(int n);
    QString Settings() const { return settings_; }
    void setSettings(const QString &settings);
    int RThreshold() const { return rThreshold_; }
    void setRThreshold(int characters);
    int InputLen() const { return inputLen_; }
    void setInputLen(int characters);
    int Handshaking() const { return handshaking_; }
    void setHandshaking(int handshake);
    bool RTSEnable() const { return rts_; }
    bool setRTSEnable(bool on);
    bool DTREnable() const { return dtr_; }
    bool setDTREnable(bool on);

    bool PortOpen() const { return port_.isOpen(); }
    void setPortOpen(bool open);

    // Characters waiting to be read.
    int InBufferCount() const { return int(port_.bytesAvailable()); }
    // At most InputLen characters of those waiting (all of them when InputLen is 0).
    QByteArray Input();
    // Sends `data` and waits until it has left.
    void Output(const QByteArray &data);

    // ---- Sending without waiting (the label printer) ----
    // Characters written and not yet handed to the device.
    int OutBufferCount() const { return int(port_.bytesToWrite()); }
    // Writes `data` and returns at once.
    void Enviar(const QByteArray &data);
    // Waits, handling no other event, until every character has left or `ms` have passed;
    // true when none is left.
    bool Esperar_Salida(int ms);
    // Closes the port once the device has taken what the port still holds, for as long as it
    // goes on taking it: only a device that takes nothing for `ms` loses the rest.
    void Cerrar_Enviando(int ms);

    // The device path of the present port number.
    QString device() const { return Dispositivo_Puerto(commPort_); }
    // Whether the device took the last RTS and DTR states put on it.
    bool linesApplied() const { return linesApplied_; }

signals:
    void OnComm(int CommEvent);
    // The device went away while the port was open; the port is closed already.
    void Perdido(const QString &reason);

private:
    void dispatch();
    void errorOccurred(QSerialPort::SerialPortError error);
    bool applyDtr();
    bool applyRts();

    QSerialPort port_;
    int commPort_ = 1;
    QString settings_ = QStringLiteral("9600,n,8,1");
    int rThreshold_ = 0;
    int inputLen_ = 0;
    int handshaking_ = comNone;
    bool rts_ = false;
    bool dtr_ = true;
    bool linesApplied_ = true;
    bool dispatching_ = false;
};
