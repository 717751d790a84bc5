#pragma once

#include "master/VentanaRegistros.h"
#include "weighing/frmAdvertencia.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The drivers window: table Choferes by document number, with the document type and the
// nationality chosen from two lists (or typed after "OTRO" and "OTRA") and kept joined in INFO,
// the sanction box and the due dates of licence, policy and premium receipt.
class frmChoferes : public VentanaRegistros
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

    // Set by an opener before it shows the window: the warning dialog's opening and the
    // record to start on (a new one, or a column and the value it holds).
    bool Llama_Advertencia = false;
    Filtro_Advertencia Filtro;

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

    // Whether the warning dialog's opening is in force (kept by that opening).
    bool Desde_Advertencia = false;

private:
    QLineEdit *Crear_Parte(int indice, const QString &titulo, const QRect &caja, const QPoint &etiqueta);
    QComboBox *Crear_Lista(const char *nombre, const QStringList &entradas, const QRect &caja);
    void Mostrar_Partes(bool edicion);
    void Vaciar_Listas();

    bool tipoLibre_ = false;          // "OTRO" chosen: the document type is typed
    bool nacionalidadLibre_ = false;  // "OTRA" chosen: the nationality is typed
};
