#pragma once

#include "master/VentanaDocumentos.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The drivers window: table Choferes by document number, with the document type and the
// nationality chosen from two lists (or typed after "OTRO" and "OTRA") and kept joined in INFO,
// the sanction box and the due dates of licence, policy and premium receipt.
class frmChoferes : public VentanaDocumentos
{
    Q_OBJECT
public:
    static constexpr int kSancionado = 20;

    explicit frmChoferes(QWidget *parent = nullptr);

    QComboBox *DBC_Tipo_7;
    QComboBox *DBC_Nac_6;
    QCheckBox *ChkSancionado;
    QLabel *lblSancionado;
    QLabel *Lbl_Sancionado;

    void DBC_Tipo_7_Click(int index);
    void DBC_Nac_6_Click(int index);

protected:
    bool Puede_Editar() override;
    void Valores_Nuevos() override;
    bool Validar() override;
    void Completar_Registro() override;
    QString Pregunta_Eliminar() const override;
    void Registro_Cambiado() override;
    void Al_Cambiar_Modo(bool edicion) override;
    void Al_Ubicar_Textos() override;

private:
    QLineEdit *Crear_Parte(int indice, const QString &titulo, const QRect &caja, const QPoint &etiqueta);
    QComboBox *Crear_Lista(const char *nombre, const QStringList &entradas, const QRect &caja);
    void Mostrar_Partes(bool edicion);
    void Vaciar_Listas();

    bool tipoLibre_ = false;         // "OTRO" chosen: the document type is typed
    bool nacionalidadLibre_ = false; // "OTRA" chosen: the nationality is typed
};
