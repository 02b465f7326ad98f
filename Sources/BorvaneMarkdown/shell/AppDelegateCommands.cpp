/*
 * Builds the list of commands that the palette offers, and carries out the one that copies a
 * document's relative path. Each opening of the palette makes a new list: fixed commands first,
 * then one for each theme, then the path command. The entries hold closures over a guarded pointer
 * to the shell, so state such as the font size or the selected document is read when a closure
 * runs, not when the list is made. Some entries also carry a condition that decides whether they
 * are listed.
 */
#include "shell/AppDelegate.h"

#include "rendering/ThemeManager.h"
#include "shell/ReaderWindow.h"
#include "views/CommandPalette.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace BorvaneMarkdown {

namespace {

// A command that does nothing once the shell is gone.
ReaderCommand command(QString id, QString title, QString category, QString subtitle, QPointer<AppDelegate> self,
    std::function<void(AppDelegate&)> action)
{
    ReaderCommand result;
    result.id = std::move(id);
    result.title = std::move(title);
    result.category = std::move(category);
    result.subtitle = std::move(subtitle);
    // The pointer is tested at each call, because the command can outlive the shell that built it.
    // QPointer turns null by itself when the object is destroyed.
    result.action = [self, action = std::move(action)] {
        if (self)
            action(*self);
    };
    return result;
}

// A command listed only while `listed` holds for the shell, and never once it is gone.
ReaderCommand command(QString id, QString title, QString category, QString subtitle, QPointer<AppDelegate> self,
    std::function<void(AppDelegate&)> action, std::function<bool(const AppDelegate&)> listed)
{
    // Six arguments pick the overload above, which fills everything but the condition. The pointer
    // is copied here, not moved, since the second closure needs it too.
    ReaderCommand result
        = command(std::move(id), std::move(title), std::move(category), std::move(subtitle), self, std::move(action));
    // The order matters: the pointer is tested before it is dereferenced for the condition.
    // Commands made by the shorter overload leave isEnabled as ReaderCommand sets it.
    result.isEnabled = [self, listed = std::move(listed)] { return self && listed(*self); };
    return result;
}

bool hasSelectedDocument(const AppDelegate& shell)
{
    // Null covers both an empty selection and a selected id that is no longer among the sessions.
    return shell.selectedSession() != nullptr;
}

bool hasSelectedFile(const AppDelegate& shell)
{
    const AppDelegate::DocumentSession* session = shell.selectedSession();
    // The URL is optional, so its presence is tested before it is asked whether it is local. A
    // document without a file, or one whose URL has another scheme, has no path to copy.
    return session && session->url && session->url->isLocalFile();
}

} // namespace

std::vector<ReaderCommand> AppDelegate::buildCommands()
{
    const QPointer<AppDelegate> self(this);
    const QString file = QStringLiteral("File");
    const QString view = QStringLiteral("View");
    // Toggles and zoom steps work from the value at the moment of the call. With a font size of
    // 14, Zoom In asks for 15, and running the same entry again asks for 16 if the first step was
    // taken. Only the entries that need a document pass a condition; Show Source, for one, is
    // offered without any document open.
    std::vector<ReaderCommand> commands{
        command(QStringLiteral("open"), QStringLiteral("Open Document…"), file,
            QStringLiteral("Choose a Markdown file to open"), self, [](AppDelegate& s) { s.openDocumentAction(); }),
        command(QStringLiteral("import-theme"), QStringLiteral("Import Theme…"), file,
            QStringLiteral("Load an .ravindel-theme file"), self, [](AppDelegate& s) { s.importTheme(); }),
        command(
            QStringLiteral("export-pdf"), QStringLiteral("Export as PDF…"), file,
            QStringLiteral("Write the rendered document to a PDF file"), self, [](AppDelegate& s) { s.exportPDF(); },
            hasSelectedDocument),
        command(
            QStringLiteral("goto-line"), QStringLiteral("Go to Line…"), QStringLiteral("Navigate"),
            QStringLiteral("Jump to a line number"), self, [](AppDelegate& s) { s.goToLine(); }, hasSelectedDocument),
        command(QStringLiteral("source"), QStringLiteral("Show Source"), view,
            QStringLiteral("Raw Markdown, with its structure highlighted"), self,
            [](AppDelegate& s) { s.setMode(ReaderMode::source); }),
        command(QStringLiteral("preview"), QStringLiteral("Show Preview"), view,
            QStringLiteral("The rendered document"), self, [](AppDelegate& s) { s.setMode(ReaderMode::preview); }),
        command(QStringLiteral("toggle-sidebar"), QStringLiteral("Toggle Table of Contents"), view,
            QStringLiteral("Show or hide the contents outline"), self, [](AppDelegate& s) { s.toggleSidebar(); }),
        command(QStringLiteral("toggle-directory"), QStringLiteral("Toggle Folder Listing"), view,
            QStringLiteral("Show or hide the folder being read"), self,
            [](AppDelegate& s) { s.toggleDirectoryPanel(); }),
        command(QStringLiteral("toggle-split"), QStringLiteral("Toggle Split View"), view,
            QStringLiteral("Show the source and the preview side by side"), self,
            [](AppDelegate& s) { s.togglePane(ReaderPane::split); }),
        command(QStringLiteral("toggle-preview-pane"), QStringLiteral("Toggle Preview Pane"), view,
            QStringLiteral("Show the rendered document beside the source"), self,
            [](AppDelegate& s) { s.togglePane(ReaderPane::preview); }),
        command(QStringLiteral("toggle-minimap"), QStringLiteral("Toggle Minimap"), view,
            QStringLiteral("Document overview strip"), self,
            [](AppDelegate& s) { s.setMinimapVisible(!s.m_minimapVisible); }),
        command(QStringLiteral("distraction-free"), QStringLiteral("Toggle Distraction-Free Mode"), view,
            QStringLiteral("Hide all chrome except the document"), self,
            [](AppDelegate& s) { s.toggleDistractionFree(); }),
        command(QStringLiteral("zoom-in"), QStringLiteral("Zoom In"), view, QString(), self,
            [](AppDelegate& s) { s.setZoomedFontSize(s.m_fontSize + 1); }),
        command(QStringLiteral("zoom-out"), QStringLiteral("Zoom Out"), view, QString(), self,
            [](AppDelegate& s) { s.setZoomedFontSize(s.m_fontSize - 1); }),
        command(QStringLiteral("zoom-actual"), QStringLiteral("Actual Size"), view, QString(), self,
            [](AppDelegate& s) { s.setZoomedFontSize(defaultFontSize); }),
    };

    // The themes are read again for every list, so the entries follow whatever the manager holds
    // at that time.
    for (const Theme& theme : ThemeManager::shared().themes()) {
        ReaderCommand entry;
        // The prefix keeps theme ids apart from the fixed ones: a theme with the id "open" becomes
        // "theme.open" and doesn't clash with Open Document.
        entry.id = QStringLiteral("theme.") + theme.id;
        entry.title = QStringLiteral("Theme: ") + theme.name;
        entry.category = QStringLiteral("Theme");
        entry.subtitle = theme.author + QStringLiteral(" · ") + Theme::appearanceText(theme.appearance);
        // The choice is made even when the shell is gone; only the menu needs it.
        entry.action = [self, theme] {
            // The theme was captured by value, since this runs long after the loop variable is
            // gone. Selecting comes before the menu is rebuilt, so that the rebuild sees the new
            // choice.
            ThemeManager::shared().select(theme);
            if (self)
                self->rebuildThemeMenuIfNeeded();
        };
        commands.push_back(std::move(entry));
    }

    // Added after the loop, which puts it behind the themes in the list. Its condition is stricter
    // than that of the export: a selected document isn't enough, it must also have a local file.
    commands.push_back(command(
        QStringLiteral("copy-relative-path"), QStringLiteral("Copy Relative Path"), file,
        QStringLiteral("Copy this document's path relative to its folder"), self,
        [](AppDelegate& s) { s.copyRelativePath(); }, hasSelectedFile));
    return commands;
}

void AppDelegate::showCommandPalette()
{
    std::vector<ReaderCommand> commands = buildCommands();
    // The colours are applied before the palette is presented, so it doesn't appear first in those
    // of an earlier theme.
    m_paletteController->apply(m_palette);
    m_paletteController->present(std::move(commands), m_window.get());
}

void AppDelegate::copyRelativePath()
{
    const DocumentSession* session = selectedSession();
    // The same tests as in hasSelectedFile(), made again because the selection can change between
    // listing the command and running it. On failure the clipboard keeps what it had.
    if (!session || !session->url || !session->url->isLocalFile())
        return;
    auto* data = new QMimeData;
    data->setText(relativePath(*session->url));
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Relative to its own folder, a file's path is just its name: "/home/notes/plan.md" gives
// "plan.md". A URL that isn't local has an empty local path and gives an empty text, which is why
// the caller tests for that first.
QString AppDelegate::relativePath(const QUrl& documentURL)
{
    // Cutting the folder's text out of the path instead fails for a file at the
    // root and for paths that name "." or "..".
    return QFileInfo(documentURL.toLocalFile()).fileName();
}

} // namespace BorvaneMarkdown
