/*
 * Puts a hook in place of the writer's rename call, so that another program's file can turn up
 * just before the rename, or the rename can be refused with EINVAL. Each case then compares what
 * SafeFileWriter::write answers with the bytes and names left in the folder.
 */
#include "WriterFixtures.h"

#include "platform/SafeFileWriter.h"

#include <cstdio>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::WriterFixtures;

// A new file is put in place without replacing a file another program made at its
// name meanwhile.
namespace {

const QString appeared
    = QStringLiteral("Another application made a file of that name meanwhile; it was left as it is (%1).");

TEST(NewFilePlacement, AFileMadeAtTheNameBeforeTheRenameIsLeftAsItIs)
{
    const struct {
        const char* name;
        bool theirs; // another program makes the file just before the rename
        bool refusesTheFlag; // the file system cannot rename without replacing
    } cases[] = {
        {"a file made meanwhile", true, false},
        {"a file made meanwhile, on a file system that cannot rename without replacing", true, true},
        {"nothing in the way, on a file system that cannot rename without replacing", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = freshFolder(QStringLiteral("new"));
        const QString path = QDir(folder).filePath(QStringLiteral("copy.md"));
        int renames = 0;
        // Made anew in each pass, since the lambda refers to this pass's case and counter.
        const ReplacedRename rename([&](const char* from, const char* to, unsigned flags) {
            ++renames;
            if (c.theirs)
                makeFile(QFile::decodeName(to), "theirs\n");
            // The other file is made first, so in the second case the writer has to learn of it
            // without the flag's help. EINVAL is how Linux answers a rename flag the file system
            // does not support.
            if (c.refusesTheFlag && (flags & RENAME_NOREPLACE)) {
                errno = EINVAL;
                return -1;
            }
            return SystemFileCalls::renameWithFlags(from, to, flags);
        });
        const std::optional<SafeFileWriter::Failure> failure = SafeFileWriter::write(path, "mine\n");
        if (c.theirs) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->description, appeared.arg(reasonText(EEXIST)));
            EXPECT_EQ(failure->kind, SafeFileWriter::Failure::Kind::fileAppeared) << "a caller can ask about it";
        } else {
            EXPECT_EQ(failure, std::nullopt);
        }
        // Even after a refusal no second rename comes through the hook: a plain one would replace
        // the other file.
        EXPECT_EQ(renames, 1);
        EXPECT_EQ(bytesOf(path), c.theirs ? QByteArray("theirs\n") : QByteArray("mine\n"));
        EXPECT_EQ(entriesOf(folder), QStringList{QStringLiteral("copy.md")}) << "nothing is left beside it";
    }
}

} // namespace
