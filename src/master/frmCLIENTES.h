#pragma once

#include "master/VentanaRegistros.h"

#include <optional>

// The windows of the firms, clients and transport companies: nineteen boxes in one layout, the
// code in box 16, the name in box 0, the remarks in box 15 and the operator row 18; a new firm
// starts in "Argentina" with document kind "80"; the printed list adds the tax number.
class VentanaEmpresas : public VentanaRegistros
{
    Q_OBJECT
protected:
    using VentanaRegistros::VentanaRegistros;

    // With no current record "Editar" does nothing.
    bool Puede_Editar() override;
    // The question names the record's stored name, not the name box's text.
    QString Pregunta_Eliminar() const override;
    void Valores_Nuevos() override;
};

// The firms' fields, order and list, with the operator row and the button row at these tops (twips).
DefinicionVentana Definicion_Empresas(int filaOperador, int filaBotones);

// The clients window: the firms of table Clientes by code. The default client, named by the
// setting CliDefecto, has its name drawn red, asks before an edit and cannot be deleted.
class frmCLIENTES : public VentanaEmpresas
{
    Q_OBJECT
public:
    explicit frmCLIENTES(QWidget *parent = nullptr);

    // The code of the default client read at the last opening; none when the setting holds no
    // 16-bit whole number.
    std::optional<qint16> Cliente_Defecto() const { return cliDefecto_; }
    // Whether the current record is the default client.
    bool Es_Cliente_Defecto() const;

protected:
    void Antes_De_Enlazar() override;
    void Registro_Cambiado() override;
    void Valores_Nuevos() override;
    bool Puede_Editar() override;
    bool Puede_Eliminar() override;

private:
    // The name box red for the default client, in the button-text colour otherwise.
    void Pintar_Nombre(bool defecto);

    std::optional<qint16> cliDefecto_;
};

// The default-client code of a setting's text: a whole number from -32768 to 32767, blanks
// around it allowed; none for anything else.
std::optional<qint16> Codigo_Cliente_Defecto(const QVariant &valor);
