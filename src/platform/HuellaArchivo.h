#pragma once

#include <QString>
#include <QtGlobal>

// What tells one state of a file from another without reading it: which file it is (device and
// node), its size and its modification and change times, in nanoseconds since the epoch.
struct HuellaArchivo {
    bool existe = false;
    quint64 dispositivo = 0, nodo = 0;
    qint64 largo = 0;
    qint64 modificado = 0, cambiado = 0;

    bool operator==(const HuellaArchivo &) const = default;

    // The fingerprint of an ordinary file; one that does not exist when there is none.
    static HuellaArchivo de(const QString &archivo);

    // File times move in coarse steps (a clock tick; two seconds on some file systems), so a
    // file written shortly before it was read may be written again without its times showing
    // it. Within this margin of the read only the contents tell.
    static constexpr qint64 INCIERTO_NS = 2'000'000'000;

    // True when the file that showed this fingerprint when it was read at `leidoEn` (the
    // wall-clock time in nanoseconds just before the read) shows `ahora` and so cannot have
    // changed since: the same file, size and times, and times that lie far enough before the
    // read that a later write would have moved them.
    bool intacta(const HuellaArchivo &ahora, qint64 leidoEn) const;
};
