#pragma once

#include <QProgressDialog>
#include <QTimer>
#include <functional>

// The window start-up shows before any other while a database's indexes are brought up to
// date: what is being done and which step of how many is under way. It has no cancel button,
// and neither Escape nor the close box closes it: the program cannot go on before the work is
// done, and a second workstation must not open the database beside it.
class frmActualizacion : public QProgressDialog
{
    Q_OBJECT
public:
    explicit frmActualizacion(QWidget *parent = nullptr);

    // Says "`que`: n de m", the bar at the n - 1 steps done; the window stays centred.
    void Rotular(const QString &que, int n, int m);
    // Rotular, and shows the window painted before step `n` runs: the first time once the
    // window system has shown it (or after kEsperaPintura, when it never does, as for a
    // window hidden from the start), the program's events served meanwhile.
    void Avance(const QString &que, int n, int m);
    // Shows the window, its own loop running, until `probar` gives true; `probar` runs every
    // kIntervaloEspera.
    void Esperar(std::function<bool()> probar);
    // What the wait's timer does (tests call it in place of the timer): the end of the wait
    // once `probar` gives true. A turn of the timer while `probar` still runs does nothing.
    void Probar();

    // Escape does nothing.
    void reject() override;

    static constexpr int kIntervaloEspera = 1000;
    static constexpr int kEsperaPintura = 1000;

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer espera_;
    std::function<bool()> probar_;
    bool probando_ = false;
    bool pintada_ = false;
};
