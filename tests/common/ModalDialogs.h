#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs `action` on the modal dialog of class D that the code under test shows next, from
// inside that dialog's own event loop. Queue it before the call that shows the dialog. The
// action must end the dialog (a button, Enter, Esc) or queue the next whenModal itself.
// When no such dialog is up, the test fails and the modal window that is up is rejected.
template <class D>
void whenModal(std::function<void(D &)> action)
{
    QTimer::singleShot(0, [action] {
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
