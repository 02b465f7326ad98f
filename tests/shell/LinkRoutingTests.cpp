/*
 * Fixes how a link target is read, routed and named. linkURL() turns the text into a URL,
 * localPath() and isLocalFile() tell whether it means a file of this machine, route() picks the
 * way it is handled, and targetName() gives the text to show for it. The routing table works on
 * real files in the scratch home, because several of its cases cannot be told from the name alone.
 */
#include "TestSupport.h"

#include "shell/LinkRouting.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;
using Route = LinkRouting::Route;

namespace {

// Writes a file into the shared "links" folder, making the folder if needed and replacing old
// contents, and returns its path. A file that cannot be opened is recorded as a failure, but the
// test goes on.
QString scratchFile(const QString& name, const QByteArray& contents, bool executable = false)
{
    const QString path = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("links/") + name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    file.close();
    // The permissions are set outright, so the umask of the machine running the tests has no say
    // in whether the executable bit is there.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
    return path;
}

QUrl fileURL(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

TEST(LinkRouting, SendsEachKindOfTargetItsOwnWay)
{
    const QString pdf = scratchFile(QStringLiteral("paper.pdf"), "%PDF-1.4\n");
    const QString notes = scratchFile(QStringLiteral("notes.md"), "# Notes\n");
    const QString executableNotes = scratchFile(QStringLiteral("mounted.md"), "# On a disk that marks all files\n", true);
    // The literal is split because a hex escape takes in all the hex digits that follow it: in one
    // piece, the "E" of "ELF" would become part of "\x7f".
    const QString program = scratchFile(QStringLiteral("tool"), "\x7f" "ELF\x02\x01\x01", true);
    const QString script = scratchFile(QStringLiteral("install.sh"), "#!/bin/sh\necho hi\n");
    const QString launcher
        = scratchFile(QStringLiteral("app.desktop"), "[Desktop Entry]\nType=Application\nExec=true\n");
    // A symbolic link, not a copy: the name ends in .png while the target is the launcher, so the
    // expected refusal depends on following the link.
    const QString disguised = QDir(TestSupport::scratchHome()).filePath(QStringLiteral("links/photo.png"));
    ASSERT_TRUE(QFile::link(launcher, disguised));
    const QString folder = QFileInfo(pdf).path();

    const struct {
        const char* name;
        QUrl url;
        bool readable;
        Route expected;
    } cases[] = {
        {"an anchor", QUrl(QStringLiteral("mdreader://anchor#intro")), false, Route::anchor},
        {"an empty anchor", QUrl(QStringLiteral("mdreader://anchor#")), false, Route::anchor},
        {"a document beside this one", fileURL(notes), true, Route::document},
        {"a document that does not exist", fileURL(folder + QStringLiteral("/gone.md")), true, Route::document},
        {"a document with the executable bit", fileURL(executableNotes), true, Route::document},
        {"a web page", QUrl(QStringLiteral("https://example.org/page")), false, Route::system},
        {"a plain web page", QUrl(QStringLiteral("http://example.org/")), false, Route::system},
        {"a mail address", QUrl(QStringLiteral("mailto:someone@example.org")), false, Route::system},
        {"a PDF file", fileURL(pdf), false, Route::confirm},
        {"a folder", fileURL(folder), false, Route::confirm},
        {"a missing file", fileURL(folder + QStringLiteral("/missing.bin")), false, Route::confirm},
        {"a document on another host", QUrl(QStringLiteral("file://fileserver/share/notes.md")), true, Route::refuse},
        {"a file on another host", QUrl(QStringLiteral("file://fileserver/share/paper.pdf")), false, Route::refuse},
        {"a file on a host named by address", QUrl(QStringLiteral("file://192.168.1.5/bin/sh")), false, Route::refuse},
        {"a program through localhost", QUrl(QStringLiteral("file://localhost/bin/sh")), false, Route::refuse},
        {"a program through LOCALHOST", QUrl(QStringLiteral("file://LOCALHOST/bin/sh")), false, Route::refuse},
        {"a program through 127.0.0.1", QUrl(QStringLiteral("file://127.0.0.1/bin/sh")), false, Route::refuse},
        {"a program through another loopback address", QUrl(QStringLiteral("file://127.8.9.10/bin/sh")), false,
            Route::refuse},
        {"a program through ::1", QUrl(QStringLiteral("file://[::1]/bin/sh")), false, Route::refuse},
        {"a program through localhost, by its own path", QUrl(QStringLiteral("file://localhost") + program), false,
            Route::refuse},
        {"a PDF file through localhost", QUrl(QStringLiteral("file://localhost") + pdf), false, Route::confirm},
        {"a document through 127.0.0.1", QUrl(QStringLiteral("file://127.0.0.1") + notes), true, Route::document},
        {"another scheme", QUrl(QStringLiteral("ftp://example.org/file")), false, Route::confirm},
        {"a script scheme", QUrl(QStringLiteral("javascript:alert(1)")), false, Route::confirm},
        {"an ssh address", QUrl(QStringLiteral("ssh://example.org")), false, Route::confirm},
        {"a program", fileURL(program), false, Route::refuse},
        {"a shell script without the executable bit", fileURL(script), false, Route::refuse},
        {"a desktop launcher", fileURL(launcher), false, Route::refuse},
        {"a link named like a picture leading to a launcher", fileURL(disguised), false, Route::refuse},
        {"a launcher that does not exist", fileURL(folder + QStringLiteral("/ghost.desktop")), false, Route::refuse},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkRouting::route(c.url, c.readable), c.expected) << c.name;
}

TEST(LinkRouting, ReadsALinkTargetOnlyWhenItIsAURL)
{
    // Null text and a host with a blank in it both give no URL, while an escaped blank in the path
    // is kept. The anchor's fragment stays escaped in the URL and has to be decoded on reading,
    // from "Intro%20Text" to "Intro Text".
    EXPECT_EQ(LinkRouting::linkURL(QString()), std::nullopt);
    EXPECT_EQ(LinkRouting::linkURL(QStringLiteral("http://exa mple.org")), std::nullopt);
    EXPECT_EQ(LinkRouting::linkURL(QStringLiteral("https://example.org/a%20b")),
        QUrl(QStringLiteral("https://example.org/a%20b")));
    EXPECT_EQ(LinkRouting::linkURL(QStringLiteral("mdreader://anchor#Intro%20Text"))->fragment(QUrl::FullyDecoded),
        QStringLiteral("Intro Text"));
}

TEST(LinkRouting, TakesLoopbackHostsForThisMachine)
{
    const struct {
        const char* url;
        std::optional<QString> path; // nothing: not a file of this machine
    } cases[] = {
        {"file:///bin/sh", QStringLiteral("/bin/sh")},
        {"file://localhost/bin/sh", QStringLiteral("/bin/sh")},
        {"file://127.0.0.1/bin/sh", QStringLiteral("/bin/sh")},
        {"file://127.255.0.1/a%20b.md", QStringLiteral("/a b.md")},
        {"file://[::1]/bin/sh", QStringLiteral("/bin/sh")},
        {"file://fileserver/bin/sh", std::nullopt},
        {"file://128.0.0.1/bin/sh", std::nullopt},
        {"file://[::2]/bin/sh", std::nullopt},
        {"file://localhost.example.org/bin/sh", std::nullopt},
        {"https://localhost/bin/sh", std::nullopt},
    };
    for (const auto& c : cases) {
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(LinkRouting::localPath(url), c.path) << c.url;
        // The two functions have to agree: a URL is a local file exactly when it has a local path.
        EXPECT_EQ(LinkRouting::isLocalFile(url), c.path.has_value()) << c.url;
    }
}

TEST(LinkRouting, NamesTheTargetAsPeopleReadIt)
{
    // A file of this machine is named by its decoded path alone, without scheme or host. Other
    // targets keep the whole URL, decoded as well.
    EXPECT_EQ(LinkRouting::targetName(QUrl(QStringLiteral("file://localhost/tmp/a%20b.pdf"))),
        QStringLiteral("/tmp/a b.pdf"));
    EXPECT_EQ(LinkRouting::targetName(QUrl::fromLocalFile(QStringLiteral("/tmp/my notes.pdf"))),
        QStringLiteral("/tmp/my notes.pdf"));
    EXPECT_EQ(LinkRouting::targetName(QUrl(QStringLiteral("ftp://example.org/a%20b"))),
        QStringLiteral("ftp://example.org/a b"));
    // The URL has 16 + 5000 = 5016 characters. The name keeps the first 400 and adds one ellipsis,
    // which makes 401.
    const QString name
        = LinkRouting::targetName(QUrl(QStringLiteral("data:text/plain,") + QString(5000, QLatin1Char('x'))));
    EXPECT_EQ(name.size(), 401);
    EXPECT_TRUE(name.endsWith(QChar(0x2026)));
    EXPECT_TRUE(name.startsWith(QStringLiteral("data:text/plain,xxx")));
}

TEST(LinkRouting, CutsALongTargetBetweenCharacters)
{
    // 399 ASCII letters, then an emoji across positions 399 and 400.
    const QString path = QStringLiteral("/") + QString(398, QLatin1Char('a')) + QStringLiteral("🙂tail");
    // Cutting at 400 would keep the first half of the emoji's surrogate pair and leave a broken
    // character. The cut moves back to 399 instead, so with the ellipsis the name has 400 units
    // and not 401.
    const QString name = LinkRouting::targetName(QUrl::fromLocalFile(path));
    EXPECT_EQ(name, QStringLiteral("/") + QString(398, QLatin1Char('a')) + QChar(0x2026));
}

} // namespace
