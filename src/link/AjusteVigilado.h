#pragma once

#include <QString>
#include <QVariant>

// One setting of the settings file that a caller reads at every use, so that a change takes
// effect at once, without reading the whole file each time: the file is read again whenever it
// is another file or its size or times changed (every write of the settings store replaces the
// file), and otherwise the value last read is given.
class AjusteVigilado
{
public:
    AjusteVigilado(const QString &section, const QString &key, const QVariant &defaultValue);

    // What Leer_Config(section, key, default) gives now.
    QVariant valor();

private:
    struct Huella {
        bool existe = false;
        quint64 dispositivo = 0, nodo = 0;
        qint64 largo = 0;
        qint64 modificado = 0, cambiado = 0;  // nanoseconds
        bool operator==(const Huella &) const = default;
    };
    Huella huella() const;

    QString section_, key_;
    QVariant default_;
    QString carpeta_;  // working directory the file was found in
    QString archivo_;  // the settings file found there
    Huella huella_;
    QVariant valor_;
    bool leido_ = false;
};
