#pragma once

#include <QDateTime>

#include <functional>

// The wall clock. Tests fix it so dates and times in records are known.
namespace Clock {

QDateTime now();
QDate today();
QTime time();

// Fixes the clock at `moment`; an invalid moment gives the real clock back.
void setNow(const QDateTime &moment);

// Milliseconds on a clock that only moves forward (the wall clock may be set back): what
// countdowns are measured with.
qint64 elapsedMs();

// Stands `elapsed` in for the monotonic clock; an empty function gives the system's back.
void setElapsed(std::function<qint64()> elapsed);

} // namespace Clock
