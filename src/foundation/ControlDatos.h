#pragma once

#include "foundation/ListaPaginada.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"

#include <QString>
#include <QVariantList>
#include <QWidget>
#include <exception>
#include <functional>

class Contador;
class Exploracion;

// What a window says of a row the database no longer holds (a copy restored under the window
// without it, or a row another workstation deleted).
inline const QString REGISTRO_AUSENTE = QStringLiteral("El registro ya no está en la base de datos.");
// Throws that failure to the action on such a row.
[[noreturn]] void Fallar_Registro_Ausente();
// Whether `error` is that failure.
bool Es_Registro_Ausente(const std::exception &error);
class QLabel;
class QToolButton;

// The data control of a record window or browser: a connection of its own for as long as the
// window is open, a query, the rows it read, and a bar with four arrows (first, previous, next,
// last) around a caption. Every change of the current row that goes through the control
// raises MoveComplete; the window's handler writes the record counter into the caption.
//
//   Data1->ConnectionString = DataCS("Productos");
//   Data1->RecordSource = "SELECT * FROM productos ORDER BY CODIGO ASC";
//   Data1->Refresh();                 // opens the rows on the first one, raises MoveComplete
//   Data1->Registros().Fields("NOMBRE");
//
// A long list is read a page at a time: with `Orden` set, RecordSource is a SELECT without
// ORDER BY, the rows are sorted by those columns, and Lista() holds the current row.
class ControlDatos : public QWidget
{
    Q_OBJECT
public:
    explicit ControlDatos(const QString &name, QWidget *parent = nullptr);

    QString ConnectionString;
    QString RecordSource;
    QVariantList Valores; // values bound to the "?" of RecordSource
    QStringList Orden;    // set: the rows are read a page at a time in this ascending order
    QString En_Orden;     // with Orden, a condition every row meets that lets the order's index serve
    bool Valores_En_Orden = false; // with Orden, the Valores bound only the order's first term
    // With Orden, the list learns where its rows lie while the window is idle, for a view that
    // opens on a copy of it (the report browser's grid) and jumps far at once.
    bool Explorar_En_Reposo = false;
    // Asked before an arrow moves the rows; false keeps them where they are.
    std::function<bool()> Antes_De_Mover;

    // Opens the connection (again when the connection string changed) and reads the rows of
    // RecordSource, standing on the first. Failures reach the caller (RuntimeError); the
    // previous rows are then gone.
    void Refresh();
    // Refresh without MoveComplete: for a caller that moves the rows before it shows one.
    void Releer();
    // Opens the connection of ConnectionString (again when it changed, or when the database file
    // it opened was replaced under its name), without reading rows.
    void Conectar();
    // Whether the database file the open connection reads was replaced under its name since (a
    // restored copy): the rows read are then those of a file nobody else sees, and nothing
    // written to it lasts. Refresh and Releer read the file the name gives now.
    bool Reemplazada() const;
    // Before a write on the current row: when the file was replaced (Reemplazada), reads the rows
    // again from the file the name gives now and stands on the row whose column `clave` holds
    // what the current row's held. False when that file holds no such row; true, with nothing
    // read, while the file is the one the rows were read from.
    bool Renovar(const QString &clave);
    // The same on the row whose column `clave` holds `valor`: for a window that shows a row the
    // list no longer stands on, or one whose key a restored copy may have given to another row.
    bool Renovar(const QString &clave, const QVariant &valor);
    // Closes the rows and the connection.
    void Cerrar();
    // From the next Refresh on, a list read a page at a time (Orden) is counted on a connection of
    // its own, on a thread of its own, which opens now without being waited for: the first row
    // shows at once, MoveComplete is raised with the count not yet known (Contada false), and
    // CountComplete once it is. MoveLast and the arrows back from the last row need no count
    // either. For a window whose lists may hold many rows.
    void Contar_Aparte();
    // Whether the count of the rows is known; Cantidad waits for it otherwise.
    bool Contada() const;
    // Stops and resumes learning where the list's rows lie, for a view that walks a copy of the
    // list meanwhile (the grid) and learns them itself.
    void Detener_Exploracion();
    void Seguir_Exploracion();

    // Docks the control along the bottom edge of its window, the window's width, as the record
    // windows show it.
    void Al_Pie();

    Recordset &Registros() { return registros_; }
    ListaPaginada &Lista() { return lista_; }
    bool Paginada() const { return !Orden.isEmpty(); }
    const Conexion &Conexion_Datos() const { return conexion_; }
    // The connection the rows are written through, for a transaction that spans them.
    Conexion &Conexion_Datos() { return conexion_; }

    // Moves of the rows that raise MoveComplete; failures of the rows reach the caller.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void SetAbsolutePosition(int posicion);
    bool Bof() const;
    bool Eof() const;
    // Raises MoveComplete after the caller moved the rows itself.
    void Movido();

    // The place of the current row counted from 1; with no current row the rows' marker:
    // -1 for no rows (or a row being added), -2 before the first row, -3 after the last.
    int Posicion() const;
    // The exact number of rows, 0 when none are open.
    int Cantidad() const;
    // Whether a stored row is current; known without the count of a list counted apart.
    bool Hay_Registro() const;

    // The caption as set; the label shows as much of it as fits, cut at its end.
    QString Caption() const;
    void setCaption(const QString &caption);

    QToolButton *cmdPrimero;
    QToolButton *cmdAnterior;
    QToolButton *cmdSiguiente;
    QToolButton *cmdUltimo;
    QLabel *lblCaption;

signals:
    void MoveComplete();
    void CountComplete();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Mostrar_Caption();

    // The arrows: the first and last arrows go to their end; the others stop on the first and
    // the last row instead of leaving the rows. A failure leaves the rows where they are.
    void Flecha(void (ControlDatos::*mover)());
    void Anterior();
    void Siguiente();

    QString caption_;
    Conexion conexion_;
    QString conexionAbierta_;
    Recordset registros_;
    ListaPaginada lista_;
    Exploracion *exploracion_;     // Explorar_En_Reposo
    Contador *contador_ = nullptr; // Contar_Aparte
    bool exploracionDetenida_ = false; // Detener_Exploracion, until Seguir_Exploracion
};
