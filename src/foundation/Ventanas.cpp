/*
 * Builds small pieces of windows and handles application-wide interface state. It provides a
 * masked password box, a two-column grid of caption and box pairs, a right-aligned button row and
 * a filter that clicks a button on Enter. It also clears stacked override cursors and tells
 * whether a native window belongs to a top-level widget whose class name begins with "Q".
 */
#include "foundation/Ventanas.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <QWindow>

QLineEdit *Caja_Contrasenia(const char *name)
{
    auto *box = Nombrado(new QLineEdit, name);
    box->setEchoMode(QLineEdit::Password);
    // The style sheet sets the character echoed in place of each typed one.
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return box;
}

QGridLayout *Rejilla(std::initializer_list<std::pair<QWidget *, QWidget *>> rows, QWidget *parent)
{
    auto *grid = new QGridLayout(parent);
    int row = 0;
    // One grid row per pair, in the order given: caption in column 0, box in column 1.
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
    // The stretch comes first, so the buttons sit at the right end of the row.
    row->addStretch();
    for (QPushButton *button : buttons)
        row->addWidget(button);
    return row;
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
        // The filter is only installed on buttons. Returning true keeps the key press from
        // reaching the button itself.
        static_cast<QPushButton *>(watched)->click();
        return true;
    }
};

} // namespace

void Enter_Pulsa(QPushButton *button)
{
    // The filter is parented to the button and goes with it.
    button->installEventFilter(new PulsaConEnter(button));
}

void Restaurar_Puntero()
{
    // Each setOverrideCursor stacks one cursor, so all are popped until none is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool Ventana_De_Qt(QWindow *window)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window)
            return QByteArray(top->metaObject()->className()).startsWith('Q');
    }
    // A window that no top-level widget owns counts as true.
    return true;
}
