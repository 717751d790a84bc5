#include "app/frmActualizacion.h"

#include "foundation/Ventanas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>

frmActualizacion::frmActualizacion(QWidget *parent)
    : QProgressDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                                  | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmActualizacion"));
    setWindowTitle(QApplication::applicationName());
    setWindowIcon(QIcon(QStringLiteral(":/iconos/vorta.png")));
    setWindowModality(Qt::ApplicationModal);
    setCancelButton(nullptr);
    setAutoClose(false);
    setAutoReset(false);
    espera_.setInterval(kIntervaloEspera);
    connect(&espera_, &QTimer::timeout, this, &frmActualizacion::Probar);
}

void frmActualizacion::Rotular(const QString &que, int n, int m)
{
    const QSize antes = size();
    setLabelText(QStringLiteral("%1: %2 de %3").arg(que).arg(n).arg(m));
    setRange(0, m);
    setValue(n - 1);
    // A longer text widens it from its left edge: it stays centred.
    if (isVisible() && size() != antes)
        Centrar_Ventana(this);
}

void frmActualizacion::Avance(const QString &que, int n, int m)
{
    Rotular(que, n, m);
    if (!isVisible()) {
        Centrar_Ventana(this);
        show();
    }
    if (pintada_) {
        repaint();
        return;
    }
    // Served as the steps are served, with no loop of its own.
    bool vencida = false;
    QTimer limite;
    limite.setSingleShot(true);
    connect(&limite, &QTimer::timeout, [&vencida] { vencida = true; });
    limite.start(kEsperaPintura);
    while (!pintada_ && !vencida)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void frmActualizacion::paintEvent(QPaintEvent *event)
{
    QProgressDialog::paintEvent(event);
    // Its label paints right after, in this same pass.
    pintada_ = true;
}

void frmActualizacion::Esperar(std::function<bool()> probar)
{
    probar_ = std::move(probar);
    espera_.start();
    // The first look at once, not a whole interval after the window shows.
    QTimer::singleShot(0, this, &frmActualizacion::Probar);
    Centrar_Ventana(this);
    exec();
    espera_.stop();
}

void frmActualizacion::Probar()
{
    if (probando_ || !probar_)
        return;
    probando_ = true;
    const bool hecho = probar_();
    probando_ = false;
    if (hecho)
        accept();
}

void frmActualizacion::reject()
{
}

void frmActualizacion::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
