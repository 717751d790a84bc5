/*
 * Answers a program's message boxes, input boxes, file, folder, printer and font dialogs and popup
 * menus from queues a test fills beforehand, recording each one shown in `messages_` in call
 * order. A call whose queue is empty records a test failure and answers as if the user declined.
 * Printer, page and font dialogs (when no font is queued) draw on the same path queue as the file
 * dialogs, so their scripted answers interleave in one order. `scripted()` hands out the one
 * shared instance, and `expectLastMessage` checks the latest record.
 */
#include "common/ScriptedDialogs.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

QStringList ScriptedDialogs::texts() const
{
    QStringList list;
    for (const Message &m : messages_)
        list << m.text;
    return list;
}

void ScriptedDialogs::clear()
{
    messages_.clear();
    offered_.clear();
    answers_.clear();
    inputs_.clear();
    paths_.clear();
    fonts_.clear();
    menus_.clear();
}

int ScriptedDialogs::msgBox(const QString &prompt, int style, const QString &title)
{
    messages_.append({prompt, title, style});
    // With nothing queued the test goes on after the failure: an OK-only box answers OK, any other
    // box Cancel.
    if (answers_.isEmpty()) {
        ADD_FAILURE() << "unexpected message: " << prompt.toStdString() << " [" << title.toStdString() << "]";
        return Msg::buttons(style) == Msg::OKOnly ? int(Msg::OK) : int(Msg::Cancel);
    }
    return answers_.dequeue();
}

std::optional<QString> ScriptedDialogs::inputBox(const QString &prompt, const QString &title, const QString &)
{
    // The style field marks the kind of record: -1 an input box, -2 a file, printer, page or font
    // dialog, -3 a popup menu.
    messages_.append({prompt, title, -1});
    if (inputs_.isEmpty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    return inputs_.dequeue();
}

QString ScriptedDialogs::nextPath(const QString &title)
{
    messages_.append({QString(), title, -2});
    if (paths_.isEmpty()) {
        ADD_FAILURE() << "unexpected file dialog: " << title.toStdString();
        return {};
    }
    return paths_.dequeue();
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &, const QString &)
{
    return nextPath(title);
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &folder, const QString &)
{
    // Only save dialogs keep the folder they were offered, so a test can check where saving
    // starts.
    offered_ << folder;
    return nextPath(title);
}

QString ScriptedDialogs::existingFolder(const QString &title, const QString &)
{
    return nextPath(title);
}

bool ScriptedDialogs::printerSetup(QPrinter &)
{
    // A queued empty path counts as a cancelled dialog; any other text as accepted.
    return !nextPath(QStringLiteral("printer")).isEmpty();
}

bool ScriptedDialogs::pageSetup(QPrinter &)
{
    return !nextPath(QStringLiteral("page setup")).isEmpty();
}

std::optional<QFont> ScriptedDialogs::chooseFont(const QFont &initial)
{
    // Queued fonts go first; otherwise the path queue decides, an empty entry cancelling and any
    // other keeping `initial`.
    if (!fonts_.isEmpty()) {
        messages_.append({initial.family(), QStringLiteral("font"), -2});
        return fonts_.dequeue();
    }
    if (nextPath(QStringLiteral("font")).isEmpty())
        return std::nullopt;
    return initial;
}

QAction *ScriptedDialogs::popupMenu(QMenu &menu, const QPoint &)
{
    QStringList shown;
    for (QAction *action : menu.actions())
        if (action->isVisible())
            shown << action->text();
    // Entries are joined with '|' so a test can compare the whole visible menu in one string.
    messages_.append({shown.join(QLatin1Char('|')), QStringLiteral("menu"), -3});
    if (menus_.isEmpty()) {
        ADD_FAILURE() << "unexpected popup menu: " << shown.join(QLatin1Char('|')).toStdString();
        return nullptr;
    }
    const QString entry = menus_.dequeue();
    // A queued empty entry closes the menu without choosing anything.
    if (entry.isEmpty())
        return nullptr;
    for (QAction *action : menu.actions())
        if (action->isVisible() && action->text() == entry)
            return action;
    ADD_FAILURE() << "no entry " << entry.toStdString() << " in the menu " << shown.join(QLatin1Char('|')).toStdString();
    return nullptr;
}

ScriptedDialogs &scripted()
{
    // One instance serves the whole process, so answers left queued by one test reach the next
    // unless `clear()` runs.
    static ScriptedDialogs dialogs;
    return dialogs;
}

void expectLastMessage(const QString &text, int style, const QString &title)
{
    // The assertion returns from this function on failure, so `last()` below never runs on an
    // empty list.
    ASSERT_FALSE(scripted().messages().isEmpty()) << "no message was shown; expected " << text.toStdString();
    const ScriptedDialogs::Message &m = scripted().messages().last();
    EXPECT_EQ(m.text, text);
    EXPECT_EQ(m.style, style);
    EXPECT_EQ(m.title, title);
}
