#include "foundation/Exploracion.h"

#include "foundation/ListaPaginada.h"
#include "platform/RuntimeError.h"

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
    try {
        QElapsedTimer paso;
        paso.start();
        // A slow step tells that the engine does not walk the order's index for it (a table whose
        // statistics are not gathered yet, say): the steps stop, and jumps walk as before.
        if (lista_.IsOpen() && lista_.Explorar(kPaso) && paso.elapsed() < kPasoLento)
            temporizador_->start(0);
    } catch (const RuntimeError &) {
        // Jumps walk from an end as before; the rows shown are read as always.
    }
}
