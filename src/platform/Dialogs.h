#pragma once

#include <QFont>
#include <QString>
#include <optional>

class QAction;
class QMenu;
class QPoint;
class QPrinter;
class QWidget;

// Message-box styles and answers, numbered as the program's messages are written.
namespace Msg {
enum Style : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};
enum Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

inline int buttons(int style)
{
    return style & 0x0F;
}
inline int icon(int style)
{
    return style & 0xF0;
}
inline int defaultButton(int style)
{
    return style & 0xF00;
}
} // namespace Msg

// Every message, input and common dialog of the program goes through one Dialogs object,
// so tests can install a scripted one that records what is asked and answers from a queue.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    virtual int msgBox(const QString &prompt, int style, const QString &title) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) = 0;
    // A chosen path, or the empty text when the user cancelled.
    virtual QString openFileName(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString existingFolder(const QString &title, const QString &folder) = 0;
    virtual bool printerSetup(QPrinter &printer) = 0;
    // Paper, orientation and margins of `printer`; false when the user cancelled.
    virtual bool pageSetup(QPrinter &printer) = 0;
    virtual std::optional<QFont> chooseFont(const QFont &initial) = 0;
    // Pops `menu` up at `globalPos`: the entry chosen, or nullptr when it closed without one.
    virtual QAction *popupMenu(QMenu &menu, const QPoint &globalPos) = 0;

    static Dialogs &instance();
    // Installs `dialogs` (not owned) in place of the real ones; nullptr gives them back.
    static void install(Dialogs *dialogs);
};

// The real dialogs on the screen.
class ScreenDialogs : public Dialogs
{
public:
    int msgBox(const QString &prompt, int style, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString existingFolder(const QString &title, const QString &folder) override;
    bool printerSetup(QPrinter &printer) override;
    bool pageSetup(QPrinter &printer) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;
    QAction *popupMenu(QMenu &menu, const QPoint &globalPos) override;
};

// Shorthands for the program's message boxes.
int MsgBox(const QString &prompt, int style = Msg::OKOnly, const QString &title = QString());
// The typed text, the empty text on cancel.
QString InputBox(const QString &prompt, const QString &title = QString(), const QString &defaultText = QString());
