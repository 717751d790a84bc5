#include "common/ProgramFolder.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

using PathsTest = ProgramFolderTest;

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

TEST_F(PathsTest, TheProgramsChangeOfWorkingDirectoryIsTheOneItKnows)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("otra/sub")));
    EXPECT_EQ(canonical(Paths::currentDir()), canonical(folder.path()));

    ASSERT_TRUE(Paths::setCurrentDir(path(QStringLiteral("otra"))));
    EXPECT_EQ(canonical(Paths::currentDir()), canonical(path(QStringLiteral("otra"))));
    EXPECT_EQ(QDir::currentPath(), Paths::currentDir()) << "the process's own working directory";

    ASSERT_TRUE(Paths::setCurrentDir(QStringLiteral("sub"))) << "a name is taken from the present folder";
    EXPECT_EQ(canonical(Paths::currentDir()), canonical(path(QStringLiteral("otra/sub"))));
    EXPECT_TRUE(QFileInfo(Paths::currentDir()).isAbsolute());

    EXPECT_FALSE(Paths::setCurrentDir(path(QStringLiteral("falta"))));
    EXPECT_EQ(canonical(Paths::currentDir()), canonical(path(QStringLiteral("otra/sub"))))
        << "a refused folder changes nothing";
    EXPECT_EQ(QDir::currentPath(), Paths::currentDir());
}

// The known folder is what a settings read looks in, with no question to the system; a change
// made around the program (no library it loads makes one) leaves it where the program put it.
TEST_F(PathsTest, AChangeMadeAroundTheProgramIsNotFollowed)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("otra")));
    ASSERT_TRUE(QDir::setCurrent(path(QStringLiteral("otra"))));
    EXPECT_EQ(canonical(Paths::currentDir()), canonical(folder.path()));
}

} // namespace
