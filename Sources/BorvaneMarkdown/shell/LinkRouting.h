#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace BorvaneMarkdown::LinkRouting {

// Where a link clicked in a document goes. Nothing that a document names is handed
// to the desktop's opener without the user seeing it first, unless it is a web page
// or a mail address, and programs are never started from a link.
enum class Route {
    anchor, // "mdreader" links: a heading of the document shown
    document, // a local file with a readable extension: opened in a tab (by localPath())
    system, // http, https and mailto: the desktop's browser or mail program
    confirm, // anything else (another local file, another scheme): only once the user agrees
    refuse, // a program, a desktop launcher or another machine's file: never opened from a link
};

// The URL of a clicked link's target as the text view holds it (the encoded form);
// none for an empty text or one that is no valid URL.
std::optional<QUrl> linkURL(const QString& target);

// The route of a link's URL. `isReadableDocument` tells whether a local file's
// extension is one the application reads. Looks at the file system for local
// files only (what the file is, never its contents beyond its type).
Route route(const QUrl& url, bool isReadableDocument);

// Whether a file URL names a file of this machine: no host, "localhost" or a
// loopback address (127.0.0.0/8, ::1).
bool isLocalFile(const QUrl& url);

// The path on this machine of a file URL that names one (isLocalFile()); nothing for
// another host's file or another scheme.
std::optional<QString> localPath(const QUrl& url);

// The file URL that `text` spells when it names a file of another machine
// ("file://otherhost/notes.md"); nothing for a local file URL, a path or another scheme.
std::optional<QUrl> otherMachinesFile(const QString& text);

// Whether the local file at `path` is a program or a launcher: a regular file that
// may be executed, a ".desktop" file (by its name or where a link leads), or a file
// whose type is that of a program, a script or a launcher. False for folders and
// for paths that do not exist.
bool isProgram(const QString& path);

// The target as the confirmation names it: the path of a local file, else the URL
// as written for people; very long targets are cut with an ellipsis.
QString targetName(const QUrl& url);

} // namespace BorvaneMarkdown::LinkRouting
