#pragma once

#include "platform/Recordset.h"

#include "records/Exportacion.h"
#include "records/ListaReporte.h"
#include "tickets/ValoresTicket.h"

#include <QDialog>
#include <QMap>

class ControlDatos;
class ListaPaginada;
class PuertoSerie;
class Etiqueta;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QFrame;
class QPushButton;

// The report browser: the completed weighings one at a time in value labels under their
// captions, with the data control Data1 along the bottom. A double-click on a caption sorts
// the list by its column, one on a value filters it (with Shift held, adding to the
// conditions in force); a double-click on the remarks opens them for editing, and they are
// written when the edit ends. The flags of the weighing follow the shown record.
class frmPLANILLA : public QDialog
{
    Q_OBJECT
public:
    explicit frmPLANILLA(QWidget *parent = nullptr);
    ~frmPLANILLA() override;

    // Loads the window and shows it modally; Rejected without showing when it could not load.
    int exec() override;

    // The list: its conditions, order (Campo_Orden) and description (Filtro_Texto).
    ListaReporte Lista;
    bool Tecla_Shift = false;
    QString Filtro_SQL() const { return Lista.Filtro_SQL(); }

    QMap<int, Etiqueta *> Lbl_Dato;
    QMap<int, QLabel *> Lbl_Campo;
    QLabel *lbl_campo_2_37;
    Etiqueta *Label5;
    QPlainTextEdit *txt_Dato_0;
    QLabel *Label16;
    QLabel *lblPesoManual;
    QLabel *lblPM;
    QLabel *lblPI;
    QLabel *lblCV;
    QLabel *lblCV2;
    QLabel *lblPesoMax;
    QLabel *lblPesoMax2;
    QLabel *lblDiferencia;
    QLabel *lblDiferencia2;
    QPushButton *Cmd_Ticket;
    QPushButton *cmd_Imprimir;
    QPushButton *cmdGrid;
    QPushButton *Cmd_Exportar;
    QPushButton *cmdDetalle;
    QPushButton *cmdDelete;
    ControlDatos *Data1;
    ControlDatos *Data_Reporte_Productos;

    // False (after its message, with Lista_Abierta cleared) when the window cannot open.
    bool Form_Load();
    void Form_Unload();
    void cargar_labels();
    void Data1_MoveComplete();
    // The record counter and the filter in force under the rows, once the rows are counted.
    void Escribir_Contador();
    void Label5_Change();
    void Lbl_Campo_DblClick(int index);
    void Lbl_Dato_DblClick(int index);
    void Lbl_Dato_MouseMove(int index);
    void Form_MouseMove();
    void txt_Dato_DblClick();
    void txt_Dato_LostFocus();
    // Shift: 1 Shift, 2 Ctrl, 4 Alt, added up.
    void Form_KeyDown(int KeyCode, int Shift);
    void Form_KeyUp(int KeyCode, int Shift);

    // Whether the remarks box is open for editing.
    bool Editando_Observaciones() const;

    // ---- Ticket reprint, deletion, product detail and grid ----
    // The label printer's port and the label data of the last reprint.
    PuertoSerie *Comm3;
    Datos_Etiqueta DatosEtiqueta;
    // Prints one copy of the shown weighing's ticket after asking, on the system printer or,
    // with ModoIDAP, on the label printer; a failure shows the printer message.
    void Cmd_Ticket_Click();
    // In any list but the whole table in ticket order, brings that list back; in it, deletes
    // the reports from the first to the shown one with their detail rows, after asking.
    void cmdDelete_Click();
    // The product-detail rows of the shown weighing in a grid window.
    void cmdDetalle_Click();
    // The browser's list in a grid window.
    void cmdGrid_Click();

    // The printed list and the export of the listed weighings, with the export's progress box.
    void cmd_Imprimir_Click();
    void Cmd_Exportar_Click();
    QFrame *CUADRO;
    QProgressBar *BARRA;
    QLabel *Label1;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void Crear_Controles();
    void Conectar_Botones_Registro();
    void Crear_Controles_Listas();
    // After the grid of a copy of the browser's list, opened at place `posicion` on the row
    // whose anchor values are `abierta`, closes: the browser shows the row the grid stands on,
    // unless the grid never moved.
    void Seguir_Grilla(const ListaPaginada &grilla, int posicion, const QVariantList &abierta);
    // Reads the list again in its order and stands on its first row; false after the message
    // when it cannot be read.
    bool Leer_Lista();
    // Reads the list on the browser's connection in its order (ListaReporte::Orden_En).
    void Leer_Con_Orden();
    void Mostrar_Vacio();
    // Light cyan on the values whose fields filter the list, the window's colour on the other
    // values that filter or light up under the mouse.
    void Pintar_Filtrados();
    // Ends an edit of the remarks: writes the text into INFO of the record it belongs to when
    // it changed and locks the box. A failed write is said and keeps the text and the edit
    // open, to be written at the next end of the edit; false then.
    bool Terminar_Edicion();
    // Writes `texto` into INFO of the report of `ticket` (of row `id` when it has none: a row
    // another tool wrote), in whatever file the database's name gives now; gives what to tell
    // the operator when it was not written: no connection, a text no database can hold, a
    // report the database no longer holds, or the database's refusal.
    QString Guardar_Observaciones(const QVariant &id, const QVariant &ticket, const QString &texto);

    // A copy of the database restored under the window (ControlDatos::Renovar): the list is read
    // again from the file its name gives now and shows the report of the shown one's ticket, as
    // that file holds it (the copy may have given its ID to another report).
    // False when that file does not hold it; true, with nothing read, while the file is the one
    // the list was read from.
    bool Renovar();
    // The report shown, read by its key on the browser's connection (renewed first): what the
    // actions on the shown record act on, whatever row the list stands on. Closed when no
    // report is shown; Fallar_Registro_Ausente when the database no longer holds it.
    Recordset Reporte_Mostrado();
    // Reporte_Mostrado for the action `rutina`, which tells the operator why it has no report
    // to act on (and logs it): one the database no longer holds, or a database it cannot read.
    // False then, and when no report is shown.
    bool Leer_Mostrado(Recordset &reporte, const QString &rutina);

    bool descargada_ = true;
    QVariant idMostrado_;     // row key of the record shown
    QVariant ticketMostrado_; // its ticket: the report's own key, which a restored copy keeps
    QString infoMostrada_;    // its remarks as read
    QVariant idEditado_;      // row key of the record whose remarks are being edited
    QVariant ticketEditado_;  // its ticket
    bool terminando_ = false; // an end of the edit is writing (its message takes the focus)
};
