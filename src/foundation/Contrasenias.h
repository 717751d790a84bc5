#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Stored passwords: the operators' PASSWORD column and the master passwords Pass1 and Pass2.
// A password is never stored, only a salted slow hash of it in upper case, so that the
// comparison without regard to case still holds:
//   "pbkdf2-sha256$<iterations>$<salt>$<key>"   (salt and key in base64)
// PBKDF2-HMAC-SHA256 with a random 16-byte salt per password and a 32-byte key; the iteration
// count travels with the hash, so hashes made with another count keep verifying.

// The hash to store for `password` (taken in upper case, blanks kept).
QString Hash_Contrasenia(const QString &password);

// True when `password`, in upper case, is the one `stored` was made of. A missing, empty or
// malformed stored value matches nothing, the empty password included.
bool Verifica_Contrasenia(const QString &password, const QVariant &stored);

// Verifica_Contrasenia of `password` against each of `stored`, in its order, the checks running
// at once on threads of their own: each is slow on purpose, and the user waits for one.
QList<bool> Verifica_Contrasenias(const QString &password, const QList<QVariant> &stored);

// Iterations of the hashes made from now on. Tests lower it to keep their many hashes quick.
int Iteraciones_Contrasenia();
void Fijar_Iteraciones_Contrasenia(int iterations);
constexpr int ITERACIONES_CONTRASENIA = 200000;
