#pragma once
// When a window is on the screen: painted on a display, the X server through its pixels. Qt
// paints a window's widgets inside the delivery of its expose or update request and hands the
// pixels to the server before that delivery returns; the server has them once it has answered
// a request sent after them (a round trip). The offscreen platform paints into memory at the
// window's first event, which says nothing of what the operator sees: benchmarks that time a
// window shown run on the X server of DISPLAY (Xvfb with a window manager will do).
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

class AplicacionPantalla : public QApplication
{
public:
    using Reloj = std::chrono::steady_clock;

    // On the display of DISPLAY when there is one, else on the offscreen platform (where
    // EnPantalla() says no).
    AplicacionPantalla(int &argc, char **argv) : QApplication(plataforma(argc), argv) { }

    static AplicacionPantalla *instancia() { return dynamic_cast<AplicacionPantalla *>(QCoreApplication::instance()); }
    // Whether windows show on an X server.
    static bool EnPantalla() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

    bool notify(QObject *receptor, QEvent *evento) override
    {
        const QEvent::Type tipo = evento->type();
        // A widget rendered into an image (grab, render, a printed page) paints too, outside
        // such a delivery, and shows nothing.
        if (tipo == QEvent::Paint && entregas_ > 0 && receptor->isWidgetType())
            porPintar_.insert(static_cast<QWidget *>(receptor)->window());
        const bool entrega = tipo == QEvent::Expose || tipo == QEvent::UpdateRequest;
        entregas_ += entrega;
        const bool hecho = QApplication::notify(receptor, evento);
        entregas_ -= entrega;
        // The delivery that painted is over: the pixels went to the server.
        if (entrega && !porPintar_.isEmpty()) {
            IdaYVuelta();
            const auto ahora = Reloj::now();
            const QSet<QWidget *> pintadas = std::exchange(porPintar_, {});
            for (QWidget *ventana : pintadas) {
                pintadas_.insert(ventana, ahora);
                if (alPintar)
                    alPintar(ventana, ahora);
            }
        }
        return hecho;
    }

    // When `ventana` was last painted on the display; empty when never.
    std::optional<Reloj::time_point> Pintada(const QWidget *ventana) const
    {
        const auto it = pintadas_.constFind(const_cast<QWidget *>(ventana));
        return it == pintadas_.cend() ? std::nullopt : std::optional(it.value());
    }

    // Runs the event loop until `ventana` has been painted on the display at `desde` or later
    // and gives when; empty when it is not within `limite`.
    std::optional<Reloj::time_point> EsperarPintura(const QWidget *ventana, Reloj::time_point desde,
                                                    std::chrono::milliseconds limite = std::chrono::seconds(30))
    {
        const auto hasta = Reloj::now() + limite;
        for (;;) {
            if (const auto cuando = Pintada(ventana); cuando && *cuando >= desde)
                return cuando;
            if (Reloj::now() > hasta)
                return std::nullopt;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // Told of each window painted on the display, with when.
    std::function<void(QWidget *, Reloj::time_point)> alPintar;

private:
    static int &plataforma(int &argc)
    {
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
        return argc;
    }
    // A request the server answers once it has handled every one sent before it.
    static void IdaYVuelta()
    {
        const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (xcb_connection_t *c = x11 ? x11->connection() : nullptr)
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }

    int entregas_ = 0; // expose and update request deliveries under way
    QSet<QWidget *> porPintar_;
    QHash<QWidget *, Reloj::time_point> pintadas_;
};
