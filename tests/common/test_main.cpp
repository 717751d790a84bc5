#include "common/AplicacionPrueba.h"
#include "common/ScriptedDialogs.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The smallest screen a plant's computer has, 1024 x 768 (Pantalla.json), with the frame the
    // offscreen platform draws around a window.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VORTA_SOURCE_DIR "/tests/common/Pantalla.json");
    // What Qt's own dialogs keep between runs (a file dialog's columns, its last folder) is kept
    // for this run alone: a test neither reads what an earlier run or the user left there nor
    // leaves anything in the user's settings.
    const QTemporaryDir ajustesQt;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ajustesQt.path()));
    AplicacionPrueba app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Dialogs::install(&scripted());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
