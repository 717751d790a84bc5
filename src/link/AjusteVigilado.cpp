/*
 * Caches one setting read through Leer_Config and reads it again only when the settings file may
 * have changed. On Unix, valor() compares the working directory and a stat fingerprint of the file
 * with those taken at the last read. Elsewhere every call reads.
 */
#include "link/AjusteVigilado.h"

#include "foundation/Settings.h"
#include "platform/Paths.h"

#include <QDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

AjusteVigilado::AjusteVigilado(const QString &section, const QString &key, const QVariant &defaultValue)
    : section_(section), key_(key), default_(defaultValue)
{
}

AjusteVigilado::Huella AjusteVigilado::huella() const
{
    Huella h;
#ifdef Q_OS_UNIX
    struct stat st {};
    // A failed stat leaves existe false, which never matches, so the next call reads again.
    if (::stat(QFile::encodeName(archivo_).constData(), &st) != 0)
        return h;
    h.existe = true;
    h.dispositivo = quint64(st.st_dev);
    h.nodo = quint64(st.st_ino);
    h.largo = qint64(st.st_size);
    // Seconds and nanoseconds are joined into one count: 5 s and 20 ns give 5000000020.
    h.modificado = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    h.cambiado = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
#endif
    return h;
}

QVariant AjusteVigilado::valor()
{
#ifdef Q_OS_UNIX
    const QString carpeta = Paths::currentDir();
    if (leido_ && carpeta == carpeta_) {
        const Huella h = huella();
        if (h.existe && h == huella_)
            return valor_;
    }
    // Find the file the store reads, take its fingerprint, then read: a write in between makes
    // the next call read again.
    carpeta_ = carpeta;
    const bool hay = Paths::fileExistsNoCase(carpeta, QStringLiteral("Vorta.ini"));
    archivo_ = hay ? Paths::resolveNoCase(carpeta, QStringLiteral("Vorta.ini")) : QString();
    huella_ = hay ? huella() : Huella();
    valor_ = Leer_Config(section_, key_, default_);
    // Set only when the file existed, so without a settings file every call reads the store.
    leido_ = huella_.existe;
    return valor_;
#else
    return Leer_Config(section_, key_, default_);
#endif
}
