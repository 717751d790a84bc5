#include "foundation/CDatos.h"
#include "foundation/Contador.h"
#include "foundation/Filtros.h"
#include "foundation/ListaPaginada.h"

#include "common/EngineDatabase.h"
#include "common/OtraHerramienta.h"
#include "common/TestDatabase.h"
#include "platform/RuntimeError.h"
#include "platform/TextoSql.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <mutex>
#include <sqlite3.h>

namespace {

class ListaPaginadaTest : public BothEnginesTest
{
protected:
    // Tickets 1 to n; the plate repeats every 7 rows and is missing on every 10th, so the
    // order has ties and Nulls that only the row key settles.
    void Sembrar(int n) const { Sembrar_Desde(1, n); }
    void Sembrar_Desde(int desde, int hasta) const
    {
        for (int t = desde; t <= hasta; ++t) {
            const QVariant patente =
                t % 10 == 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant(QStringLiteral("P%1").arg(t % 7));
            base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (?, ?)"), {t, patente});
        }
    }

    // The tickets in the engine's own order of the whole query, by plate unless told.
    QList<int> Esperados(const QString &condicion, const QVariantList &valores,
                         const QString &orden = QStringLiteral("patente")) const
    {
        Conexion c;
        c.Open(base->cadena());
        QSqlQuery q(c.db());
        Consultar(q,
                  QStringLiteral("SELECT TICKET FROM reporte") + condicion + QStringLiteral(" ORDER BY %1 ASC, id ASC").arg(orden),
                  valores);
        QList<int> tickets;
        while (q.next())
            tickets << q.value(0).toInt();
        return tickets;
    }
};

TEST_P(ListaPaginadaTest, WalksEveryRowOnceInOrderForwardBackwardAndByPlace)
{
    const int n = 3 * ListaPaginada::kTamanioPagina + 5;
    Sembrar(n);
    struct Caso {
        const char *que;
        QString condicion;
        QVariantList valores;
    };
    const Caso casos[] = {
        {"every row", QString(), {}},
        {"a bound range", QStringLiteral(" WHERE (TICKET BETWEEN ? AND ?)"), {10, 150}},
        {"no row", QStringLiteral(" WHERE (TICKET > ?)"), {n}},
    };
    Conexion conexion;
    conexion.Open(base->cadena());
    for (const Caso &c : casos) {
        const QList<int> esperados = Esperados(c.condicion, c.valores);
        ListaPaginada lista;
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte") + c.condicion, {QStringLiteral("PATENTE")}, c.valores);
        ASSERT_EQ(lista.RecordCount(), esperados.size()) << c.que;

        QList<int> adelante;
        for (lista.MoveFirst(); !lista.Eof(); lista.MoveNext())
            adelante << lista.Fields(QStringLiteral("TICKET")).toInt();
        EXPECT_EQ(adelante, esperados) << c.que;

        QList<int> atras;
        for (lista.MoveLast(); !lista.Bof(); lista.MovePrevious())
            atras.prepend(lista.Fields(QStringLiteral("TICKET")).toInt());
        EXPECT_EQ(atras, esperados) << c.que;
        EXPECT_EQ(lista.AbsolutePosition(), -2) << c.que;

        const int cantidad = int(esperados.size());
        for (int lugar : {cantidad, 1, cantidad / 2 + 1, ListaPaginada::kTamanioPagina + 1}) {
            if (lugar < 1 || lugar > cantidad)
                continue;
            lista.SetAbsolutePosition(lugar);
            EXPECT_EQ(lista.AbsolutePosition(), lugar) << c.que;
            EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), esperados[lugar - 1]) << c.que << " " << lugar;
        }
        EXPECT_THROW(lista.SetAbsolutePosition(cantidad + 1), RuntimeError) << c.que;
    }
}

TEST_P(ListaPaginadaTest, WrittenRowIsReadAgainOnlyAfterItIsForgotten)
{
    Sembrar(3);
    Conexion conexion;
    conexion.Open(base->cadena());
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QStringLiteral("TICKET")});
    EXPECT_TRUE(lista.Fields(QStringLiteral("INFO")).isNull());
    base->ejecutar(QStringLiteral("UPDATE Reporte SET INFO = 'nuevo' WHERE TICKET = 1"));
    EXPECT_TRUE(lista.Fields(QStringLiteral("INFO")).isNull());
    lista.Olvidar();
    EXPECT_EQ(lista.Fields(QStringLiteral("INFO")).toString(), "nuevo");
    lista.Close();
    EXPECT_THROW(lista.Eof(), RuntimeError);
}

// The browser opens again and again on the connection it holds: its count stays prepared there
// and still counts the rows another tool added since.
TEST_P(ListaPaginadaTest, ACountKeptOnItsConnectionCountsRowsAddedSince)
{
    Sembrar(5);
    Conexion conexion;
    conexion.Open(base->cadena());
    const QString seleccion = QStringLiteral("SELECT * FROM reporte WHERE (TICKET BETWEEN ? AND ?)");
    for (const int cantidad : {5, 7}) {
        if (cantidad == 7)
            Sembrar_Desde(6, 7);
        ListaPaginada lista;
        lista.Abrir(conexion, seleccion, {QStringLiteral("TICKET")}, {1, 100});
        EXPECT_EQ(lista.RecordCount(), cantidad);
        lista.MoveLast();
        EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), cantidad);
    }
    EXPECT_EQ(Preparadas(conexion, QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM reporte")), 1);
}

// A list counted apart stands on its first row while another connection counts its rows: a list
// of more than a page waits for its count only where it needs it, and says once it has it; a
// shorter one is counted by its first page. The rows another tool wrote before the opening are
// counted; an opening closed before its count ends hears nothing of it.
TEST_P(ListaPaginadaTest, AListCountedApartStandsOnItsFirstRowUntilItsCountIsKnown)
{
    const int n = 2 * ListaPaginada::kTamanioPagina + 7;
    Sembrar(n - 3);
    Conexion conexion;
    conexion.Open(base->cadena());
    Sembrar_Desde(n - 2, n); // by another connection, after the list's own opened
    const QString seleccion = QStringLiteral("SELECT * FROM reporte WHERE (TICKET BETWEEN ? AND ?)");
    struct Caso {
        const char *que;
        QVariantList valores;
        bool contada; // at once
    };
    const Caso casos[] = {
        {"more than a page", {1, n}, false},
        {"less than a page", {11, 20}, true},
        {"no row", {n + 1, n + 9}, true},
    };
    Contador contador;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        const QList<int> esperados = Esperados(QStringLiteral(" WHERE (TICKET BETWEEN ? AND ?)"), c.valores);
        int avisos = 0;
        ListaPaginada lista;
        lista.Contar_Aparte(&contador, base->cadena(), [&avisos] { ++avisos; });
        lista.Abrir(conexion, seleccion, {QStringLiteral("PATENTE")}, c.valores);
        EXPECT_EQ(lista.Contada(), c.contada);
        EXPECT_EQ(lista.Vacia(), esperados.isEmpty());
        EXPECT_EQ(lista.Bof(), esperados.isEmpty());
        EXPECT_EQ(lista.Eof(), esperados.isEmpty());
        if (!esperados.isEmpty()) {
            EXPECT_EQ(lista.AbsolutePosition(), 1);
            EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), esperados.first());
            EXPECT_EQ(lista.Contada(), c.contada) << "the first row needs no count";
            lista.MoveLast();
            EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), esperados.last());
        }
        EXPECT_EQ(lista.RecordCount(), esperados.size());
        EXPECT_TRUE(lista.Contada());
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(avisos, c.contada ? 0 : 1);
    }

    // Opened again before its count ends: only the new opening's end is heard.
    int avisos = 0;
    ListaPaginada lista;
    lista.Contar_Aparte(&contador, base->cadena(), [&avisos] { ++avisos; });
    lista.Abrir(conexion, seleccion, {QStringLiteral("PATENTE")}, {1, n});
    lista.Abrir(conexion, seleccion, {QStringLiteral("TICKET")}, {2, n});
    EXPECT_EQ(lista.RecordCount(), n - 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(avisos, 1);
}

// A list counted apart stands on its last row without its count, and walks the last page back
// without it; the count, taken as the list opened, places the rows once it is heard of or a step
// past that page needs it. Another workstation deletes rows among the first, adds one in their
// place and others after the last, before the count is heard of: going back, every row before the one shown comes,
// as the table holds them now, each once and in order.
TEST_P(ListaPaginadaTest, AListCountedApartStandsOnItsLastRowAndWalksBackBeforeItsCountIsKnown)
{
    const int n = 3 * ListaPaginada::kTamanioPagina + 5;
    Conexion conexion;
    conexion.Open(base->cadena());
    Contador contador;
    for (const bool oida : {true, false}) {
        SCOPED_TRACE(oida ? "the count heard of after three steps" : "the count needed by a step past the page");
        base->ejecutar(QStringLiteral("DELETE FROM Reporte"));
        Sembrar(n);
        int avisos = 0;
        ListaPaginada lista;
        lista.Contar_Aparte(&contador, base->cadena(), [&avisos] { ++avisos; });
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QStringLiteral("TICKET")});
        lista.MoveLast();
        EXPECT_FALSE(lista.Contada());
        EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), n);
        // The count has ended on its own connection (counts end in the order asked for); the list
        // has not heard of it.
        contador.Contar(base->cadena(), QStringLiteral("SELECT 1"), {}, nullptr)->Esperar();
        base->ejecutar(QStringLiteral("DELETE FROM Reporte WHERE TICKET IN (30, 31, 32)"));
        Sembrar_Desde(31, 31);
        Sembrar_Desde(n + 1, n + 2);

        QList<int> atras;
        for (int i = 0; i < 3; ++i) {
            lista.MovePrevious();
            atras << lista.Fields(QStringLiteral("TICKET")).toInt();
        }
        EXPECT_EQ(atras, (QList<int>{n - 1, n - 2, n - 3}));
        EXPECT_FALSE(lista.Contada()) << "the last page needs no count";
        if (oida) {
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(lista.Contada());
            EXPECT_EQ(lista.RecordCount(), n);
            EXPECT_EQ(lista.AbsolutePosition(), n - 3);
        }
        for (lista.MovePrevious(); !lista.Bof(); lista.MovePrevious())
            atras << lista.Fields(QStringLiteral("TICKET")).toInt();
        QList<int> esperados = Esperados({}, {}, QStringLiteral("ticket"));
        esperados.erase(std::find(esperados.begin(), esperados.end(), n), esperados.end());
        std::reverse(esperados.begin(), esperados.end());
        EXPECT_EQ(atras, esperados);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(avisos, 1);
    }
}

// Where a count has got to, seen from the test: how many times each name went through marca(name)
// in a statement of either engine's. On SQLite the function is the process's own, on every
// connection opened while this object lives; on PostgreSQL a sequence of the server's for each name.
class Marcas
{
public:
    Marcas(const TestDatabase &base, Motor motor, const QStringList &nombres) : base_(base), motor_(motor)
    {
        if (motor_ == Motor::SQLite) {
            const std::lock_guard<std::mutex> guard(mutex());
            vistas().clear();
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Marcas::registrar));
            return;
        }
        for (const QString &n : nombres)
            base_.ejecutar(QStringLiteral("CREATE SEQUENCE marca_%1").arg(n));
        base_.ejecutar(QStringLiteral("CREATE FUNCTION marca(n text) RETURNS boolean VOLATILE LANGUAGE sql "
                                      "AS $$ SELECT nextval(('marca_' || n)::regclass) > 0 $$"));
    }
    ~Marcas()
    {
        if (motor_ == Motor::SQLite)
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Marcas::registrar));
    }
    Marcas(const Marcas &) = delete;
    Marcas &operator=(const Marcas &) = delete;

    int de(const QString &nombre) const
    {
        if (motor_ == Motor::SQLite) {
            const std::lock_guard<std::mutex> guard(mutex());
            return vistas().value(nombre);
        }
        Conexion c;
        c.Open(base_.cadena());
        QSqlQuery q(c.db());
        Consultar(q, QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM marca_%1").arg(nombre), {});
        return q.next() ? q.value(0).toInt() : -1;
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static QHash<QString, int> &vistas()
    {
        static QHash<QString, int> v;
        return v;
    }
    static void marca(sqlite3_context *ctx, int, sqlite3_value **argv)
    {
        const QString nombre = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
        {
            const std::lock_guard<std::mutex> guard(mutex());
            ++vistas()[nombre];
        }
        sqlite3_result_int(ctx, 1);
    }
    static int registrar(sqlite3 *db, const char **, const void *)
    {
        return sqlite3_create_function_v2(db, "marca", 1, SQLITE_UTF8, nullptr, &Marcas::marca, nullptr, nullptr, nullptr);
    }

    const TestDatabase &base_;
    Motor motor_;
};

// Lists opened anew while their counts wait behind a long one get their counts without waiting
// for it: a count queued for rows no list shows any more is not run, and the long one, once its
// list shows other rows, stops where it is. Another workstation adds rows meanwhile.
TEST_P(ListaPaginadaTest, ACountOfRowsNoLongerShownIsLeftAndTheCountsAfterItComeAtOnce)
{
    constexpr int n = 3000;
    Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < %1) "
                                           "INSERT INTO Reporte (TICKET, PATENTE) SELECT i, 'P' || (i % 7) FROM g")
                                .arg(n));
    // As many rows as the server knows of: the first page is read by the order's index.
    if (GetParam() == Motor::PostgreSQL)
        base->ejecutar(QStringLiteral("ANALYZE Reporte"));
    const Marcas marcas(*base, GetParam(), {QStringLiteral("entra"), QStringLiteral("sale"), QStringLiteral("dejada")});
    // The connections from here on know marca().
    Conexion::CerrarInactivas(std::chrono::milliseconds(0));
    Conexion conexion;
    conexion.Open(base->cadena());
    // One row far past the first page holds its count for seconds (a PostgreSQL statement within
    // the connection's limit of 10 s without an answer); the first page is read without it.
    const QString largo = GetParam() == Motor::PostgreSQL
                              ? QStringLiteral("(SELECT true FROM pg_sleep(8))")
                              : QStringLiteral("(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < 200000000) SELECT COUNT(*) > 0 FROM n)");
    const QString lenta = QStringLiteral("SELECT * FROM reporte WHERE (TICKET <> %1 OR (marca('entra') AND %2 AND marca('sale')))")
                              .arg(n - 100)
                              .arg(largo);
    Contador contador;
    ListaPaginada primera;
    ListaPaginada segunda;
    primera.Contar_Aparte(&contador, base->cadena(), {});
    segunda.Contar_Aparte(&contador, base->cadena(), {});
    primera.Abrir(conexion, lenta, {QStringLiteral("TICKET")});
    ASSERT_FALSE(primera.Contada());
    // Its count has reached that row.
    const QDeadlineTimer tope(std::chrono::seconds(60));
    while (marcas.de(QStringLiteral("entra")) == 0 && !tope.hasExpired())
        QThread::msleep(1);
    ASSERT_EQ(marcas.de(QStringLiteral("entra")), 1);

    // Queued behind it, and left before it begins.
    segunda.Abrir(conexion, QStringLiteral("SELECT * FROM reporte WHERE (marca('dejada'))"), {QStringLiteral("TICKET")});
    const int leidas = marcas.de(QStringLiteral("dejada")); // by its first page, here
    segunda.Abrir(conexion, QStringLiteral("SELECT * FROM reporte WHERE (TICKET BETWEEN ? AND ?)"), {QStringLiteral("TICKET")},
                  {1, 2000});
    // The long count left under way.
    primera.Abrir(conexion, QStringLiteral("SELECT * FROM reporte WHERE (TICKET > ?)"), {QStringLiteral("PATENTE")}, {100});
    EXPECT_EQ(segunda.RecordCount(), 2000);
    EXPECT_EQ(primera.RecordCount(), n - 100);
    EXPECT_EQ(marcas.de(QStringLiteral("dejada")), leidas) << "a count no list waited for any more was run";
    EXPECT_EQ(marcas.de(QStringLiteral("sale")), 0) << "a count no list waited for any more ran on";

    // Another workstation adds rows, which nothing holds up any more; the counting connection,
    // whose count was stopped, counts them.
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (%1, 'P1'), (%2, 'P2')").arg(n + 1).arg(n + 2));
    primera.Abrir(conexion, QStringLiteral("SELECT * FROM reporte WHERE (TICKET > ?)"), {QStringLiteral("TICKET")}, {100});
    EXPECT_EQ(primera.RecordCount(), n + 2 - 100);
}

// The browser read again in another order (a double click on a caption) counts its rows again
// on PostgreSQL only when the database may have changed: rows another tool added, rows its own
// connection wrote in a transaction under way, and the rows of that transaction rolled back are
// all counted; within one snapshot, where nothing can change, the count is kept.
TEST_P(ListaPaginadaTest, TheSameRowsInAnotherOrderAreCountedAgainOnlyWhenWritten)
{
    Sembrar(5);
    Conexion conexion;
    conexion.Open(base->cadena());
    const Corridas corridas(conexion);
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM reporte) lista");
    ListaPaginada lista;
    const auto contar = [&](const char *columna) {
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QString::fromLatin1(columna)});
        lista.MoveLast();
        return std::pair(lista.RecordCount(), lista.Fields(QStringLiteral("ID")).isNull());
    };
    EXPECT_EQ(contar("TICKET"), std::pair(5, false));
    int antes = corridas.de(cuenta);
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (6, 'P6')"));
    EXPECT_EQ(contar("PATENTE"), std::pair(6, false));
    EXPECT_EQ(corridas.de(cuenta), antes + 1);
    conexion.BeginTrans();
    conexion.Execute(QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (7, 'P7')"));
    antes = corridas.de(cuenta);
    EXPECT_EQ(contar("PATENTE"), std::pair(7, false));
    EXPECT_EQ(contar("TICKET"), std::pair(7, false));
    EXPECT_EQ(corridas.de(cuenta), antes + 2);
    conexion.RollbackTrans();
    EXPECT_EQ(contar("PATENTE"), std::pair(6, false));
    EXPECT_EQ(corridas.de(cuenta), antes + 3);
    if (GetParam() != Motor::PostgreSQL)
        return;
    // Other tests' databases on the same server change the snapshot at any time: one that stays
    // is that of a transaction that sees no other's writes.
    QSqlQuery q(conexion.db());
    ASSERT_TRUE(q.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ")));
    EXPECT_EQ(contar("TICKET"), std::pair(6, false));
    antes = corridas.de(cuenta);
    EXPECT_EQ(contar("PATENTE"), std::pair(6, false));
    EXPECT_EQ(corridas.de(cuenta), antes) << "the same rows in another order were counted again";
    ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
}

// PostgreSQL reads a list's counts and pages in one server process, and the connection, lent to
// other windows afterwards, keeps the setting it had, whatever it was.
TEST_P(ListaPaginadaTest, AListLeavesItsConnectionsSettingsAsTheyWere)
{
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "parallel workers and kept plans are PostgreSQL's";
    // Rows by another tool: enough for a page to be read on from a row read before.
    base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) SELECT g, 'P' || (g % 7) "
                                  "FROM generate_series(1, 2000) g"));
    Conexion conexion;
    conexion.Open(base->cadena());
    QSqlQuery q(conexion.db());
    const auto ajustes = [&q] {
        return q.exec(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather') || ' ' || "
                                     "current_setting('plan_cache_mode')"))
                       && q.next()
                   ? q.value(0).toString()
                   : QString();
    };
    for (const QString &antes : {QStringLiteral("3 force_custom_plan"), QStringLiteral("1 auto")}) {
        const QStringList partes = antes.split(QLatin1Char(' '));
        ASSERT_TRUE(q.exec(QStringLiteral("SET max_parallel_workers_per_gather = ") + partes[0]));
        ASSERT_TRUE(q.exec(QStringLiteral("SET plan_cache_mode = ") + partes[1]));
        ListaPaginada lista;
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QStringLiteral("PATENTE")});
        lista.SetAbsolutePosition(150);
        EXPECT_TRUE(lista.Ubicar(QStringLiteral("TICKET = ?"), {77}));
        EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), 77);
        EXPECT_EQ(ajustes(), antes);
        // Read on from the row of the jump: planned once for every value, then put back.
        lista.SetAbsolutePosition(1000);
        EXPECT_FALSE(lista.Fields(QStringLiteral("TICKET")).isNull());
        const int tickets = int(lista.Filas(1100, 1100 + ListaPaginada::kTamanioPagina).size());
        EXPECT_EQ(tickets, ListaPaginada::kTamanioPagina);
        EXPECT_EQ(ajustes(), antes);
    }
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT sum(generic_plans) FROM pg_prepared_statements "
                                      "WHERE statement LIKE '%ancla AS (SELECT%'")));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
}

// The browser's opening on PostgreSQL: the row it shows first is read by a statement the server
// keeps one plan for (a LIMIT given as a value had it planned anew at every opening).
TEST_P(ListaPaginadaTest, TheFirstRowShownIsReadWithAPlanTheServerKeeps)
{
    if (GetParam() != Motor::PostgreSQL)
        GTEST_SKIP() << "SQLite keeps no plans apart from its statements";
    // Enough rows for the server to weigh a plan for "some" of them against one for one row.
    base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET) SELECT g FROM generate_series(1, 5000) g"));
    base->ejecutar(QStringLiteral("ANALYZE reporte"));
    Conexion conexion;
    conexion.Open(base->cadena());
    for (int vez = 0; vez < 8; ++vez) {
        ListaPaginada lista;
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QStringLiteral("TICKET")});
        lista.MoveLast();
        EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), 5000);
    }
    QSqlQuery q(conexion.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT generic_plans, custom_plans FROM pg_prepared_statements "
                                      "WHERE statement LIKE '%ORDER BY%'")));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0) << "custom plans: " << q.value(1).toInt();
}

// A jump reads only the row it shows: a neighbour changed by another tool after the jump is
// seen when the arrows step onto it, and steps across page boundaries keep the order.
TEST_P(ListaPaginadaTest, AJumpReadsItsRowAloneAndTheArrowsReadOnFromIt)
{
    const int n = 2 * ListaPaginada::kTamanioPagina + 3;
    Sembrar(n);
    Conexion conexion;
    conexion.Open(base->cadena());
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QStringLiteral("TICKET")});
    const int borde = ListaPaginada::kTamanioPagina;
    struct Salto {
        const char *que;
        std::function<void()> saltar;
        int lugar;
        int paso; // +1 the next row, -1 the previous one
    };
    const Salto saltos[] = {
        {"the first row, then the next", [&] { lista.MoveFirst(); }, 1, +1},
        {"the last row, then the previous", [&] { lista.MoveLast(); }, n, -1},
        {"the last row of a page, then the next", [&] { lista.SetAbsolutePosition(borde); }, borde, +1},
        {"the first row of a page, then the previous", [&] { lista.SetAbsolutePosition(borde + 1); }, borde + 1, -1},
        {"a middle row, then the next", [&] { lista.SetAbsolutePosition(borde + 10); }, borde + 10, +1},
    };
    for (const Salto &s : saltos) {
        s.saltar();
        EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), s.lugar) << s.que;
        const int vecino = s.lugar + s.paso;
        base->ejecutar(QStringLiteral("UPDATE Reporte SET INFO = ? WHERE TICKET = ?"), {QString::fromLatin1(s.que), vecino});
        s.paso > 0 ? lista.MoveNext() : lista.MovePrevious();
        EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), vecino) << s.que;
        EXPECT_EQ(lista.Fields(QStringLiteral("INFO")).toString(), QString::fromLatin1(s.que)) << s.que;
        // Stepping on reads the rows in order from the page the step read.
        for (int i = 2; i <= 5 && vecino + i * s.paso >= 1 && vecino + i * s.paso <= n; ++i) {
            s.paso > 0 ? lista.MoveNext() : lista.MovePrevious();
            EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), s.lugar + i * s.paso) << s.que;
        }
    }
}

// A row found is given the place a walk through the list reaches it at, whatever the order:
// an indexed column (counted through its index) with ties, empty values and names that differ
// only in accents or case, some written by another tool; a unique one; a column no index
// starts with; and a text column in Spanish order. The list may have bound values of its own.
TEST_P(ListaPaginadaTest, ARowFoundGetsThePlaceAWalkReachesItAt)
{
    Sembrar(40);
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, T_CODIGO) VALUES "
                                           "(41, 'Ñandú', 2.1), (42, 'ÁLAMO', NULL), (43, 'álamo', 2.1), "
                                           "(44, 'alamo', 0.3), (45, '', NULL), (46, NULL, 0.3), (47, 'P3', 2.1)"));
    base->ejecutar(QStringLiteral("UPDATE Reporte SET T_CODIGO = TICKET % 4 + 0.1 WHERE TICKET <= 40 AND TICKET % 3 <> 0"));
    const Motor motor = GetParam();
    Conexion conexion;
    conexion.Open(base->cadena());
    const struct {
        const char *que;
        QStringList orden;
    } ordenes[] = {
        {"an indexed plate", {QStringLiteral("PATENTE")}},
        {"an indexed plate, quoted", {Identificador(QStringLiteral("PATENTE"))}},
        {"a unique ticket", {QStringLiteral("TICKET")}},
        {"a code no index starts with", {QStringLiteral("T_CODIGO")}},
        {"a plate in Spanish order", Terminos_Orden(QStringLiteral("PATENTE"), true, motor)},
        {"a plate in the browser's order", Orden_Columna(conexion, QStringLiteral("Reporte"), QStringLiteral("PATENTE"))},
    };
    const struct {
        QString condicion;
        QVariantList valores;
    } listas[] = {{QString(), {}}, {QStringLiteral(" WHERE (TICKET BETWEEN ? AND ?)"), {5, 45}}};
    for (const auto &o : ordenes) {
        for (const auto &l : listas) {
            ListaPaginada lista;
            lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte") + l.condicion, o.orden, l.valores);
            QVariantList ids;
            for (lista.MoveFirst(); !lista.Eof(); lista.MoveNext())
                ids << lista.Fields(QStringLiteral("ID"));
            for (int i = 0; i < ids.size(); ++i) {
                ASSERT_TRUE(lista.Ubicar(QStringLiteral("ID = ?"), {ids[i]})) << o.que;
                EXPECT_EQ(lista.AbsolutePosition(), i + 1) << o.que << l.condicion.toStdString() << " row " << i + 1;
                EXPECT_EQ(lista.Fields(QStringLiteral("ID")), ids[i]) << o.que;
            }
        }
    }
}

// Pages far into a list are read on from the nearest row read before, forwards and backwards,
// and hold the rows the engine's own sort puts there: through ties and empty values in any term
// (some written by another tool), across the edge of the empty values of the first term and
// within them, in a text's Spanish order, over two plain terms and in a bound range; and a row
// so read can be written through the list.
TEST_P(ListaPaginadaTest, APageReadOnFromARowReadBeforeHoldsTheRowsOfItsPlaces)
{
    Otra_Herramienta(*base, QStringLiteral(
                                "WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < 4000) "
                                "INSERT INTO Reporte (TICKET, PATENTE, T_CODIGO) SELECT n, "
                                "CASE WHEN n % 4 = 0 THEN NULL WHEN n % 13 = 0 THEN 'Ñandú' WHEN n % 17 = 0 "
                                "THEN 'álamo' WHEN n % 19 = 0 THEN 'ÁLAMO' ELSE 'P' || (n % 7) END, "
                                "CASE WHEN n % 3 = 0 THEN NULL ELSE (n % 5) + 0.1 END FROM t"));
    const QStringList espaniol = [this] {
        Conexion c;
        c.Open(base->cadena());
        return Orden_Columna(c, QStringLiteral("Reporte"), QStringLiteral("PATENTE"));
    }();
    ASSERT_GT(espaniol.size(), 1);
    const struct {
        const char *que;
        QStringList orden;
        QString condicion;
        QVariantList valores;
    } listas[] = {
        {"a plate in the browser's order",
         espaniol,
         {},
         {}},
        {"a code, then a plate", {QStringLiteral("T_CODIGO"), QStringLiteral("PATENTE")}, {}, {}},
        {"a unique ticket, in a range",
         {QStringLiteral("TICKET")},
         QStringLiteral(" WHERE (TICKET BETWEEN ? AND ?)"),
         {30, 3970}},
    };
    // The list runs on the one connection the pool holds, which the count of its statements
    // looks at once the list is done with it.
    const Corridas corridas(base->cadena());
    int caminatas = 0;
    for (const auto &l : listas) {
        QStringList terminos;
        for (const QString &t : l.orden)
            terminos << t + QStringLiteral(" ASC");
        QList<qlonglong> esperados;
        {
            Conexion otra;
            otra.Open(base->cadena());
            QSqlQuery q(otra.db());
            Consultar(q,
                      QStringLiteral("SELECT ID FROM reporte") + l.condicion + QStringLiteral(" ORDER BY ")
                          + terminos.join(QStringLiteral(", ")) + QStringLiteral(", ID ASC"),
                      l.valores);
            while (q.next())
                esperados << q.value(0).toLongLong();
        }
        Conexion conexion;
        conexion.Open(base->cadena());
        ListaPaginada lista;
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte") + l.condicion, l.orden, l.valores);
        ASSERT_EQ(lista.RecordCount(), esperados.size()) << l.que;
        const int id = int(lista.Campos().indexOf(
            QRegularExpression(QStringLiteral("^id$"), QRegularExpression::CaseInsensitiveOption)));
        const int pagina = ListaPaginada::kTamanioPagina;
        // The middle by an OFFSET; then on from there to the other pages, each near one read
        // before and far from either end. The empty first terms lie at the start on SQLite and
        // at the end on PostgreSQL.
        for (const int inicio : {2000, 2200, 2400, 2600, 2800, 2970, 3100, 1800, 1600, 1400, 1200, 1100, 980, 900}) {
            const QList<QVariantList> filas = lista.Filas(inicio, inicio + pagina);
            ASSERT_EQ(filas.size(), pagina) << l.que << " " << inicio;
            for (int i = 0; i < pagina; ++i)
                ASSERT_EQ(filas[i].value(id).toLongLong(), esperados[inicio + i]) << l.que << " place " << inicio + i;
        }
        // A row so reached is written through the list, as a record window writes its row.
        lista.SetAbsolutePosition(1001);
        Recordset &fila = lista.Fila();
        ASSERT_EQ(fila.Fields(QStringLiteral("ID")).toLongLong(), esperados[1000]) << l.que;
        fila.SetField(QStringLiteral("INFO"), QString::fromLatin1(l.que));
        fila.Update();
        lista.Close();
        conexion.Close();
        EXPECT_EQ(base->valor(QStringLiteral("SELECT INFO FROM Reporte WHERE ID = ?"), {esperados[1000]}).toString(),
                  QString::fromLatin1(l.que));
        ++caminatas;
        EXPECT_EQ(corridas.de(QStringLiteral(") lista ORDER BY")), caminatas) << l.que << ": a page was walked to by an OFFSET";
    }
}

// Another workstation changes rows while a list in plate order stands on the last row of a
// page, walked to with the arrows: the next rows are those that followed that row as the list
// read it, wherever the change put it. A change moves the changed row alone, never the rows
// read on from it (from the row as it now stands they came from far off; by an OFFSET, one off).
TEST_P(ListaPaginadaTest, TheRowsAfterARowAnotherWorkstationChangedAreThoseThatFollowedIt)
{
    const int lugar = 10 * ListaPaginada::kTamanioPagina; // ticket 640, the last row of a page
    const struct {
        const char *que;
        QStringList cambios;
        QList<int> siguientes;
    } casos[] = {
        {"its plate renamed to come first",
         {QStringLiteral("UPDATE Reporte SET PATENTE = 'A000' WHERE TICKET = 640")},
         {641, 642, 643}},
        {"it and a row before it deleted, a row added before it",
         {QStringLiteral("DELETE FROM Reporte WHERE TICKET IN (20, 640)"),
          QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (2001, 'A001')")},
         {641, 642, 643}},
        {"its plate renamed to come last, a row after it deleted and one added after it",
         {QStringLiteral("UPDATE Reporte SET PATENTE = 'Z999' WHERE TICKET = 640"),
          QStringLiteral("DELETE FROM Reporte WHERE TICKET = 642"),
          QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (2002, 'B1641A')")},
         {641, 2002, 643}},
    };
    Conexion conexion;
    conexion.Open(base->cadena());
    const QStringList orden = Orden_Columna(conexion, QStringLiteral("Reporte"), QStringLiteral("PATENTE"));
    for (const auto &c : casos) {
        // Tickets 1 to 1500, their plates in ticket order.
        base->ejecutar(QStringLiteral("DELETE FROM Reporte"));
        Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < 1500) "
                                               "INSERT INTO Reporte (TICKET, PATENTE) SELECT n, 'B' || (1000 + n) FROM t"));
        ListaPaginada lista;
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), orden);
        for (int i = 1; i < lugar; ++i) {
            lista.Fields(QStringLiteral("TICKET"));
            lista.MoveNext();
        }
        ASSERT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), lugar) << c.que;
        for (const QString &cambio : c.cambios)
            Otra_Herramienta(*base, cambio);
        QList<int> siguientes;
        for (int i = 0; i < 3; ++i) {
            lista.MoveNext();
            siguientes << lista.Fields(QStringLiteral("TICKET")).toInt();
        }
        EXPECT_EQ(siguientes, c.siguientes) << c.que;
    }
}

// Tickets 1 to 3000 by another tool, their plates empty, tied, accented or plain: an order
// whose parts a read on from a known row all walk.
void Sembrar_Patentes(const TestDatabase &base)
{
    Otra_Herramienta(base, QStringLiteral(
                               "WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < 3000) "
                               "INSERT INTO Reporte (TICKET, PATENTE) SELECT n, CASE WHEN n % 6 = 0 THEN NULL "
                               "WHEN n % 11 = 0 THEN 'Ñandú' ELSE 'P' || (n % 37) END FROM t"));
}

// Learning the rows' places in steps leaves a known row near every place, from which a jump
// anywhere then reads on: the pages hold the rows the engine's own sort puts there, and none
// is walked to by an OFFSET. So for the whole table and for the rows a pattern on the column
// the list is sorted by picks, whose range of the order's index a walk from a row stays in.
TEST_P(ListaPaginadaTest, AListExploredInStepsReadsAJumpAnywhereOnFromARowNearIt)
{
    Sembrar_Patentes(*base);
    Conexion conexion;
    conexion.Open(base->cadena());
    const QStringList orden = Orden_Columna(conexion, QStringLiteral("Reporte"), QStringLiteral("PATENTE"));
    const Condicion patron = Filtro_Texto(QStringLiteral("PATENTE"), QStringLiteral("p*"), conexion.motor());
    struct Caso {
        QString seleccion;
        QVariantList valores;
        int paso;
    };
    for (const Caso &caso : {Caso{QStringLiteral("SELECT * FROM reporte"), {}, 400},
                             Caso{QStringLiteral("SELECT * FROM reporte WHERE ") + patron.sql, patron.valores, 150}}) {
        SCOPED_TRACE(caso.seleccion.toStdString());
        QList<qlonglong> esperados;
        {
            QStringList terminos;
            for (const QString &t : orden)
                terminos << t + QStringLiteral(" ASC");
            Conexion otra;
            otra.Open(base->cadena());
            QSqlQuery q(otra.db());
            Consultar(q, QStringLiteral("SELECT ID FROM (") + caso.seleccion + QStringLiteral(") lista ORDER BY ")
                             + terminos.join(QStringLiteral(", ")) + QStringLiteral(", ID ASC"),
                      caso.valores);
            while (q.next())
                esperados << q.value(0).toLongLong();
        }
        const int n = int(esperados.size());
        ASSERT_GE(n, 7 * caso.paso);
        const Corridas corridas(conexion);
        ListaPaginada lista;
        lista.Abrir(conexion, caso.seleccion, orden, caso.valores, {}, !caso.valores.isEmpty());
        ASSERT_EQ(lista.RecordCount(), n);
        int pasos = 0;
        while (lista.Explorar(caso.paso))
            ASSERT_LE(++pasos, n / caso.paso) << "exploring did not end";
        EXPECT_GE(pasos, n / caso.paso - 2);
        const int caminatas = corridas.de(QStringLiteral(") lista ORDER BY"));

        const int id = int(lista.Campos().indexOf(
            QRegularExpression(QStringLiteral("^id$"), QRegularExpression::CaseInsensitiveOption)));
        const int pagina = ListaPaginada::kTamanioPagina;
        for (const int inicio : {n / 2, n * 7 / 30, n * 23 / 30, n * 37 / 100, n * 63 / 100}) {
            const QList<QVariantList> filas = lista.Filas(inicio, inicio + pagina);
            ASSERT_EQ(filas.size(), pagina) << inicio;
            for (int i = 0; i < pagina; ++i)
                ASSERT_EQ(filas[i].value(id).toLongLong(), esperados[inicio + i]) << "place " << inicio + i;
        }
        for (const int lugar : {1, n / 2 + 1, n}) {
            lista.SetAbsolutePosition(lugar);
            EXPECT_EQ(lista.Fields(QStringLiteral("ID")).toLongLong(), esperados[lugar - 1]) << lugar;
        }
        EXPECT_EQ(corridas.de(QStringLiteral(") lista ORDER BY")), caminatas) << "a jump walked from an end";
        // Only the rows tied with a known row on the first term are counted: those past them are
        // walked once, not counted up to the place and walked again.
        EXPECT_EQ(corridas.de(QStringLiteral("(SELECT k0 FROM ancla) LIMIT")), 0)
            << "the rows a step walked were counted first";
    }

    // Under a condition on another column, a list read on from a row may cost more than by an
    // OFFSET: the engine may walk every row the condition picks.
    ListaPaginada filtrada;
    filtrada.Abrir(conexion, QStringLiteral("SELECT * FROM reporte WHERE TICKET > ?"), orden, {10});
    EXPECT_FALSE(filtrada.Explorar(400));
}

// A step stopped at its deadline learns nothing and leaves the list as it was: taken again, the
// steps place the rows that steps never stopped place, and the current row stays where it was.
TEST_P(ListaPaginadaTest, AStepStoppedAtItsDeadlineLeavesTheListAsItWas)
{
    Sembrar_Patentes(*base);
    Conexion conexion;
    conexion.Open(base->cadena());
    const QStringList orden = Orden_Columna(conexion, QStringLiteral("Reporte"), QStringLiteral("PATENTE"));
    ListaPaginada seguida, cortada;
    seguida.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), orden);
    cortada.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), orden);
    cortada.SetAbsolutePosition(10);
    const QVariant actual = cortada.Fields(QStringLiteral("ID"));
    const int paso = 400;
    for (int pasos = 0;; ++pasos) {
        ASSERT_LE(pasos, 3000 / paso) << "exploring did not end";
        const bool sigue = seguida.Explorar(paso);
        // Once every place lies near a known one, no step is taken to be stopped.
        ASSERT_EQ(cortada.Explorar(paso, QDeadlineTimer(0)), sigue ? ListaPaginada::Paso::Vencido : ListaPaginada::Paso::Final)
            << pasos;
        ASSERT_EQ(cortada.Explorar(paso), sigue) << pasos;
        if (!sigue)
            break;
    }
    EXPECT_EQ(cortada.Fields(QStringLiteral("ID")), actual);
    const Corridas corridas(conexion);
    for (const int inicio : {1500, 700, 2300, 1111}) {
        const QList<QVariantList> filas = cortada.Filas(inicio, inicio + ListaPaginada::kTamanioPagina);
        EXPECT_EQ(filas, seguida.Filas(inicio, inicio + ListaPaginada::kTamanioPagina)) << inicio;
    }
    EXPECT_EQ(corridas.de(QStringLiteral(") lista ORDER BY")), 0) << "a jump walked from an end";
}

// Rows deleted by another tool while a list is explored: the step that finds it so ends the
// exploring, rather than starting it over and over.
TEST_P(ListaPaginadaTest, ExploringAListThatChangedEnds)
{
    Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < 2000) "
                                           "INSERT INTO Reporte (TICKET, PATENTE) SELECT n, 'P' || (n % 50) FROM t"));
    Conexion conexion;
    conexion.Open(base->cadena());
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QStringLiteral("PATENTE")});
    const int paso = 100;
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(lista.Explorar(paso));
    Otra_Herramienta(*base, QStringLiteral("DELETE FROM Reporte WHERE TICKET % 2 = 0"));
    int pasos = 0;
    while (lista.Explorar(paso))
        ASSERT_LE(++pasos, 2000 / paso) << "exploring did not end";
    // Places read afterwards are read anew, as on a list whose rows moved.
    lista.SetAbsolutePosition(1);
    EXPECT_EQ(lista.Fields(QStringLiteral("PATENTE")).toString(), QStringLiteral("P1"));
}

VORTA_ON_BOTH_ENGINES(ListaPaginadaTest);

} // namespace
