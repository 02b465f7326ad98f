#include "views/DirectoryPanel.h"

#include "platform/ModalDialogs.h"
#include "views/DirectoryNamePrompt.h"
#include "views/DirectoryTreeModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeView>

namespace BorvaneMarkdown {

namespace {

// An empty URL names no folder; joined with a name it would point at the root.
bool namesFolder(const std::optional<QUrl>& directory)
{
    return directory && !directory->toLocalFile().isEmpty();
}

} // namespace

void DirectoryPanel::createNote()
{
    if (!namesFolder(m_directory))
        return;
    QUrl note;
    for (int number = 0;; ++number) {
        const QString name = number == 0 ? QStringLiteral("Untitled.md") : QStringLiteral("Untitled %1.md").arg(number);
        note = DirectoryTree::childUrl(*m_directory, name);
        // Exclusive create: a name that is taken, even by a dangling link, is never
        // written through; the next number is tried instead.
        QFile file(note.toLocalFile());
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        const QFileInfo there(note.toLocalFile());
        if (!there.exists() && !there.isSymLink())
            return; // the folder cannot take a file at all
    }
    reload();
    reveal(note);
    if (onCreateNote)
        onCreateNote(note);
}

void DirectoryPanel::createFolder()
{
    if (!m_directory)
        return;
    QString folderName = m_directory->toLocalFile();
    while (folderName.size() > 1 && folderName.endsWith(u'/'))
        folderName.chop(1);
    const std::optional<QString> name = askForName(QStringLiteral("New Folder"),
        QStringLiteral("The name of the folder to create in ") + QFileInfo(folderName).fileName() + u'.',
        QStringLiteral("New folder"));
    if (name)
        createFolder(*name);
}

std::optional<QUrl> DirectoryPanel::createFolder(const QString& name)
{
    if (!namesFolder(m_directory))
        return std::nullopt;
    // Only a plain name makes a folder directly inside the listed one.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") || name.contains(u'/')
        || name.contains(QChar(u'\0')))
        return std::nullopt;
    const QUrl folder = DirectoryTree::childUrl(*m_directory, name);
    if (!QDir().mkdir(folder.toLocalFile()))
        return std::nullopt;
    reload();
    reveal(folder);
    return folder;
}

std::optional<QString> DirectoryPanel::askForName(const QString& title, const QString& message, const QString& initial)
{
    DirectoryNamePrompt prompt(title, message, initial, QApplication::activeWindow());
    ModalDialogs::run(prompt);
    return prompt.answer();
}

void DirectoryPanel::toggleExpandAll()
{
    for (const DirectoryNode* node : folders()) {
        if (m_outlineView->isExpanded(m_model->indexOf(node))) {
            collapseAll();
            return;
        }
    }
    expandAll();
}

// The tree view's own walks give the same end state as expanding or folding each
// folder in turn, without laying the rows out again for every folder.
void DirectoryPanel::expandAll()
{
    m_outlineView->expandAll();
}

void DirectoryPanel::collapseAll()
{
    m_outlineView->collapseAll();
}

} // namespace BorvaneMarkdown
