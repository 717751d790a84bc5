#pragma once

#include "platform/Centrado.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <functional>

class QGroupBox;
class QPushButton;

// What the filter and search dialogs share: they ask for one value about one column, in a
// frame of 4455 x 2175 twips placed at the top left of a window without control box, which
// stands centred on the window it opens from.
class DialogoCampo : public Centrado_En_Duenio<QDialog>
{
    Q_OBJECT
public:
    int Tipo = 0;  // the kind of value, set before the dialog loads
    QString Campo; // the column, given by the caller; the operator never types it
    bool OK = false;

    // Runs once, before the dialog first shows: before its window is made, so that the window
    // has the size of its kind from the start.
    virtual void Form_Load() = 0;

    void setVisible(bool visible) override;

protected:
    DialogoCampo(const QString &name, const QString &title, QWidget *parent);

    QGroupBox *nuevoMarco(const char *name);
    static QPushButton *nuevoBoton(QWidget *marco, const char *name, const QString &caption, int x);
    // Places `marco` at the top left and makes the window fit it.
    void ajustarA(QGroupBox *marco);

private:
    bool loaded_ = false;
};

// Shows a new dialog D of the kind for the column modally and gives back its result member;
// `preparar` sets what else the dialog needs before it shows.
template <class D, class R>
R Pedir_Dato(const QString &campo, int tipo, R D::*resultado, const std::function<void(D &)> &preparar = {})
{
    QPointer<D> dialog = new D(QApplication::activeWindow());
    dialog->Tipo = tipo;
    dialog->Campo = campo;
    if (preparar)
        preparar(*dialog);
    dialog->exec();
    R valor{};
    if (dialog) {
        valor = (*dialog).*resultado;
        delete dialog;
    }
    return valor;
}
