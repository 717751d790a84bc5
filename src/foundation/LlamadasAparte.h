#pragma once

#include <QEvent>
#include <QObject>

#include <mutex>
#include <utility>

// The calls an object and its worker, on a thread of its own, queue to each other. A call queued
// to an object of another thread reaches it through Qt's event queue, under a lock inside Qt that
// ThreadSanitizer does not see: unless the other thread was asleep and is woken for it, the checks
// see nothing between what one thread wrote before it queued the call (the call's own values and
// what they point to) and the other thread's reading it, and report a race that is none. So every
// call between the two is queued under this lock of the program's, which the object it goes to
// takes before it runs the call (Recibir, from its event function): the lock is never held for
// longer than a queuing, and the order the checks see is the one that was.
class Llamadas_Aparte
{
public:
    // Queues `llamada` to `destino`, an object of the other thread. Not for a call that waits
    // for its end (Qt::BlockingQueuedConnection): the other thread would wait for the lock.
    template <typename Llamada>
    void Enviar(QObject *destino, Llamada llamada)
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        QMetaObject::invokeMethod(destino, std::move(llamada), Qt::QueuedConnection);
    }
    // From the event function of an object calls are queued to, before it runs `evento`.
    void Recibir(const QEvent *evento)
    {
        if (evento->type() == QEvent::MetaCall)
            Recibir();
    }
    // Once the other thread has ended, from the object it queued calls to: the calls it drops
    // unrun as it goes were queued before.
    void Recibir() { const std::lock_guard<std::mutex> guard(mutex_); }

private:
    std::mutex mutex_;
};
