#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Ways a test answers the modal windows the code under test shows. A modal window that none
// answers fails the test and is closed (common/AplicacionPrueba.h).

// Runs `action` on the modal dialog of class D that the code under test shows next, from
// inside that dialog's own event loop. Queue it before the call that shows the dialog. The
// action must end the dialog (a button, Enter, Esc) or queue the next whenModal itself.
// When no such dialog is up, the test fails and the modal window that is up is rejected.
// With a `context`, the answer is dropped when the context is destroyed before it ran.
template <class D>
void whenModal(QObject *context, std::function<void(D &)> action)
{
    QTimer::singleShot(0, context, [action] {
        QWidget *shown = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<D *>(shown);
        if (!dialog) {
            ADD_FAILURE() << "expected the modal dialog " << D::staticMetaObject.className();
            if (auto *other = qobject_cast<QDialog *>(shown))
                other->reject();
            return;
        }
        action(*dialog);
    });
}

template <class D>
void whenModal(std::function<void(D &)> action)
{
    whenModal<D>(QCoreApplication::instance(), std::move(action));
}

// Notes into `shown` the class of the modal window the code under test shows next (it stays
// empty when none is up by the time the event loop runs), runs `whileOpen` on it and closes
// it. Queue it before the call that may show the window.
inline void closeNextModal(QString &shown, std::function<void(QWidget &)> whileOpen = {})
{
    QTimer::singleShot(0, [&shown, whileOpen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        shown = QString::fromLatin1(modal->metaObject()->className());
        if (whileOpen)
            whileOpen(*modal);
        modal->close();
    });
}
