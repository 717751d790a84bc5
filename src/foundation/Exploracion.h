#pragma once

#include <QElapsedTimer>
#include <QObject>

class ListaPaginada;
class QTimer;

// Learns, while the event loop has nothing else to do, where the rows of a long list lie, a step
// at a time (ListaPaginada::Explorar), so that a later jump far into the list reads on from a row
// near it instead of walking the list from an end. A first pass places a row every kPasada
// rows, so that a jump soon after the list opened walks a quarter as far as it would by then;
// a second fills them in to every kPaso rows. The steps wait while the user moves through
// the rows, and stop when the list is known, when a step fails, or at Parar. A step is stopped
// at kPlazo, so that a click or a drag of the scroll bar waits no longer for it; the next walks
// half as far, and when even the shortest is stopped the steps end (the order's index does not
// serve, or the machine is too busy). The list must outlive the steps.
class Exploracion : public QObject
{
    Q_OBJECT
public:
    // A step walks at most this many rows, a few milliseconds; a jump afterwards half as many.
    static constexpr int kPaso = 8192;
    // The rows a step of the first pass walks: more of the list in each step's few statements.
    static constexpr int kPasada = 4 * kPaso;
    // The fewest rows a step walks after steps were stopped.
    static constexpr int kPasoMenor = kPaso / 8;
    // How long after the user last moved the steps wait, milliseconds.
    static constexpr qint64 kPausa = 150;
    // How long a step may hold the window, milliseconds: with the jump that may come meanwhile,
    // within the tenth of a second that the operator takes as at once. A PostgreSQL server may
    // stop a step's last statement up to as much later (Plazo_Sentencias).
    static constexpr qint64 kPlazo = 25;

    Exploracion(ListaPaginada &lista, QObject *parent);

    // Starts the steps of a list longer than a step; they go on from what the list knows.
    void Empezar();
    // The user moved through the rows: the steps wait, so as not to come between the events of
    // a scroll.
    void Pausar();
    void Parar();
    bool Empezada() const { return empezada_; }
    // How long each step may hold the window from now on, milliseconds; kPlazo unless set. For a
    // test of what the steps learn, which a busy machine must not cut short.
    void Plazo(qint64 ms) { plazo_ = ms; }

private:
    void paso();

    ListaPaginada &lista_;
    QTimer *temporizador_;
    bool empezada_ = false;
    QElapsedTimer movida_; // since the user last moved, once the steps began
    qint64 plazo_ = kPlazo;
    int pasada_ = kPasada; // the rows the steps of this pass walk
    int paso_ = kPasada;   // the rows the next step walks, as many or fewer
};
