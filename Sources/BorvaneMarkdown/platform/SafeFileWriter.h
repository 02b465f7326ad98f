#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The one way this program writes a file of the user's over what was there: a
// saved document, an exported PDF, an imported theme.
namespace BorvaneMarkdown::SafeFileWriter {

// Why a write did not happen.
struct Failure {
    QString description; // one sentence for an alert, the system's reason in it
    QString reason; // the system's own words alone ("No space left on device")

    friend bool operator==(const Failure&, const Failure&) = default;
};

// Writes `bytes` to the file `path` names: afterwards it holds exactly these bytes,
// or it is exactly as it was and the failure says why. Every write, the sync of the
// new bytes and the step that puts them in place are checked.
//
// A symbolic link stays; the file it leads to is written. A new file gets the mode
// and ACL any new file of the folder gets. An existing file is replaced by a
// complete, synced copy made beside it that already has the old file's owner,
// group, mode and extended attributes (ACLs included), so access never widens,
// then renamed over it, and the folder is synced. Where such a copy cannot have
// all of these (the file has other names, or this user may not give a new file
// its owner, group or an attribute), the file is written in place instead: its
// earlier bytes are copied beside it first and the room for the new ones reserved,
// and if the new bytes cannot be written whole the earlier ones are put back.
//
// A missing folder, a folder that cannot be written into, a file that cannot be
// written, a path that is no regular file and a full disk give a failure.
std::optional<Failure> write(const QString& path, const QByteArray& bytes);

} // namespace BorvaneMarkdown::SafeFileWriter
