#include "platform/Textos.h"

void Textos::Agregar_Utf8(const char *texto, qsizetype largo)
{
    // Most names are plain ASCII, whose bytes are their characters: widened in place in one pass
    // that also tells whether they all were. A list of thousands of short names spent more in
    // the calls that appended each than in its characters.
    const qsizetype antes = datos_.size();
    datos_.resize(antes + largo);
    char16_t *destino = reinterpret_cast<char16_t *>(datos_.data()) + antes;
    unsigned char bits = 0;
    for (qsizetype i = 0; i < largo; ++i) {
        const auto byte = static_cast<unsigned char>(texto[i]);
        bits |= byte;
        destino[i] = byte;
    }
    if (bits >= 0x80) {
        datos_.resize(antes);
        datos_.append(QString::fromUtf8(texto, largo));
    }
    fines_.push_back(quint32(datos_.size()));
}
