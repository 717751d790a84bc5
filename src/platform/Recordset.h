#pragma once

#include "platform/Conexion.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

// The rows of one query with a current row, as the program's callers use an ADO recordset:
// EOF and BOF, moving, fields by name, adding a row, changing the current row and deleting
// exactly the current row. The rows are read when the recordset opens.
//
// Writing needs a query on one table ("SELECT ... FROM <table> ..."); changing or deleting a
// row that was read also needs the table's surrogate key ID among the columns. A change is
// stored with optimistic locking: the row is written only when the columns being changed
// still hold what was read, else Update fails and the row keeps what the database holds.
// Values read come typed alike on both engines (Booleans as bool, dates as QDate, times as
// QTime, whole numbers as int or qlonglong, other numbers as double), and values written are
// converted to the column's type as the original engine did ("" into a number column
// stores Null; a value that does not fit fails).
//
// Every failure throws RuntimeError (numbers in ErrorDatos).
class Recordset
{
public:
    enum ModoEdicion { SinEdicion = 0, Editando = 1, Agregando = 2 };

    // Runs `sql` with `valores` bound to its "?" placeholders on an open connection. A statement
    // that returns no rows runs and leaves the recordset closed, as ADO does.
    void Open(const QString &sql, const Conexion &conexion, const QVariantList &valores = {});
    // The same for reading a long list once, first row to last: only the current row is held,
    // so the list's length does not weigh on memory. RecordCount counts the rows with a
    // second query; moving back and writing fail. The connection runs nothing else until the
    // list is read or closed: PostgreSQL streams the rows, and another statement would cut them.
    void OpenForwardOnly(const QString &sql, const Conexion &conexion, const QVariantList &valores = {});
    bool IsOpen() const { return abierto_; }
    void Close();

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int RecordCount() const;
    // The 1-based place of the current row among the rows not deleted, as ADO's
    // AbsolutePosition: -2 before the first row, -3 past the last (also on no rows), -1 on a
    // row just deleted or being added.
    int AbsolutePosition() const;
    // Moves to the row at that 1-based place; a place with no row fails.
    void SetAbsolutePosition(int posicion);

    int FieldCount() const;
    QString FieldName(int indice) const;
    // Index of the field of that name without regard to case, -1 when there is none.
    int FieldIndex(const QString &nombre) const;
    QVariant Fields(const QString &nombre) const;
    QVariant Fields(int indice) const;
    // The current row's values as the engine gave them, in the order of the fields: bound to a
    // statement again, they compare equal to what the row held when it was read (or last written
    // through the recordset), whatever it holds now.
    QVariantList Leidos() const;
    // Whether the field holds text (a column of a text type).
    bool EsTexto(const QString &nombre) const;
    // The most characters the field's declared type holds (PostgreSQL's VARCHAR(n)); -1 when
    // it is unbounded or the engine does not keep it (SQLite).
    int Largo(const QString &nombre) const;
    // Sets a field of the current row (starting its change) or of the row being added.
    void SetField(const QString &nombre, const QVariant &valor);

    void AddNew();
    // Stores the row being added or changed; a move or AddNew while a row is being changed
    // stores it first.
    void Update();
    void CancelUpdate();
    // Deletes exactly the current row (by its ID); the position stays on it until a move.
    void Delete();
    ModoEdicion EditMode() const { return modo_; }

    QString Source() const { return sql_; }
    // The table the query reads, empty when it is not one table.
    QString Tabla() const { return tabla_; }

private:
    enum class Tipo { Otro, Texto, Entero16, Entero32, Entero64, Real, Logico, Fecha, Hora, FechaHora };
    struct Fila {
        QVariantList crudo;   // as the driver gave it, for the optimistic check
        QVariantList valores; // typed for callers
        bool borrada = false;
    };

    // Opens through `apertura` (abrir or abrirAvance), keeping why it failed when it does.
    void abrirCon(const std::function<void()> &apertura);
    void abrir(const QString &sql, const Conexion &conexion, const QVariantList &valores);
    void abrirAvance(const QString &sql, const Conexion &conexion, const QVariantList &valores);
    void exigirAbierto() const;
    void exigirFilaActual() const;
    int indiceExigido(const QString &nombre) const;
    QVariant convertirLeido(const QVariant &crudo, Tipo tipo) const;
    QVariant convertirParaEscribir(const QVariant &valor, Tipo tipo, const QString &campo) const;
    void cargarTipos(const class QSqlRecord &registro, const Conexion &conexion);
    void exigirTabla() const;
    // The row the query stands on; `origenes` gives where each field is in the query's row.
    // `conCrudo` keeps the driver's values too, which a row that may be written back needs.
    // `origen` is the query or the row's values as the engine gave them.
    template <typename Origen>
    void leerFila(const Origen &origen, Fila &fila, const QList<int> &origenes, bool conCrudo = true) const;
    QList<int> origenesEn(const class QSqlRecord &registro) const;
    // Where the fields are in the rows of `sql`, a statement the connection keeps (such as an
    // insert's or change's RETURNING *): learned from the query's record at its first run on
    // the connection, then kept beside the statement.
    QList<int> origenesDe(const std::function<class QSqlRecord()> &registro, const QString &sql) const;
    // What a statement's rows are made of: its table, fields, their types and where they are
    // in its rows. Learned once per statement kept on a connection (see Conexion::Anexo).
    struct Forma {
        QString tabla;
        QStringList campos;
        QList<Tipo> tipos;
        QList<int> largos;
        QList<int> origenes;
        QHash<QString, int> indices; // as Recordset::indices_
        // The insert statements written for new rows, by the fields each sets: every row of a
        // pass sets the same fields, and quoting dozens of names again cost more than the row.
        mutable QHash<QList<bool>, QString> altas;
    };
    // `anexo`: where the statement's connection keeps its Forma, null when it is not kept;
    // `registro` gives the query's record when the Forma is not known.
    void abrirConsulta(const std::function<class QSqlRecord()> &registro, const QString &sql, const Conexion &conexion,
                       std::any *anexo);
    void leerSiguiente();
    void exigirRecorrible() const;
    void moverA(int posicion, int paso);
    void almacenarAgregada();
    void llenarIndices() const;
    // The insert of a new row setting the fields `cambiados_` marks.
    QString sentenciaAlta() const;
    void almacenarCambios();

    bool abierto_ = false;
    QString motivoCierre_;    // why the last opening failed
    Conexion::Sesion sesion_; // the opening of the connection the recordset writes through
    Motor motor_ = Motor::Ninguno;
    QString sql_;
    QString tabla_;
    QStringList campos_;
    mutable QHash<QString, int> indices_; // campos_ by upper-case name, made at the first look-up
    std::shared_ptr<const Forma> forma_;  // the kept shape the recordset was opened with, if any
    QList<Tipo> tipos_;
    QList<int> largos_;
    QList<Fila> filas_;
    int pos_ = 0; // -1: BOF, filas_.size(): EOF

    // Read forward only: the open query, where the fields are in its rows, and its row count.
    std::shared_ptr<class QSqlQuery> cursor_;
    QList<int> origenes_;
    int cuenta_ = 0;

    ModoEdicion modo_ = SinEdicion;
    QVariantList edicion_;
    QList<bool> cambiados_;
};

// The one table a query reads ("SELECT ... FROM <table> ..."), empty when it reads no single table.
QString Tabla_De_Consulta(const QString &sql);
// A query without the ORDER BY that ends it, to count its rows: an engine would otherwise read
// every row in that order only to count them. Kept whole when its order is followed by what
// may change the count (LIMIT, OFFSET, FETCH, FOR) or binds a value, or when it has no ORDER BY
// outside parentheses and quotes.
QString Sin_Orden_Final(const QString &sql);
