#include "app/frmActualizacion.h"

#include "foundation/Ventanas.h"

#include <QApplication>
#include <QCloseEvent>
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
    setLabelText(QStringLiteral("%1: %2 de %3").arg(que).arg(n).arg(m));
    setRange(0, m);
    setValue(n - 1);
}

void frmActualizacion::Avance(const QString &que, int n, int m)
{
    Rotular(que, n, m);
    if (!isVisible()) {
        Centrar_Ventana(this);
        show();
    }
    // The step that follows keeps the loop busy: the window paints now.
    QCoreApplication::processEvents();
}

void frmActualizacion::Esperar(std::function<bool()> probar)
{
    probar_ = std::move(probar);
    espera_.start();
    Centrar_Ventana(this);
    exec();
    espera_.stop();
}

void frmActualizacion::Probar()
{
    if (probar_ && probar_())
        accept();
}

void frmActualizacion::reject()
{
}

void frmActualizacion::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
