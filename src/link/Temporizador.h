#pragma once

#include <QObject>
#include <QTimer>

// A timer as the weighing window's timers behave: an interval and an enabled switch that are
// set apart. It ticks only while enabled with an interval above 0 (a bare QTimer with
// interval 0 would fire all the time); switching it off and on again, or giving it an
// interval, starts its count afresh.
class Temporizador : public QObject
{
    Q_OBJECT
public:
    Temporizador(const QString &name, int interval, bool enabled, QObject *parent = nullptr);

    int Interval() const { return interval_; }
    bool Enabled() const { return enabled_; }
    void setInterval(int milliseconds);
    void setEnabled(bool enabled);
    // Disabled and enabled again: it is enabled, and its countdown starts from the full interval.
    void restart();
    // True while it counts down to a tick.
    bool running() const { return timer_.isActive(); }
    // The period its timer counts now: the interval, or the rest of a countdown restarted
    // meanwhile.
    int Espera() const { return timer_.interval(); }

    // What the countdown's timer does when it comes due (public for tests, which stand in for
    // the timer): the tick, or, when the countdown was restarted meanwhile, a wait for the rest.
    void Vencer();

signals:
    void Timer();

private:
    void apply();

    QTimer timer_;
    int interval_;
    bool enabled_;
    // Restarted while it ran: the timer was left counting from its earlier start, and the
    // countdown really started at `inicio_`.
    bool aplazado_ = false;
    qint64 inicio_ = 0;
};
