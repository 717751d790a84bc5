#pragma once

#include "common/Indicador.h"
#include "common/TestDatabase.h"
#include "foundation/Controles.h"
#include "link/PuertoSerie.h"
#include "link/Temporizador.h"
#include "weighing/frmPeso.h"

#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QSignalBlocker>
#include <QString>
#include <functional>

// Puts in the vehicle fields of a window (the weighing window's first pass, the control station)
// the longest values the records keep: names of thirty of the widest letters, codes of ten
// digits, tax numbers of fifteen characters. The fields' own handlers do not hear of them.
template <class Ventana>
void Llenar_Con_Lo_Mas_Largo(Ventana &w)
{
    const struct {
        QList<QWidget *> cajas;
        QString texto;
    } columnas[] = {
        {{w.DBCombo_Transportista, w.DBCombo_Remitente, w.DBCombo_Destinatario}, QString(30, QLatin1Char('W'))},
        {{w.DBCombo_Producto, w.DBCombo_Chofer}, QString(30, QLatin1Char('M'))},
        {{w.DBC_T_Codigo, w.DBC_R_Codigo, w.DBC_D_Codigo, w.DBC_P_Codigo, w.DBCombo_DNI}, QStringLiteral("2147483647")},
        {{w.Text_CUIT_T, w.Text_CUIT_R, w.Text_CUIT_D}, QStringLiteral("30-99999999-999")},
    };
    for (const auto &columna : columnas)
        for (QWidget *caja : columna.cajas) {
            const QSignalBlocker quieta(caja);
            Poner_Texto(caja, columna.texto);
        }
}

// A weighing window on a fresh program folder with a database.
class PesoTest : public DatabaseTest
{
protected:
    void TearDown() override;

    // Writes one setting into the settings file.
    static void ajuste(const QString &key, const QVariant &value, const QString &section = QStringLiteral("Global"));
    // Points serial port `n` at the pseudo-terminal.
    static void puerto(int n, const Pty &pty);
    // Creates the window and runs its load, its lists shown.
    frmPeso *abrir();
    // Waits until the serial port of the scale has raised `events` more receive events.
    bool esperarEventos(PuertoSerie *port, int events, const std::function<void()> &send);

    QPointer<frmPeso> w;
};
