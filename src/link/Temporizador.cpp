#include "link/Temporizador.h"

#include "platform/Clock.h"

Temporizador::Temporizador(const QString &name, int interval, bool enabled, QObject *parent)
    : QObject(parent), interval_(interval), enabled_(enabled)
{
    setObjectName(name);
    connect(&timer_, &QTimer::timeout, this, &Temporizador::Vencer);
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
    // A watchdog is restarted with every frame of its indicator, hundreds of times a second:
    // stopping and starting a system timer each time costs more than the frame's own work. A
    // running timer is left as it is and the new start noted; when it comes due early, the
    // rest is waited out.
    if (enabled_ && interval_ > 0 && timer_.isActive()) {
        aplazado_ = true;
        inicio_ = Clock::elapsedMs();
        return;
    }
    enabled_ = true;
    apply();
}

void Temporizador::Vencer()
{
    if (!timer_.isActive())
        return;
    if (aplazado_) {
        aplazado_ = false;
        const qint64 resto = inicio_ + interval_ - Clock::elapsedMs();
        if (resto > 0) {
            timer_.start(int(resto));
            return;
        }
    }
    if (timer_.interval() != interval_)
        timer_.start(interval_);
    emit Timer();
}

void Temporizador::apply()
{
    aplazado_ = false;
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}
