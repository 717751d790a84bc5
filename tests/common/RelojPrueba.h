#pragma once

#include "platform/Clock.h"

// The monotonic clock of a test, moved by hand: it stands in for the system's while it lives and
// gives the system's back when it goes, also when a failed check ends the test early, so that
// nothing after the test (its fixture's teardown, the next test) reads a clock that is gone.
//
//   RelojPrueba reloj(1000);
//   reloj.ms += 59999;
class RelojPrueba
{
public:
    explicit RelojPrueba(qint64 inicio = Clock::elapsedMs()) : ms(inicio)
    {
        Clock::setElapsed([this] { return ms; });
    }
    ~RelojPrueba() { Clock::setElapsed({}); }
    RelojPrueba(const RelojPrueba &) = delete;
    RelojPrueba &operator=(const RelojPrueba &) = delete;

    qint64 ms;
};
