#include "link/Temporizador.h"

Temporizador::Temporizador(const QString &name, int interval, bool enabled, QObject *parent)
    : QObject(parent), interval_(interval), enabled_(enabled)
{
    setObjectName(name);
    connect(&timer_, &QTimer::timeout, this, &Temporizador::Timer);
    apply();
}

void Temporizador::setInterval(int milliseconds)
{
    interval_ = milliseconds;
    apply();
}

void Temporizador::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    apply();
}

void Temporizador::restart()
{
    timer_.stop();
    enabled_ = true;
    apply();
}

void Temporizador::apply()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}
