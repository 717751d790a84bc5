#include "foundation/Controles.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TEST(Etiqueta, EveryRealCaptionChangeRaisesChangeAndTheScreenShowsTheFirstAtOnce)
{
    Etiqueta etiqueta(QStringLiteral("Label_Peso_1"));
    QSignalSpy cambios(&etiqueta, &Etiqueta::Change);
    const auto *pantalla = etiqueta.findChild<QLabel *>();
    ASSERT_NE(pantalla, nullptr);

    etiqueta.setText(QStringLiteral("  1200"));
    etiqueta.setText(QStringLiteral("  1200"));
    EXPECT_EQ(cambios.count(), 1) << "the same caption again is no change";
    EXPECT_EQ(pantalla->text(), QStringLiteral("  1200"));

    etiqueta.setText(QStringLiteral("  1210"));
    EXPECT_EQ(cambios.count(), 2);
    EXPECT_EQ(etiqueta.text(), QStringLiteral("  1210")) << "the caption is always current";
    EXPECT_EQ(pantalla->text(), QStringLiteral("  1200")) << "the screen follows at its own pace";

    // The caption is no QLabel's text: nothing can set it past the change event.
    EXPECT_EQ(qobject_cast<QLabel *>(static_cast<QObject *>(&etiqueta)), nullptr);
}

TEST(Etiqueta, ClicksAnywhereOnItRaiseClick)
{
    Etiqueta etiqueta(QStringLiteral("Label_Peso_1"));
    etiqueta.resize(120, 30);
    etiqueta.setText(QStringLiteral("1200"));
    QSignalSpy clics(&etiqueta, &Etiqueta::Click);
    QTest::mouseClick(&etiqueta, Qt::LeftButton, {}, QPoint(60, 15));
    QTest::mouseClick(&etiqueta, Qt::RightButton, {}, QPoint(60, 15));
    EXPECT_EQ(clics.count(), 1);
}

} // namespace
