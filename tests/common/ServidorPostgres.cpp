/*
 * Runs a private PostgreSQL cluster for tests. The constructor finds the newest installed server
 * binaries, and initdb creates a cluster under the temporary folder. iniciar starts it with
 * pg_ctl, listening only on a Unix socket there; detener stops it, and congelar and reanudar send
 * SIGSTOP or SIGCONT to the postmaster and its direct children. Every external program goes
 * through ejecutar, which runs server binaries as postgres when the test runs as root and records
 * any failure in error_. Congelado freezes a server for its lifetime, and a rescue thread resumes
 * it after kRescate.
 */
#include "common/ServidorPostgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QVersionNumber>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int kPuerto = 5432;

QString carpetaBinarios()
{
    const QDir raiz(QStringLiteral("/usr/lib/postgresql"));
    QString mejor;
    QVersionNumber version;
    for (const QString &v : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QVersionNumber n = QVersionNumber::fromString(v);
        // Keeps the highest version folder that holds bin/pg_ctl: with folders 14 and 16 both
        // holding it, 16 wins. An empty result means none was found.
        if (QFile::exists(raiz.filePath(v + QStringLiteral("/bin/pg_ctl"))) && n > version) {
            version = n;
            mejor = raiz.filePath(v + QStringLiteral("/bin"));
        }
    }
    return mejor;
}

} // namespace

ServidorPostgres::ServidorPostgres() : binarios_(carpetaBinarios())
{
    if (binarios_.isEmpty()) {
        error_ = QStringLiteral("PostgreSQL no está instalado (scripts/deps lo instala)");
        return;
    }
    if (!carpeta_.isValid()) {
        error_ = QStringLiteral("no se pudo crear la carpeta temporal");
        return;
    }
    // As root, initdb runs as postgres through ejecutar, so that user must own the folder; chown
    // itself runs as root because it is not under binarios_.
    if (::geteuid() == 0 && !ejecutar(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), carpeta_.path()}))
        return;
    // With trust authentication the postgres user connects without a password. A failure here
    // leaves error_ set, and iniciar then refuses to start.
    ejecutar(binarios_ + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), carpeta_.filePath(QStringLiteral("data")), QStringLiteral("-U"),
              QStringLiteral("postgres"), QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
              QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")});
}

ServidorPostgres::~ServidorPostgres()
{
    if (enMarcha_)
        detener();
}

bool ServidorPostgres::ejecutar(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Only programs under binarios_ are wrapped in runuser.
    if (::geteuid() == 0 && programa.startsWith(binarios_))
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), programa} + argumentos);
    else
        p.start(programa, argumentos);
    // Waits up to 120 s. A timeout, a crash or a nonzero exit all count as failure, and error_
    // gets the merged output followed by QProcess's error text.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error_ = programa + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()) + p.errorString();
        return false;
    }
    return true;
}

bool ServidorPostgres::iniciar()
{
    // Any earlier failure blocks starting, including a failed stop or a failed signal, since both
    // set error_.
    if (!error_.isEmpty())
        return false;
    // listen_addresses='' turns TCP off, so the socket in the folder is the only way in. fsync and
    // synchronous commit are off, giving up durability that a throwaway cluster does not need.
    const QString opciones = QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' -p %2 "
                                            "-c fsync=off -c synchronous_commit=off")
                                 .arg(carpeta_.path())
                                 .arg(kPuerto);
    // -w waits for the server to accept connections, up to the 60 s given by -t.
    enMarcha_ = ejecutar(binarios_ + QStringLiteral("/pg_ctl"),
                         {QStringLiteral("-D"), carpeta_.filePath(QStringLiteral("data")), QStringLiteral("-l"),
                          carpeta_.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
                          QStringLiteral("60"), QStringLiteral("-o"), opciones, QStringLiteral("start")});
    return enMarcha_;
}

bool ServidorPostgres::detener()
{
    // "fast" ends every session as an administrator's shutdown does.
    const bool ok = ejecutar(binarios_ + QStringLiteral("/pg_ctl"),
                             {QStringLiteral("-D"), carpeta_.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                              QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
    // If the stop failed, the server still counts as running, so the destructor tries to stop it
    // again.
    enMarcha_ = !ok;
    return ok;
}

bool ServidorPostgres::senalar(int senal)
{
    QFile pid(carpeta_.filePath(QStringLiteral("data/postmaster.pid")));
    bool ok = false;
    // The first line of postmaster.pid holds the postmaster's process id.
    const pid_t postmaster = pid.open(QIODevice::ReadOnly) ? pid.readLine().trimmed().toInt(&ok) : 0;
    if (!ok || postmaster <= 0) {
        error_ = QStringLiteral("no se encuentra el proceso del servidor");
        return false;
    }
    // The server first, so that it starts no process meanwhile; then its children.
    QList<pid_t> procesos{postmaster};
    for (const QString &numero : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(numero));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks.
        const QByteArray texto = stat.readAll();
        // Skipping past the last ')' and the blank after it leaves campos[0] as the state and
        // campos[1] as the parent pid. Only direct children of the postmaster are collected.
        const QList<QByteArray> campos = texto.mid(texto.lastIndexOf(')') + 2).split(' ');
        if (campos.size() > 1 && campos[1].toInt() == postmaster)
            procesos << numero.toInt();
    }
    for (const pid_t proceso : procesos)
        if (::kill(proceso, senal) != 0 && proceso == postmaster) {
            error_ = QStringLiteral("no se pudo señalar al servidor");
            return false;
        }
    return true;
}

bool ServidorPostgres::congelar()
{
    return senalar(SIGSTOP);
}

bool ServidorPostgres::reanudar()
{
    return senalar(SIGCONT);
}

QString ServidorPostgres::cadena(const QString &base) const
{
    return QStringLiteral("Provider=PostgreSQL;Server=%1;Port=%2;Database=%3;User Id=postgres")
        .arg(carpeta_.path())
        .arg(kPuerto)
        .arg(base);
}

// ok_ is declared after servidor_, so it is set by congelar before the rescue thread starts.
Congelado::Congelado(ServidorPostgres &servidor) : servidor_(servidor), ok_(servidor.congelar())
{
    rescate_ = std::thread([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate also covers a notify that comes before the wait begins. On timeout the
        // thread resumes the server itself.
        if (!fin_.wait_for(lock, kRescate, [this] { return terminado_; }))
            servidor_.reanudar();
    });
}

Congelado::~Congelado()
{
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        terminado_ = true;
    }
    fin_.notify_one();
    rescate_.join();
    // Resumes the server even if the rescue thread already did; SIGCONT to a process that is not
    // stopped has no effect.
    servidor_.reanudar();
}
