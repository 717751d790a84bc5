#include "foundation/CDatos.h"
#include "foundation/Contador.h"
#include "foundation/ListaPaginada.h"

#include "common/EngineDatabase.h"
#include "common/OtraHerramienta.h"
#include "common/TestDatabase.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>

#include <sqlite3.h>

// What a paged list keeps from one read for the next: the count of its rows, and the places of
// rows it read (its own, a copy's, a row found, a step of learning). Each is kept only while it
// still tells the truth; kept past that, it shows a count or rows other than the list's.
namespace {

class ListaPaginadaSabido : public BothEnginesTest
{
protected:
    // Tickets 1 to n by another tool, their plates empty, tied, accented or plain.
    void Sembrar(int n) const
    {
        Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < %1) "
                                               "INSERT INTO Reporte (TICKET, PATENTE) SELECT n, CASE WHEN n % 6 = 0 "
                                               "THEN NULL WHEN n % 11 = 0 THEN 'Ñandú' ELSE 'P' || (n % 37) END FROM t")
                                    .arg(n));
    }
};

// Where the tickets lie among a list's fields (PostgreSQL names them in small letters).
int Columna_Ticket(ListaPaginada &lista)
{
    return int(lista.Campos().indexOf(QRegularExpression(QStringLiteral("^ticket$"), QRegularExpression::CaseInsensitiveOption)));
}

QList<int> Tickets(const QList<QVariantList> &filas, int columna)
{
    QList<int> tickets;
    for (const QVariantList &fila : filas)
        tickets << fila.value(columna).toInt();
    return tickets;
}

QList<int> Seguidos(int desde, int cuantos)
{
    QList<int> tickets;
    for (int t = desde; t < desde + cuantos; ++t)
        tickets << t;
    return tickets;
}

// Two filters on one column, one after the other, with nothing written between them (a browser
// filtered again): each list shows the count of its own rows, counted on its connection or
// apart, though a count is kept for the same rows while nothing is written (PostgreSQL).
TEST_P(ListaPaginadaSabido, ACountKeptIsTheCountOfTheSameValuesOnly)
{
    // More than a page of each plate, so that a count apart is waited for.
    Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < 160) "
                                           "INSERT INTO Reporte (TICKET, PATENTE) SELECT n, "
                                           "CASE WHEN n <= 70 THEN 'AB123' ELSE 'CD456' END FROM t"));
    Conexion conexion;
    conexion.Open(base->cadena());
    // Other tests' databases on the same server change what a connection sees at any time: a
    // transaction that sees no other's writes sees one state throughout, where a count is kept.
    QSqlQuery transaccion(conexion.db());
    if (GetParam() == Motor::PostgreSQL) {
        ASSERT_TRUE(transaccion.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ")));
    }
    Contador contador;
    const QString seleccion = QStringLiteral("SELECT * FROM reporte WHERE PATENTE = ?");
    for (const bool aparte : {false, true}) {
        SCOPED_TRACE(aparte ? "counted apart" : "counted on the list's connection");
        // One list opened again and again, as a browser's is: it keeps the count it took last.
        ListaPaginada lista;
        if (aparte)
            lista.Contar_Aparte(&contador, base->cadena(), {});
        for (const auto &[patente, cantidad] : {std::pair("AB123", 70), std::pair("CD456", 90), std::pair("AB123", 70)}) {
            lista.Abrir(conexion, seleccion, {QStringLiteral("TICKET")}, {QString::fromLatin1(patente)});
            EXPECT_EQ(lista.RecordCount(), cantidad) << patente;
        }
    }
    if (GetParam() == Motor::PostgreSQL) {
        EXPECT_TRUE(transaccion.exec(QStringLiteral("COMMIT")));
    }
}

// A far page read on a copy of the list (a grid's page read apart) teaches the list where its
// rows lie only while the list is the opening the copy was made of: opened again after another
// workstation deleted ten rows before that page, the rows read on from those places would be
// ten places off.
TEST_P(ListaPaginadaSabido, PlacesACopyOfAnEarlierOpeningReadAreNotLearnt)
{
    Sembrar(2000);
    Conexion conexion;
    conexion.Open(base->cadena());
    Conexion otra;
    otra.Open(base->cadena());
    const QString seleccion = QStringLiteral("SELECT * FROM reporte");
    ListaPaginada lista;
    lista.Abrir(conexion, seleccion, {QStringLiteral("TICKET")});
    ListaPaginada copia;
    copia.Abrir(lista, &otra);
    const int ticket = Columna_Ticket(copia);
    ASSERT_EQ(Tickets(copia.Filas(1000, 1064), ticket), Seguidos(1001, 64));
    const ListaPaginada::Lugares lugares = copia.Lugares_Leidos();

    Otra_Herramienta(*base, QStringLiteral("DELETE FROM Reporte WHERE TICKET <= 10"));
    lista.Abrir(conexion, seleccion, {QStringLiteral("TICKET")});
    lista.Aprender(lugares);
    EXPECT_EQ(Tickets(lista.Filas(1064, 1074), ticket), Seguidos(1075, 10));
}

// A row found ("Buscar") far into the list is learnt at its place: the rows a few places after
// and before it are read on from it, and are those the engine's sort puts at those places.
TEST_P(ListaPaginadaSabido, TheRowsNearARowFoundAreReadOnFromItAtTheirPlaces)
{
    Sembrar(2000);
    Conexion conexion;
    conexion.Open(base->cadena());
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QStringLiteral("TICKET")});
    const int ticket = Columna_Ticket(lista);
    ASSERT_TRUE(lista.Ubicar(QStringLiteral("TICKET = ?"), {1200}));
    ASSERT_EQ(lista.AbsolutePosition(), 1200);
    const Corridas corridas(conexion);
    EXPECT_EQ(Tickets(lista.Filas(1205, 1210), ticket), Seguidos(1206, 5));
    EXPECT_EQ(Tickets(lista.Filas(1190, 1195), ticket), Seguidos(1191, 5));
    EXPECT_EQ(corridas.de(QStringLiteral(") lista ORDER BY")), 0) << "a page was walked to from an end, not read on from the row found";
}

// Counts the rows a SQLite connection's statements hand back and, at the row numbered `hasta`
// (from 1), holds the statement until `plazo` has passed: its engine stops the statement there,
// in the middle, at its next look at the deadline.
class Filas_Leidas
{
public:
    explicit Filas_Leidas(const Conexion &conexion)
        : manejador_(*static_cast<sqlite3 *const *>(conexion.db().driver()->handle().data()))
    {
        sqlite3_trace_v2(manejador_, SQLITE_TRACE_ROW, fila, this);
    }
    ~Filas_Leidas() { sqlite3_trace_v2(manejador_, 0, nullptr, nullptr); }
    Filas_Leidas(const Filas_Leidas &) = delete;
    Filas_Leidas &operator=(const Filas_Leidas &) = delete;

    int leidas = 0;
    int hasta = 0; // none
    QDeadlineTimer plazo;

private:
    static int fila(unsigned, void *yo, void *, void *)
    {
        auto &f = *static_cast<Filas_Leidas *>(yo);
        if (++f.leidas == f.hasta) {
            while (!f.plazo.hasExpired())
                QThread::msleep(quint64(qMax<qint64>(1, f.plazo.remainingTime())));
        }
        return 0;
    }

    sqlite3 *manejador_;
};

// How far a read of one row at places all along the list would walk: what it knows of where its
// rows lie.
QList<int> Recorridos(const ListaPaginada &lista)
{
    QList<int> recorridos;
    for (int lugar = 0; lugar < lista.RecordCount(); lugar += 25)
        recorridos << lista.Recorrido(lugar, lugar + 1);
    return recorridos;
}

// A step of learning whose deadline passes while its statement is still under way, after the row
// it looked for came, keeps nothing of what it read: it says it was stopped and the list knows
// what it knew, so that taken again the step places the row an uncut step places. So for every
// step, the first ones read by an OFFSET, the later ones on from a known row.
TEST_P(ListaPaginadaSabido, AStepStoppedInTheMiddleOfItsStatementKeepsNothing)
{
    if (GetParam() == Motor::PostgreSQL)
        GTEST_SKIP() << "held here at a row through SQLite's own hook; the server stops a statement of its own";
    Sembrar(3000);
    Conexion conexion;
    conexion.Open(base->cadena());
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"),
                Orden_Columna(conexion, QStringLiteral("Reporte"), QStringLiteral("PATENTE")));
    const int paso = 400;
    Filas_Leidas filas(conexion);
    for (int pasos = 0;; ++pasos) {
        ASSERT_LE(pasos, 3000 / paso) << "exploring did not end";
        // The same step taken whole, on a copy: the rows its statements read.
        ListaPaginada entera;
        entera.Abrir(lista);
        filas.leidas = 0;
        filas.hasta = 0;
        if (!entera.Explorar(paso))
            break;
        const QList<int> antes = Recorridos(lista);
        filas.hasta = filas.leidas;
        filas.leidas = 0;
        filas.plazo = QDeadlineTimer(250);
        EXPECT_EQ(lista.Explorar(paso, filas.plazo), ListaPaginada::Paso::Vencido) << pasos;
        EXPECT_EQ(Recorridos(lista), antes) << pasos;
        filas.hasta = 0;
        ASSERT_TRUE(lista.Explorar(paso)) << pasos;
        ASSERT_EQ(Recorridos(lista), Recorridos(entera)) << pasos;
    }
}

VORTA_ON_BOTH_ENGINES(ListaPaginadaSabido);

} // namespace
