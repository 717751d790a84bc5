// The weighing window's entry fields: the lookup lists, the captions of the active ticket model
// and the entry-field settings, the controlled state of the first-pass tab, the tab switch, the
// copies bars and the key filters of the weight boxes.

#include "weighing/frmPeso.h"

#include "foundation/CDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "platform/Dialogs.h"
#include "platform/RuntimeError.h"
#include "records/frmPENDFILE.h"
#include "records/frmPLANILLA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace {

// One row of captions: the ticket-model item and its label on each tab (-1: none).
struct Caption {
    int item;
    int primera;
    int segunda;
};

constexpr Caption kCaptions[] = {
    {28, 0, 1},   {2, -1, 3},   {3, 4, 4},    {5, 6, 6},    {7, 8, 8},    {8, 9, 9},    {9, 10, 10},
    {10, 11, 11}, {11, 12, 12}, {12, 13, 13}, {13, 14, 14}, {25, 26, 26}, {26, 27, 27}, {27, 28, 28},
    {35, 15, 15}, {36, 16, 16}, {37, 17, 17}, {38, 21, 21}, {39, 22, 22}, {40, 23, 23},
};

// The flags of an aux row: the first character shows the row, the last locks its boxes.
struct AuxFlags {
    bool visible;
    bool locked;
};

AuxFlags auxFlags(int n)
{
    const QString text = Leer_Config(SECCION_GLOBAL, QStringLiteral("A_AUX") + QString::number(n),
                                     n <= 6 ? QStringLiteral("10") : QStringLiteral("00")).toString();
    if (text.isEmpty() || !text.front().isDigit() || !text.back().isDigit() || text.front().unicode() > 127
        || text.back().unicode() > 127)
        throw RuntimeError(QStringLiteral("No coinciden los tipos"), 13);
    return {text.front() != QLatin1Char('0'), text.back() != QLatin1Char('0')};
}

bool shownBy(const QString &key)
{
    return CSng(Leer_Config(SECCION_GLOBAL, key, QStringLiteral("0"))) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Captions and entry-field settings

void frmPeso::cargar_labels()
{
    const QString model = QStringLiteral("Ticket") + Leer_Config(SECCION_GLOBAL, QStringLiteral("ModTicket"), QStringLiteral("1")).toString();
    for (const Caption &c : kCaptions) {
        const QString key = QString::number(c.item) + QStringLiteral("_T");
        if (c.primera >= 0)
            Label_1.value(c.primera)->setText(Texto_Valor(Leer_Config(model, key, 1)));
        Label_2.value(c.segunda)->setText(Texto_Valor(Leer_Config(model, key, 1)));
    }

    if (Nivel_Usuario == QLatin1String("Operador")
        || CSng(Leer_Config(SECCION_GLOBAL, QStringLiteral("TaraManual"), QStringLiteral("0"))) == 0) {
        Check_tara->hide();
        Frame_Tara->hide();
        Check_tara->setChecked(false);
    }
    if (BzaFiscal == 2) {
        Check_tara->show();
        Frame_Tara->show();
        Check_tara->setChecked(true);
        Check_tara->setEnabled(false);
    }

    for (int n = 1; n <= 6; ++n) {
        const AuxFlags f = auxFlags(n);
        Label_1.value(Caption_Aux[size_t(n)])->setVisible(f.visible);
        Text_Aux(n)->setVisible(f.visible);
        Bloquear(Text_Aux(n), f.locked);
        Text_Aux(n)->setText(Leer_Config(SECCION_GLOBAL, QStringLiteral("D_AUX") + QString::number(n), QStringLiteral(" ")).toString());
        Label_2.value(Caption_Aux[size_t(n)])->setVisible(f.visible);
        Bloquear(Text_Aux_2(n), f.locked);
    }
    for (int n = 7; n <= 9; ++n) {
        const AuxFlags f = auxFlags(n);
        Label_1.value(Caption_Aux[size_t(n)])->setVisible(f.visible);
        Text_Aux(n)->setVisible(f.visible);
        Label_2.value(Caption_Aux[size_t(n)])->setVisible(f.visible);
    }

    const bool cuit = shownBy(QStringLiteral("MCUIT"));
    for (QWidget *w : {static_cast<QWidget *>(Label_1.value(9)), static_cast<QWidget *>(Text_CUIT_T),
                       static_cast<QWidget *>(Text_CUIT_R), static_cast<QWidget *>(Text_CUIT_D),
                       static_cast<QWidget *>(Label_2.value(9))})
        w->setVisible(cuit);
    const bool codigos = shownBy(QStringLiteral("MCODIGOS"));
    for (QWidget *w : {static_cast<QWidget *>(Label_1.value(29)), static_cast<QWidget *>(DBC_T_Codigo),
                       static_cast<QWidget *>(DBC_R_Codigo), static_cast<QWidget *>(DBC_D_Codigo),
                       static_cast<QWidget *>(DBC_P_Codigo), static_cast<QWidget *>(Label_2.value(29))})
        w->setVisible(codigos);

    Bloquear(Text_CUIT_T, TBD);
    Bloquear(Text_CUIT_R, CBD);
    Bloquear(Text_CUIT_D, CBD);
    Bloquear(Text_CUIT_T_2, TBD);
    Bloquear(Text_CUIT_R_2, CBD);
    Bloquear(Text_CUIT_D_2, CBD);
}

// ---------------------------------------------------------------------------------------------
// Controlled state of the first-pass tab

void frmPeso::PreControlado(bool Activar)
{
    Es_Controlado = Activar;
    ImageControl->setVisible(Activar);
}

void frmPeso::Controlado(bool Activar)
{
    Es_Controlado = Activar;
    ImageControl->setVisible(Activar);
    for (QComboBox *box : {DBCombo_Patente, DBCombo_Acoplado, DBCombo_Chofer, DBCombo_DNI}) {
        Bloquear(box, Activar);
        Fijar_Fondo(box, Activar ? Color_Boton() : Color_Ventana());
    }
}

// ---------------------------------------------------------------------------------------------
// Tabs, copies and key filters

void frmPeso::tbsOptions_Click()
{
    if (tbsOptions->currentIndex() == 1) {
        picOptions[0]->setEnabled(false);
        picOptions[1]->setEnabled(true);
        PicCamion->hide();
        PicCamion_2->show();
        bool pesoNeto = false;
        try {
            pesoNeto = CSng(Leer_Config(SECCION_CONTROL, QStringLiteral("PesoNeto"), 1)) == 1;
        } catch (const RuntimeError &) {
        }
        Frame1->setVisible(pesoNeto);
    } else {
        picOptions[0]->setEnabled(true);
        picOptions[1]->setEnabled(false);
        PicCamion->show();
        PicCamion_2->hide();
    }
    update();
}

void frmPeso::Label_ticket_2_Change()
{
    tbsOptions->setTabText(1, QStringLiteral("Segunda Pasada") + QStringLiteral(" TICKET : ") + Label_ticket_2->text());
}

void frmPeso::cmdImprimir_Click()
{
    Lista_Abierta = true;
    frmPENDFILE lista(this);
    lista.exec();
}

void frmPeso::cmdImprimir_2_Click()
{
    Lista_Abierta = true;
    frmPLANILLA lista(this);
    lista.exec();
}

void frmPeso::HScroll_copias_Change()
{
    Label_copias->setText(QString::number(HScroll_copias->value()));
}

void frmPeso::HScroll_copias_2_Change()
{
    Label_copias_2->setText(QString::number(HScroll_copias_2->value()));
}

void frmPeso::Tecla_Peso(const QLineEdit *box, int &KeyAscii)
{
    // Enter moves on as Tab does; the box takes digits only.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        focusNextChild();
        return;
    }
    Valida_Tecla(box->text(), KeyAscii, 1);
}

void frmPeso::Text_Tara_KeyPress(int &KeyAscii)
{
    Tecla_Peso(Text_Tara, KeyAscii);
}

void frmPeso::Text_PesoManual_KeyPress(int &KeyAscii)
{
    Tecla_Peso(Text_PesoManual, KeyAscii);
}

bool frmPeso::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == tbsOptions->tabBar()) {
        if (enter) {
            focusNextChild();
            return true;
        }
        return false;
    }
    int KeyAscii = enter ? 13 : Codigo_Tecla(key->text());
    // Tab and Delete are no typed characters: they keep their own work.
    if (KeyAscii == 0 || KeyAscii == '\t' || KeyAscii == 127)
        return false;
    if (watched == Check_tara)
        Check_tara_KeyPress(KeyAscii);
    else if (watched == Text_Tara)
        Text_Tara_KeyPress(KeyAscii);
    else if (watched == Text_PesoManual)
        Text_PesoManual_KeyPress(KeyAscii);
    else
        return false;
    return KeyAscii == 0;
}

// ---------------------------------------------------------------------------------------------
// Lookup lists

void frmPeso::Llena_Listas()
{
    Llena_Lista_Patentes();
    Llena_Lista_Clientes();
    Llena_Lista_Transportes();
    Llena_Lista_Acoplados();
    Llena_Lista_Choferes();
    Llena_Lista_Productos();
}

// The first `columns` columns of every row of a query on the table of `word`, each as a list
// of texts (a Null as the empty text). Failures reach the caller.
QList<QStringList> frmPeso::Leer_Columnas(const QString &word, const QString &sql, int columns)
{
    QList<QStringList> result(columns);
    CDatos datos;
    datos.AbrirBase(DataCS(word));
    datos.AbreRegistro(sql);
    while (!datos.registro.Eof()) {
        for (int i = 0; i < columns; ++i)
            result[i] << Texto_Valor(datos.registro.Fields(i));
        datos.registro.MoveNext();
    }
    datos.CierraRegistro();
    datos.CerrarBase();
    return result;
}

// Empties a list box, its text included, and fills it; a sorted box keeps its entries in
// alphabetical order whatever order they come in.
void frmPeso::Llenar_Lista(QComboBox *box, QStringList entries, bool sorted)
{
    if (sorted)
        std::stable_sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
    box->clear();
    box->addItems(entries);
    box->setEditText(QString());
}

void frmPeso::Llena_Lista_Patentes()
{
    const QString kept = DBCombo_Patente->currentText();
    QString sql;
    QString word;
    if (CInt(Leer_Config(SECCION_CONTROL, QStringLiteral("CtrlModulo"), 1)) != 0) {
        word = QStringLiteral("Controlados");
        sql = QStringLiteral("SELECT PATENTE FROM ") + Tabla_SQL(word);
    } else {
        word = QStringLiteral("Vehiculos");
        sql = QStringLiteral("SELECT DISTINCT PATENTE FROM ") + Tabla_SQL(word);
    }
    const QList<QStringList> rows = Leer_Columnas(word, sql, 1);
    Llenar_Lista(DBCombo_Patente, rows.value(0), true);
    DBCombo_Patente->setEditText(kept);
}

void frmPeso::Llena_Nombres_Codigos(const QString &word, const QList<QComboBox *> &names,
                                    const QList<QComboBox *> &codes)
{
    const QList<QStringList> rows = Leer_Columnas(
        word, QStringLiteral("SELECT CODIGO, NOMBRE FROM ") + Tabla_SQL(word) + QStringLiteral(" ORDER BY CODIGO"), 2);
    for (QComboBox *box : names)
        Llenar_Lista(box, rows.value(1), true);
    for (QComboBox *box : codes)
        Llenar_Lista(box, rows.value(0), false);
}

void frmPeso::Llena_Lista_Clientes()
{
    Llena_Nombres_Codigos(QStringLiteral("Clientes"),
                          {DBCombo_Remitente, DBCombo_Remitente_2, DBCombo_Destinatario, DBCombo_Destinatario_2},
                          {DBC_D_Codigo, DBC_D_Codigo_2, DBC_R_Codigo, DBC_R_Codigo_2});
}

void frmPeso::Llena_Lista_Transportes()
{
    Llena_Nombres_Codigos(QStringLiteral("Transportes"), {DBCombo_Transportista, DBCombo_Transportista_2},
                          {DBC_T_Codigo, DBC_T_Codigo_2});
}

void frmPeso::Llena_Lista_Acoplados()
{
    const QString kept = DBCombo_Acoplado->currentText();
    const QString kept2 = DBCombo_Acoplado_2->currentText();
    const QList<QStringList> rows = Leer_Columnas(
        QStringLiteral("Acoplados"),
        QStringLiteral("SELECT PATENTE FROM ") + Tabla_SQL(QStringLiteral("Acoplados")) + QStringLiteral(" ORDER BY PATENTE"), 1);
    Llenar_Lista(DBCombo_Acoplado, rows.value(0), true);
    Llenar_Lista(DBCombo_Acoplado_2, rows.value(0), true);
    DBCombo_Acoplado->setEditText(kept);
    DBCombo_Acoplado_2->setEditText(kept2);
}

void frmPeso::Llena_Lista_Choferes()
{
    const QString kept = DBCombo_DNI->currentText();
    const QString kept2 = DBCombo_DNI_2->currentText();
    const QList<QStringList> rows = Leer_Columnas(
        QStringLiteral("Choferes"),
        QStringLiteral("SELECT DNI, NOMBRE FROM ") + Tabla_SQL(QStringLiteral("Choferes")) + QStringLiteral(" ORDER BY NOMBRE"), 2);
    for (QComboBox *box : {DBCombo_Chofer, DBCombo_Chofer_2})
        Llenar_Lista(box, rows.value(1), true);
    for (QComboBox *box : {DBCombo_DNI, DBCombo_DNI_2})
        Llenar_Lista(box, rows.value(0), true);
    DBCombo_DNI->setEditText(kept);
    DBCombo_DNI_2->setEditText(kept2);
}

void frmPeso::Llena_Lista_Productos()
{
    Llena_Nombres_Codigos(QStringLiteral("Productos"), {DBCombo_Producto, DBCombo_Producto_2},
                          {DBC_P_Codigo, DBC_P_Codigo_2});
}
