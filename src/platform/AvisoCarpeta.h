#pragma once

#include <QString>

// Tells, without a look at the disk, whether anything happened in a folder since it was last
// asked: an entry created, removed or renamed, a file of it written and closed, its attributes
// or links changed, the folder itself removed or moved. Writes through a handle that stays
// open count only when it is closed, so a file the program keeps open and writes in place
// raises nothing. Where the system cannot watch a folder, every question answers yes.
class AvisoCarpeta
{
public:
    AvisoCarpeta() = default;
    ~AvisoCarpeta();
    AvisoCarpeta(const AvisoCarpeta &) = delete;
    AvisoCarpeta &operator=(const AvisoCarpeta &) = delete;

    // Starts watching `carpeta`, leaving the one watched before. False when it cannot.
    bool vigilar(const QString &carpeta);
    void dejar();

    // True when something may have happened in the folder since the last question or since
    // the watch began.
    bool hubo();

private:
    int fd_ = -1;
};
