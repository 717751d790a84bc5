#include "foundation/Contrasenias.h"

#include <QByteArray>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

int &iterations()
{
    static int count = ITERACIONES_CONTRASENIA;
    return count;
}

QByteArray derive(const QString &password, const QByteArray &salt, int count)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUpper().toUtf8(), salt, count,
                                              kKeyBytes);
}

// Compares every byte whatever the first difference, so the time taken tells nothing.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QString Hash_Contrasenia(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const int count = iterations();
    return kScheme + QLatin1Char('$') + QString::number(count) + QLatin1Char('$')
           + QString::fromLatin1(salt.toBase64(kBase64)) + QLatin1Char('$')
           + QString::fromLatin1(derive(password, salt, count).toBase64(kBase64));
}

bool Verifica_Contrasenia(const QString &password, const QVariant &stored)
{
    if (stored.isNull())
        return false;
    const QStringList parts = stored.toString().trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool numeric = false;
    const int count = parts[1].toInt(&numeric);
    if (!numeric || count < 1)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    return sameBytes(derive(password, salt.decoded, count), key.decoded);
}

int Iteraciones_Contrasenia()
{
    return iterations();
}

void Fijar_Iteraciones_Contrasenia(int count)
{
    iterations() = count;
}
