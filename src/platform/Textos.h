#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

// ---- Characters as a column counts them ----
// A character outside the basic plane (an emoji, a rare ideogram) is two UTF-16 units of a
// QString and one character of a column: a VARCHAR(30) of PostgreSQL takes 30 of them, and
// SQLite stores a unit of the two alone as bytes that are no UTF-8. So every length of a box or a
// column counts characters so, and every cut keeps such a character whole or leaves it out.

// The characters of `texto`: its units, each pair of surrogates counted once.
qsizetype Largo_Texto(QStringView texto);
// The first `largo` characters of `texto` (all of it when it has no more).
QString Cortar_Texto(const QString &texto, qsizetype largo);
// Where the `n` characters that stand before place `hasta` of `texto` begin; 0 when fewer do.
qsizetype Caracteres_Antes(QStringView texto, qsizetype hasta, qsizetype n);

// Many texts held in one buffer, each found by where it ends: a list of a hundred thousand
// names takes its characters and one number a name, without a string object and its own
// allocation per name.
class Textos
{
public:
    void Agregar(QStringView texto)
    {
        std::copy(texto.utf16(), texto.utf16() + texto.size(), espacio(texto.size()));
        fines_.push_back(quint32(usados() + texto.size()));
    }
    // A text in UTF-8, as the engines give it.
    void Agregar_Utf8(const char *texto, qsizetype largo);
    void reserve(qsizetype cuantos) { fines_.reserve(size_t(cuantos)); }

    qsizetype size() const { return qsizetype(fines_.size()); }
    bool isEmpty() const { return fines_.empty(); }
    QStringView at(qsizetype i) const
    {
        const quint32 inicio = i == 0 ? 0 : fines_[size_t(i - 1)];
        return QStringView(datos_).sliced(inicio, fines_[size_t(i)] - inicio);
    }

    friend bool operator==(const Textos &a, const Textos &b)
    {
        return a.fines_ == b.fines_ && QStringView(a.datos_).first(a.usados()) == QStringView(b.datos_).first(b.usados());
    }
    friend bool operator!=(const Textos &a, const Textos &b) { return !(a == b); }

private:
    qsizetype usados() const { return fines_.empty() ? 0 : qsizetype(fines_.back()); }
    // Room for `largo` more characters after the texts held. The buffer grows ahead of them:
    // a size set for every name of a long list cost as much as widening its characters.
    char16_t *espacio(qsizetype largo)
    {
        const qsizetype usado = usados();
        if (usado + largo > datos_.size())
            datos_.resize(std::max(usado + largo, 2 * datos_.size() + 64));
        return reinterpret_cast<char16_t *>(datos_.data()) + usado;
    }

    QString datos_; // the texts one after another, then room not used yet
    std::vector<quint32> fines_;
};
