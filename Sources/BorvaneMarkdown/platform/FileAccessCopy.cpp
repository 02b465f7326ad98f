#include "platform/FileAccessCopy.h"

#include <QByteArrayList>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

#include <sys/xattr.h>
#include <unistd.h>

namespace BorvaneMarkdown::FileAccessCopy {

namespace {

// The names of a file's extended attributes; nothing when they cannot be listed.
// A file system without extended attributes lists none.
std::optional<std::vector<QByteArray>> attributeNames(const std::function<ssize_t(char*, size_t)>& list)
{
    // The list may grow between asking its size and reading it.
    for (int attempt = 0; attempt < 8; ++attempt) {
        ssize_t size = list(nullptr, 0);
        QByteArray names(std::max<ssize_t>(size, 0), '\0');
        if (size > 0)
            size = list(names.data(), size_t(names.size()));
        if (size < 0 && errno == ERANGE)
            continue;
        if (size < 0)
            return errno == ENOTSUP ? std::optional(std::vector<QByteArray>()) : std::nullopt;
        std::vector<QByteArray> result;
        for (const QByteArray& name : names.left(size).split('\0')) {
            if (!name.isEmpty())
                result.push_back(name);
        }
        return result;
    }
    return std::nullopt;
}

// Nothing when it cannot be read or is gone.
std::optional<QByteArray> attributeValue(const QByteArray& path, const QByteArray& name)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        QByteArray value(std::max<ssize_t>(size, 0), '\0');
        if (size > 0)
            size = ::getxattr(path.constData(), name.constData(), value.data(), size_t(value.size()));
        if (size >= 0)
            return value.left(size);
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// Every extended attribute of `source` (its ACLs among them) on the file
// `descriptor`, and none besides; whether that could be done.
bool copyAttributes(const QByteArray& source, int descriptor)
{
    const auto names
        = attributeNames([&](char* list, size_t size) { return ::listxattr(source.constData(), list, size); });
    if (!names)
        return false;
    for (const QByteArray& name : *names) {
        const std::optional<QByteArray> value = attributeValue(source, name);
        if (!value || ::fsetxattr(descriptor, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return false;
    }
    // What the folder gives every new file, a default ACL say, and the file had not.
    const auto given = attributeNames([&](char* list, size_t size) { return ::flistxattr(descriptor, list, size); });
    if (!given)
        return false;
    for (const QByteArray& name : *given) {
        if (std::find(names->begin(), names->end(), name) == names->end()
            && ::fremovexattr(descriptor, name.constData()) != 0)
            return false;
    }
    return true;
}

} // namespace

bool takeOverAccess(int descriptor, const QByteArray& source, const struct stat& existing)
{
    struct stat made { };
    if (::fstat(descriptor, &made) != 0)
        return false;
    const uid_t owner = made.st_uid == existing.st_uid ? uid_t(-1) : existing.st_uid;
    const gid_t group = made.st_gid == existing.st_gid ? gid_t(-1) : existing.st_gid;
    if ((owner != uid_t(-1) || group != gid_t(-1)) && ::fchown(descriptor, owner, group) != 0)
        return false;
    // After the owner, whose change drops attributes such as file capabilities;
    // before the mode, which a change of owner may have cut.
    if (!copyAttributes(source, descriptor) || ::fchmod(descriptor, existing.st_mode & 07777) != 0)
        return false;
    // The system may drop a bit without a word (set-group-ID for a group not the user's).
    return ::fstat(descriptor, &made) == 0 && made.st_uid == existing.st_uid && made.st_gid == existing.st_gid
        && (made.st_mode & 07777) == (existing.st_mode & 07777);
}

} // namespace BorvaneMarkdown::FileAccessCopy
