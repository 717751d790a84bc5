#include "platform/Textos.h"

#include <algorithm>

void Textos::Agregar_Utf8(const char *texto, qsizetype largo)
{
    // Most names are plain ASCII, which goes in as it is without a decoded copy on the way.
    if (std::all_of(texto, texto + largo, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        datos_.append(QLatin1StringView(texto, largo));
    else
        datos_.append(QString::fromUtf8(texto, largo));
    fines_.push_back(quint32(datos_.size()));
}
