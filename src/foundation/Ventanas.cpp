#include "foundation/Ventanas.h"

#include "foundation/Globals.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QLineEdit *Caja_Contrasenia(const char *name)
{
    auto *box = Nombrado(new QLineEdit, name);
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return box;
}

QGridLayout *Rejilla(std::initializer_list<std::pair<QWidget *, QWidget *>> rows, QWidget *parent)
{
    auto *grid = new QGridLayout(parent);
    int row = 0;
    for (const auto &[caption, box] : rows) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    return grid;
}

QHBoxLayout *Fila_Botones(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
}

namespace {

QSize Marco_De(const QWidget *w)
{
    return w->frameGeometry().size() - w->size();
}

bool Sin_Marco(const QSize &marco)
{
    return marco.width() <= 0 && marco.height() <= 0;
}

// What a window's frame adds to its inside: its own once it is shown, else that of a window of
// the program shown, else nothing known.
QSize Marco(const QWidget *window)
{
    if (window->isVisible())
        return Marco_De(window);
    for (const QWidget *otra : QApplication::topLevelWidgets()) {
        if (otra->isVisible() && !(otra->windowType() == Qt::Popup || otra->windowType() == Qt::ToolTip)
            && !Sin_Marco(Marco_De(otra)))
            return Marco_De(otra);
    }
    return {};
}

// Centres a window again once it shows with its frame known, when it was centred before it had
// one: the frame guessed may not be its own (or none could be guessed).
class Centrar_Al_Mostrar : public QObject
{
public:
    static constexpr const char *kNombre = "vortaCentrarAlMostrar";

    Centrar_Al_Mostrar(QWidget *window, const QRect &area) : QObject(window), area_(area)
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
        if ((event->type() == QEvent::Show || event->type() == QEvent::Move) && window->isVisible()
            && !Sin_Marco(Marco_De(window))) {
            window->removeEventFilter(this);
            deleteLater();
            Centrar_En(window, area_);
        }
        return false;
    }

private:
    QRect area_;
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

} // namespace

void Centrar_En(QWidget *window, const QRect &area)
{
    const QSize exterior = window->size() + Marco(window);
    const QPoint centrado(area.x() + (area.width() - exterior.width()) / 2, area.y() + (area.height() - exterior.height()) / 2);
    // move() places a window's frame, not its inside.
    window->move(En_Pantalla(window, centrado, exterior));
    if (!window->isVisible())
        new Centrar_Al_Mostrar(window, area);
}

void Centrar_En_Duenio(QWidget *window)
{
    QWidget *dueno = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    if (!dueno || dueno == window)
        dueno = frmMainInstance.data();
    if (dueno && dueno != window && dueno->isVisible())
        Centrar_En(window, dueno->frameGeometry());
    else
        Centrar_En_Pantalla(window);
}

void Mantener_En_Pantalla(QWidget *window)
{
    const QSize exterior = window->size() + Marco(window);
    const QPoint lugar = En_Pantalla(window, window->frameGeometry().topLeft(), exterior);
    if (lugar != window->frameGeometry().topLeft())
        window->move(lugar);
}

void Centrar_En_Pantalla(QWidget *window)
{
    if (const QScreen *screen = window->screen())
        Centrar_En(window, screen->geometry());
}

void Centrar_Ventana(QWidget *window)
{
    window->adjustSize();
    Centrar_En_Pantalla(window);
}

namespace {

class PulsaConEnter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        static_cast<QPushButton *>(watched)->click();
        return true;
    }
};

} // namespace

void Enter_Pulsa(QPushButton *button)
{
    button->installEventFilter(new PulsaConEnter(button));
}

void Restaurar_Puntero()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool Ventana_De_Qt(QWindow *window)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window)
            return QByteArray(top->metaObject()->className()).startsWith('Q');
    }
    return true;
}
