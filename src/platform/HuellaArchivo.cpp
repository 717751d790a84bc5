/*
 * Fingerprints a file without reading it, through stat on Unix or QFileInfo elsewhere, and judges
 * whether a file read earlier is still untouched.
 */
#include "platform/HuellaArchivo.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

HuellaArchivo HuellaArchivo::de(const QString &archivo)
{
    HuellaArchivo h;
#ifdef Q_OS_UNIX
    struct stat st {
    };
    if (::stat(QFile::encodeName(archivo).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return h;
    h.dispositivo = quint64(st.st_dev);
    h.nodo = quint64(st.st_ino);
    h.largo = qint64(st.st_size);
    // Seconds and nanoseconds joined into nanoseconds: 5 s and 250 ns give 5000000250.
    h.modificado = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    h.cambiado = qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
#else
    const QFileInfo info(archivo);
    if (!info.isFile())
        return h;
    h.largo = info.size();
    // Milliseconds scaled to nanoseconds; device and node stay zero here, so only size and times
    // tell files apart.
    h.modificado = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    h.cambiado = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
#endif
    h.existe = true;
    return h;
}

bool HuellaArchivo::intacta(const HuellaArchivo &ahora, qint64 leidoEn) const
{
    // Read at 10 s: times at 7.5 s pass, times at 8.5 s fall inside the margin and fail.
    return existe && ahora == *this && std::max(modificado, cambiado) < leidoEn - INCIERTO_NS;
}
