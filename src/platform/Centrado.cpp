#include "platform/Centrado.h"

#include <QApplication>
#include <QMainWindow>
#include <QMargins>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <functional>

QPointer<QMainWindow> frmMainInstance;

namespace {

// What a window's frame adds around its inside, as far as the window knows it.
QMargins Marco_De(const QWidget *w)
{
    const QRect marco = w->frameGeometry();
    const QRect dentro = w->geometry();
    return {dentro.left() - marco.left(), dentro.top() - marco.top(), marco.right() - dentro.right(),
            marco.bottom() - dentro.bottom()};
}

// Whether the desktop has framed the window: a window shown without a frame yet is one the
// window manager has not taken in.
bool Enmarcada(const QWidget *w)
{
    return w->isVisible() && !Marco_De(w).isNull();
}

// The last frame the desktop gave a window of the program.
QMargins &Ultimo_Marco()
{
    static QMargins marco;
    return marco;
}

// The frame a window not yet framed will have: that of a window of the program the desktop
// framed, or the last one such a window had (the window just closed, the main window not yet
// framed itself), else none known.
QMargins Marco_Supuesto()
{
    for (const QWidget *otra : QApplication::topLevelWidgets()) {
        if (!(otra->windowType() == Qt::Popup || otra->windowType() == Qt::ToolTip) && Enmarcada(otra))
            return Ultimo_Marco() = Marco_De(otra);
    }
    return Ultimo_Marco();
}

using Area = std::function<QRect()>;

void Centrar(QWidget *window, const Area &area);

// Centres a window again once the desktop has framed it, when it was centred before by a frame
// guessed: the frame guessed may not be its own (or none could be guessed). The area is measured
// again then: an owner shown just before the window may have had no frame yet either. A window
// the desktop frames where it stands gets no move: the first time it is drawn, it has its frame.
class Centrar_Al_Enmarcar : public QObject
{
public:
    static constexpr const char *kNombre = "vortaCentrarAlEnmarcar";

    Centrar_Al_Enmarcar(QWidget *window, Area area) : QObject(window), area_(std::move(area))
    {
        // The last centring asked for is the one that counts.
        delete window->findChild<QObject *>(QString::fromLatin1(kNombre), Qt::FindDirectChildrenOnly);
        setObjectName(QString::fromLatin1(kNombre));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(watched);
        const QEvent::Type tipo = event->type();
        if ((tipo == QEvent::Show || tipo == QEvent::Move || tipo == QEvent::Paint) && Enmarcada(window)) {
            window->removeEventFilter(this);
            deleteLater();
            Centrar(window, area_);
        }
        return false;
    }

private:
    Area area_;
};

// The nearest place to `lugar` where a frame of `exterior` stands wholly on the free area of the
// window's screen. Kept from the right and bottom edges first, so that a window larger than the
// screen shows its title bar and its left side.
QPoint En_Pantalla(const QWidget *window, QPoint lugar, const QSize &exterior)
{
    if (const QScreen *screen = window->screen()) {
        const QRect libre = screen->availableGeometry();
        lugar.setX(std::max(libre.left(), std::min(lugar.x(), libre.x() + libre.width() - exterior.width())));
        lugar.setY(std::max(libre.top(), std::min(lugar.y(), libre.y() + libre.height() - exterior.height())));
    }
    return lugar;
}

// Places the window's frame at `lugar`, framed as `marco` says. A window not yet made gets its
// frame placed there by the window manager; a window made and framed is moved by its frame as
// Qt knows it; a window made and not yet framed is placed by its inside, which the window
// manager leaves where it stands and frames around.
void Poner_Marco(QWidget *window, const QPoint &lugar, const QMargins &marco)
{
    if (window->testAttribute(Qt::WA_WState_Created) && !Enmarcada(window))
        window->move(lugar + QPoint(marco.left(), marco.top()));
    else
        window->move(lugar);
}

void Centrar(QWidget *window, const Area &area)
{
    const bool propio = Enmarcada(window);
    const QMargins marco = propio ? (Ultimo_Marco() = Marco_De(window)) : Marco_Supuesto();
    const QSize exterior = window->size().grownBy(marco);
    const QRect en = area();
    const QPoint centrado(en.x() + (en.width() - exterior.width()) / 2, en.y() + (en.height() - exterior.height()) / 2);
    Poner_Marco(window, En_Pantalla(window, centrado, exterior), marco);
    if (!propio)
        new Centrar_Al_Enmarcar(window, area);
}

// The window's screen, whole.
QRect Pantalla(const QWidget *window)
{
    const QScreen *screen = window->screen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

void Centrar_En(QWidget *window, const QRect &area)
{
    Centrar(window, [area] { return area; });
}

void Centrar_En_Duenio(QWidget *window)
{
    QWidget *dueno = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    if (!dueno || dueno == window)
        dueno = frmMainInstance.data();
    if (dueno && dueno != window && dueno->isVisible()) {
        QPointer<QWidget> duenio(dueno);
        Centrar(window, [duenio, window] { return duenio && duenio->isVisible() ? duenio->frameGeometry() : Pantalla(window); });
    } else {
        Centrar_En_Pantalla(window);
    }
}

void Mantener_En_Pantalla(QWidget *window)
{
    const QSize exterior = window->size().grownBy(Enmarcada(window) ? Marco_De(window) : Marco_Supuesto());
    const QPoint lugar = En_Pantalla(window, window->frameGeometry().topLeft(), exterior);
    if (lugar != window->frameGeometry().topLeft())
        window->move(lugar);
}

void Centrar_En_Pantalla(QWidget *window)
{
    if (window->screen())
        Centrar_En(window, Pantalla(window));
}

void Centrar_Ventana(QWidget *window)
{
    window->adjustSize();
    Centrar_En_Pantalla(window);
}
