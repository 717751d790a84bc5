#include "platform/Clock.h"

#include <QElapsedTimer>

namespace {
QDateTime &fixedMoment()
{
    static QDateTime moment;
    return moment;
}

std::function<qint64()> &fixedElapsed()
{
    static std::function<qint64()> elapsed;
    return elapsed;
}
} // namespace

namespace Clock {

QDateTime now()
{
    return fixedMoment().isValid() ? fixedMoment() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

QTime time()
{
    return now().time();
}

void setNow(const QDateTime &moment)
{
    fixedMoment() = moment;
}

qint64 elapsedMs()
{
    if (fixedElapsed())
        return fixedElapsed()();
    static const QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

void setElapsed(std::function<qint64()> elapsed)
{
    fixedElapsed() = std::move(elapsed);
}

} // namespace Clock
