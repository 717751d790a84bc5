// Pipelined statements: Conexion::Canalizar sends several statements to a PostgreSQL server in one
// exchange and reads their outcomes.

#include "platform/Enlace.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

using namespace Conexiones;

namespace {

// A value of a PostgreSQL row as Qt's driver types it for a recordset: the types of the
// schema's columns, the rest as text.
QVariant valorTipado(const char *valor, int largo, Oid tipo)
{
    // Wraps the server's bytes without copying them, so `texto` is only valid while the result
    // that owns `valor` is alive; each branch below converts before returning.
    const QByteArray texto = QByteArray::fromRawData(valor, largo);
    switch (tipo) {
    case 16: // bool
        // The server's text form of a Boolean is "t" or "f", so only the first character is looked
        // at.
        return *valor == 't';
    case 20: // int8
        return texto.toLongLong();
    case 21: // int2
    case 23: // int4
        return texto.toInt();
    case 700:  // float4
    case 701:  // float8
    case 1700: // numeric
        return texto.toDouble();
    case 1082: // date
        return QDate::fromString(QLatin1StringView(texto), Qt::ISODate);
    case 1083: // time
        return QTime::fromString(QLatin1StringView(texto), Qt::ISODateWithMs);
    case 1114: // timestamp
        return QDateTime::fromString(QLatin1StringView(texto), Qt::ISODateWithMs);
    default:
        // Any other type, including the server's own types beyond the schema's, reaches the caller
        // as text exactly as sent.
        return QString::fromUtf8(valor, largo);
    }
}

// The text of a statement with libpq's "$1", "$2" ... where it has "?" outside quotes.
QByteArray conNumerales(const QString &sql)
{
    QString texto;
    texto.reserve(sql.size() + 16);
    QChar comilla;
    int n = 0;
    for (const QChar c : sql) {
        // While inside quotes every character is copied unchanged until the same quote closes
        // them; a doubled quote such as 'it''s' closes and reopens at once, so the state stays
        // right.
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            comilla = c;
        } else if (c == QLatin1Char('?')) {
            // Placeholders are numbered in the order they appear: "a = ? AND b = '?'" becomes "a =
            // $1 AND b = '?'".
            texto += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        texto += c;
    }
    return texto.toUtf8();
}

// A bound value as the server reads it in text form; null for NULL.
QByteArray textoParametro(const QVariant &valor)
{
    // A null QByteArray turns into a null pointer when the values are sent, which the server takes
    // as SQL NULL.
    if (valor.isNull() || !valor.isValid())
        return QByteArray();
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
        // Most are whole numbers (weights, codes, zeros): their digits are what 17 significant
        // ones give, without the general conversion's cost.
        const double numero = valor.toDouble();
        if (numero == std::trunc(numero) && std::abs(numero) < 1e15)
            return QByteArray::number(qint64(numero));
        return QByteArray::number(numero, 'g', 17);
    }
    case QMetaType::QDate:
        return valor.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    default:
        return valor.toString().toUtf8();
    }
}

QString textoResultado(const PGresult *r, PGconn *pg)
{
    // Prefers the result's own message and falls back to the connection's when the result has none
    // or is null.
    const QString texto = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pg)).trimmed();
    return texto.isEmpty() ? QString::fromUtf8(PQerrorMessage(pg)).trimmed() : texto;
}

} // namespace

QList<Conexion::Resultado> Conexion::Canalizar(const QList<Sentencia> &sentencias)
{
    db(); // fails unless open
    PGconn *pg = motor() == Motor::PostgreSQL ? enlace_->pg : nullptr;
    if (!pg)
        fallar(QStringLiteral("El controlador PostgreSQL no entrega su conexión"));
    // Every text and value is checked before the pipeline begins, so a rejected one sends nothing
    // at all.
    for (const Sentencia &s : sentencias) {
        Rechazar_Nulo(s.sql);
        Rechazar_Nulos(s.valores);
    }
    const Espera_Servidor espera(enlace_.get());
    leerPendiente(pg);
    if (!PQenterPipelineMode(pg))
        fallar(QString::fromUtf8(PQerrorMessage(pg)).trimmed());
    struct Enviada {
        QByteArray nombre;
        bool nueva = false;
    };
    std::vector<Enviada> enviadas;
    bool enviado = true;
    for (const Sentencia &s : sentencias) {
        Enviada e;
        // Statements already prepared on this connection are reused by name; a new name is taken
        // from the connection's counter even if its prepare later fails.
        const auto it = enlace_->canalizadas.find(s.sql);
        e.nueva = it == enlace_->canalizadas.end();
        e.nombre = e.nueva ? QByteArrayLiteral("vorta_c") + QByteArray::number(++enlace_->nombradas) : it->second;
        if (e.nueva)
            enviado = enviado && PQsendPrepare(pg, e.nombre.constData(), conNumerales(s.sql).constData(), 0, nullptr);
        std::vector<QByteArray> textos;
        std::vector<const char *> valores;
        for (const QVariant &v : s.valores)
            textos.push_back(textoParametro(v));
        for (qsizetype i = 0; i < s.valores.size(); ++i)
            valores.push_back(textos[size_t(i)].isNull() ? nullptr : textos[size_t(i)].constData());
        enviado = enviado
                  && PQsendQueryPrepared(pg, e.nombre.constData(), int(valores.size()), valores.data(), nullptr, nullptr, 0);
        enviadas.push_back(e);
    }
    // Once one send fails, the later sends and the sync are skipped and nothing is read back.
    enviado = enviado && PQpipelineSync(pg);

    QList<Resultado> resultados;
    QString roto;
    QStringList errores; // every error the server sent: a broken connection's cause among them
    // Each command's results end with a null; the sync's own result ends the exchange.
    auto tomar = [&]() -> PGresult * {
        PGresult *r = PQgetResult(pg);
        // libpq reports a null result as a fatal error too, so a lost connection's message is
        // collected here.
        if (PQresultStatus(r) == PGRES_FATAL_ERROR)
            errores << textoResultado(r, pg);
        // Drains the command's remaining results up to its null, so the next call starts on the
        // next command.
        if (r)
            while (PGresult *resto = PQgetResult(pg)) {
                if (PQresultStatus(resto) == PGRES_FATAL_ERROR)
                    errores << textoResultado(resto, pg);
                PQclear(resto);
            }
        return r;
    };
    for (size_t i = 0; enviado && i < enviadas.size() && roto.isEmpty(); ++i) {
        const Sentencia &s = sentencias[qsizetype(i)];
        Resultado resultado;
        if (enviadas[i].nueva) {
            PGresult *r = tomar();
            // Only a prepare that succeeded is remembered, so a failed one is prepared again on
            // the next exchange.
            if (PQresultStatus(r) == PGRES_COMMAND_OK)
                enlace_->canalizadas.emplace(s.sql, enviadas[i].nombre);
            else if (PQresultStatus(r) != PGRES_PIPELINE_ABORTED)
                resultado.error = textoResultado(r, pg);
            PQclear(r);
        }
        PGresult *r = tomar();
        const ExecStatusType estado = PQresultStatus(r);
        // A statement after an earlier failure comes back as pipeline-aborted: it is neither done
        // nor given an error of its own.
        if (estado == PGRES_TUPLES_OK || estado == PGRES_COMMAND_OK) {
            resultado.hecho = true;
            // Commands that report no count give an empty string here, which becomes 0.
            resultado.cambiadas = QByteArray(PQcmdTuples(r)).toInt();
            if (s.textos > 0) {
                resultado.textos.resize(s.textos);
                leerPg(r, resultado.textos, 0, s.listas);
            }
            for (int c = 0; s.tipados && c < PQnfields(r); ++c)
                resultado.columnas << QString::fromUtf8(PQfname(r, c));
            // When the rows go into text lists, none are also kept as QVariant rows.
            for (int f = 0; s.textos == 0 && f < PQntuples(r); ++f) {
                QVariantList fila;
                for (int c = 0; c < PQnfields(r); ++c) {
                    const char *valor = PQgetvalue(r, f, c);
                    const int largo = PQgetlength(r, f, c);
                    if (PQgetisnull(r, f, c))
                        fila << QVariant();
                    else if (s.tipados)
                        fila << valorTipado(valor, largo, PQftype(r, c));
                    else
                        fila << QVariant(QString::fromUtf8(valor, largo));
                }
                resultado.filas << fila;
            }
        } else if (estado != PGRES_PIPELINE_ABORTED && resultado.error.isEmpty()) {
            resultado.error = textoResultado(r, pg);
            // Its table changed shape under it (another tool altered it): prepared anew next time.
            if (qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "0A000") == 0)
                enlace_->canalizadas.erase(s.sql);
        }
        PQclear(r);
        // Checked after each statement, so a connection lost midway stops the reading with the
        // results gathered so far.
        if (PQstatus(pg) != CONNECTION_OK)
            roto = textoResultado(nullptr, pg);
        resultados << resultado;
    }
    // After the last statement the next result must be the sync marker; anything else means the
    // exchange went wrong.
    if (enviado && roto.isEmpty()) {
        PGresult *r = PQgetResult(pg);
        if (PQresultStatus(r) != PGRES_PIPELINE_SYNC)
            roto = textoResultado(r, pg);
        PQclear(r);
    }
    if (!enviado && roto.isEmpty())
        roto = textoResultado(nullptr, pg);
    PQexitPipelineMode(pg);
    // The statements may have begun or ended a transaction, so the flag is read back from the
    // server.
    enTransaccion_ = PQstatus(pg) == CONNECTION_OK && PQtransactionStatus(pg) != PQTRANS_IDLE;
    if (!roto.isEmpty()) {
        espera.Comprobar();
        // What the server said before it went tells why.
        errores << roto;
        // The cause of a broken connection may have been collected already by tomar, so it appears
        // only once.
        errores.removeDuplicates();
        fallar(errores.join(QLatin1Char('\n')));
    }
    return resultados;
}
