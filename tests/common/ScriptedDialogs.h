#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Dialogs that record every message and answer from a queue. A message with no answer
// queued fails the running test.
class ScriptedDialogs : public Dialogs
{
public:
    struct Message {
        QString text;
        QString title;
        int style = 0;
    };

    // Queues the answer to the next message box.
    void answer(int reply) { answers_.enqueue(reply); }
    // Queues the text typed into the next input box; nullopt cancels it.
    void type(std::optional<QString> text) { inputs_.enqueue(text); }
    // Queues the path chosen in the next file or folder dialog ("" cancels it).
    void choose(const QString &path) { paths_.enqueue(path); }
    // Queues the font chosen in the next font dialog; nullopt cancels it.
    void font(std::optional<QFont> chosen) { fonts_.enqueue(chosen); }
    // Queues the entry chosen in the next popup menu, by its text ("" closes it without one).
    // The message recorded for a menu holds its visible entries joined by "|".
    void pick(const QString &entry) { menus_.enqueue(entry); }

    const QList<Message> &messages() const { return messages_; }
    // The paths the save dialogs were opened on, in order.
    const QStringList &offered() const { return offered_; }
    QStringList texts() const;
    void clear();
    // Number of queued answers that no message has taken yet.
    qsizetype pending() const { return answers_.size() + inputs_.size() + paths_.size() + fonts_.size() + menus_.size(); }

    int msgBox(const QString &prompt, int style, const QString &title) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &folder, const QString &filter) override;
    QString existingFolder(const QString &title, const QString &folder) override;
    bool printerSetup(QPrinter &printer) override;
    bool pageSetup(QPrinter &printer) override;
    std::optional<QFont> chooseFont(const QFont &initial) override;
    QAction *popupMenu(QMenu &menu, const QPoint &globalPos) override;

private:
    QString nextPath(const QString &title);

    QList<Message> messages_;
    QStringList offered_;
    QQueue<int> answers_;
    QQueue<std::optional<QString>> inputs_;
    QQueue<QString> paths_;
    QQueue<std::optional<QFont>> fonts_;
    QQueue<QString> menus_;
};

// The scripted dialogs that the test main installs for every test.
ScriptedDialogs &scripted();

// Expects the last message shown to have this text, style and title.
void expectLastMessage(const QString &text, int style, const QString &title);
