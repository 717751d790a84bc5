#pragma once

#include <QApplication>
#include <QPointer>

// The application of the test main. A modal window that runs an event loop of its own and that
// no test answers (whenModal, closeNextModal, a call queued before the window shows) would
// block its test until ctest gives up on it: once the calls that were pending when it showed
// have run and its loop has gone round a few times more with nothing else in progress, the
// running test fails with the window's title, texts and list entries (a pick list's choices),
// and the window is closed.
class AplicacionPrueba : public QApplication
{
public:
    AplicacionPrueba(int &argc, char **argv) : QApplication(argc, argv) { }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    // What a check needs to know of the window's showing.
    struct Mostrada {
        QPointer<QWidget> ventana;
        quint64 vez;     // the showing watched: a window shown again is watched afresh
        int profundidad; // events being delivered, counting its show event
        int nivel;       // event loops running when it showed
    };

    void vigilar(QWidget *ventana);
    void revisarLuego(const Mostrada &mostrada, int rondas);
    void revisar(const Mostrada &mostrada, int rondas);

    int profundidad_ = 0; // events being delivered on the application's thread
    quint64 veces_ = 0;
};
