/*
 * Drives a launched shell through outline rows, anchor links and clicked link targets, then checks
 * where the views scrolled, which range the find indicator reports and which URLs reached the
 * opener. The outline and anchor tests launch a document of their own, while the link tests share
 * a fixture that writes a folder of targets and records opened URLs in a list. Alerts are answered
 * by a ModalAnswers object, which also collects their texts, so it has to exist before the click
 * that raises the alert. Calls to settle() let pending layout and deferred work run before
 * positions are read.
 */
#include "HighlightChecks.h"
#include "NavigationFixtures.h"

#include "platform/DocumentGeometry.h"
#include "shell/DocumentPositions.h"
#include "shell/FindBar.h"
#include "shell/FindIndicator.h"
#include "shell/LinkRouting.h"
#include "shell/ReaderDocument.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/HeadingSidebar.h"
#include "views/MinimapView.h"

#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;
using namespace BorvaneMarkdown::NavigationFixtures;
using namespace BorvaneMarkdown::HighlightChecks;

namespace {

// Whether the view shows the whole of the range now.
bool shows(QTextEdit& view, TextRange range)
{
    const QRectF target = DocumentPositions::rangeRect(*view.document(), range);
    const QRectF visible = DocumentPositions::visibleRect(view);
    // Only the top and bottom edges count, so a range cut off at the side still passes. The half
    // unit absorbs fractional layout positions: with the visible area starting at 100, a range
    // whose top is 99.6 passes and one at 99.4 does not.
    return target.top() >= visible.top() - 0.5 && target.bottom() <= visible.bottom() + 0.5;
}

// Clicks the outline row with a real mouse press and release over its cell.
void clickRow(AppDelegate& delegate, int row)
{
    QTableWidget* outline = delegate.outlineView();
    // visualRect answers in viewport coordinates, which is why the click below is sent to the
    // viewport and not to the table itself.
    const QRect cell = outline->visualRect(outline->model()->index(row, 0));
    // A failed ASSERT ends just this helper; the calling test carries on with its next line.
    ASSERT_TRUE(cell.isValid());
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

TEST(Outline, HasOneMeasuredRowPerHeading)
{
    // Levels 1, 2 and 6 cover both ends of the heading range. The middle title mixes in a
    // character that takes two UTF-16 units, so measuring has to cope with more than plain ASCII.
    auto delegate = launchedWith("# Title\n\n## A heading long enough to wrap over several lines in a narrow outline "
                                 "column, with é and 🙂 in it\n\n###### Deep\n");
    QTableWidget* outline = delegate->outlineView();
    ASSERT_EQ(outline->rowCount(), 3);
    const double width = outline->columnWidth(0);
    for (int row = 0; row < 3; ++row) {
        const Heading& heading = delegate->headings()[static_cast<std::size_t>(row)];
        auto* cell = dynamic_cast<HeadingSidebarCell*>(outline->cellWidget(row, 0));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->objectName(), QStringLiteral("headingCell"));
        EXPECT_EQ(cell->headingLevel(), heading.level);
        // Measured with the column width the table has now, so the shell's own height can be
        // compared exactly instead of within a tolerance.
        const double expected = HeadingSidebarLayout::rowHeight(heading.title, heading.level, width);
        EXPECT_EQ(delegate->heightOfOutlineRow(row), expected) << row;
        // The table holds whole pixels, so the measured height is rounded up before the spacing is
        // added: 30.2 becomes 31 plus the spacing. Rounding down could cut off the last line of a
        // title.
        EXPECT_EQ(outline->rowHeight(row), static_cast<int>(std::ceil(expected) + AppDelegate::outlineRowSpacing))
            << row;
    }
    EXPECT_GT(delegate->heightOfOutlineRow(1), 30) << "the long heading wraps";
    // The valid rows are 0 to 2. The indexes just outside them, -1 and 3, get the height 30 and
    // must not reach into the headings.
    EXPECT_EQ(delegate->heightOfOutlineRow(-1), 30);
    EXPECT_EQ(delegate->heightOfOutlineRow(3), 30);
    // A render reuses the rows' cells.
    const QWidget* first = outline->cellWidget(0, 0);
    delegate->render();
    EXPECT_EQ(outline->cellWidget(0, 0), first);
}

TEST(Outline, AClickInThePreviewShowsAndFlashesTheHeading)
{
    auto delegate = launchedWith(longDocument(12));
    ReaderTextView* preview = delegate->textView();
    // Outline rows and headings() share one index, so clicking row 8 has to show the range of
    // headings()[8].
    clickRow(*delegate, 8);
    const Heading& heading = delegate->headings()[8];
    EXPECT_GT(offsetOf(preview), 0);
    EXPECT_TRUE(shows(*preview, heading.range));
    ASSERT_TRUE(FindIndicator::isShown(*preview));
    EXPECT_EQ(FindIndicator::shownRange(*preview), heading.range);
    // The window's focusWidget() is the child that would get the keys, so this check does not
    // depend on the desktop making the window active.
    EXPECT_EQ(delegate->window()->focusWidget(), preview);
    EXPECT_FALSE(preview->textCursor().hasSelection()) << "the flash is no selection";

    // The same row again, after scrolling away, jumps again.
    preview->verticalScrollBar()->setValue(0);
    // Row 8 is already current, so a jump tied to selection changes alone would not run a second
    // time.
    clickRow(*delegate, 8);
    EXPECT_TRUE(shows(*preview, heading.range));
}

TEST(Outline, ASelectionInTheSourceShowsTheHeadingsSourceLine)
{
    const QByteArray text = longDocument(12);
    auto delegate = launchedWith(text);
    delegate->setMode(ReaderMode::source);
    settle();
    ReaderTextView* source = delegate->sourceTextView();
    // Selected from code, without a mouse event, so this covers the path that a change of
    // selection takes.
    delegate->outlineView()->selectRow(10);
    // heading.range holds positions in the preview's text and does not fit the source view. The
    // expected range is therefore worked out from the heading's source line in the decoded
    // Markdown.
    const TextRange line
        = ReaderDocument::rangeOfSourceLine(delegate->headings()[10].sourceLine, QString::fromUtf8(text));
    EXPECT_GT(offsetOf(source), 0);
    EXPECT_TRUE(shows(*source, line));
    EXPECT_EQ(FindIndicator::shownRange(*source), line);
    EXPECT_EQ(delegate->window()->focusWidget(), source);
    EXPECT_EQ(offsetOf(delegate->textView()), 0) << "the hidden preview stays";
}

TEST(Outline, AJumpUpdatesTheBandAtOnce)
{
    auto delegate = launchedWith(longDocument(12));
    // Lets the first layout finish, so that the line read next changes because of the jump and not
    // because of pending work.
    settle();
    const qsizetype before = delegate->minimap()->firstVisibleLine();
    delegate->navigate(delegate->headings()[11]);
    // No event loop turn in between.
    EXPECT_GT(delegate->minimap()->firstVisibleLine(), before);
}

TEST(Outline, ARenderDoesNotJump)
{
    auto delegate = launchedWith(longDocument(12));
    delegate->outlineView()->selectRow(6);
    // Row 6 stays selected while the view goes back to the top. A render that took the kept
    // selection for a new one would scroll down again, and settle() gives a deferred jump the time
    // to show up.
    delegate->textView()->verticalScrollBar()->setValue(0);
    delegate->render();
    settle();
    EXPECT_EQ(offsetOf(delegate->textView()), 0);
}

struct SwapAfterJump {
    const char* name;
    ReaderMode mode; // where the jump lands
    std::function<void(AppDelegate&)> swap; // what puts another document into that view
};

// A jump leaves a highlight in the view for a while, and a find match selected; any
// re-render in that time replaces the view's document. Nothing may keep pointing
// into the replaced one: not the highlight, nor its end when its time comes.
TEST(Outline, AJumpSurvivesTheDocumentBeingReplacedUnderIt)
{
    const SwapAfterJump cases[] = {
        {"zooming out and in", ReaderMode::preview,
            [](AppDelegate& shell) {
                // The two steps cancel out in size, yet the view must end up with another
                // document, which the check after the swap demands.
                shell.zoomOut();
                shell.zoomIn();
            }},
        {"a live update after typing", ReaderMode::preview,
            [](AppDelegate& shell) {
                // Typing at the end leaves the earlier headings and their positions alone. The
                // update is then fired by hand, so the case does not wait for a timer.
                shell.sourceTextView()->moveCursor(QTextCursor::End);
                shell.sourceTextView()->insertPlainText(QStringLiteral("More words.\n"));
                shell.liveUpdateFired();
            }},
        {"a theme change", ReaderMode::preview, [](AppDelegate& shell) { shell.applyTheme(); }},
        {"another tab's source", ReaderMode::source,
            [](AppDelegate& shell) {
                // This text contains "Section 9" too, so the search at the end of the loop still
                // has a match. It has a single heading, so an outline left over from the long
                // document would show in the row count.
                shell.openDocument(QUrl::fromLocalFile(writeDocument(QStringLiteral("other.md"), "# Other\n\nSection 9 again.\n")));
            }},
    };
    for (const SwapAfterJump& c : cases) {
        SCOPED_TRACE(c.name);
        auto delegate = launchedWith(longDocument(12));
        delegate->setMode(c.mode);
        settle();
        ReaderTextView* view = delegate->activeTextView();
        // The find match is made before the jump, so that both a selected match and a highlight
        // exist in the document about to be replaced.
        view->performTextFinderAction(FindBar::showFindInterface);
        view->findBar()->searchField()->setText(QStringLiteral("section 9"));
        ASSERT_TRUE(view->findBar()->findMatch(false));
        clickRow(*delegate, 8);
        ASSERT_TRUE(FindIndicator::isShown(*view));
        // A QPointer becomes null when its document is deleted. Comparing with a raw pointer could
        // fail by chance if the new document were allocated at the old address.
        const QPointer<QTextDocument> jumpedIn(view->document());

        c.swap(*delegate);
        ASSERT_NE(view->document(), jumpedIn.data());
        EXPECT_TRUE(selectionsPointIntoItsDocument(*view));
        EXPECT_EQ(view->textCursor().document(), view->document());
        // The highlight's own end comes after the swap.
        outliveAHighlight();
        EXPECT_FALSE(FindIndicator::isShown(*view));
        EXPECT_TRUE(view->findBar()->findMatch(false));
        // What the scroll map, the strip and the outline hold was made from the
        // documents shown now.
        ASSERT_FALSE(delegate->sourceMap().anchors.empty());
        // The last anchor pairs the full heights of the two documents. A map kept from before the
        // swap would end at the old heights.
        const SourcePreviewMap::Anchor end = delegate->sourceMap().anchors.back();
        EXPECT_DOUBLE_EQ(end.sourceY, DocumentGeometry::usedHeight(*delegate->sourceTextView()->document()));
        EXPECT_DOUBLE_EQ(end.previewY, DocumentGeometry::usedHeight(*delegate->textView()->document()));
        EXPECT_EQ(delegate->outlineView()->rowCount(), static_cast<int>(delegate->headings().size()));
        EXPECT_EQ(delegate->minimap()->lines().size(), MinimapModel::lines(delegate->sourceTextView()).size());
    }
}

TEST(Anchors, GoToTheFirstHeadingWithTheSameAnchorForm)
{
    // The same title stands first and last, and the view starts at the bottom, so a lookup that
    // took the last match would land on the wrong range.
    QByteArray text = "# Intro text\n\n" + longDocument(6) + "# Intro text\n\nAgain.\n";
    auto delegate = launchedWith(text);
    ReaderTextView* preview = delegate->textView();
    preview->verticalScrollBar()->setValue(preview->verticalScrollBar()->maximum());
    // Differs from the title "Intro text" in case, so it is found by its anchor form and not by
    // comparing titles.
    delegate->scrollToAnchor(QStringLiteral("Intro Text"));
    EXPECT_EQ(FindIndicator::shownRange(*preview), delegate->headings().front().range);
    EXPECT_TRUE(shows(*preview, delegate->headings().front().range));
    // Scrolled up just far enough to show its line.
    EXPECT_EQ(offsetOf(preview),
        std::lround(DocumentPositions::rangeRect(*preview->document(), delegate->headings().front().range).top()));
}

TEST(Anchors, AnEmptyOrUnknownFragmentGoesNowhere)
{
    // The emoji heading's anchor form is empty.
    QByteArray text = longDocument(6) + "# 🙂\n\nEnd.\n";
    auto delegate = launchedWith(text);
    ReaderTextView* preview = delegate->textView();
    // Without an empty anchor form among the headings, the empty fragment below would have nothing
    // to match by mistake, and its case would prove little.
    ASSERT_EQ(Heading::slugify(delegate->headings().back().title), QString());
    for (const QString& target : {QStringLiteral("mdreader://anchor#"), QStringLiteral("mdreader://anchor"),
             QStringLiteral("mdreader://anchor#no-such-heading")}) {
        // Starts away from the top, so that a jump to the beginning would be noticed as well as
        // one to a heading.
        preview->verticalScrollBar()->setValue(300);
        // True means the link was dealt with, even though nothing moves.
        EXPECT_TRUE(delegate->linkClicked(target)) << target.toStdString();
        EXPECT_EQ(offsetOf(preview), 300) << target.toStdString();
        EXPECT_FALSE(FindIndicator::isShown(*preview)) << target.toStdString();
    }
}

// A clicked link's target, and where it went.
class LinkRoutingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = QFileInfo(writeDocument(QStringLiteral("links/other.md"), "# Other\n")).path();
        m_folder = folder;
        writeDocument(QStringLiteral("links/paper.pdf"), "%PDF-1.4\n");
        const QString launcher
            = writeDocument(QStringLiteral("links/run.desktop"), "[Desktop Entry]\nType=Application\nExec=true\n");
        const QString program = writeDocument(QStringLiteral("links/tool"), "#!/bin/sh\necho hi\n");
        // The owner's execute bit marks this file, which has no extension, as a program. The
        // launcher is given no such bit here and has to be refused all the same.
        QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Q_UNUSED(launcher);
        m_delegate = launched({writeDocument(QStringLiteral("links/doc.md"),
            "# Links\n\n[web](https://example.org/page) [mail](mailto:a@example.org) [other](other.md) "
            "[paper](paper.pdf) [launcher](run.desktop) [tool](tool) [ftp](ftp://example.org/f) "
            "[section](#Section)\n\n# Section\n")});
        // Records the URL and answers true, so no test starts a real browser or mail program.
        m_delegate->setExternalOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
        settle();
    }

    QUrl file(const QString& name) const { return QUrl::fromLocalFile(m_folder + u'/' + name); }

    QString m_folder;
    std::unique_ptr<AppDelegate> m_delegate;
    QList<QUrl> m_opened;
};

TEST_F(LinkRoutingWindow, WebAndMailAddressesGoStraightToTheDesktop)
{
    ModalAnswers answers;
    EXPECT_TRUE(m_delegate->linkClicked(QStringLiteral("https://example.org/page")));
    EXPECT_TRUE(m_delegate->linkClicked(QStringLiteral("mailto:a@example.org")));
    EXPECT_EQ(m_opened,
        (QList<QUrl>{QUrl(QStringLiteral("https://example.org/page")), QUrl(QStringLiteral("mailto:a@example.org"))}));
    EXPECT_TRUE(answers.messages().isEmpty());
}

TEST_F(LinkRoutingWindow, AReadableDocumentOpensInATab)
{
    ModalAnswers answers;
    // linkClicked takes the target as text. Full encoding keeps unusual characters in the folder's
    // path intact on the way there and back.
    EXPECT_TRUE(m_delegate->linkClicked(file(QStringLiteral("other.md")).toString(QUrl::FullyEncoded)));
    EXPECT_EQ(titles(*m_delegate), (QStringList{QStringLiteral("doc.md"), QStringLiteral("other.md")}));
    EXPECT_TRUE(m_opened.isEmpty());
    // A second click selects its tab.
    m_delegate->linkClicked(file(QStringLiteral("other.md")).toString(QUrl::FullyEncoded));
    EXPECT_EQ(m_delegate->sessions().size(), 2U);
}

TEST_F(LinkRoutingWindow, AnUnreadableDocumentShowsTheOpenAlert)
{
    // SetUp writes no missing.md, so opening it fails and the alert gets Ok for an answer.
    ModalAnswers answers(std::nullopt, QMessageBox::Ok);
    EXPECT_TRUE(m_delegate->linkClicked(file(QStringLiteral("missing.md")).toString(QUrl::FullyEncoded)));
    ASSERT_EQ(answers.messages().size(), 1);
    EXPECT_TRUE(answers.messages().front().contains(QStringLiteral("missing.md")));
    EXPECT_EQ(m_delegate->sessions().size(), 1U);
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(LinkRoutingWindow, AnyOtherTargetOpensOnlyOnceConfirmed)
{
    const struct {
        const char* name;
        QUrl url;
    } targets[] = {
        {"a local PDF", file(QStringLiteral("paper.pdf"))},
        {"another scheme", QUrl(QStringLiteral("ftp://example.org/f"))},
    };
    for (const auto& target : targets) {
        // The list is shared by all rounds, so it is emptied to let each target be checked on its
        // own.
        m_opened.clear();
        {
            // The inner scope ends the Cancel answers before the Open ones are set up for the
            // second click.
            ModalAnswers cancel(std::nullopt, QMessageBox::Cancel);
            EXPECT_TRUE(m_delegate->linkClicked(target.url.toString(QUrl::FullyEncoded))) << target.name;
            ASSERT_EQ(cancel.messages().size(), 1) << target.name;
            EXPECT_TRUE(cancel.messages().front().contains(LinkRouting::targetName(target.url))) << target.name;
            // The name comes from the document, and as plain text any markup in it is shown
            // literally instead of being rendered by the message box.
            EXPECT_EQ(cancel.formats().front(), Qt::PlainText);
            EXPECT_TRUE(m_opened.isEmpty()) << target.name;
        }
        ModalAnswers open(std::nullopt, QMessageBox::Open);
        m_delegate->linkClicked(target.url.toString(QUrl::FullyEncoded));
        EXPECT_EQ(open.messages().size(), 1) << target.name;
        EXPECT_EQ(m_opened, QList<QUrl>{target.url}) << target.name;
    }
}

TEST_F(LinkRoutingWindow, ProgramsAndLaunchersAreNeverOpened)
{
    for (const QString& name : {QStringLiteral("run.desktop"), QStringLiteral("tool")}) {
        // Open is the offered answer on purpose: even that must not start the file.
        ModalAnswers answers(std::nullopt, QMessageBox::Open);
        EXPECT_TRUE(m_delegate->linkClicked(file(name).toString(QUrl::FullyEncoded)));
        ASSERT_EQ(answers.messages().size(), 1) << name.toStdString();
        EXPECT_TRUE(answers.messages().front().contains(name)) << name.toStdString();
        EXPECT_TRUE(m_opened.isEmpty()) << name.toStdString();
    }
    EXPECT_EQ(m_delegate->sessions().size(), 1U);
}

TEST_F(LinkRoutingWindow, ALoopbackHostNamesThisMachineAndAnyOtherHostIsRefused)
{
    {
        ModalAnswers answers(std::nullopt, QMessageBox::Ok);
        // m_folder begins with a slash, so localhost becomes the host part and the rest the path.
        EXPECT_TRUE(
            m_delegate->linkClicked(QStringLiteral("file://localhost") + m_folder + QStringLiteral("/other.md")));
        EXPECT_TRUE(answers.messages().isEmpty());
        EXPECT_EQ(titles(*m_delegate), (QStringList{QStringLiteral("doc.md"), QStringLiteral("other.md")}));
        EXPECT_EQ(m_delegate->selectedSession()->markdown, QStringLiteral("# Other\n"));
    }
    // The informative text tells which rule refused the target. The loopback address counts as
    // this machine, so its target is refused as a program, while fileserver is refused for being
    // another computer.
    const struct {
        QString target;
        QString informative;
    } refused[] = {
        {QStringLiteral("file://127.0.0.1") + m_folder + QStringLiteral("/tool"),
            QStringLiteral("Links in documents never start programs or launchers.")},
        {QStringLiteral("file://localhost/bin/sh"),
            QStringLiteral("Links in documents never start programs or launchers.")},
        {QStringLiteral("file://fileserver/share/paper.pdf"),
            QStringLiteral("Links in documents never open files of other computers.")},
    };
    for (const auto& c : refused) {
        ModalAnswers answers(std::nullopt, QMessageBox::Open);
        EXPECT_TRUE(m_delegate->linkClicked(c.target)) << c.target.toStdString();
        ASSERT_EQ(answers.messages().size(), 1) << c.target.toStdString();
        EXPECT_TRUE(answers.messages().front().endsWith(QStringLiteral("” was not opened"))) << c.target.toStdString();
        EXPECT_EQ(answers.informativeTexts().front(), c.informative) << c.target.toStdString();
    }
    EXPECT_TRUE(m_opened.isEmpty());
    // The two tabs are doc.md and the other.md opened in the first block; the refused targets
    // added none.
    EXPECT_EQ(m_delegate->sessions().size(), 2U);
}

TEST_F(LinkRoutingWindow, ATargetThatIsNoURLIsLeftToTheView)
{
    ModalAnswers answers;
    EXPECT_FALSE(m_delegate->linkClicked(QString()));
    // A space is not allowed in a host name, so QUrl finds this address invalid. False leaves the
    // click to the view.
    EXPECT_FALSE(m_delegate->linkClicked(QStringLiteral("http://exa mple.org")));
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(answers.messages().isEmpty());
}

TEST_F(LinkRoutingWindow, AClickOnALinkInThePreviewFollowsIt)
{
    ReaderTextView* preview = m_delegate->textView();
    const QString text = preview->document()->toPlainText();
    const qsizetype web = text.indexOf(QStringLiteral("web"));
    const qsizetype section = text.indexOf(QStringLiteral("section"));
    ASSERT_GE(web, 0);
    ASSERT_GE(section, 0);
    const auto pointAt = [preview](qsizetype position) {
        QTextCursor cursor(preview->document());
        // One past the start puts the cursor between the first two letters: a word found at 6
        // gives position 7. The point then lies inside the link and not on its edge.
        cursor.setPosition(static_cast<int>(position) + 1);
        return preview->cursorRect(cursor).center();
    };
    // Makes sure the point really hits a link, so that a failure further down concerns the routing
    // and not the aim.
    ASSERT_FALSE(preview->anchorAt(pointAt(web)).isEmpty());
    QTest::mouseClick(preview->viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(web));
    settle();
    EXPECT_EQ(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/page"))});

    QTest::mouseClick(preview->viewport(), Qt::LeftButton, Qt::NoModifier, pointAt(section));
    settle();
    EXPECT_EQ(FindIndicator::shownRange(*preview), m_delegate->headings().back().range);

    // A press on a link dragged away selects instead.
    m_opened.clear();
    // Worked out again because the jump to the section may have scrolled the view, and cursorRect
    // is relative to the viewport.
    const QPoint start = pointAt(web);
    QTest::mousePress(preview->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(preview->viewport(), start + QPoint(80, 0));
    QTest::mouseRelease(preview->viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(80, 0));
    settle();
    EXPECT_TRUE(m_opened.isEmpty());
}

} // namespace
