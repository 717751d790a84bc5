/*
 * Checks the Vorta.ini settings file that Leer_Config and Guardar_Config use when no table is
 * asked for, with ProgramFolderTest supplying the folder and the path, writeFile and readFile
 * helpers. In the file each value is followed by a closing dot; reading drops the last character,
 * loses leading blanks, keeps trailing ones and cuts values to 253 characters. Scrambled values go
 * through Codificar, which is its own inverse. Several tests change the file behind the store's
 * back, by rewriting it in place with its time put back, by replacing it, removing it or switching
 * the working directory, and check that the next read sees the new contents, both outside and
 * inside a running event loop. Valor_Logico's reading of yes/no texts closes the file.
 */
#include "common/ProgramFolder.h"
#include "foundation/Settings.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace {

using SettingsFileTest = ProgramFolderTest;

// Another writer's change the file's times do not show: written in place, its modification
// time put back.
void rewriteKeepingTime(const QString &archivo, const QByteArray &texto)
{
    QFile file(archivo);
    // The time is taken before opening, since the write below moves it.
    const QDateTime modified = QFileInfo(file).lastModified();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(texto);
    file.close();
    // setFileTime needs an open file; it is set after the close so that the write's own update of
    // the time does not replace the restored one.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

struct FileCase {
    const char *name;
    QByteArray fileText; // empty: no settings file at all
    QString section;
    QString key;
    QVariant expected;
};

// The file holds the value plus a closing dot, so "abc" reads "ab", "." reads empty and a bare
// "K=" gives the default; leading blanks vanish, trailing ones stay, and a 300-character value
// comes back cut to 253.
TEST_F(SettingsFileTest, ReadsAsTheProgramWroteIt)
{
    const QString longValue(300, QLatin1Char('v'));
    const QList<FileCase> cases = {
        {"value loses its last character", "[Global]\nK=abc\n", "Global", "K", "ab"},
        {"program's empty value", "[Global]\nK=.\n", "Global", "K", ""},
        {"empty line value gives default", "[Global]\nK=\n", "Global", "K", "def"},
        {"missing key gives default", "[Global]\nX=1.\n", "Global", "K", "def"},
        {"section without case", "[global]\nK=1.\n", "GLOBAL", "K", "1"},
        {"key without case", "[Global]\npasoxcero=1.\n", "Global", "PasoxCero", "1"},
        {"leading blank lost, trailing kept", "[Global]\nK= x .\n", "Global", "K", "x "},
        {"blanks only", "[Global]\nK=   .\n", "Global", "K", ""},
        {"no file gives default", "", "Global", "K", "def"},
        {"long value cut to 253", "[Global]\nK=" + longValue.toLatin1() + ".\n", "Global", "K", longValue.left(253)},
        {"latin-1 value",
         "[Global]\nK=Pe\xf1"
         "a.\n",
         "Global", "K",
         QString::fromLatin1("Pe\xf1"
                             "a")},
    };
    for (const FileCase &c : cases) {
        // Each case starts with no file; a case with empty fileText leaves it that way.
        QFile::remove(path("Vorta.ini"));
        if (!c.fileText.isEmpty())
            writeFile("Vorta.ini", c.fileText);
        EXPECT_EQ(Leer_Config(c.section, c.key, "def"), c.expected) << c.name;
    }
}

TEST_F(SettingsFileTest, WrittenValuesReadBack)
{
    // A null text, blanks on both sides, 253 and 254 characters, and Latin-1 letters.
    const QList<QString> values = {QString(), QStringLiteral(" x "), QString(253, QLatin1Char('a')),
                                   QString(254, QLatin1Char('b')),
                                   QString::fromLatin1("\xd1"
                                                       "and\xfa")};
    for (const QString &value : values) {
        Guardar_Config("Global", "K", value);
        // Expected reading: cut to 253, then leading blanks dropped, so " x " reads "x " and 254
        // 'b's read as 253.
        QString expected = value.left(253);
        while (expected.startsWith(QLatin1Char(' ')))
            expected.remove(0, 1);
        EXPECT_EQ(Leer_Config("Global", "K", "def").toString(), expected) << value.size();
    }
    // Latin-1 text is written as its single bytes, followed by the dot.
    EXPECT_TRUE(readFile("Vorta.ini")
                    .contains("K=\xd1"
                              "and\xfa."));
}

TEST_F(SettingsFileTest, FirstWriteCreatesTheFileInTheWorkingDirectory)
{
    // A missing key returns the default with its own type (int 1), while a stored value always
    // reads back as text ("2"); the first write creates the file with CRLF line ends.
    EXPECT_EQ(Leer_Config("Global", "ModTicket", 1), QVariant(1)) << "the default keeps its own type";
    Guardar_Config("Global", "ModTicket", 2);
    EXPECT_EQ(readFile("Vorta.ini"), "[Global]\r\nModTicket=2.\r\n");
    EXPECT_EQ(Leer_Config("Global", "ModTicket", 1), QVariant("2"));
}

// The store keeps the file's contents between reads; whatever changes the file, the next read
// gives what the file holds then.
TEST_F(SettingsFileTest, ReadsTheFileAnewWhenAnotherWriterChangedIt)
{
    // Each step below changes the file in a way its size or modification time may not reveal.
    writeFile("Vorta.ini", "[Global]\nK=1.\n");
    ASSERT_EQ(Leer_Config("Global", "K", "def"), "1");

    // The same size, written into the same file, its modification time put back.
    rewriteKeepingTime(path("Vorta.ini"), "[Global]\nK=2.\n");
    EXPECT_EQ(Leer_Config("Global", "K", "def"), "2");

    // Replaced by another file of the same size.
    {
        // QSaveFile writes to another file and commits it over Vorta.ini, so the file is replaced
        // rather than rewritten.
        QSaveFile file(path("Vorta.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Global]\nK=3.\n");
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(Leer_Config("Global", "K", "def"), "3");

    QFile::remove(path("Vorta.ini"));
    EXPECT_EQ(Leer_Config("Global", "K", "def"), "def");
    // The file is found whatever the case of its name.
    writeFile("VORTA.INI", "[Global]\nK=4.\n");
    EXPECT_EQ(Leer_Config("Global", "K", "def"), "4");

    // Another working directory, another file.
    ASSERT_TRUE(QDir().mkpath(path("otra")));
    writeFile("otra/vorta.ini", "[Global]\nK=5.\n");
    // Reads follow the working directory: the new one's vorta.ini is read.
    ASSERT_TRUE(Paths::setCurrentDir(path("otra")));
    EXPECT_EQ(Leer_Config("Global", "K", "def"), "5");
}

// Inside the program's event loop the store learns of changes from the file system: once the
// loop has run after another writer's change, the next read gives what the file holds; the
// program's own writes and a change of working directory show at once.
TEST_F(SettingsFileTest, InsideTheEventLoopEveryChangeShowsOnceTheLoopRan)
{
    // The body runs from a zero-delay timer so that it runs inside loop.exec(), where file-system
    // notices can be delivered.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        const auto otroEscritor = [&](const std::function<void()> &cambio) {
            cambio();
            // Lets the store handle the notice of each change before the read that follows it.
            QCoreApplication::processEvents();
        };
        writeFile("Vorta.ini", "[Global]\nK=1.\n");
        EXPECT_EQ(Leer_Config("Global", "K", "def"), "1");
        // A second read with nothing changed must still give the same value.
        EXPECT_EQ(Leer_Config("Global", "K", "def"), "1") << "read again while nothing changed";

        otroEscritor([&] { rewriteKeepingTime(path("Vorta.ini"), "[Global]\nK=2.\n"); });
        EXPECT_EQ(Leer_Config("Global", "K", "def"), "2") << "same size, time put back";

        otroEscritor([&] {
            QSaveFile file(path("Vorta.ini"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[Global]\nK=3.\n");
            ASSERT_TRUE(file.commit());
        });
        EXPECT_EQ(Leer_Config("Global", "K", "def"), "3") << "replaced";
        otroEscritor([&] { writeFile("Vorta.ini", "[Global]\nK=6.\n"); });
        // After a replacement the change to the replacing file is still noticed.
        EXPECT_EQ(Leer_Config("Global", "K", "def"), "6") << "the replacing file written in its turn";

        otroEscritor([&] { QFile::remove(path("Vorta.ini")); });
        EXPECT_EQ(Leer_Config("Global", "K", "def"), "def") << "removed";
        otroEscritor([&] { writeFile("VORTA.INI", "[Global]\nK=4.\n"); });
        EXPECT_EQ(Leer_Config("Global", "K", "def"), "4") << "created again under another case";

        // The program's own write shows without running the loop.
        Guardar_Config("Global", "K", 7);
        EXPECT_EQ(Leer_Config("Global", "K", "def"), "7") << "the program's own write";

        ASSERT_TRUE(QDir().mkpath(path("otra")));
        writeFile("otra/vorta.ini", "[Global]\nK=5.\n");
        ASSERT_TRUE(Paths::setCurrentDir(path("otra")));
        EXPECT_EQ(Leer_Config("Global", "K", "def"), "5") << "another working directory";
        loop.quit();
    });
    loop.exec();
}

TEST_F(SettingsFileTest, ScrambledValuesRoundTripAndHideTheirText)
{
    // Scrambled, the stored text no longer contains the plain value, but the closing dot stays
    // plain so the file format still holds.
    Guardar_Config("BaseDeDatos", "DataCSClientes", "Provider=SQLite;Data Source=data.db", true);
    const QByteArray file = readFile("Vorta.ini");
    EXPECT_FALSE(file.contains("SQLite"));
    EXPECT_TRUE(file.trimmed().endsWith(".")) << "the dot stays in clear";
    EXPECT_EQ(Leer_Config("BaseDeDatos", "DataCSClientes", "", true), "Provider=SQLite;Data Source=data.db");

    // A missing scrambled key gives the default run through Codificar; an empty scrambled value
    // reads as empty, not as the default.
    EXPECT_EQ(Leer_Config("BaseDeDatos", "Missing", "abc", true), Codificar("abc")) << "default comes scrambled";
    Guardar_Config("BaseDeDatos", "Empty", "", true);
    EXPECT_EQ(Leer_Config("BaseDeDatos", "Empty", "def", true), "");
}

// Applying Codificar twice to every character 1 to 255 gives the text back; a null value codes to
// an empty text and a number codes as its decimal text.
TEST(Codificar, IsItsOwnInverse)
{
    QString all;
    for (int c = 1; c < 256; ++c)
        all += QChar(c);
    EXPECT_EQ(Codificar(Codificar(all)), all);
    EXPECT_EQ(Codificar(QVariant()), "");
    EXPECT_EQ(Codificar(42), Codificar("42"));
}

// Every printable Latin-1 character, alone, at either end and inside a text, is read back as
// it was written scrambled: none turns into a line break, a carriage return, a tab or a blank
// that the file would lose.
TEST_F(SettingsFileTest, EveryPrintableCharacterSurvivesScrambledInTheFile)
{
    QString printable;
    for (int c = 0x20; c <= 0xFF; ++c) {
        if (QChar(c).isPrint())
            printable += QChar(c);
    }
    // 95 printable characters from 0x20 to 0x7E and 95 more from the upper half.
    ASSERT_EQ(printable.size(), 95 + 95);
    QStringList failed;
    for (const QChar c : printable) {
        // Alone, first, last and inside, so a character scrambled into something the file trims or
        // splits on would show in at least one form.
        for (const QString &value : {QString(c), c + QStringLiteral("ab"), QStringLiteral("ab") + c,
                                     QStringLiteral("a") + c + QStringLiteral("b")}) {
            Guardar_Config("BaseDeDatos", "Valor", value, true);
            if (Leer_Config("BaseDeDatos", "Valor", "<none>", true).toString() != value)
                failed << value;
        }
    }
    EXPECT_TRUE(failed.isEmpty()) << failed.join(" | ").toStdString();
    // All printable characters in one value, and a neighbouring key must stay empty.
    Guardar_Config("BaseDeDatos", "Valor", printable, true);
    EXPECT_EQ(Leer_Config("BaseDeDatos", "Valor", "", true), printable);
    EXPECT_EQ(Leer_Config("BaseDeDatos", "Otro", "", true), "") << "the value did not spill into other keys";
}

// "True", "verdadero", "-1" and "1" read true; recognised false words read false even with true as
// the second argument, while "maybe" gave true there, and a null value with false gave false.
TEST(ValorLogico, ReadsYesNoSettingsAsTheProgramAlwaysHas)
{
    EXPECT_TRUE(Valor_Logico("True"));
    EXPECT_TRUE(Valor_Logico("verdadero"));
    EXPECT_TRUE(Valor_Logico("-1"));
    EXPECT_TRUE(Valor_Logico("1"));
    EXPECT_FALSE(Valor_Logico("FALSE", true));
    EXPECT_FALSE(Valor_Logico("Falso", true));
    EXPECT_FALSE(Valor_Logico("0", true));
    EXPECT_TRUE(Valor_Logico("maybe", true));
    EXPECT_FALSE(Valor_Logico(QVariant(), false));
}

} // namespace
