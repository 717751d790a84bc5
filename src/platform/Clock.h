#pragma once

#include <QDateTime>

// The wall clock. Tests fix it so dates and times in records are known.
namespace Clock {

QDateTime now();
QDate today();
QTime time();

// Fixes the clock at `moment`; an invalid moment gives the real clock back.
void setNow(const QDateTime &moment);

} // namespace Clock
