#include "foundation/Settings.h"

#include "platform/HuellaArchivo.h"
#include "platform/MotivoSistema.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "platform/YesNo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <optional>

namespace {

qint64 ahoraNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1'000'000;
}

// The settings file of the working directory as last read, parsed.
//
// In the program's main thread, while its event loop runs, a file system watcher on the file and
// its folder says when the file may have changed (written, replaced, removed, created), so a
// read while nothing changed makes no system call at all: the working directory is known
// (Paths::currentDir) and the contents are held. A notification, a write by the program itself
// or another working directory makes the next read check the file again.
//
// Elsewhere no notification would arrive before the read (another thread; before the event loop
// starts or after it ends; a caller that writes the file and reads it without letting the loop
// run), so every read looks at the file's times: the file is read again when it is another file
// or its size or times changed; while its times are too close to the last read to tell
// (HuellaArchivo::intacta), every read compares the file's bytes.
class ArchivoLeido
{
public:
    std::optional<QString> valor(const QString &section, const QString &key)
    {
        const QMutexLocker lock(&mutex_);
        if (!vigente())
            return std::nullopt;
        return contenido_.value(section, key);
    }

    // Changes whenever another file or other contents are read from now on.
    quint64 version()
    {
        const QMutexLocker lock(&mutex_);
        vigente();
        if (archivo_ != archivoDeVersion_) {
            archivoDeVersion_ = archivo_;
            ++version_;
        }
        return version_;
    }

    // The program wrote the file: the next read reads it.
    void olvidar()
    {
        const QMutexLocker lock(&mutex_);
        carpeta_.clear();
        vigilado_ = false;
    }

private:
    // Brings the contents up to the file; false when the working directory holds no file.
    bool vigente()
    {
        const QString carpeta = Paths::currentDir();
        const bool vigilable = enBuclePrincipal();
        if (vigilable && vigilado_ && carpeta == carpeta_)
            return !archivo_.isEmpty();
        vigilado_ = false;
        HuellaArchivo h;
        if (carpeta == carpeta_ && !archivo_.isEmpty())
            h = HuellaArchivo::de(archivo_);
        if (!h.existe) {
            carpeta_ = carpeta;
            archivo_ = Archivo_Config(carpeta);
            if (!archivo_.isEmpty())
                h = HuellaArchivo::de(archivo_);
            huella_ = HuellaArchivo();
        }
        // Watched before it is read, so a change after the read is not missed.
        if (vigilable)
            vigilado_ = vigilar();
        if (!h.existe) {
            archivo_.clear();
            return false;
        }
        if (huella_.intacta(h, leidoEn_))
            return true;
        // Times taken before the bytes: a write after them shows at the next read.
        const qint64 momento = ahoraNs();
        QFile file(archivo_);
        if (!file.open(QIODevice::ReadOnly)) {
            vigilado_ = false;
            return false;
        }
        const QByteArray bytes = file.readAll();
        if (h != huella_ || bytes != bytes_) {
            contenido_ = ProfileFile::Contents(bytes);
            bytes_ = bytes;
            ++version_;
        }
        huella_ = h;
        leidoEn_ = momento;
        return true;
    }

    // True in the thread of the application object while its event loop runs: the only place
    // the watcher's notifications come before the next read.
    static bool enBuclePrincipal()
    {
        const QCoreApplication *app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread() && app->thread()->loopLevel() > 0;
    }

    // Watches the folder of carpeta_ and archivo_ (when there is one) from now on; false when
    // the watcher cannot.
    bool vigilar()
    {
        if (!vigilante_) {
            vigilante_ = new QFileSystemWatcher(QCoreApplication::instance());
            const auto cambio = [this] {
                const QMutexLocker lock(&mutex_);
                vigilado_ = false;
            };
            QObject::connect(vigilante_, &QFileSystemWatcher::fileChanged, vigilante_, cambio);
            QObject::connect(vigilante_, &QFileSystemWatcher::directoryChanged, vigilante_, cambio);
        }
        // Watched anew every time: a replaced file is another file under the same name.
        const QStringList antes = vigilante_->files() + vigilante_->directories();
        if (!antes.isEmpty())
            vigilante_->removePaths(antes);
        QStringList rutas{carpeta_};
        if (!archivo_.isEmpty())
            rutas << archivo_;
        return vigilante_->addPaths(rutas).isEmpty();
    }

    QMutex mutex_;
    QString carpeta_; // working directory the file was looked up in
    QString archivo_; // the settings file found there
    HuellaArchivo huella_;
    qint64 leidoEn_ = 0;
    QByteArray bytes_;
    ProfileFile::Contents contenido_;
    QPointer<QFileSystemWatcher> vigilante_;
    bool vigilado_ = false;
    quint64 version_ = 1;
    QString
        archivoDeVersion_; // the file version_ was last given for  // nothing changed since the file was last checked, as the watcher says
};

ArchivoLeido &archivoLeido()
{
    static ArchivoLeido archivo;
    return archivo;
}

QVariant scrambleIf(bool scrambled, const QVariant &value)
{
    return scrambled ? QVariant(Codificar(value)) : value;
}

} // namespace

const QString ARCHIVO_CONFIG = QStringLiteral("Vorta.ini");

QString Seccion_Comunicacion(int fila)
{
    return fila == 1 ? QStringLiteral("Comunicacion") : QStringLiteral("Comunicacion%1").arg(fila);
}

QString Archivo_Config(const QString &carpeta)
{
    const QString path = Paths::resolveNoCase(carpeta, ARCHIVO_CONFIG);
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden() ? path : QString();
}

QString Texto_Valor(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', 15);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QString Codificar(const QVariant &text, unsigned char key)
{
    QString result = Texto_Valor(text);
    for (QChar &c : result) {
        if (c.unicode() <= 0xFF)
            c = QChar(ushort(c.unicode() ^ key));
    }
    return result;
}

QVariant Leer_Config(const QString &section, const QString &key, const QVariant &defaultValue, bool scrambled,
                     bool fromTable)
{
    if (fromTable)
        return scrambleIf(scrambled, Leer_Config_Tabla(key, defaultValue));

    // A value is read through a 255-character buffer (254 characters and the end), and every
    // stored value carries one extra character that is dropped.
    const std::optional<QString> stored = archivoLeido().valor(section, key);
    if (!stored || stored->isEmpty())
        return scrambleIf(scrambled, defaultValue);
    return scrambleIf(scrambled, stored->left(std::min<qsizetype>(stored->size(), 254) - 1));
}

quint64 Version_Config()
{
    return archivoLeido().version();
}

void Guardar_Config(const QString &section, const QString &key, const QVariant &value, bool scrambled, bool toTable)
{
    const QVariant stored = scrambleIf(scrambled, value);
    if (toTable) {
        Guardar_Config_Tabla(key, stored);
        return;
    }
    Guardar_Config_Seccion(section, {{key, stored}});
}

bool Guardar_Config_Seccion(const QString &section, const QList<QPair<QString, QVariant>> &values, QString *aviso)
{
    const QString path = Paths::resolveNoCase(Paths::currentDir(), ARCHIVO_CONFIG);
    QList<QPair<QString, QString>> texts;
    for (const auto &[key, value] : values)
        texts.append({key, Texto_Valor(value) + QLatin1Char('.')});
    std::error_code fallo;
    const bool written = ProfileFile::writeStrings(path, section, texts, &fallo);
    archivoLeido().olvidar();
    if (!written && aviso)
        *aviso = QStringLiteral("No se pudo guardar la configuración en ") + QDir::toNativeSeparators(path)
                 + QStringLiteral(": ") + Motivo_Sistema(fallo) + QLatin1Char('.');
    return written;
}

bool Valor_Logico(const QVariant &value, bool defaultValue)
{
    return Texto_SiNo(Texto_Valor(value)).value_or(defaultValue);
}
