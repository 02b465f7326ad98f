#pragma once

#include <QByteArray>

#include <sys/stat.h>

namespace BorvaneMarkdown::FileAccessCopy {

// Gives the new file `descriptor` the owner, group, extended attributes (ACLs
// included; any the folder gave it that `source` lacks are removed) and mode of
// `existing`, the file at `source`. Whether it has every one of them now: a user
// may not give a file another owner, a group not theirs or a security attribute,
// and the system may drop a mode bit without a word.
bool takeOverAccess(int descriptor, const QByteArray& source, const struct stat& existing);

} // namespace BorvaneMarkdown::FileAccessCopy
