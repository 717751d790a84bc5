#pragma once

#include "platform/Desktop.h"

#include <QStringList>

// A desktop that records what the program asks of it and starts nothing.
class RecordingDesktop : public Desktop
{
public:
    RecordingDesktop() { Desktop::install(this); }
    ~RecordingDesktop() override { Desktop::install(nullptr); }

    bool openDocument(const QString &pathOrUrl) override
    {
        opened << pathOrUrl;
        return openSucceeds;
    }
    bool startProgram(const QString &program, const QStringList &) override
    {
        started << program;
        return startSucceeds;
    }

    QStringList opened;
    QStringList started;
    bool openSucceeds = true;
    bool startSucceeds = true;
};
