/*
 * Tests of Intercambio, the exchange of text files with another program in the folder Carpeta. Its
 * Tx call reads "Rx.txt" and gives identifier, weight and flags only when the file's time or
 * length changed since the last read; Marcar records the file as it stands, and Timer_Rx_Timer
 * turns a changed file into a Leida signal. Its Rx call writes "Tx.txt", replacing it whole each
 * time. Lectura_Intercambio builds a reading from weight and flags text, and the last group checks
 * that all three links take the same texts as weights.
 */
#include "link/Intercambio.h"
#include "platform/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IntercambioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Given with a trailing '/'.
        files.Carpeta = folder.path() + QLatin1Char('/');
    }
    void escribir(const QByteArray &text, const QString &name = QStringLiteral("Rx.txt"))
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QStringList leer()
    {
        QString id, neto, flags;
        files.Tx(id, neto, flags);
        return {id, neto, flags};
    }

    QTemporaryDir folder;
    Intercambio files{QStringLiteral("Timer_Rx_1")};
};

// "Rx.txt" as the other program writes it: read only when its time or length changed, its
// tags in any case, the last line of a tag counting, ten characters after the tag.
TEST_F(IntercambioTest, RxIsReadWhenItChanged)
{
    struct Case {
        const char *name;
        QByteArray text;
        QStringList read; // identifier, weight, flags
    };
    // Tags match in either case and after CR LF, LF or CR alone; a later tag of the same kind
    // replaces an earlier one, and only ten characters follow the tag, so "123456789012345" gives
    // "1234567890". A tag after a blank, as " [N]5", is no tag, and "[N]" with nothing after it
    // leaves the weight empty.
    const QList<Case> cases = {
        {"CR LF", "[I]IND-7\r\n[N]      1500\r\n[F]0000000004\r\n", {"IND-7", "      1500", "0000000004"}},
        {"bare LF and lower-case tags", "[i]A\n[n]   2000.5\n[f]2\n", {"A", "   2000.5", "2"}},
        {"CR alone, last tag counts, long value cut", "[N]1\r[N]123456789012345\r", {"", "1234567890", ""}},
        {"no weight line", "[I]X\r\n[F]1\r\n", {"X", "", "1"}},
        {"other lines ignored", "hola\r\n [N]5\r\n[N]\r\n", {"", "", ""}},
    };
    for (const Case &c : cases) {
        escribir(c.text);
        EXPECT_EQ(leer(), c.read) << c.name;
        // The file did not change, so the second read gives nothing.
        EXPECT_EQ(leer(), QStringList({"", "", ""})) << c.name << ": unchanged, not read again";
    }

    // Rewritten with the same length and the same time: not read.
    escribir("[N]      1500\r\n");
    EXPECT_EQ(leer().at(1), QStringLiteral("      1500"));
    // Both texts are 15 bytes long; with the old time put back, the change is not seen, since only
    // time and length are compared, not the content.
    const QDateTime time = QFileInfo(folder.filePath("Rx.txt")).lastModified();
    escribir("[N]      1600\r\n");
    QFile same(folder.filePath("Rx.txt"));
    ASSERT_TRUE(same.open(QIODevice::ReadWrite));
    ASSERT_TRUE(same.setFileTime(time, QFileDevice::FileModificationTime));
    same.close();
    EXPECT_EQ(leer(), QStringList({"", "", ""}));

    // A missing file gives nothing, and the next file written is read again.
    QFile::remove(folder.filePath("Rx.txt"));
    EXPECT_EQ(leer(), QStringList({"", "", ""})) << "a missing file";
    escribir("[N]      1600\r\n[F]\r\n");
    EXPECT_EQ(leer().at(1), QStringLiteral("      1600")) << "back again";
}

TEST_F(IntercambioTest, AFilePresentAtSetUpShowsAfterItsNextChange)
{
    escribir("[N]       700\r\n");
    // Marcar records the present file, 15 bytes ("[N]" plus ten characters plus CR LF), so the
    // first tick finds no change.
    files.Marcar();
    EXPECT_EQ(files.LargoRx, 15);
    QSignalSpy leidas(&files, &Intercambio::Leida);
    files.Timer_Rx_Timer();
    EXPECT_EQ(leidas.count(), 0);
    // An empty [F] gives a green lamp; the weight text is kept as written and parsed to 710.
    escribir("[N]       710\r\n[F]\r\n");
    files.Timer_Rx_Timer();
    ASSERT_EQ(leidas.count(), 1);
    const Lectura lectura = leidas.at(0).at(0).value<Lectura>();
    EXPECT_EQ(lectura.peso, QStringLiteral("       710"));
    EXPECT_TRUE(lectura.verde);
    EXPECT_EQ(lectura.valor, 710);
    // A tick with no change emits nothing.
    files.Timer_Rx_Timer();
    EXPECT_EQ(leidas.count(), 1);
}

TEST(LecturaIntercambio, FlagsAndTheWeightWithTheLocalesSeparator)
{
    struct Case {
        const char *neto, *flags;
        std::optional<bool> verde; // nothing: the tick fails
        double valor;
        bool numero;
    };
    // Flags "" or "2" give green and "4" or "0000000001" red; "x" makes the call give nothing.
    // "OL" is shown with a red lamp, valor 0 and numero false; "   01234" parses to 1234.
    const Case cases[] = {
        {"   01234", "", true, 1234, true},        {"1234", "2", true, 1234, true},     {"1234", "4", false, 1234, true},
        {"1234", "0000000001", false, 1234, true}, {"1234.5", "", true, 1234.5, true}, {"  -20", "0", true, -20, true},
        {"1234", "x", std::nullopt, 0, true},      {"OL", "0", false, 0, false},
    };
    for (const Case &c : cases) {
        const std::optional<Lectura> l = Lectura_Intercambio(QString::fromLatin1(c.neto), QString::fromLatin1(c.flags));
        ASSERT_EQ(l.has_value(), c.verde.has_value()) << c.neto << " " << c.flags;
        if (!l)
            continue;
        EXPECT_EQ(l->peso, QString::fromLatin1(c.neto)) << "shown as it came";
        EXPECT_EQ(l->verde, *c.verde) << c.neto << " " << c.flags;
        EXPECT_DOUBLE_EQ(l->valor, c.valor) << c.neto;
        EXPECT_EQ(l->numero, c.numero) << c.neto;
    }
    // The default locale is process-wide, so it is set back at once; under it the comma is the
    // decimal separator and " 1234,5" gives 1234.5.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const std::optional<Lectura> comma = Lectura_Intercambio(QStringLiteral(" 1234,5"), QString());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(comma);
    EXPECT_DOUBLE_EQ(comma->valor, 1234.5);
}

// A weight text is blanks around a sign, digits and at most one decimal separator (a point, or
// the locale's own): whichever link brings it, anything else is shown as it came, with a red
// lamp, and is never a weight to take.
TEST(PesoDeLosEnlaces, EveryLinkTakesTheSameTextsAsWeights)
{
    const QLocale punto(QLocale::English, QLocale::UnitedStates);
    const QLocale coma(QLocale::Spanish, QLocale::Argentina);
    // An empty optional marks a text that is no weight.
    const std::optional<double> no;
    const struct {
        QLocale locale;
        const char *texto;
        std::optional<double> peso;
    } casos[] = {
        {punto, "     20000", 20000},   {punto, "   12345.6", 12345.6}, {punto, "  -12345.6", -12345.6},
        {punto, "+740.3", 740.3},       {punto, "   00740.1", 740.1},  {punto, "-0.3", -0.3},
        {punto, ".6", 0.6},             {punto, "2e4", no},            {punto, "  2E4", no},
        {punto, "1e-3", no},            {punto, "1,234.5", no},        {punto, "12345,6", no},
        {punto, "1.2.3", no},           {punto, "12 345", no},         {punto, "OL", no},
        {punto, "  ------  ", no},      {punto, "0x1F", no},           {punto, "inf", no},
        {punto, "nan", no},             {punto, "-", no},              {punto, ".", no},
        {punto, "+-5", no},             {punto, "5-", no},             {coma, "   12345.6", 12345.6},
        {coma, "   12345,6", 12345.6},  {coma, "-0,3", -0.3},          {coma, "     20000", 20000},
        {coma, "2e4", no},              {coma, "1.234,5", no},         {coma, "12,3,4", no},
        {coma, "12,3.4", no},           {coma, "OL", no},
    };
    // The default locale in force is saved and put back at the end, since each case changes it.
    const QLocale antes;
    for (const auto &c : casos) {
        QLocale::setDefault(c.locale);
        const QString texto = QString::fromLatin1(c.texto);
        const std::optional<Lectura> intercambio = Lectura_Intercambio(texto, QString());
        // With empty flags the exchange reading must always exist, so the three links can be
        // compared.
        ASSERT_TRUE(intercambio) << c.texto;
        const Lectura lecturas[] = {
            Leer_Trama_Fija(texto, QStringLiteral("0000000000")),
            Leer_Trama_Configurable(texto.toLatin1(), Config_Trama{}),
            *intercambio,
        };
        const char *enlaces[] = {"fixed frame", "configurable frame", "exchange file"};
        for (int i = 0; i < 3; ++i) {
            const Lectura &l = lecturas[i];
            const std::string donde = std::string(enlaces[i]) + " '" + c.texto + "' " + c.locale.name().toStdString();
            EXPECT_EQ(l.peso, texto) << donde << ": shown as it came";
            // A weight must set both numero and verde; anything else gives valor 0 with a red
            // lamp.
            EXPECT_EQ(l.numero, c.peso.has_value()) << donde;
            EXPECT_EQ(l.verde, c.peso.has_value()) << donde;
            EXPECT_DOUBLE_EQ(l.valor, c.peso.value_or(0)) << donde;
        }
    }
    QLocale::setDefault(antes);
}

TEST_F(IntercambioTest, TxIsReplacedWholeWithOneLineEnd)
{
    // A file named in mixed case is the one written; its two old lines are replaced by "Z\r\n",
    // and Rx returns 0.
    escribir("old command\r\nmore\r\n", QStringLiteral("tx.TXT"));
    EXPECT_EQ(files.Rx(QStringLiteral("Z")), 0);
    QFile tx(folder.filePath("tx.TXT"));
    ASSERT_TRUE(tx.open(QIODevice::ReadOnly));
    EXPECT_EQ(tx.readAll(), QByteArray("Z\r\n"));

    // A folder that does not exist makes Rx throw RuntimeError.
    files.Carpeta = folder.filePath(QStringLiteral("falta/"));
    EXPECT_THROW(files.Rx(QStringLiteral("Z")), RuntimeError);
}

// The file stays open between relays; what the other program does to it in between still
// shows: a longer text it wrote is cut, a removed file is made again, a file put in its place
// is the one written, and a shorter relay leaves no tail of the longer one before it.
TEST_F(IntercambioTest, TxFollowsWhatTheOtherProgramDidToIt)
{
    const QString path = folder.filePath(QStringLiteral("Tx.txt"));
    auto contenido = [&] {
        QFile tx(path);
        return tx.open(QIODevice::ReadOnly) ? tx.readAll() : QByteArray("(missing)");
    };
    // Each relay ends with one CR LF.
    files.Rx(QStringLiteral("[N]     10000"));
    EXPECT_EQ(contenido(), QByteArray("[N]     10000\r\n"));

    // The longer text is cut to the new relay.
    escribir("a much longer text of the other program\r\n", QStringLiteral("Tx.txt"));
    files.Rx(QStringLiteral("[N]     10010"));
    EXPECT_EQ(contenido(), QByteArray("[N]     10010\r\n"));

    // The removed file is made again.
    ASSERT_TRUE(QFile::remove(path));
    files.Rx(QStringLiteral("[N]     10020"));
    EXPECT_EQ(contenido(), QByteArray("[N]     10020\r\n"));

    // The file renamed into place is the one that is written.
    escribir("new file\r\n", QStringLiteral("otro.txt"));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral("otro.txt")), path));
    files.Rx(QStringLiteral("Z"));
    EXPECT_EQ(contenido(), QByteArray("Z\r\n"));
}

// The other program took "Tx.txt" away to handle it: the next frame goes into a new one, and
// the one taken keeps what it held.
TEST_F(IntercambioTest, TxIsMadeAgainWhenTheOtherProgramTookItAway)
{
    auto contenido = [&](const char *name) {
        QFile tx(folder.filePath(QString::fromLatin1(name)));
        return tx.open(QIODevice::ReadOnly) ? tx.readAll() : QByteArray("(missing)");
    };
    files.Rx(QStringLiteral("[N]     10000"));
    // The renamed file still holds 10000, so the relays after the rename do not reach it, and the
    // new "Tx.txt" holds only the last one.
    ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral("Tx.txt")), folder.filePath(QStringLiteral("Tx.old"))));
    files.Rx(QStringLiteral("[N]     10010"));
    files.Rx(QStringLiteral("[N]     10020"));
    EXPECT_EQ(contenido("Tx.txt"), QByteArray("[N]     10020\r\n"));
    EXPECT_EQ(contenido("Tx.old"), QByteArray("[N]     10000\r\n"));
}

} // namespace
