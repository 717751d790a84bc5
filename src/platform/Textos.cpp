#include "platform/Textos.h"

namespace {

// Whether the units at `i` - 1 and `i` are one character.
bool parEn(QStringView texto, qsizetype i)
{
    return i > 0 && i < texto.size() && texto[i - 1].isHighSurrogate() && texto[i].isLowSurrogate();
}

} // namespace

qsizetype Largo_Texto(QStringView texto)
{
    qsizetype largo = texto.size();
    for (qsizetype i = 1; i < texto.size(); ++i)
        if (texto[i].isLowSurrogate() && texto[i - 1].isHighSurrogate())
            --largo;
    return largo;
}

QString Cortar_Texto(const QString &texto, qsizetype largo)
{
    if (largo <= 0)
        return {};
    // Most texts hold no more units than the characters asked for: nothing to count.
    if (texto.size() <= largo)
        return texto;
    qsizetype fin = 0;
    for (qsizetype n = 0; n < largo && fin < texto.size(); ++n)
        fin += parEn(texto, fin + 1) ? 2 : 1;
    return texto.first(fin);
}

qsizetype Caracteres_Antes(QStringView texto, qsizetype hasta, qsizetype n)
{
    qsizetype inicio = qBound(qsizetype(0), hasta, texto.size());
    for (; n > 0 && inicio > 0; --n)
        inicio -= parEn(texto, inicio - 1) ? 2 : 1;
    return qMax(qsizetype(0), inicio);
}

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
