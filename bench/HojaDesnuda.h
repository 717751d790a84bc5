#pragma once
// The least a workbook export can be, beside the program's: rows of cells written as a sheet's
// XML (numbers as values, texts inline, dates and times as the spreadsheet's day numbers) and
// deflated as they come into a file, at the level the program packs a long sheet at. No
// template, no styles, no package around the sheet.
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QTime>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

class HojaDesnuda
{
public:
    // The program packs a long sheet at zlib's fastest level.
    static constexpr int kNivel = 1;

    explicit HojaDesnuda(const QString &archivo) : archivo_(archivo)
    {
        if (!archivo_.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || deflateInit2(&z_, kNivel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("the bare sheet cannot be written");
        xml_ = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
               "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    }
    ~HojaDesnuda() { deflateEnd(&z_); }
    HojaDesnuda(const HojaDesnuda &) = delete;
    HojaDesnuda &operator=(const HojaDesnuda &) = delete;

    void fila(int numero)
    {
        cerrarFila();
        fila_ = numero;
        xml_ += "<row r=\"";
        entero(numero);
        xml_ += "\">";
    }

    void numero(int columna, double valor)
    {
        celda(columna);
        xml_ += "><v>";
        if (valor == std::trunc(valor) && std::abs(valor) < 1e15) {
            entero(qint64(valor));
        } else {
            char cifras[32];
            xml_.append(cifras, std::to_chars(cifras, cifras + sizeof cifras, valor).ptr - cifras);
        }
        xml_ += "</v></c>";
    }

    void texto(int columna, const QString &valor)
    {
        celda(columna);
        xml_ += " t=\"inlineStr\"><is><t>";
        xml_ += valor.toHtmlEscaped().toUtf8();
        xml_ += "</t></is></c>";
    }

    void fecha(int columna, const QDate &valor) { numero(columna, double(QDate(1899, 12, 30).daysTo(valor))); }
    void hora(int columna, const QTime &valor) { numero(columna, valor.msecsSinceStartOfDay() / 86400000.0); }

    // Ends the sheet and its file.
    void cerrar()
    {
        cerrarFila();
        xml_ += "</sheetData></worksheet>";
        deflar(Z_FINISH);
        archivo_.close();
    }

private:
    void celda(int columna)
    {
        char letras[4];
        int n = 0;
        for (; columna > 0 && n < 4; columna = (columna - 1) / 26)
            letras[3 - n++] = char('A' + (columna - 1) % 26);
        xml_ += "<c r=\"";
        xml_.append(letras + 4 - n, n);
        entero(fila_);
        xml_ += '"';
    }

    void entero(qint64 valor)
    {
        char cifras[24];
        xml_.append(cifras, std::to_chars(cifras, cifras + sizeof cifras, valor).ptr - cifras);
    }

    void cerrarFila()
    {
        if (fila_ > 0)
            xml_ += "</row>";
        fila_ = 0;
        if (xml_.size() >= 1 << 16)
            deflar(Z_NO_FLUSH);
    }

    void deflar(int flush)
    {
        z_.next_in = reinterpret_cast<Bytef *>(xml_.data());
        z_.avail_in = uInt(xml_.size());
        char salida[1 << 16];
        do {
            z_.next_out = reinterpret_cast<Bytef *>(salida);
            z_.avail_out = sizeof salida;
            deflate(&z_, flush);
            archivo_.write(salida, qint64(sizeof salida - z_.avail_out));
        } while (z_.avail_out == 0);
        xml_.clear();
    }

    QFile archivo_;
    z_stream z_{};
    QByteArray xml_;
    int fila_ = 0;
};
