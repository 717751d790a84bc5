#include "common/Teclado.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QWidget *foco()
{
    QWidget *widget = QApplication::focusWidget();
    if (!widget)
        ADD_FAILURE() << "no widget holds the focus";
    return widget;
}

} // namespace

void Enfocar(QWidget *control)
{
    // The window is made active at once: waiting for the desktop would run the test's queued
    // answers to dialogs before the keys that open them.
    QWidget *ventana = control->window();
    if (!ventana->isActiveWindow()) {
        ventana->activateWindow();
        QApplication::setActiveWindow(ventana);
    }
    control->setFocus(Qt::OtherFocusReason);
    QWidget *enfocado = QApplication::focusWidget();
    if (enfocado != control && (!enfocado || enfocado->focusProxy() != control))
        ADD_FAILURE() << control->objectName().toStdString() << " does not take the focus";
}

void Teclear_Foco(const QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        QWidget *destino = foco();
        if (!destino)
            return;
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
            // A character outside the basic plane (an emoji) comes as one key with both units.
            QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, texto.mid(i, 2), Qt::NoModifier);
            ++i;
        } else if (c.unicode() < 128) {
            QTest::keyClick(destino, c.toLatin1());
        } else { // as the desktop hands a key of a Spanish keyboard
            QTest::sendKeyEvent(QTest::Click, destino, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
        }
    }
}

void Teclear(QWidget *control, const QString &texto)
{
    Enfocar(control);
    Teclear_Foco(texto);
}

void Pulsar_Foco(Qt::Key tecla, Qt::KeyboardModifiers modificadores)
{
    QWidget *destino = foco();
    if (!destino)
        return;
    // The X server's texts where they differ from what QTest would give.
    if (tecla == Qt::Key_Delete)
        QTest::sendKeyEvent(QTest::Click, destino, tecla, QString(QChar(0x7F)), modificadores);
    else if (tecla == Qt::Key_Backtab)
        QTest::sendKeyEvent(QTest::Click, destino, tecla, QString(), modificadores);
    else
        QTest::keyClick(destino, tecla, modificadores);
}
