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

} // namespace BorvaneMarkdown::DirectoryFixtures
