/*
 * Makes and checks salted PBKDF2-HMAC-SHA256 hashes of passwords, stored as text in the form
 * scheme$iterations$salt$key, with salt and key in base64 without padding. Hash_Contrasenia draws
 * a fresh salt and uses the count held by iterations(), which Fijar_Iteraciones_Contrasenia
 * changes for every later hash. Verifica_Contrasenia splits a stored text, derives again with the
 * count and salt that text carries, and compares the result with sameBytes. Verifica_Contrasenias
 * runs several such checks at once.
 */
#include "foundation/Contrasenias.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>
#include <openssl/evp.h>

#include <future>
#include <vector>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Dropping the trailing '=' makes a 16-byte salt 22 characters and a 32-byte key 43, instead of 24
// and 44.
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

int &iterations()
{
    // A single process-wide count, read afresh at each hash; it starts from
    // ITERACIONES_CONTRASENIA at first use.
    static int count = ITERACIONES_CONTRASENIA;
    return count;
}

// libcrypto's PBKDF2 takes a fifth of the time of Qt's for the same key, and the user waits
// for it at every login. Empty when the library fails, which matches no stored key.
QByteArray derive(const QString &password, const QByteArray &salt, int count)
{
    // Upper-casing before hashing makes "abc" and "ABC" derive the same key; UTF-8 keeps
    // characters beyond Latin-1 apart.
    const QByteArray text = password.toUpper().toUtf8();
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(text.constData(), int(text.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), count, EVP_sha256(), kKeyBytes, reinterpret_cast<unsigned char *>(key.data()))
        != 1)
        return {};
    return key;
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
    // Blanks around the stored text are ignored; a well-formed hash splits into exactly four
    // parts.
    const QStringList parts = stored.toString().trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool numeric = false;
    const int count = parts[1].toInt(&numeric);
    // A count that is not a number, or is 0 or less, matches nothing instead of being passed to
    // derive.
    if (!numeric || count < 1)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    // AbortOnBase64DecodingErrors makes a decoding with a bad character test false; a key that is
    // not 32 bytes long can never equal derive's output, so it is turned away before the slow
    // derivation.
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    return sameBytes(derive(password, salt.decoded, count), key.decoded);
}

QList<bool> Verifica_Contrasenias(const QString &password, const QList<QVariant> &stored)
{
    // The first check runs on the calling thread while the others run on their own threads.
    // Results are appended in input order because the futures are kept in that order. An empty
    // list starts no thread and yields an empty list.
    std::vector<std::future<bool>> others;
    for (qsizetype i = 1; i < stored.size(); ++i)
        others.push_back(std::async(std::launch::async, Verifica_Contrasenia, password, stored[i]));
    QList<bool> matches;
    if (!stored.isEmpty())
        matches.append(Verifica_Contrasenia(password, stored.first()));
    for (std::future<bool> &other : others)
        matches.append(other.get());
    return matches;
}

int Iteraciones_Contrasenia()
{
    return iterations();
}

void Fijar_Iteraciones_Contrasenia(int count)
{
    iterations() = count;
}
