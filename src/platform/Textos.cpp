#include "platform/Textos.h"

void Textos::Agregar_Utf8(const char *texto, qsizetype largo)
{
    // Most names are plain ASCII, whose bytes are their characters: widened in place in one pass
    // that also tells whether they all were. A list of thousands of short names spent more in
    // the calls that appended each than in its characters.
    char16_t *destino = espacio(largo);
    unsigned char bits = 0;
    for (qsizetype i = 0; i < largo; ++i) {
        const auto byte = static_cast<unsigned char>(texto[i]);
        bits |= byte;
        destino[i] = byte;
    }
    if (bits < 0x80) {
        fines_.push_back(quint32(usados() + largo));
        return;
    }
    Agregar(QString::fromUtf8(texto, largo));
}
