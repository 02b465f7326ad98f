/*
 * Builds theme files as text for tests and writes bytes to disk. The list of property names drives
 * the text builder, so a name added there gets a declaration in each generated theme without
 * another edit. Building and writing are separate steps: the caller turns the text into bytes in
 * between, which leaves the encoding to it.
 */
#include "ThemeTestFiles.h"

#include <QDir>
#include <QFile>

namespace BorvaneMarkdown::ThemeTestFiles {

QStringList propertyNames()
{
    return {
        QStringLiteral("--qz-background"),     QStringLiteral("--qz-text"),
        QStringLiteral("--qz-heading"),        QStringLiteral("--qz-link"),
        QStringLiteral("--qz-code-bg"),        QStringLiteral("--qz-code-text"),
        QStringLiteral("--qz-blockquote"),     QStringLiteral("--qz-separator"),
        QStringLiteral("--qz-selection-bg"),   QStringLiteral("--qz-toolbar-bg"),
        QStringLiteral("--qz-sidebar-bg"),     QStringLiteral("--qz-minimap-bg"),
        QStringLiteral("--qz-line-number-color"), QStringLiteral("--qz-syntax-keyword"),
        QStringLiteral("--qz-syntax-string"),  QStringLiteral("--qz-syntax-comment"),
        QStringLiteral("--qz-syntax-function"), QStringLiteral("--qz-syntax-type"),
        QStringLiteral("--qz-syntax-number"),
    };
}

QString themeText(const QStringList& headers, const QString& background, const QString& text)
{
    QString file;
    for (const QString& header : headers)
        file += QStringLiteral("/* ") + header + QStringLiteral(" */\n");
    file += QStringLiteral(":root {\n");
    for (const QString& name : propertyNames()) {
        // Names other than the two below keep this grey, so a background of "#202020" gives
        // "--qz-background: #202020;" while "--qz-link" stays "#808080".
        QString value = QStringLiteral("#808080");
        if (name == QStringLiteral("--qz-background"))
            value = background;
        else if (name == QStringLiteral("--qz-text"))
            value = text;
        file += QStringLiteral("    ") + name + QStringLiteral(": ") + value + QStringLiteral(";\n");
    }
    file += QStringLiteral("}\n");
    return file;
}

bool writeFile(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    // mkpath also succeeds when the folder is already there, so several files can go to one
    // folder.
    if (!QDir().mkpath(folder))
        return false;
    QFile file(QDir(folder).filePath(fileName));
    // Truncate drops the old content, and a short write counts as a failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace BorvaneMarkdown::ThemeTestFiles
