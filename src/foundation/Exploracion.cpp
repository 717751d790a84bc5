#include "foundation/Exploracion.h"

#include "foundation/ListaPaginada.h"
#include "platform/RuntimeError.h"

#include <QDeadlineTimer>
#include <QTimer>

Exploracion::Exploracion(ListaPaginada &lista, QObject *parent)
    : QObject(parent), lista_(lista), temporizador_(new QTimer(this))
{
    // A step whenever the event loop has nothing else to do: the window stays as quick to answer.
    temporizador_->setObjectName(QStringLiteral("exploracion"));
    temporizador_->setSingleShot(true);
    connect(temporizador_, &QTimer::timeout, this, &Exploracion::paso);
}

void Exploracion::Empezar()
{
    if (!lista_.IsOpen() || lista_.RecordCount() <= kPaso)
        return;
    empezada_ = true;
    pasada_ = kPasada;
    paso_ = kPasada;
    movida_.invalidate();
    temporizador_->start(0);
}

void Exploracion::Pausar()
{
    if (empezada_)
        movida_.start();
}

void Exploracion::Parar()
{
    empezada_ = false;
    temporizador_->stop();
}

void Exploracion::paso()
{
    if (movida_.isValid() && movida_.elapsed() < kPausa) {
        temporizador_->start(int(kPausa - movida_.elapsed()));
        return;
    }
    if (!lista_.IsOpen())
        return;
    try {
        QElapsedTimer paso;
        paso.start();
        switch (lista_.Explorar(paso_, QDeadlineTimer(plazo_))) {
        case ListaPaginada::Paso::Aprendido:
            // Quick again (the machine got less busy): back towards the longest step.
            if (paso.elapsed() < plazo_ / 4)
                paso_ = qMin(pasada_, 2 * paso_);
            temporizador_->start(0);
            break;
        case ListaPaginada::Paso::Vencido:
            // Even the shortest step too slow tells that the engine does not walk the order's
            // index for it (a table whose statistics are not gathered yet, say): jumps walk as
            // before.
            if (paso_ > kPasoMenor) {
                paso_ /= 2;
                temporizador_->start(0);
            }
            break;
        case ListaPaginada::Paso::Final:
            // The first pass is over: the second fills in between its rows. (After a step that
            // found the list changed it starts over once, and ends at the next change.)
            if (pasada_ > kPaso) {
                pasada_ = kPaso;
                paso_ = qMin(paso_, pasada_);
                temporizador_->start(0);
            }
            break;
        }
    } catch (const RuntimeError &) {
        // Jumps walk from an end as before; the rows shown are read as always.
    }
}
