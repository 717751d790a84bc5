#pragma once

#include "master/VentanaRegistros.h"

class QComboBox;

// The operator accounts of table Operarios: name, password and level. The password is kept as
// a salted hash that no box shows; the level is chosen from a list, and only an "Instalador"
// may give, change or delete the level "Instalador". No printed list, no grid, no user stamp.
class frmOperarios : public VentanaRegistros
{
    Q_OBJECT
public:
    explicit frmOperarios(QWidget *parent = nullptr);

    QComboBox *ListaJerarquias;

    // Every key typed into the level list is dropped: a level is only chosen from it.
    void ListaJerarquias_KeyPress(int &KeyAscii);

protected:
    void Al_Abrir() override;
    void Al_Cambiar_Modo(bool edicion) override;
    bool Puede_Editar() override;
    bool Puede_Eliminar() override;
    void Valores_Nuevos() override;
    bool Validar() override;
    void Completar_Registro() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The level rule: false, after its message, when a user who is no "Instalador" acts on an
    // "Instalador" account.
    bool Jerarquia_Permite(const QString &mensaje) const;
    QString Password() const;
};
