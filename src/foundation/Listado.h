#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Printer;

// A printed list as lines of texts at character columns of a fixed-pitch font, built first
// and printed in one go. Placing text at column n moves the print position to column n; when
// the line is already past column n, the text goes to column n of the next line. Column 1 is
// the left edge of the printable area; a column below 1 counts as 1.
class Listado
{
public:
    struct Texto {
        int columna = 1;
        QString texto;
        bool subrayado = false;
        bool negrita = false;
    };
    struct Linea {
        QList<Texto> textos;
        bool regla = false; // a rule along the line's top edge
    };

    // Places `texto` at `columna` in the current style.
    void Texto_En(int columna, const QString &texto);
    // Places a value as the program prints values: a number with a blank before it (the place
    // of its sign) and one after it, Null as nothing (the position still moves), else its text.
    void Valor_En(int columna, const QVariant &valor);
    // Ends the current line; on a line with nothing on it, that makes an empty line.
    void Fin_Linea();
    // Draws a rule along the top edge of the current line.
    void Regla();
    void Subrayado(bool activo) { subrayado_ = activo; }
    void Negrita(bool activo) { negrita_ = activo; }

    // The ended lines and the current one when something was placed on it.
    QList<Linea> Lineas() const;
    // Each line as plain text, texts at their columns with blanks between them.
    QStringList Textos() const;
    // The column the next text would start at without a column of its own.
    int Columna() const { return columna_; }

    static QString Texto_Valor(const QVariant &valor);

private:
    QList<Linea> lineas_{Linea{}};
    int columna_ = 1;
    bool lineaUsada_ = false;
    bool subrayado_ = false;
    bool negrita_ = false;
};

// How a list is printed: font, size, the length of its rules in twips and the width of their pen.
struct FormatoListado {
    QString fuente = QStringLiteral("Courier");
    double puntos = 12;
    double largoRegla = 17000;
    int grosorRegla = 1;
};

// Prints the lines on `impresora`, going on on a new page when one is full (no heading is
// repeated), and ends the document. Printer failures reach the caller (RuntimeError).
void Imprimir_Listado(const Listado &listado, Printer &impresora, const FormatoListado &formato = {});

// The date and the time of day as the system writes them, for the date line of a list.
QString Fecha_Sistema();
QString Hora_Sistema();
