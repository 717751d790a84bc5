#pragma once
// What the benchmarks set beside the program: the statements it implies, prepared once on a
// connection held open through the engine's own library, and the timing of the program and
// those statements in turns within one run.
#include "EnTurnos.h"
#include "platform/Conexion.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QStringList>
#include <QString>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>
#include <memory>
#include <string>

// A connection held open through the engine's own library that runs statements, each prepared
// once by its text ("?" marks the parameters, given as text), to the end of their rows: what the
// program's statements cost without the program.
class ConexionDesnuda
{
public:
    explicit ConexionDesnuda(const QString &cs)
    {
        const CadenaConexion c = CadenaConexion::leer(cs);
        if (c.motor == Motor::SQLite) {
            sqlite3_open_v2(c.archivo.toUtf8().constData(), &lite_, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(lite_, 30000);
            return;
        }
        std::string info = "dbname='" + c.base.toStdString() + "'";
        if (!c.servidor.isEmpty())
            info += " host='" + c.servidor.toStdString() + "'";
        if (c.puerto > 0)
            info += " port=" + std::to_string(c.puerto);
        if (!c.usuario.isEmpty())
            info += " user='" + c.usuario.toStdString() + "'";
        if (!c.clave.isEmpty())
            info += " password='" + c.clave.toStdString() + "'";
        pg_ = PQconnectdb(info.c_str());
    }
    ~ConexionDesnuda()
    {
        for (auto &[sql, st] : lites_)
            sqlite3_finalize(st);
        if (lite_)
            sqlite3_close(lite_);
        if (pg_)
            PQfinish(pg_);
    }
    ConexionDesnuda(const ConexionDesnuda &) = delete;
    ConexionDesnuda &operator=(const ConexionDesnuda &) = delete;

    // Runs `sql`; gives the first column of its first row (empty when none) and whether it ran.
    std::pair<QByteArray, bool> ejecutar(const QString &sql, const QList<QByteArray> &valores = {})
    {
        const auto [fila, hecho] = primeraFila(sql, valores);
        return {fila.value(0), hecho};
    }

    // Runs `sql` to the end of its rows; gives its first row, each field as the library gives
    // its text (no fields when it has none), and whether it ran: what a look-up costs.
    std::pair<QByteArrayList, bool> primeraFila(const QString &sql, const QList<QByteArray> &valores = {})
    {
        return lite_ ? primeraLite(sql, valores) : primeraPg(sql, valores);
    }

    // Every row of `sql` (no parameters), as texts by column: what a list read costs.
    QList<QStringList> leer(const QString &sql, int columnas)
    {
        QList<QStringList> filas(columnas);
        if (lite_) {
            sqlite3_stmt *&st = lites_[sql];
            if (!st)
                sqlite3_prepare_v3(lite_, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int i = 0; i < columnas; ++i)
                    filas[i] << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                                  sqlite3_column_bytes(st, i));
            }
            sqlite3_reset(st);
            return filas;
        }
        PGresult *r = PQexec(pg_, sql.toUtf8().constData());
        const int n = PQntuples(r);
        for (int i = 0; i < columnas; ++i) {
            filas[i].reserve(n);
            for (int f = 0; f < n; ++f)
                filas[i] << QString::fromUtf8(PQgetvalue(r, f, i), PQgetlength(r, f, i));
        }
        PQclear(r);
        return filas;
    }

    // Runs `sql` and gives every row, each field as the library gives its text.
    QList<QByteArrayList> filas(const QString &sql)
    {
        QList<QByteArrayList> filas;
        if (lite_) {
            sqlite3_stmt *&st = lites_[sql];
            if (!st)
                sqlite3_prepare_v3(lite_, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                QByteArrayList fila;
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    fila << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
                filas << fila;
            }
            sqlite3_reset(st);
            return filas;
        }
        PGresult *r = PQexec(pg_, sql.toUtf8().constData());
        for (int f = 0; f < PQntuples(r); ++f) {
            QByteArrayList fila;
            for (int c = 0; c < PQnfields(r); ++c)
                fila << QByteArray(PQgetvalue(r, f, c), PQgetlength(r, f, c));
            filas << fila;
        }
        PQclear(r);
        return filas;
    }

    // Runs `sql` (no parameters) and hands each row to `porFila` as it is read: its fields as
    // the library gives their text, a null field as a null view.
    template <typename PorFila>
    void recorrer(const QString &sql, PorFila porFila)
    {
        recorrer(sql, {}, porFila);
    }

    // The same of a statement with parameters ("?", given as text). On PostgreSQL it is
    // prepared once when it has parameters or `preparada` (as the program keeps each statement
    // it runs, planned once), else run as a plain statement.
    template <typename PorFila>
    void recorrer(const QString &sql, const QList<QByteArray> &valores, PorFila porFila, bool preparada = false)
    {
        std::vector<QByteArrayView> campos;
        if (lite_) {
            sqlite3_stmt *&st = lites_[sql];
            if (!st)
                sqlite3_prepare_v3(lite_, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
            for (int i = 0; i < int(valores.size()); ++i)
                sqlite3_bind_text(st, i + 1, valores[i].constData(), int(valores[i].size()), SQLITE_STATIC);
            campos.resize(size_t(sqlite3_column_count(st)));
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < int(campos.size()); ++c) {
                    const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                    campos[size_t(c)] = texto ? QByteArrayView(texto, sqlite3_column_bytes(st, c)) : QByteArrayView();
                }
                porFila(std::as_const(campos));
            }
            sqlite3_reset(st);
            return;
        }
        PGresult *r = nullptr;
        if (valores.isEmpty() && !preparada) {
            r = PQexec(pg_, sql.toUtf8().constData());
        } else {
            prepararPg(sql, false);
            std::vector<const char *> p;
            for (const QByteArray &v : valores)
                p.push_back(v.constData());
            r = PQexecPrepared(pg_, nombresPg_[sql].constData(), int(p.size()), p.data(), nullptr, nullptr, 0);
        }
        campos.resize(size_t(PQnfields(r)));
        for (int f = 0; f < PQntuples(r); ++f) {
            for (int c = 0; c < int(campos.size()); ++c)
                campos[size_t(c)] = PQgetisnull(r, f, c) ? QByteArrayView()
                                                         : QByteArrayView(PQgetvalue(r, f, c), PQgetlength(r, f, c));
            porFila(std::as_const(campos));
        }
        PQclear(r);
    }

    // Runs `sentencias` in order, each with its values, as one exchange with a PostgreSQL server
    // (a pipeline; SQLite has no exchanges and runs them one by one); gives the first column of
    // each one's first row and whether every one ran.
    std::pair<QByteArrayList, bool> juntas(const QList<std::pair<QString, QList<QByteArray>>> &sentencias)
    {
        QByteArrayList primeras;
        bool bien = true;
        if (lite_) {
            for (const auto &[sql, valores] : sentencias) {
                const auto [fila, hecho] = primeraLite(sql, valores);
                primeras << fila.value(0);
                bien = bien && hecho;
            }
            return {primeras, bien};
        }
        PQenterPipelineMode(pg_);
        std::vector<bool> nuevas;
        for (const auto &[sql, valores] : sentencias) {
            const bool nueva = prepararPg(sql, true);
            nuevas.push_back(nueva);
            std::vector<const char *> p;
            for (const QByteArray &v : valores)
                p.push_back(v.constData());
            PQsendQueryPrepared(pg_, nombresPg_[sql].constData(), int(p.size()), p.data(), nullptr, nullptr, 0);
        }
        PQpipelineSync(pg_);
        for (bool nueva : nuevas) {
            for (int resultado = nueva ? 0 : 1; resultado < 2; ++resultado) {
                PGresult *r = PQgetResult(pg_);
                const ExecStatusType estado = PQresultStatus(r);
                bien = bien && (estado == PGRES_TUPLES_OK || estado == PGRES_COMMAND_OK);
                if (resultado == 1)
                    primeras << (estado == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray());
                PQclear(r);
                PQclear(PQgetResult(pg_)); // the end of the statement's results
            }
        }
        PQclear(PQgetResult(pg_)); // the sync
        PQexitPipelineMode(pg_);
        return {primeras, bien};
    }

private:
    // Prepares `sql` once under a name of its own, at once or, `enviar`, sent with the next
    // exchange; gives whether it was new.
    bool prepararPg(const QString &sql, bool enviar)
    {
        auto [it, nueva] = nombresPg_.try_emplace(sql, "d" + QByteArray::number(qulonglong(nombresPg_.size())));
        if (!nueva)
            return false;
        QString texto = sql;
        for (int i = 1; texto.contains(QLatin1Char('?')); ++i)
            texto.replace(texto.indexOf(QLatin1Char('?')), 1, QStringLiteral("$%1").arg(i));
        if (enviar)
            PQsendPrepare(pg_, it->second.constData(), texto.toUtf8().constData(), 0, nullptr);
        else
            PQclear(PQprepare(pg_, it->second.constData(), texto.toUtf8().constData(), 0, nullptr));
        return true;
    }

    std::pair<QByteArrayList, bool> primeraLite(const QString &sql, const QList<QByteArray> &valores)
    {
        sqlite3_stmt *&st = lites_[sql];
        if (!st)
            sqlite3_prepare_v3(lite_, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        for (int i = 0; i < int(valores.size()); ++i)
            sqlite3_bind_text(st, i + 1, valores[i].constData(), int(valores[i].size()), SQLITE_STATIC);
        QByteArrayList primera;
        int r = sqlite3_step(st);
        if (r == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                primera << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                      sqlite3_column_bytes(st, c));
        }
        while (r == SQLITE_ROW)
            r = sqlite3_step(st);
        sqlite3_reset(st);
        return {primera, r == SQLITE_DONE};
    }

    std::pair<QByteArrayList, bool> primeraPg(const QString &sql, const QList<QByteArray> &valores)
    {
        prepararPg(sql, false);
        std::vector<const char *> p;
        for (const QByteArray &v : valores)
            p.push_back(v.constData());
        PGresult *r = PQexecPrepared(pg_, nombresPg_[sql].constData(), int(p.size()), p.data(), nullptr, nullptr, 0);
        const ExecStatusType estado = PQresultStatus(r);
        QByteArrayList primera;
        if (estado == PGRES_TUPLES_OK && PQntuples(r) > 0) {
            for (int c = 0; c < PQnfields(r); ++c)
                primera << QByteArray(PQgetvalue(r, 0, c), PQgetlength(r, 0, c));
        }
        PQclear(r);
        return {primera, estado == PGRES_TUPLES_OK || estado == PGRES_COMMAND_OK};
    }

    sqlite3 *lite_ = nullptr;
    std::map<QString, sqlite3_stmt *> lites_;
    PGconn *pg_ = nullptr;
    std::map<QString, QByteArray> nombresPg_;
};

// The bare statements of the program's writes: the common take of a counter (one UPDATE that
// gives the new value) and the start of a write transaction as the program begins it. A take
// of a ticket also checks that no row of the tables `libreEn` holds the number it takes.
inline QString tomaDesnuda(Motor motor, const QString &tablaGlobal, const QString &igualVariable,
                           const QStringList &libreEn = {})
{
    const QString tipo = motor == Motor::SQLite ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT");
    QString fila = QStringLiteral("ID = (SELECT ID FROM %1 WHERE %2 ORDER BY ID LIMIT 1)").arg(tablaGlobal, igualVariable);
    for (const QString &tabla : libreEn)
        fila += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 WHERE TICKET = CAST(%2.VALOR AS %3))")
                    .arg(tabla, tablaGlobal, tipo);
    return QStringLiteral("UPDATE %1 SET VALOR = CAST(CAST(VALOR AS %2) + 1 AS TEXT) WHERE %3 RETURNING VALOR")
        .arg(tablaGlobal, tipo, fila);
}

inline QString empiezaEscrituraDesnuda(Motor motor)
{
    return motor == Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}
