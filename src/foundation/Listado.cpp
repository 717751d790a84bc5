/*
 * Builds a printed list line by line and prints it. Texto_En keeps the current column and starts a
 * new line whenever a text would land left of where the line already reaches. Lineas hands out the
 * ended lines plus the open one. Textos renders them as plain text, and Imprimir_Listado places
 * each text at its column times the width of a digit, starting new pages as they fill.
 */
#include "foundation/Listado.h"

#include "platform/Clock.h"
#include "platform/Printer.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

void Listado::Texto_En(int columna, const QString &texto)
{
    columna = std::max(1, columna);
    // Going back a column ends the line: after "ABC" at column 5 the line reaches column 8, so a
    // text at column 6 opens the next line.
    if (columna_ > columna)
        Fin_Linea();
    columna_ = columna;
    lineaUsada_ = true;
    // An empty text (a Null value) still marks the line used and sets the column, so the line is
    // kept.
    if (texto.isEmpty())
        return;
    lineas_.last().textos << Texto{columna, texto, subrayado_, negrita_};
    columna_ += int(texto.size());
}

void Listado::Valor_En(int columna, const QVariant &valor)
{
    Texto_En(columna, Texto_Valor(valor));
}

QString Listado::Texto_Valor(const QVariant &valor)
{
    if (valor.isNull() || !valor.isValid())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const qlonglong n = valor.toLongLong();
        // The leading blank takes the minus sign's place: 5 gives " 5 " and -5 gives "-5 ", so
        // signed numbers line up.
        return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n) + QLatin1Char(' ');
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double n = valor.toDouble();
        return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n, 'g', 15) + QLatin1Char(' ');
    }
    case QMetaType::QDate:
        return QLocale().toString(valor.toDate(), QLocale::ShortFormat);
    default:
        return valor.toString();
    }
}

void Listado::Fin_Linea()
{
    lineas_ << Linea{};
    columna_ = 1;
    lineaUsada_ = false;
}

void Listado::Regla()
{
    lineas_.last().regla = true;
}

QList<Listado::Linea> Listado::Lineas() const
{
    QList<Linea> lineas = lineas_;
    const Linea &abierta = lineas.last();
    // lineas_ always ends with the open line; it is dropped only when nothing was placed on it and
    // it has no rule.
    if (!lineaUsada_ && !abierta.regla)
        lineas.removeLast();
    return lineas;
}

QStringList Listado::Textos() const
{
    QStringList textos;
    for (const Linea &linea : Lineas()) {
        QString texto;
        for (const Texto &t : linea.textos) {
            // Texto_En only places texts to the right of earlier ones, so padding here never cuts
            // earlier text.
            texto = texto.leftJustified(t.columna - 1, QLatin1Char(' '));
            texto += t.texto;
        }
        textos << texto;
    }
    return textos;
}

void Imprimir_Listado(const Listado &listado, Printer &impresora, const FormatoListado &formato)
{
    impresora.setFontName(formato.fuente);
    impresora.setFontSize(formato.puntos);
    impresora.setDrawWidth(formato.grosorRegla);
    impresora.CurrentX = 0;
    impresora.CurrentY = 0;
    // The font is fixed-pitch, so the width of one digit is the width of every column.
    const double ancho = impresora.TextWidth(QStringLiteral("0"));
    const double alto = impresora.TextHeight();
    bool paginaVacia = true;
    for (const Listado::Linea &linea : listado.Lineas()) {
        // A new page is only started after a line was printed on this one, so a line taller than
        // the page cannot start page after page.
        if (!paginaVacia && impresora.CurrentY + alto > impresora.ScaleHeight()) {
            impresora.NewPage();
            paginaVacia = true;
        }
        if (linea.regla)
            impresora.Line(0, impresora.CurrentY, formato.largoRegla, impresora.CurrentY);
        for (const Listado::Texto &t : linea.textos) {
            impresora.CurrentX = (t.columna - 1) * ancho;
            impresora.setFontUnderline(t.subrayado);
            impresora.setFontBold(t.negrita);
            impresora.Print(t.texto);
        }
        impresora.EndLine();
        paginaVacia = false;
    }
    // The style is put back so later printing does not inherit the last text's underline or bold.
    impresora.setFontUnderline(false);
    impresora.setFontBold(false);
    impresora.EndDoc();
}

QString Fecha_Sistema()
{
    return QLocale().toString(Clock::today(), QLocale::ShortFormat);
}

QString Hora_Sistema()
{
    // The long time form without the time zone that some locales add to it.
    static const QRegularExpression zona(QStringLiteral("\\s*t+"));
    QString formato = QLocale().timeFormat(QLocale::LongFormat);
    formato.remove(zona);
    return QLocale().toString(Clock::time(), formato.trimmed());
}
