#include "common/AplicacionPrueba.h"
#include "common/ScriptedDialogs.h"

#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The smallest screen a plant's computer has, 1024 x 768 (Pantalla.json), with the frame the
    // offscreen platform draws around a window.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VORTA_SOURCE_DIR "/tests/common/Pantalla.json");
    AplicacionPrueba app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Dialogs::install(&scripted());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
