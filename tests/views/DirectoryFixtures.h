#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUuid>

#include <ostream>

namespace BorvaneMarkdown::DirectoryFixtures {

// A fresh, empty folder below the test's scratch home.
inline QString makeScratchFolder()
{
    const QString path = QDir(TestSupport::scratchHome())
                             .filePath(QStringLiteral("tree-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QDir().mkpath(path);
    return path;
}

// Makes each entry below `root`: a folder (with its parents) when it ends in "/",
// otherwise a file holding "hello". False when one cannot be made.
inline bool make(const QString& root, const QStringList& entries)
{
    const QDir dir(root);
    for (const QString& entry : entries) {
        if (entry.endsWith(u'/')) {
            if (!dir.mkpath(entry))
                return false;
            continue;
        }
        QFile file(dir.filePath(entry));
        if (!dir.mkpath(QFileInfo(file.fileName()).path()) || !file.open(QIODevice::WriteOnly)
            || file.write("hello") != 5)
            return false;
    }
    return true;
}

// A symbolic link at `root`/`linkName` holding `target` as written.
inline bool link(const QString& root, const QString& linkName, const QString& target)
{
    return QFile::link(target, QDir(root).filePath(linkName));
}

// `count` folders "f0", "f1", ... below `root`, each holding "note.md" and a link
// "to-fN" to every other one: links that lead to each other, endlessly. False when
// one cannot be made.
inline bool makeLinkFarm(const QString& root, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!make(root, {QStringLiteral("f%1/note.md").arg(i)}))
            return false;
    }
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            if (i != j
                && !link(QStringLiteral("%1/f%2").arg(root).arg(i), QStringLiteral("to-f%1").arg(j),
                    QStringLiteral("../f%1").arg(j)))
                return false;
        }
    }
    return true;
}

// `count` files "file-00000", ... directly in `folder`. False when one cannot be made.
inline bool makeFiles(const QString& folder, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        QFile file(QStringLiteral("%1/file-%2").arg(folder).arg(i, 5, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

} // namespace BorvaneMarkdown::DirectoryFixtures
