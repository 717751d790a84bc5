/*
 * Wraps a QSerialPort in property-style setters that check their input and throw RuntimeError
 * carrying a number the callers report. Settings, handshake and modem-line values are stored while
 * the port is closed and put on the device by setPortOpen(true). The same setters change the live
 * port while it is open. Data that arrives is turned into OnComm receive events by dispatch, sized
 * by the receive threshold. A device that goes away closes the port and emits Perdido.
 */
#include "link/PuertoSerie.h"

#include "foundation/Settings.h"
#include "platform/RuntimeError.h"

#include <QElapsedTimer>
#include <QStringList>

namespace {

// The numbers carried by the RuntimeErrors thrown in this file; callers report them as they come.
constexpr int kInvalidValue = 380;
constexpr int kInvalidPort = 8002;
constexpr int kPortOpen = 8005;
constexpr int kPortNotOpen = 8018;

// Every rejected property value ends here; being noreturn lets parseSettings fall through its
// checks with no else branches.
[[noreturn]] void invalidValue()
{
    throw RuntimeError(QStringLiteral("Valor de propiedad no válido"), kInvalidValue);
}

struct PortSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};

// Needs exactly four comma-separated fields, each trimmed: "9600, E ,7,2" gives 9600, EvenParity,
// Data7 and TwoStop, while "9600,n,8" (three fields) and "0,n,8,1" both throw.
PortSettings parseSettings(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        invalidValue();
    PortSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        invalidValue();
    // The parity letter is matched in either case, so "N" and "n" both give no parity.
    const QString parity = parts[1].trimmed().toLower();
    if (parity == QLatin1String("n"))
        s.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("e"))
        s.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("o"))
        s.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("m"))
        s.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("s"))
        s.parity = QSerialPort::SpaceParity;
    else
        invalidValue();
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        invalidValue();
    // The cast holds because QSerialPort::DataBits values equal their bit counts, and the range 5
    // to 8 was checked just above.
    s.dataBits = QSerialPort::DataBits(bits);
    // The stop field is compared as exact text after trimming: only "1", "1.5" and "2" are
    // accepted.
    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        s.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        s.stopBits = QSerialPort::TwoStop;
    else
        invalidValue();
    return s;
}

// Any value other than the two handshakes, comNone included, means no flow control; setHandshaking
// has already rejected numbers outside 0 to 2.
QSerialPort::FlowControl flowOf(int handshake)
{
    switch (handshake) {
    case PuertoSerie::comXOnXoff:
        return QSerialPort::SoftwareControl;
    case PuertoSerie::comRTS:
        return QSerialPort::HardwareControl;
    default:
        return QSerialPort::NoFlowControl;
    }
}

} // namespace

// A "Com<n>" entry in the settings wins; with none, n = 3 gives "/dev/ttyS2" here and "COM3" on
// Windows.
QString Dispositivo_Puerto(int n)
{
    const QString mapped =
        Leer_Config(QStringLiteral("Puertos"), QStringLiteral("Com") + QString::number(n), QString()).toString();
    if (!mapped.isEmpty())
        return mapped;
#ifdef Q_OS_WIN
    return QStringLiteral("COM") + QString::number(n);
#else
    return QStringLiteral("/dev/ttyS") + QString::number(n - 1);
#endif
}

PuertoSerie::PuertoSerie(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
    connect(&port_, &QSerialPort::readyRead, this, &PuertoSerie::dispatch);
    connect(&port_, &QSerialPort::errorOccurred, this, &PuertoSerie::errorOccurred);
}

void PuertoSerie::errorOccurred(QSerialPort::SerialPortError error)
{
    // A device that went away (a cable pulled, an adapter unplugged) reports a resource error
    // or, on some systems, a read or write error, and would go on reporting it for as long as
    // the port stays open. The port is closed at once, once.
    const bool gone =
        error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError;
    // Other errors are left to Qt; the isOpen test keeps the repeats that follow the close from
    // closing or emitting a second time.
    if (!gone || !port_.isOpen())
        return;
    // The error text is taken first, because clearError resets the port's error state before
    // Perdido is emitted.
    const QString reason = port_.errorString();
    port_.close();
    port_.clearError();
    emit Perdido(reason);
}

void PuertoSerie::setCommPort(int n)
{
    // The number can change only while the port is closed, because device() resolves it into a
    // path only at open.
    if (port_.isOpen())
        throw RuntimeError(QStringLiteral("El puerto ya está abierto"), kPortOpen);
    if (n < 1 || n > 255)
        throw RuntimeError(QStringLiteral("Número de puerto no válido"), kInvalidPort);
    commPort_ = n;
}

void PuertoSerie::setSettings(const QString &settings)
{
    // The text is parsed before anything changes, so a bad text throws with the port and settings_
    // as they were. On an open port a refused value throws after the earlier setters may already
    // have taken effect, and settings_ keeps the old text.
    const PortSettings s = parseSettings(settings);
    if (port_.isOpen()) {
        if (!port_.setBaudRate(s.baud) || !port_.setParity(s.parity) || !port_.setDataBits(s.dataBits)
            || !port_.setStopBits(s.stopBits))
            invalidValue();
    }
    settings_ = settings;
}

void PuertoSerie::setRThreshold(int characters)
{
    if (characters < 0)
        invalidValue();
    // A threshold of 0 stops receive events altogether, because dispatch requires it to be above
    // 0.
    rThreshold_ = characters;
}

void PuertoSerie::setInputLen(int characters)
{
    if (characters < 0)
        invalidValue();
    // 0 makes Input read everything that is waiting.
    inputLen_ = characters;
}

void PuertoSerie::setHandshaking(int handshake)
{
    if (handshake < comNone || handshake > comRTS)
        invalidValue();
    // The value is stored before it is put on the open port, so a refused flow control still
    // leaves it saved while the call throws.
    handshaking_ = handshake;
    if (port_.isOpen() && !port_.setFlowControl(flowOf(handshake))) {
        port_.clearError();
        invalidValue();
    }
}

bool PuertoSerie::setRTSEnable(bool on)
{
    rts_ = on;
    // Returns false while the port is closed; the state is kept and put on the line when the port
    // opens.
    return port_.isOpen() ? applyRts() : false;
}

bool PuertoSerie::setDTREnable(bool on)
{
    dtr_ = on;
    return port_.isOpen() ? applyDtr() : false;
}

bool PuertoSerie::applyDtr()
{
    const bool ok = port_.setDataTerminalReady(dtr_);
    if (!ok)
        port_.clearError();
    // linesApplied_ is reset here from the DTR result alone; applyRts then ANDs its own result in,
    // so setPortOpen's order of DTR first and RTS second makes it report both lines.
    linesApplied_ = ok;
    return ok;
}

bool PuertoSerie::applyRts()
{
    // Under the RTS/CTS handshake the driver owns the line.
    if (port_.flowControl() == QSerialPort::HardwareControl)
        return false;
    const bool ok = port_.setRequestToSend(rts_);
    if (!ok)
        port_.clearError();
    linesApplied_ = linesApplied_ && ok;
    return ok;
}

void PuertoSerie::setPortOpen(bool open)
{
    // Closing a closed port does nothing, while opening an open one throws.
    if (!open) {
        if (port_.isOpen())
            port_.close();
        return;
    }
    if (port_.isOpen())
        throw RuntimeError(QStringLiteral("El puerto ya está abierto"), kPortOpen);
    // settings_ is parsed again and the device path resolved now, from the current port number and
    // the settings file.
    const PortSettings s = parseSettings(settings_);
    port_.setPortName(device());
    port_.setBaudRate(s.baud);
    port_.setParity(s.parity);
    port_.setDataBits(s.dataBits);
    port_.setStopBits(s.stopBits);
    port_.setFlowControl(flowOf(handshaking_));
    if (!port_.open(QIODevice::ReadWrite)) {
        const QString reason = port_.errorString();
        port_.clearError();
        throw RuntimeError(QStringLiteral("Número de puerto no válido (") + device() + QStringLiteral("): ") + reason,
                           kInvalidPort);
    }
    // The results are not checked here; callers see them through linesApplied().
    applyDtr();
    applyRts();
}

QByteArray PuertoSerie::Input()
{
    if (!port_.isOpen())
        throw RuntimeError(QStringLiteral("Operación válida sólo con el puerto abierto"), kPortNotOpen);
    return inputLen_ > 0 ? port_.read(inputLen_) : port_.readAll();
}

void PuertoSerie::Output(const QByteArray &data)
{
    if (!port_.isOpen())
        throw RuntimeError(QStringLiteral("Operación válida sólo con el puerto abierto"), kPortNotOpen);
    // A write that Qt does not take whole throws before anything is waited for.
    if (port_.write(data) != data.size())
        throw RuntimeError(QStringLiteral("No se pudo escribir en el puerto"), kPortNotOpen);
    // Blocks until the buffer is empty; a second in which the device takes nothing throws, even
    // when part of the data has already gone.
    while (port_.bytesToWrite() > 0) {
        if (!port_.waitForBytesWritten(1000))
            throw RuntimeError(QStringLiteral("No se pudo escribir en el puerto"), kPortNotOpen);
    }
}

void PuertoSerie::Enviar(const QByteArray &data)
{
    if (!port_.isOpen())
        throw RuntimeError(QStringLiteral("Operación válida sólo con el puerto abierto"), kPortNotOpen);
    // Unlike Output, it returns with the data still buffered, to be drained by the event loop or
    // by Esperar_Salida.
    if (port_.write(data) != data.size())
        throw RuntimeError(QStringLiteral("No se pudo escribir en el puerto"), kPortNotOpen);
}

bool PuertoSerie::Esperar_Salida(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // The wait left is worked out again on each round, so the total stays within ms: with ms = 500
    // and 300 elapsed, the next wait is 200.
    while (port_.isOpen() && port_.bytesToWrite() > 0) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return false;
        port_.waitForBytesWritten(int(left));
    }
    return port_.bytesToWrite() == 0;
}

void PuertoSerie::Cerrar_Enviando(int ms)
{
    // Each round gives the device up to ms and goes on while the buffer shrinks; the first round
    // that leaves as many bytes as before stops the loop, and the port closes with the rest
    // unsent.
    while (port_.isOpen() && port_.bytesToWrite() > 0) {
        const qint64 before = port_.bytesToWrite();
        Esperar_Salida(ms);
        if (port_.bytesToWrite() >= before)
            break;
    }
    setPortOpen(false);
}

void PuertoSerie::dispatch()
{
    // One receive event per threshold of waiting characters, as long as the handler takes some.
    if (dispatching_)
        return;
    dispatching_ = true;
    // With a threshold of 37 and 74 characters waiting, a handler that takes 37 each time gets two
    // events. The loop breaks when a handler takes nothing, which would otherwise repeat forever.
    while (port_.isOpen() && rThreshold_ > 0 && port_.bytesAvailable() >= rThreshold_) {
        const qint64 before = port_.bytesAvailable();
        emit OnComm(comEvReceive);
        if (port_.bytesAvailable() >= before)
            break;
    }
    dispatching_ = false;
}
