#pragma once

#include <QString>
#include <QStringList>

// The desktop services the program hands work to: showing a document or a web address with
// the desktop's viewer, and starting another program. Tests install a recording one.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Opens a local file or a web address with the desktop's viewer; false when it could not.
    virtual bool openDocument(const QString &pathOrUrl) = 0;
    // Starts `program` on its own, in a normal window; false when it could not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments) = 0;

    static Desktop &instance();
    // Installs `desktop` (not owned) in place of the real one; nullptr gives it back.
    static void install(Desktop *desktop);
};

// The real desktop.
class SystemDesktop : public Desktop
{
public:
    bool openDocument(const QString &pathOrUrl) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
};
