/*
 * Checks how ProfileFile reads and writes INI-style profiles, and how Paths finds file names
 * regardless of letter case, all inside the temporary folder that ProgramFolderTest supplies
 * through path, writeFile, readFile and folder. Each read goes through the fixture's read helper.
 * It passes the fixed default "<def>", so a missing section or key can be told apart from a key
 * whose value is empty. Writes are checked in two ways: by reading them back, and by comparing the
 * raw bytes of the file. The byte comparison pins the line endings, the order of keys and the
 * lines a write must leave untouched.
 */
#include "common/ProgramFolder.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <filesystem>

namespace {

class ProfileFileTest : public ProgramFolderTest
{
protected:
    // The buffer is handed on as the size limit, and the result holds at most buffer - 1
    // characters: 255 gives 254, and 10 gives 9.
    QString read(const QString &section, const QString &key, int buffer = 255)
    {
        QString result;
        // "<def>" comes back whenever the section or the key is not found.
        ProfileFile::getString(path("p.ini"), section, key, QStringLiteral("<def>"), result, buffer);
        return result;
    }
};

TEST_F(ProfileFileTest, ReadsSectionsAndKeysWithoutCaseAndTrimsBlanks)
{
    // The file mixes CRLF endings, blanks around both key and value, and an empty value, so "
    // PasoxCero =  1 " must read as plain "1".
    writeFile("p.ini", "[Global]\r\n  PasoxCero =  1 \r\nEmpty=\r\n[Other]\r\nPasoxCero=2\r\n");
    EXPECT_EQ(read("global", "pasoxcero"), "1");
    EXPECT_EQ(read("OTHER", "PASOXCERO"), "2");
    // A key that is present with nothing after '=' gives the empty string, not the default.
    EXPECT_EQ(read("Global", "Empty"), "");
    EXPECT_EQ(read("Global", "Missing"), "<def>");
    EXPECT_EQ(read("Missing", "PasoxCero"), "<def>");
}

TEST_F(ProfileFileTest, OnlyTheFirstOfARepeatedSectionOrKeyCounts)
{
    // "k=0" sits before any section. In [a], "K=9" repeats k in other letters. "none" has no '='.
    // [A] repeats section a with a new key j.
    writeFile("p.ini", "k=0\n[a]\nk=1\nK=9\nnone\n[b]\nk=2\n[A]\nk=3\nj=4\n");
    EXPECT_EQ(read("a", "k"), "1");
    EXPECT_EQ(read("a", "j"), "<def>") << "a repeated section is not read";
    EXPECT_EQ(read("b", "k"), "2");
    // An empty section name does not reach the lines that come before the first header.
    EXPECT_EQ(read("", "k"), "<def>") << "lines before the first section belong to none";
}

TEST_F(ProfileFileTest, ReadIsCutToTheBuffer)
{
    writeFile("p.ini", "[s]\nk=" + QByteArray(300, 'a') + "\n");
    // 300 characters are stored, but the default buffer of 255 leaves room for 254.
    EXPECT_EQ(read("s", "k").size(), 254);
    EXPECT_EQ(read("s", "k", 10), "aaaaaaaaa");
}

TEST_F(ProfileFileTest, WriteReplacesAddsAndCreates)
{
    // The file does not exist yet; this first write creates it.
    EXPECT_TRUE(ProfileFile::writeString(path("p.ini"), "Global", "A", "1"));
    EXPECT_TRUE(ProfileFile::writeString(path("p.ini"), "global", "B", "2"));
    EXPECT_TRUE(ProfileFile::writeString(path("p.ini"), "Other", "A", "3"));
    // Section and key match in other letters, so this replaces the 1 under Global/A instead of
    // adding a key.
    EXPECT_TRUE(ProfileFile::writeString(path("p.ini"), "GLOBAL", "a", "4"));
    EXPECT_EQ(read("Global", "A"), "4");
    EXPECT_EQ(read("Global", "B"), "2");
    EXPECT_EQ(read("Other", "A"), "3");
    // Writing under "global" and "GLOBAL" never added a second header.
    EXPECT_EQ(readFile("p.ini").count("[Global]"), 1);
}

TEST_F(ProfileFileTest, KeepsOtherLinesAndLatin1Bytes)
{
    // The literal is split so that the 'a' of "and" is not read as another hex digit of the
    // escape.
    writeFile("p.ini", "; comment\n[s]\nx=\xd1"
                       "and\xfa\n\n[t]\ny=1\n");
    EXPECT_TRUE(ProfileFile::writeString(path("p.ini"), "s", "z", QString::fromLatin1("\xe9")));
    // The new key goes after the section's last key and before the blank line that precedes [t].
    // The comment line, the LF endings and the single Latin-1 bytes all stay as they were.
    EXPECT_EQ(readFile("p.ini"), QByteArray("; comment\n[s]\nx=\xd1"
                                            "and\xfa\nz=\xe9\n\n[t]\ny=1\n"));
    EXPECT_EQ(read("s", "x"), QString::fromLatin1("\xd1"
                                                  "and\xfa"));
}

TEST_F(ProfileFileTest, ManyKeysInOneWriteLandAsSingleWritesWould)
{
    writeFile("p.ini", "[s]\r\nb=old\r\n\r\n[t]\r\nb=other\r\n");
    // "S" finds "[s]", and the header keeps its own letters. "B" replaces b=old and takes the new
    // spelling, then a and c are added in the order they first appear. The repeated a keeps its
    // last value, 4. The file's CRLF endings stay.
    EXPECT_TRUE(ProfileFile::writeStrings(path("p.ini"), "S", {{"a", "1"}, {"B", "2"}, {"c", "3"}, {"a", "4"}}));
    EXPECT_EQ(readFile("p.ini"), QByteArray("[s]\r\nB=2\r\na=4\r\nc=3\r\n\r\n[t]\r\nb=other\r\n"));
    EXPECT_TRUE(ProfileFile::writeStrings(path("q.ini"), "n", {{"x", "1"}, {"y", "2"}}));
    // A file created by writeStrings gets a header and CRLF endings.
    EXPECT_EQ(readFile("q.ini"), QByteArray("[n]\r\nx=1\r\ny=2\r\n"));
    EXPECT_FALSE(ProfileFile::writeStrings(path("no/such/p.ini"), "s", {{"k", "v"}}));
}

TEST_F(ProfileFileTest, WriteIntoMissingFolderFailsSilently)
{
    // The failure shows only in the return value; nothing is thrown.
    EXPECT_FALSE(ProfileFile::writeString(path("no/such/p.ini"), "s", "k", "v"));
}

TEST_F(ProfileFileTest, FindsFileNamesWithoutCase)
{
    writeFile("VORTA.INI", "x");
    EXPECT_TRUE(Paths::fileExistsNoCase(folder.path(), "vorta.ini"));
    // resolveNoCase returns the name as it is spelled on disk, not as it was asked for.
    EXPECT_EQ(Paths::resolveNoCase(folder.path(), "Vorta.ini"), path("VORTA.INI"));
    EXPECT_FALSE(Paths::fileExistsNoCase(folder.path(), "other.ini"));
}

// A name looked for in a folder that has long been as it is, and not there; then the file comes,
// named in other letters, and goes again: each look sees the folder as it is now.
TEST_F(ProfileFileTest, AFileThatComesOrGoesAfterALookIsSeenWithoutCase)
{
    // The case letters of the folder name and of the file names differ from the lookups, so every
    // step needs the case-insensitive match.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Gif")));
    writeFile("Gif/ACO01.GIF", "x");
    // std::filesystem takes the path in the local 8-bit file-name encoding that QFile::encodeName
    // produces.
    const std::string gif = QFile::encodeName(path("Gif")).toStdString();
    // Sets the Gif folder's last write time one hour back, so that the folder looks unchanged
    // since well before each lookup that follows.
    auto envejecer = [&] {
        std::filesystem::last_write_time(gif, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    };
    envejecer();
    EXPECT_FALSE(Paths::fileExistsNoCase(folder.path(), "Gif/Cam01.gif"));
    EXPECT_TRUE(Paths::fileExistsNoCase(folder.path(), "gif/aco01.gif"));
    // Adding the file changes the folder right after the lookup that did not find Cam01.
    writeFile("Gif/CAM01.GIF", "x");
    EXPECT_EQ(Paths::resolveNoCase(folder.path(), "Gif/Cam01.gif"), path("Gif/CAM01.GIF"));
    envejecer();
    EXPECT_TRUE(Paths::fileExistsNoCase(folder.path(), "Gif/Cam01.gif"));
    // Removing the file must also show on the very next lookup, with no aging in between.
    ASSERT_TRUE(QFile::remove(path("Gif/CAM01.GIF")));
    EXPECT_FALSE(Paths::fileExistsNoCase(folder.path(), "Gif/Cam01.gif"));
}

} // namespace
