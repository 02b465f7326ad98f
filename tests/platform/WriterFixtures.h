#pragma once

#include "FileSystemFixtures.h"
#include "TestSupport.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <grp.h>
#include <pwd.h>

// Who writes a file in the writer's tests, and where.
namespace BorvaneMarkdown::WriterFixtures {

using namespace FileSystemFixtures;

inline QString freshFolder(const QString& name)
{
    const QString folder = QDir(TestSupport::scratchHome()).filePath(name);
    QDir(folder).removeRecursively();
    EXPECT_TRUE(QDir().mkpath(folder));
    return folder;
}

inline QString writeError(const QString& path, const QByteArray& bytes)
{
    const std::optional<TextFile::WriteError> error = TextFile::writeBytes(path, bytes);
    return error ? error->description : QString();
}

inline std::optional<gid_t> groupNamed(const char* name)
{
    const group* found = ::getgrnam(name);
    return found ? std::optional<gid_t>(found->gr_gid) : std::nullopt;
}

// A group this process may give its files other than its own primary group: for
// root any other group, for a user one of their other groups.
inline std::optional<gid_t> secondGroupOfMine()
{
    if (::geteuid() == 0)
        return groupNamed("users");
    gid_t groups[256];
    const int count = ::getgroups(256, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != ::getegid())
            return groups[i];
    }
    return std::nullopt;
}

// Who writes in these tests: this process when it is a user's, or the user nobody
// (with the group "users" as their second group) in a child process when it is
// root's. Root would pass every permission check a user has to meet.
struct Writer {
    uid_t user = 0;
    gid_t group = 0;
    gid_t secondGroup = 0;
    bool dropsRoot = false;

    static std::optional<Writer> find()
    {
        if (::geteuid() != 0) {
            const std::optional<gid_t> second = secondGroupOfMine();
            return second ? std::optional<Writer>({::geteuid(), ::getegid(), *second, false}) : std::nullopt;
        }
        const passwd* nobody = ::getpwnam("nobody");
        const std::optional<gid_t> nogroup = groupNamed("nogroup");
        const std::optional<gid_t> users = groupNamed("users");
        if (!nobody || !nogroup || !users)
            return std::nullopt;
        const Writer writer{nobody->pw_uid, *nogroup, *users, true};
        // A root without the right to change its user, in some containers.
        const std::optional<QString> became = inChildProcess([&writer] {
            return becomeUser(writer.user, writer.group, writer.secondGroup) ? QStringLiteral("yes") : QString();
        });
        return became == QStringLiteral("yes") ? std::optional(writer) : std::nullopt;
    }

    // What `work` answers when this user runs it; nothing when the child did not finish.
    std::optional<QString> run(const std::function<QString()>& work) const
    {
        return inChildProcess([&] {
            if (dropsRoot && !becomeUser(user, group, secondGroup))
                return QStringLiteral("could not become the user");
            return work();
        });
    }

    // writeError() of `bytes` to `path`, as this user.
    std::optional<QString> write(const QString& path, const QByteArray& bytes) const
    {
        return run([&] { return writeError(path, bytes); });
    }
};

// The user's data folder (XDG_DATA_HOME), where the writer keeps earlier versions.
inline QString dataFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME");
}

// A folder the writer owns and may write into, on a path the writer may walk. The
// data folder becomes the writer's too, as a user's own data folder is.
inline QString writersFolder(const Writer& writer, const QString& name)
{
    const QString folder = freshFolder(name);
    // The scratch home is private; the writer has to pass through it.
    if (writer.dropsRoot)
        EXPECT_EQ(::chmod(QFile::encodeName(TestSupport::scratchHome()).constData(), 0711), 0);
    for (const QString& owned : {folder, dataFolder()})
        EXPECT_EQ(::chown(QFile::encodeName(owned).constData(), writer.user, writer.group), 0);
    return folder;
}

inline bool walkableByOthers(const QString& folder)
{
    for (QDir dir(folder);;) {
        struct stat status { };
        if (::stat(QFile::encodeName(dir.path()).constData(), &status) != 0 || (status.st_mode & S_IXOTH) == 0)
            return false;
        if (!dir.cdUp())
            return true;
    }
}

// A test as the Writer, in a folder of theirs; skipped where there is no such user.
class AsAUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::optional<Writer> found = Writer::find();
        if (!found)
            GTEST_SKIP() << "no user with a second group to write as, or root cannot become one";
        writer = *found;
        folder = writersFolder(writer, QStringLiteral("user"));
        if (writer.dropsRoot && !walkableByOthers(folder))
            GTEST_SKIP() << "another user cannot reach the scratch folder";
    }

    // A file of the writer's in their folder, holding `bytes`; its path.
    QString writersFile(const QString& name, const QByteArray& bytes, mode_t mode = 0640) const
    {
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(makeFile(path, bytes, mode));
        EXPECT_EQ(::chown(QFile::encodeName(path).constData(), writer.user, writer.group), 0);
        return path;
    }

    Writer writer;
    QString folder;
};

// Whether `folder` is a folder of `user`'s that no one else may use.
inline ::testing::AssertionResult isPrivateTo(const QString& folder, uid_t user)
{
    struct stat status { };
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return ::testing::AssertionFailure() << folder.toStdString() << ": " << reasonText(errno).toStdString();
    if (!S_ISDIR(status.st_mode) || status.st_uid != user || (status.st_mode & 07777) != 0700)
        return ::testing::AssertionFailure() << folder.toStdString() << " is owned by " << status.st_uid
                                             << " with mode " << std::oct << (status.st_mode & 07777);
    return ::testing::AssertionSuccess();
}

// Every file below `folder`, hidden ones included, as paths relative to it.
inline QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator found(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (found.hasNext())
        files << QDir(folder).relativeFilePath(found.next());
    files.sort();
    return files;
}

} // namespace BorvaneMarkdown::WriterFixtures
