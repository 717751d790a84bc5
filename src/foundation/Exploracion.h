#pragma once

#include <QElapsedTimer>
#include <QObject>

class ListaPaginada;
class QTimer;

// Learns, while the event loop has nothing else to do, where the rows of a long list lie, a step
// at a time (ListaPaginada::Explorar), so that a later jump far into the list reads on from a row
// near it instead of walking the list from an end. The steps wait while the user moves through
// the rows, and stop when the list is known, when a step is slow or fails, or at Parar. The list
// must outlive the steps.
class Exploracion : public QObject
{
    Q_OBJECT
public:
    // A step walks at most this many rows, a few milliseconds; a jump afterwards half as many.
    static constexpr int kPaso = 8192;
    // How long after the user last moved the steps wait, milliseconds.
    static constexpr qint64 kPausa = 150;
    // A step that takes longer, milliseconds, is the last: well above a step that a stall of the
    // machine's disk lengthens (150 ms seen), well below one the index does not serve (1 s).
    static constexpr qint64 kPasoLento = 250;

    Exploracion(ListaPaginada &lista, QObject *parent);

    // Starts the steps of a list longer than a step; they go on from what the list knows.
    void Empezar();
    // The user moved through the rows: the steps wait, so as not to come between the events of
    // a scroll.
    void Pausar();
    void Parar();
    bool Empezada() const { return empezada_; }

private:
    void paso();

    ListaPaginada &lista_;
    QTimer *temporizador_;
    bool empezada_ = false;
    QElapsedTimer movida_; // since the user last moved, once the steps began
};
