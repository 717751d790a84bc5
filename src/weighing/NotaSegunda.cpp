/*
 * Keeps one note file per ticket, Segunda_<ticket>.pen in the program folder, with its keys in the
 * profile section "Segunda". Writing replaces the whole note. Reading scans every note file,
 * removes the ones that hold no ticket or are not under their ticket's name, and sorts the rest by
 * ticket. Captura_Guardada matches the moment a report row holds against the moments of a note's
 * captures. The reader and the writer share the same keys: Ticket, ID, Patente, Copias, Capturas,
 * and Momento/Balanza pairs numbered from 1.
 */
#include "weighing/NotaSegunda.h"

#include "platform/Paths.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QPair>

#include <algorithm>

namespace {

const QString PREFIJO = QStringLiteral("Segunda_");
const QString EXTENSION = QStringLiteral(".pen");
const QString SECCION = QStringLiteral("Segunda");

QString archivo(qint32 ticket)
{
    return QDir(Paths::programFolder()).filePath(PREFIJO + QString::number(ticket) + EXTENSION);
}

std::optional<Nota_Segunda> leer(const QString &ruta)
{
    QFile file(ruta);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const ProfileFile::Contents texto(file.readAll());
    // A missing key reads as empty text, and toLongLong turns empty or non-numeric text into 0.
    const auto valor = [&texto](const QString &clave) { return texto.value(SECCION, clave).value_or(QString()); };
    const auto numero = [&valor](const QString &clave) { return valor(clave).toLongLong(); };
    Nota_Segunda nota;
    nota.ticket = qint32(numero(QStringLiteral("Ticket")));
    // A Ticket of 0, whether missing or unparsable, leaves nothing to match; the caller removes
    // the file.
    if (nota.ticket == 0)
        return std::nullopt;
    nota.id = numero(QStringLiteral("ID"));
    nota.patente = valor(QStringLiteral("Patente"));
    nota.copias = int(numero(QStringLiteral("Copias")));
    const qint64 capturas = numero(QStringLiteral("Capturas"));
    // Capturas is the number of pairs. A pair whose moment does not parse is skipped, so the list
    // can be shorter than that count and the later captures move down in the list.
    for (qint64 n = 1; n <= capturas; ++n) {
        const QDateTime momento = QDateTime::fromString(valor(QStringLiteral("Momento%1").arg(n)), Qt::ISODateWithMs);
        if (momento.isValid())
            nota.capturas.append({momento, int(numero(QStringLiteral("Balanza%1").arg(n)))});
    }
    return nota;
}

} // namespace

QList<Nota_Segunda> Leer_Notas_Segunda()
{
    const QDir carpeta(Paths::programFolder());
    QList<Nota_Segunda> notas;
    // The filter matches only files named Segunda_*.pen; directories are not listed.
    for (const QString &nombre : carpeta.entryList({PREFIJO + QLatin1Char('*') + EXTENSION}, QDir::Files)) {
        const QString ruta = carpeta.filePath(nombre);
        const std::optional<Nota_Segunda> nota = leer(ruta);
        // No ticket to look for, or not under its own name: nothing can be found out from it.
        if (!nota || ruta != archivo(nota->ticket)) {
            // A file Segunda_007.pen that holds Ticket 7 is removed, because archivo(7) is
            // Segunda_7.pen.
            QFile::remove(ruta);
            continue;
        }
        notas.append(*nota);
    }
    // After the name check each ticket has one file, so sorting by ticket fixes the order whatever
    // order the directory listing gave.
    std::sort(notas.begin(), notas.end(), [](const Nota_Segunda &a, const Nota_Segunda &b) { return a.ticket < b.ticket; });
    return notas;
}

bool Escribir_Nota_Segunda(const Nota_Segunda &nota, std::error_code *fallo)
{
    // Written whole each time: a capture's keys past the count a later note holds are never read.
    QList<QPair<QString, QString>> valores{
        {QStringLiteral("Ticket"), QString::number(nota.ticket)},
        {QStringLiteral("ID"), QString::number(nota.id)},
        {QStringLiteral("Patente"), nota.patente},
        {QStringLiteral("Copias"), QString::number(nota.copias)},
        {QStringLiteral("Capturas"), QString::number(nota.capturas.size())},
    };
    // The keys are numbered from 1, to match the reading loop in leer.
    for (qsizetype n = 0; n < nota.capturas.size(); ++n) {
        valores.append({QStringLiteral("Momento%1").arg(n + 1), nota.capturas.at(n).momento.toString(Qt::ISODateWithMs)});
        valores.append({QStringLiteral("Balanza%1").arg(n + 1), QString::number(nota.capturas.at(n).balanza)});
    }
    // The profile writer goes through a temporary file synced to the disk and renamed over the
    // note.
    return ProfileFile::writeStrings(archivo(nota.ticket), SECCION, valores, fallo);
}

void Borrar_Nota_Segunda(qint32 ticket)
{
    // Removing a note that is not there only makes QFile::remove return false, and that result is
    // not used.
    QFile::remove(archivo(ticket));
}

Segunda_Hallada Captura_Guardada(const QList<QDateTime> &momentos, const std::optional<QDateTime> &guardado)
{
    // With no stored row the result is the default: Sin_Reporte, with captura -1.
    if (!guardado)
        return {};
    for (qsizetype n = 0; n < momentos.size(); ++n) {
        // The capture's time is cut to whole seconds before the comparison, so 10:15:30.750
        // matches a row holding 10:15:30.
        const QTime hora = momentos.at(n).time();
        // The row holds its second pass's time to the second.
        if (guardado->date() == momentos.at(n).date()
            && guardado->time() == QTime(hora.hour(), hora.minute(), hora.second()))
            return {Segunda_Hallada::Propia, n};
    }
    // A row exists but no capture matches it to the second, so it belongs to another pass.
    return {Segunda_Hallada::Ajena, -1};
}
