#pragma once

#include "TestSupport.h"

#include "shell/AppDelegate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Failed comparisons show texts as text.
inline void PrintTo(const QString& text, std::ostream* stream)
{
    *stream << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* stream)
{
    *stream << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace BorvaneMarkdown::ShellFixtures {

// A file in the test's scratch folder holding `text`; its path.
inline QString writeDocument(const QString& name, const QByteArray& text)
{
    const QString path = QDir(TestSupport::scratchHome()).filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
    return path;
}

// A shell made with `arguments` after the program's path.
inline std::unique_ptr<AppDelegate> makeDelegate(const QStringList& arguments = {})
{
    return std::make_unique<AppDelegate>(QStringList{QStringLiteral("BorvaneMarkdown")} + arguments);
}

// A shell that has gone through its launch.
inline std::unique_ptr<AppDelegate> launched(const QStringList& arguments = {})
{
    std::unique_ptr<AppDelegate> delegate = makeDelegate(arguments);
    delegate->applicationDidFinishLaunching();
    return delegate;
}

// Lets deferred steps and layouts run.
inline void settle()
{
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();
}

// The titles of the open documents, in tab order.
inline QStringList titles(const AppDelegate& delegate)
{
    QStringList result;
    for (const AppDelegate::DocumentSession& session : delegate.sessions())
        result.append(session.title);
    return result;
}

// Closes every alert that comes up while it lives, keeping their texts.
class AlertCatcher {
public:
    AlertCatcher()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_texts.append(box->text());
                m_informativeTexts.append(box->informativeText());
                m_formats.append(box->textFormat());
                box->done(QMessageBox::Ok);
            }
        });
        m_timer.start();
    }
    const QStringList& texts() const { return m_texts; }
    const QStringList& informativeTexts() const { return m_informativeTexts; }
    const QList<Qt::TextFormat>& formats() const { return m_formats; }

private:
    QTimer m_timer;
    QStringList m_texts;
    QStringList m_informativeTexts;
    QList<Qt::TextFormat> m_formats;
};

} // namespace BorvaneMarkdown::ShellFixtures
