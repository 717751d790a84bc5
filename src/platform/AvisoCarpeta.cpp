#include "platform/AvisoCarpeta.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>
#endif

AvisoCarpeta::~AvisoCarpeta()
{
    dejar();
}

bool AvisoCarpeta::vigilar(const QString &carpeta)
{
    dejar();
#ifdef Q_OS_LINUX
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return false;
    // Reading a file, or writing one through a handle kept open, is not asked for.
    const uint32_t eventos = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB
                             | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    if (inotify_add_watch(fd_, QFile::encodeName(carpeta).constData(), eventos) < 0) {
        dejar();
        return false;
    }
    return true;
#else
    Q_UNUSED(carpeta);
    return false;
#endif
}

void AvisoCarpeta::dejar()
{
#ifdef Q_OS_LINUX
    if (fd_ >= 0)
        ::close(fd_);
#endif
    fd_ = -1;
}

bool AvisoCarpeta::hubo()
{
#ifdef Q_OS_LINUX
    if (fd_ < 0)
        return true;
    // Nearly always nothing is waiting and one read says so. Whatever waits is taken out
    // whole; a watch the system dropped (the folder is gone) leaves every later answer yes.
    alignas(inotify_event) char eventos[4096];
    bool algo = false;
    for (;;) {
        const ssize_t n = ::read(fd_, eventos, sizeof eventos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return algo || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        algo = true;
        for (ssize_t i = 0; i < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(eventos + i);
            if (e->mask & IN_IGNORED) {
                dejar();
                return true;
            }
            i += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
#else
    return true;
#endif
}
