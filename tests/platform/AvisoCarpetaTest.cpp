/*
 * Tests a folder watcher whose hubo() answers whether something changed in the watched folder
 * since it was last asked. SetUp writes Tx.txt and keeps it open read-write through propio, then
 * starts watching. One test writes through that handle and reads with another, expecting no
 * report. The others act as another program and expect each change reported once, and a removed
 * folder reported on every ask.
 */
#include "common/ProgramFolder.h"
#include "platform/AvisoCarpeta.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

namespace {

// A file kept open and written in place by the program, beside another program that reads
// it, writes it or replaces it.
class AvisoCarpetaTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Written before watching starts, so its creation is not a change to report.
        writeFile(QStringLiteral("Tx.txt"), "[N]     10000\r\n");
        propio.setFileName(path(QStringLiteral("Tx.txt")));
        // Unbuffered, so each write reaches the file while the test runs rather than at close.
        ASSERT_TRUE(propio.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        // Skips where the platform offers no folder watch, rather than failing.
        if (!aviso.vigilar(folder.path()))
            GTEST_SKIP() << "this system cannot watch a folder";
    }

    QFile propio;
    AvisoCarpeta aviso;
};

TEST_F(AvisoCarpetaTest, OwnWritesAndOthersReadsRaiseNothing)
{
    EXPECT_FALSE(aviso.hubo());
    ASSERT_TRUE(propio.seek(0));
    // Writes 21 bytes, 15 for the first line and 6 for the second, then cuts the file back to 15
    // so the reader sees only the first line.
    ASSERT_EQ(propio.write("[N]     10010\r\n[F]0\r\n"), 21);
    ASSERT_TRUE(propio.resize(15));
    QFile lector(path(QStringLiteral("Tx.txt")));
    ASSERT_TRUE(lector.open(QIODevice::ReadOnly));
    EXPECT_EQ(lector.readAll(), QByteArray("[N]     10010\r\n"));
    lector.close();
    EXPECT_FALSE(aviso.hubo());
}

TEST_F(AvisoCarpetaTest, WhatAnotherProgramDoesIsToldOnce)
{
    const struct {
        const char *caso;
        std::function<bool()> hacer;
    } casos[] = {
        {"written and closed in place",
         [&] {
             QFile otro(path(QStringLiteral("Tx.txt")));
             return otro.open(QIODevice::WriteOnly | QIODevice::Truncate) && otro.write("Z\r\n") == 3;
         }},
        {"another file made", [&] { return QFile(path(QStringLiteral("otro.txt"))).open(QIODevice::WriteOnly); }},
        // In one step, as a program that writes a new file and puts it in place does.
        {"renamed over it",
         [&] {
             return std::rename(QFile::encodeName(path(QStringLiteral("otro.txt"))).constData(),
                                QFile::encodeName(path(QStringLiteral("Tx.txt"))).constData())
                    == 0;
         }},
        {"renamed away", [&] { return QFile::rename(path(QStringLiteral("Tx.txt")), path(QStringLiteral("Tx.old"))); }},
        {"its permissions changed",
         [&] { return QFile::setPermissions(path(QStringLiteral("Tx.old")), QFile::ReadOwner); }},
        {"removed", [&] { return QFile::remove(path(QStringLiteral("Tx.old"))); }},
    };
    // The cases depend on their order: the file made by the second case is renamed over Tx.txt,
    // which is then renamed to Tx.old, changed in its permissions and removed.
    for (const auto &c : casos) {
        ASSERT_TRUE(c.hacer()) << c.caso;
        EXPECT_TRUE(aviso.hubo()) << c.caso;
        // Each change is told once; asking again without a new change gives false.
        EXPECT_FALSE(aviso.hubo()) << c.caso << ", asked again";
    }
}

TEST_F(AvisoCarpetaTest, AFolderThatIsGoneAnswersYesFromThenOn)
{
    const QString dentro = path(QStringLiteral("dentro"));
    ASSERT_TRUE(QDir().mkdir(dentro));
    AvisoCarpeta otro;
    ASSERT_TRUE(otro.vigilar(dentro));
    EXPECT_FALSE(otro.hubo());
    ASSERT_TRUE(QDir().rmdir(dentro));
    // Unlike a change, a vanished folder keeps answering true on every ask.
    EXPECT_TRUE(otro.hubo());
    EXPECT_TRUE(otro.hubo()) << "asked again";
    // Watching a folder that does not exist fails.
    EXPECT_FALSE(AvisoCarpeta().vigilar(dentro)) << "no folder to watch";
}

} // namespace
