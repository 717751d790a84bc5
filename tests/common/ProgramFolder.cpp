/*
 * Gives each test a temporary program folder that is also the working directory and QSettings'
 * user path, and reads Datos.log back block by block. SetUp and TearDown pair up: TearDown
 * restores the previous directory, clears the program folder and both clock overrides, and fails
 * the test if scripted answers were left unused.
 */
#include "common/ProgramFolder.h"

#include "common/ScriptedDialogs.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QFile>
#include <QSettings>

void ProgramFolderTest::SetUp()
{
    // Stops SetUp before any path points at a folder that could not be made.
    ASSERT_TRUE(folder.isValid());
    previousDir_ = Paths::currentDir();
    Paths::setCurrentDir(folder.path());
    Paths::setProgramFolder(folder.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("user")));
    // Answers queued by an earlier test must not answer this test's messages.
    scripted().clear();
}

void ProgramFolderTest::TearDown()
{
    EXPECT_EQ(scripted().pending(), 0) << "answers queued for messages that never came";
    scripted().clear();
    Clock::setNow(QDateTime());
    Clock::setElapsed({});
    Paths::setProgramFolder(QString());
    Paths::setCurrentDir(previousDir_);
}

QString ProgramFolderTest::path(const QString &name) const
{
    return folder.filePath(name);
}

void ProgramFolderTest::writeFile(const QString &name, const QByteArray &text) const
{
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray ProgramFolderTest::readFile(const QString &name) const
{
    QFile file(path(name));
    // A missing or unreadable file reads as empty, so the log readers give empty lists.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList ProgramFolderTest::avisosLog() const
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList avisos;
    // SkipEmptyParts drops the empty piece the split leaves before a separator at the very start
    // of the file.
    const QStringList bloques = QString::fromLatin1(readFile(QStringLiteral("Datos.log")))
                                    .split(QStringLiteral("******************* Nuevo Error *******************") + crlf,
                                           Qt::SkipEmptyParts);
    // Version, step, moment, message, routine.
    for (const QString &bloque : bloques) {
        const QStringList lineas = bloque.split(crlf);
        avisos << lineas.mid(3, 2).join(crlf);
    }
    return avisos;
}

QStringList ProgramFolderTest::rutinasLog() const
{
    QStringList rutinas;
    for (const QString &linea : QString::fromLatin1(readFile(QStringLiteral("Datos.log"))).split(QStringLiteral("\r\n")))
        if (linea.startsWith(QStringLiteral("Rutina: ")))
            rutinas << linea;
    return rutinas;
}
