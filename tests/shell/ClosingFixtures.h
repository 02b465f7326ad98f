#pragma once

#include "ShellFixtures.h"

#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/TabBarView.h"

#include <QTextCursor>
#include <QTextDocument>

namespace BorvaneMarkdown::ShellFixtures {

// Types `addition` at the end of the selected document's source, as the user would.
inline void typeIntoSource(AppDelegate& delegate, const QString& addition)
{
    QTextCursor cursor(delegate.sourceTextView()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(addition);
}

inline const AppDelegate::DocumentSession* sessionTitled(const AppDelegate& delegate, const QString& title)
{
    for (const AppDelegate::DocumentSession& session : delegate.sessions()) {
        if (session.title == title)
            return &session;
    }
    return nullptr;
}

inline QUuid idOf(const AppDelegate& delegate, const QString& title)
{
    const AppDelegate::DocumentSession* session = sessionTitled(delegate, title);
    EXPECT_NE(session, nullptr) << title.toStdString();
    return session ? session->id : QUuid();
}

inline QString selectedTitle(const AppDelegate& delegate)
{
    const AppDelegate::DocumentSession* session = delegate.selectedSession();
    return session ? session->title : QString();
}

// An alert's button labels in one order whatever the style's button layout.
inline QStringList sortedLabels(QStringList labels)
{
    labels.sort();
    return labels;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A launched shell with the documents `names` open in that order (each holding
// "# <name>\n"); the last one is selected.
inline std::unique_ptr<AppDelegate> launchedWith(const QStringList& names)
{
    QStringList paths;
    for (const QString& name : names)
        paths.append(writeDocument(name, "# " + name.toUtf8() + "\n"));
    auto delegate = launched(paths);
    settle();
    return delegate;
}

} // namespace BorvaneMarkdown::ShellFixtures
