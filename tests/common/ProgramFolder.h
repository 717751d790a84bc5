#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fresh program folder that is also the working directory, for the length of one test.
class ProgramFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString &name) const;
    // Writes `text` as Latin-1 into `name` inside the folder.
    void writeFile(const QString &name, const QByteArray &text) const;
    QByteArray readFile(const QString &name) const;
    // Of each block of "Datos.log", in order: its message and its routine's head line, joined
    // by a CR LF as the block writes them.
    QStringList avisosLog() const;
    // The "Rutina: " lines of "Datos.log", in order: the routine of each block.
    QStringList rutinasLog() const;

    QTemporaryDir folder;

private:
    QString previousDir_;
};
