#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// Many texts held in one buffer, each found by where it ends: a list of a hundred thousand
// names takes its characters and one number a name, without a string object and its own
// allocation per name.
class Textos
{
public:
    void Agregar(QStringView texto)
    {
        datos_.append(texto);
        fines_.push_back(quint32(datos_.size()));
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

    friend bool operator==(const Textos &a, const Textos &b) { return a.fines_ == b.fines_ && a.datos_ == b.datos_; }
    friend bool operator!=(const Textos &a, const Textos &b) { return !(a == b); }

private:
    QString datos_;
    std::vector<quint32> fines_;
};
