#include "foundation/DialogoCampo.h"

#include "foundation/Disenio.h"

#include <QGroupBox>
#include <QPushButton>

using namespace Disenio::Truncado;

namespace {

constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = 4455;
constexpr int kFrameHeight = 2175;
// The window is 500 twips taller than its frame, 425 of them its title bar and border.
constexpr int kClientExtra = 500 - 425;

} // namespace

DialogoCampo::DialogoCampo(const QString &name, const QString &title, QWidget *parent)
    : Centrado_En_Duenio(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(name);
    setWindowTitle(title);
    setFixedWidth(px(kFrameLeft + kFrameWidth + kFrameLeft));
}

QGroupBox *DialogoCampo::nuevoMarco(const char *name)
{
    auto *marco = new QGroupBox(this);
    marco->setObjectName(QLatin1String(name));
    marco->setGeometry(px(kFrameLeft), 0, px(kFrameWidth), px(kFrameHeight));
    return marco;
}

QPushButton *DialogoCampo::nuevoBoton(QWidget *marco, const char *name, const QString &caption, int x)
{
    auto *b = new QPushButton(caption, marco);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 104, 84, 28);
    return b;
}

void DialogoCampo::ajustarA(QGroupBox *marco)
{
    marco->setEnabled(true);
    marco->move(px(kFrameLeft), 0);
    setFixedHeight(marco->height() + px(kClientExtra));
}

void DialogoCampo::setVisible(bool visible)
{
    // A window that changes its fixed size while it is being shown stays black under a window
    // manager that framed it at the first size: the kind sizes the dialog before any of that.
    if (visible && !loaded_) {
        loaded_ = true;
        Form_Load();
    }
    Centrado_En_Duenio::setVisible(visible);
}
