#include "common/AplicacionPrueba.h"

#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The rounds of the window's own loop, with nothing else in progress, that an answer queued
// before it showed may take to reach it.
constexpr int kRondas = 4;

constexpr char kVez[] = "vortaGuardiaVez";

// The entries of a list the window shows, a pick list's choices: "[A, B]"; the first few of a
// long one.
QString Entradas(const QListView &lista)
{
    constexpr int kMostradas = 20;
    const QAbstractItemModel *modelo = lista.model();
    const int filas = modelo ? modelo->rowCount(lista.rootIndex()) : 0;
    QStringList entradas;
    for (int fila = 0; fila < std::min(filas, kMostradas); ++fila)
        entradas << modelo->index(fila, lista.modelColumn(), lista.rootIndex()).data().toString();
    if (filas > kMostradas)
        entradas << QStringLiteral("... (%1 in all)").arg(filas);
    return QLatin1Char('[') + entradas.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The window's title, class and visible texts and lists, for the failure.
std::string Descripcion(const QWidget &ventana)
{
    QStringList textos;
    for (const QLabel *etiqueta : ventana.findChildren<QLabel *>())
        if (etiqueta->isVisibleTo(&ventana) && !etiqueta->text().trimmed().isEmpty())
            textos << etiqueta->text().trimmed();
    for (const QListView *lista : ventana.findChildren<QListView *>())
        if (lista->isVisibleTo(&ventana))
            textos << Entradas(*lista);
    return QStringLiteral("\"%1\" (%2): %3")
        .arg(ventana.windowTitle(), QString::fromLatin1(ventana.metaObject()->className()), textos.join(" | "))
        .toStdString();
}

} // namespace

bool AplicacionPrueba::notify(QObject *receiver, QEvent *event)
{
    // Threads of their own (a count, a page read apart) deliver their events here too: the
    // windows and the depth they are watched by are the application thread's alone.
    if (QThread::currentThread() != thread())
        return QApplication::notify(receiver, event);
    ++profundidad_;
    const auto entregado = qScopeGuard([this] { --profundidad_; });
    if (event->type() == QEvent::Show && receiver->isWidgetType()) {
        auto *ventana = static_cast<QWidget *>(receiver);
        if (ventana->isWindow() && ventana->isModal())
            vigilar(ventana);
    }
    return QApplication::notify(receiver, event);
}

void AplicacionPrueba::vigilar(QWidget *ventana)
{
    const quint64 vez = ++veces_;
    ventana->setProperty(kVez, vez);
    revisarLuego({ventana, vez, profundidad_, QThread::currentThread()->loopLevel()}, kRondas);
}

void AplicacionPrueba::revisarLuego(const Mostrada &mostrada, int rondas)
{
    // Queued behind every call pending now, never on a timer.
    QMetaObject::invokeMethod(
        this, [this, mostrada, rondas] { revisar(mostrada, rondas); }, Qt::QueuedConnection);
}

void AplicacionPrueba::revisar(const Mostrada &mostrada, int rondas)
{
    QWidget *ventana = mostrada.ventana;
    if (!ventana || !ventana->isVisible() || ventana->property(kVez).toULongLong() != mostrada.vez)
        return;
    // Shown without a loop of its own (a progress window), it holds up no one.
    if (QThread::currentThread()->loopLevel() <= mostrada.nivel)
        return;
    // Run from inside something its loop delivered (an answer at work, a window above it): the
    // window is being dealt with, and its rounds wait.
    if (profundidad_ > mostrada.profundidad) {
        revisarLuego(mostrada, rondas);
        return;
    }
    if (rondas > 1) {
        revisarLuego(mostrada, rondas - 1);
        return;
    }
    ADD_FAILURE() << "a modal window no test answered: " << Descripcion(*ventana);
    if (auto *dialogo = qobject_cast<QDialog *>(ventana))
        dialogo->reject();
    else
        ventana->close();
}
