#include "platform/Clock.h"

namespace {
QDateTime &fixedMoment()
{
    static QDateTime moment;
    return moment;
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

} // namespace Clock
