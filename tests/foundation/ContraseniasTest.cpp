/*
 * Tests the password hashes. Hash_Contrasenia yields text of four '$'-separated fields: scheme,
 * iteration count, salt and key. Verifica_Contrasenia checks a typed password against one stored
 * value without regard to case, and Verifica_Contrasenias does the same for a list. The iteration
 * count is settable state shared by every call in the process. For that reason the fixture lowers
 * it and puts the default back afterwards, and the ContraseniasDefault tests, which use no
 * fixture, rely on the default being in place.
 */
#include "foundation/Contrasenias.h"

#include <gtest/gtest.h>

namespace {

// Keeps the many hashes of a test quick; the count travels with each hash.
class ContraseniasTest : public ::testing::Test
{
protected:
    void SetUp() override { Fijar_Iteraciones_Contrasenia(1000); }
    // Without this reset, NewHashesUseTheSlowCount would fail its first assertion whenever it ran
    // after a fixture test.
    void TearDown() override { Fijar_Iteraciones_Contrasenia(ITERACIONES_CONTRASENIA); }
};

TEST_F(ContraseniasTest, HashHidesThePasswordAndIsSaltedEachTime)
{
    const QString first = Hash_Contrasenia(QStringLiteral("Secreto"));
    const QString second = Hash_Contrasenia(QStringLiteral("Secreto"));
    // Each call draws a new salt, so the same password gives two different texts.
    EXPECT_NE(first, second) << "equal passwords get different salts";
    for (const QString &hash : {first, second}) {
        EXPECT_FALSE(hash.contains(QStringLiteral("Secreto"), Qt::CaseInsensitive)) << hash.toStdString();
        EXPECT_TRUE(hash.startsWith(QStringLiteral("pbkdf2-sha256$1000$"))) << hash.toStdString();
        EXPECT_TRUE(Verifica_Contrasenia(QStringLiteral("Secreto"), hash));
    }
    EXPECT_NE(Hash_Contrasenia(QString()), QString()) << "even the empty password is hashed";
}

TEST_F(ContraseniasTest, VerifiesWithoutRegardToCaseButBlanksCount)
{
    const QString hash = Hash_Contrasenia(QStringLiteral(" Clave ñandú"));
    struct Case {
        const char *name;
        QString typed;
        bool accepted;
    };
    // Case is ignored, including for Ñ and Ú, but blanks count, and ñ is not n.
    const QList<Case> cases = {
        {"as typed", QStringLiteral(" Clave ñandú"), true},
        {"upper case", QStringLiteral(" CLAVE ÑANDÚ"), true},
        {"lower case", QStringLiteral(" clave ñandú"), true},
        {"without the leading blank", QStringLiteral("Clave ñandú"), false},
        {"with a trailing blank", QStringLiteral(" Clave ñandú "), false},
        {"another password", QStringLiteral(" Clave nandu"), false},
        {"empty", QString(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Verifica_Contrasenia(c.typed, hash), c.accepted) << c.name;
}

TEST_F(ContraseniasTest, StoredValueThatIsNoHashMatchesNothing)
{
    const QString good = Hash_Contrasenia(QStringLiteral("x"));
    // parts[0] is the scheme, parts[1] the count, parts[2] the salt and parts[3] the key.
    const QStringList parts = good.split(QLatin1Char('$'));
    // Each malformed value spoils one field of a good hash: a zero or non-numeric count, another
    // scheme, an empty salt, a shortened key, or a key with characters outside its encoding.
    const QList<QVariant> stored = {
        QVariant(),          // missing (Null column, no setting)
        QString(),           // empty
        QStringLiteral("x"), // a password kept in clear
        QStringLiteral("pbkdf2-sha256$0$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha256$abc$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha1$1000$") + parts[2] + QLatin1Char('$') + parts[3],
        parts[0] + QStringLiteral("$1000$$") + parts[3],
        parts[0] + QStringLiteral("$1000$") + parts[2] + QStringLiteral("$") + parts[3].left(20),
        parts[0] + QStringLiteral("$1000$") + parts[2] + QStringLiteral("$!!") + parts[3].mid(2),
    };
    for (const QVariant &value : stored) {
        EXPECT_FALSE(Verifica_Contrasenia(QStringLiteral("x"), value)) << value.toString().toStdString();
        EXPECT_FALSE(Verifica_Contrasenia(QString(), value)) << value.toString().toStdString();
    }
}

TEST_F(ContraseniasTest, IterationCountTravelsWithTheHash)
{
    const QString older = Hash_Contrasenia(QStringLiteral("Clave"));
    Fijar_Iteraciones_Contrasenia(1500);
    const QString newer = Hash_Contrasenia(QStringLiteral("Clave"));
    EXPECT_TRUE(newer.startsWith(QStringLiteral("pbkdf2-sha256$1500$")));
    // The hash made at 1000 iterations still verifies after the count changed to 1500, because
    // verification reads the count from the stored text.
    EXPECT_TRUE(Verifica_Contrasenia(QStringLiteral("clave"), older));
    EXPECT_TRUE(Verifica_Contrasenia(QStringLiteral("clave"), newer));
}

TEST_F(ContraseniasTest, SeveralStoredValuesAreEachCheckedInTheirOrder)
{
    const QString clave = Hash_Contrasenia(QStringLiteral("Clave"));
    const QString otra = Hash_Contrasenia(QStringLiteral("Otra"));
    // The results come back in the order of the stored values, one per value, with Null counted as
    // false.
    EXPECT_EQ(Verifica_Contrasenias(QStringLiteral("clave"), {otra, clave}), (QList<bool>{false, true}));
    EXPECT_EQ(Verifica_Contrasenias(QStringLiteral("CLAVE"), {clave, QVariant(), otra, clave}),
              (QList<bool>{true, false, false, true}));
    EXPECT_EQ(Verifica_Contrasenias(QStringLiteral("clave"), {}), QList<bool>{});
}

TEST_F(ContraseniasTest, IsStandardPbkdf2OfTheUpperCaseText)
{
    // Made outside the program: PBKDF2-HMAC-SHA256 of the UTF-8 "CLAVE ÑANDÚ", salt
    // "saltsaltsaltsalt", 1000 iterations, 32 bytes.
    const QString stored =
        QStringLiteral("pbkdf2-sha256$1000$c2FsdHNhbHRzYWx0c2FsdA$xRNokBfxT7vRvbP42h/66AlCOzlLysHxxtQmDsMa6A0");
    // The typed password is in lower case, yet it matches a key derived from the upper-case text,
    // so the text is put in upper case before hashing.
    EXPECT_TRUE(Verifica_Contrasenia(QStringLiteral("clave ñandú"), stored));
    EXPECT_FALSE(Verifica_Contrasenia(QStringLiteral("clave nandu"), stored));
}

TEST(ContraseniasDefault, AHashStoredByAnEarlierBuildStillVerifies)
{
    // Made by a build whose keys Qt derived, at the program's count: the passwords stored
    // before must keep letting their users in.
    const QString stored =
        QStringLiteral("pbkdf2-sha256$200000$ifeWJr/XdKTZ5Ce7W+zytQ$apMeuN7WZbueLNvI/Hwf5lQbFezUZ6SSDZKe8eFw/fI");
    // The plain TEST has no fixture, so this check runs at the default count.
    EXPECT_TRUE(Verifica_Contrasenia(QStringLiteral("báscula ñandú 7"), stored));
    EXPECT_FALSE(Verifica_Contrasenia(QStringLiteral("báscula ñandú 1"), stored));
}

TEST(ContraseniasDefault, NewHashesUseTheSlowCount)
{
    ASSERT_EQ(Iteraciones_Contrasenia(), ITERACIONES_CONTRASENIA);
    EXPECT_GE(ITERACIONES_CONTRASENIA, 100000);
    const QString hash = Hash_Contrasenia(QStringLiteral("Clave"));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(ITERACIONES_CONTRASENIA)));
    EXPECT_TRUE(Verifica_Contrasenia(QStringLiteral("CLAVE"), hash));
    // Even at the full count, the stored text stays within 120 characters.
    EXPECT_LE(hash.size(), 120) << "fits the PASSWORD column";
}

} // namespace
