#pragma once

#include "platform/FileStamp.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The one way this program writes a file of the user's over what was there: a
// saved document, an exported PDF, an imported theme.
namespace BorvaneMarkdown::SafeFileWriter {

// Why a write did not happen, or what a write that happened left behind.
struct Failure {
    enum class Kind {
        other,
        // A new file's name was taken by another program while the file was made:
        // nothing was written over what it put there.
        fileAppeared,
    };

    QString description; // one sentence or two for an alert, the system's reason in it
    QString reason; // the system's own words alone ("No space left on device")
    Kind kind = Kind::other;

    friend bool operator==(const Failure&, const Failure&) = default;
};

// Writes `bytes` to the file `path` names: afterwards it holds exactly these bytes,
// or it is exactly as it was and the failure says why. Every write, the sync of the
// new bytes and the step that puts them in place are checked.
//
// A symbolic link stays; the file it leads to is written. A new file gets the mode
// and ACL any new file of the folder gets, and is put in place only where no file
// took its name meanwhile (the failure's kind says so). An existing file is
// replaced by a complete, synced copy made beside it that already has the old
// file's owner, group, mode and extended attributes (ACLs included), so access
// never widens, then renamed over it, and the folder is synced.
//
// Where that cannot be, the file is written in place instead: its earlier bytes
// are copied to a synced file first and the room for the new ones reserved, and
// if the new bytes cannot be written whole the earlier ones are put back. The copy
// of the earlier bytes lies beside the file where a replacement could not carry
// all of the above (the file has other names, or this user may not give a new file
// its owner, group or an attribute). Where the folder or the mount refuses (this user
// may not add a file to the folder, it is append-only, or the rename is refused
// with EPERM, EBUSY or EXDEV, as for a file that is a mount point), it lies in
// earlierVersionsFolder(). Either is removed afterwards, unless the disk may not
// hold what it was given (an I/O error, a failed sync): then it stays and the
// failure names it.
//
// A missing folder, a file this user may not write ("The file is read-only"), a
// new file in a folder this user may not add to ("The folder it belongs in is
// read-only") or in an append-only one, a path that is no regular file and a full
// disk give a failure. A file made on the way that could not be removed is named
// in the failure. Where the new bytes are in place all the same, the failure starts
// "The file was written, but": the caller shows it as any other, so the user learns
// what is left where.
//
// Wherever the new bytes are in place, `written` (when given) gets their stamp, taken
// from the descriptor that wrote them: after their sync and before the rename, or
// after the last write in place. A look at the path afterwards could pair another
// program's write, made the moment the file was replaced, with these bytes.
std::optional<Failure> write(
    const QString& path, const QByteArray& bytes, std::optional<TextFile::FileStamp>* written = nullptr);

// Where a copy of a file's earlier bytes is kept while the file is written in
// place for a folder or a mount that refuses a replacement: "BorvaneMarkdown/
// Earlier versions" in the user's data folder, made private (0700) when needed.
// Empty when the user has no data folder.
QString earlierVersionsFolder();

// The call that puts a finished copy in the file's place: renameat2(2) with `flags`
// (0 over an existing file, RENAME_NOREPLACE for a new one), answering 0, or -1 with
// errno set. A test puts its own here to play a folder or a mount that refuses, or
// another program at work. Installs `rename` for every following write() and
// returns the one it replaces; an empty function restores the system's call. Not
// while another thread writes.
using Rename = std::function<int(const char* from, const char* to, unsigned flags)>;
Rename setRename(Rename rename);

} // namespace BorvaneMarkdown::SafeFileWriter
