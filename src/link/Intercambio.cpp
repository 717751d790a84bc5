#include "link/Intercambio.h"

#include "platform/Paths.h"
#include "platform/RuntimeError.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

Intercambio::Intercambio(const QString &timerName, QObject *parent) : QObject(parent)
{
    Timer_Rx = new Temporizador(timerName, 500, false, this);
    connect(Timer_Rx, &Temporizador::Timer, this, &Intercambio::Timer_Rx_Timer);
}

QString Intercambio::archivo(const QString &name) const
{
    return Paths::resolveNoCase(Carpeta.isEmpty() ? Paths::currentDir() : Carpeta, name);
}

void Intercambio::Marcar()
{
    const QFileInfo rx(archivo(QStringLiteral("Rx.txt")));
    if (!rx.isFile())
        return;
    FechaRx = rx.lastModified();
    LargoRx = qint32(rx.size());
}

void Intercambio::Tx(QString &rx_id, QString &rx_neto, QString &rx_flags)
{
    rx_id.clear();
    rx_neto.clear();
    rx_flags.clear();
    const QFileInfo rx(archivo(QStringLiteral("Rx.txt")));
    if (!rx.isFile())
        return;
    const QDateTime fecha = rx.lastModified();
    const qint32 largo = qint32(rx.size());
    if (fecha == FechaRx && largo == LargoRx)
        return;
    QFile file(rx.filePath());
    // Held by its writer or gone since the look: the next tick tries again.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A line ends at CR LF, at a CR alone, and at a line feed alone as the other program may
    // write on this system.
    QByteArray text = file.readAll();
    text.replace("\r\n", "\n").replace('\r', '\n');
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray tag = line.left(3).toUpper();
        const QString value = QString::fromLatin1(line.mid(3, 10));
        if (tag == "[I]")
            rx_id = value;
        else if (tag == "[N]")
            rx_neto = value;
        else if (tag == "[F]")
            rx_flags = value;
    }
    FechaRx = fecha;
    LargoRx = largo;
}

namespace {

// Writes `data` over the start of an open file: in one call where the system has one.
bool escribirAlPrincipio(QFile &file, const QByteArray &data)
{
#ifdef Q_OS_UNIX
    return ::pwrite(file.handle(), data.constData(), size_t(data.size()), 0) == data.size();
#else
    return file.seek(0) && file.write(data) == data.size();
#endif
}

} // namespace

QFile &Intercambio::archivoTx()
{
    const QString carpeta = Carpeta.isEmpty() ? Paths::currentDir() : Carpeta;
    if (tx_.isOpen() && carpeta == carpetaTx_) {
        // Nothing created, removed, renamed or written by anyone else in the folder: the open
        // file is still "Tx.txt", as long as it was.
        if (!avisoTx_.hubo())
            return tx_;
        const HuellaArchivo h = HuellaArchivo::de(tx_.fileName());
        if (h.existe && h.dispositivo == huellaTx_.dispositivo && h.nodo == huellaTx_.nodo) {
            huellaTx_ = h;
            return tx_;
        }
    }
    tx_.close();
    // Watched before the file is opened and looked at, so that no change falls between.
    avisoTx_.vigilar(carpeta);
    tx_.setFileName(Paths::resolveNoCase(carpeta, QStringLiteral("Tx.txt")));
    carpetaTx_ = carpeta;
    // Unbuffered, so that every write reaches the file before the call returns.
    if (tx_.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        huellaTx_ = HuellaArchivo::de(tx_.fileName());
    return tx_;
}

int Intercambio::Rx(const QString &text)
{
    QFile &file = archivoTx();
    if (!file.isOpen())
        throw RuntimeError(QStringLiteral("No se encontró la ruta de acceso: ") + file.fileName(), 76);
    // Written over in place and cut only when the old contents were longer, never emptied
    // first: the file system flushes a file emptied and written again to the disk, and the
    // frames relayed are nearly always of one length.
    const QByteArray data = text.toLatin1() + "\r\n";
    const bool escrito =
        escribirAlPrincipio(file, data) && (huellaTx_.largo <= data.size() || file.resize(data.size()));
    if (!escrito) {
        file.close();
        throw RuntimeError(QStringLiteral("Error de E/S de dispositivo"), 57);
    }
    huellaTx_.largo = data.size();
    return 0;
}

void Intercambio::Timer_Rx_Timer()
{
    QString id, neto, flags;
    Tx(id, neto, flags);
    if (neto.isEmpty())
        return;
    if (const std::optional<Lectura> lectura = Lectura_Intercambio(neto, flags))
        emit Leida(*lectura);
}

std::optional<Lectura> Lectura_Intercambio(const QString &neto, const QString &flags)
{
    bool verde = true;
    if (!flags.trimmed().isEmpty()) {
        const std::optional<bool> estado = Lampara_Flags(flags);
        if (!estado)
            return std::nullopt;
        verde = *estado;
    }
    return Leer_Peso(neto, verde);
}
