#include "weighing/NotaSegunda.h"

#include "platform/Paths.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QPair>

namespace {

const QString ARCHIVO = QStringLiteral("Segunda.pen");
const QString SECCION = QStringLiteral("Segunda");

// Named as the program writes it: one look at the disk, with no folder listing for its case.
QString archivo()
{
    return QDir(Paths::programFolder()).filePath(ARCHIVO);
}

} // namespace

bool Hay_Nota_Segunda()
{
    return QFile::exists(archivo());
}

std::optional<Nota_Segunda> Leer_Nota_Segunda()
{
    QFile file(archivo());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const ProfileFile::Contents texto(file.readAll());
    const auto numero = [&texto](const QString &clave) { return texto.value(SECCION, clave).value_or(QString()).toLongLong(); };
    Nota_Segunda nota;
    nota.ticket = qint32(numero(QStringLiteral("Ticket")));
    if (nota.ticket == 0)
        return std::nullopt;
    nota.id = numero(QStringLiteral("ID"));
    nota.copias = int(numero(QStringLiteral("Copias")));
    const qint64 capturas = numero(QStringLiteral("Capturas"));
    for (qint64 n = 1; n <= capturas; ++n) {
        const QDateTime momento = QDateTime::fromString(
            texto.value(SECCION, QStringLiteral("Momento%1").arg(n)).value_or(QString()), Qt::ISODateWithMs);
        if (momento.isValid())
            nota.capturas.append({momento, int(numero(QStringLiteral("Balanza%1").arg(n)))});
    }
    return nota;
}

bool Escribir_Nota_Segunda(const Nota_Segunda &nota, std::error_code *fallo)
{
    // Written whole each time: a capture's keys past the count a later note holds are never read.
    QList<QPair<QString, QString>> valores{
        {QStringLiteral("Ticket"), QString::number(nota.ticket)},
        {QStringLiteral("ID"), QString::number(nota.id)},
        {QStringLiteral("Copias"), QString::number(nota.copias)},
        {QStringLiteral("Capturas"), QString::number(nota.capturas.size())},
    };
    for (qsizetype n = 0; n < nota.capturas.size(); ++n) {
        valores.append({QStringLiteral("Momento%1").arg(n + 1), nota.capturas.at(n).momento.toString(Qt::ISODateWithMs)});
        valores.append({QStringLiteral("Balanza%1").arg(n + 1), QString::number(nota.capturas.at(n).balanza)});
    }
    // The profile writer goes through a temporary file synced to the disk and renamed over the
    // note.
    return ProfileFile::writeStrings(archivo(), SECCION, valores, fallo);
}

void Borrar_Nota_Segunda()
{
    QFile::remove(archivo());
}

qsizetype Captura_Guardada(const QList<QDateTime> &momentos, const std::optional<QDateTime> &guardado)
{
    if (!guardado)
        return -1;
    for (qsizetype n = 0; n < momentos.size(); ++n) {
        const QTime hora = momentos.at(n).time();
        // The row holds its second pass's time to the second.
        if (guardado->date() == momentos.at(n).date()
            && guardado->time() == QTime(hora.hour(), hora.minute(), hora.second()))
            return n;
    }
    return -1;
}
