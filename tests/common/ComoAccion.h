#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>

#include <functional>

// Runs `accion` as the program's event loop runs what the operator starts: dispatched by a
// running loop, so that what the action shows (a box, a dialog) runs a loop one level deeper,
// and the action ends when control is back in that loop, which then deletes what was to be
// deleted once the action was over.
inline void comoAccion(const std::function<void()> &accion)
{
    QEventLoop bucle;
    QMetaObject::invokeMethod(
        &bucle,
        [&] {
            accion();
            bucle.quit();
        },
        Qt::QueuedConnection);
    bucle.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
