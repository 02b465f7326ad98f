#include "ClosingFixtures.h"
#include "DocumentSessionFixtures.h"

#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/HeadingSidebar.h"
#include "views/StatusBarView.h"

#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace BorvaneMarkdown;
using namespace BorvaneMarkdown::ShellFixtures;

namespace {

// What a shell holds: the objects in its window, the documents among them and the
// widgets of the whole program.
struct Footprint {
    qsizetype objects = 0;
    qsizetype documents = 0;
    qsizetype widgets = 0;

    bool operator==(const Footprint&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const Footprint& footprint)
{
    return stream << footprint.objects << " objects, " << footprint.documents << " documents, " << footprint.widgets
                  << " widgets";
}

Footprint footprintOf(const AppDelegate& delegate)
{
    // Widgets a view lets go of are deleted by the event loop, which does not run here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {delegate.window()->findChildren<QObject*>().size(),
        delegate.window()->findChildren<QTextDocument*>().size(), QApplication::allWidgets().size()};
}

const QByteArray headedText = "# One\n\nText.\n\n## Two\n\n- item\n\n### Three\n\nMore text.\n";

} // namespace

TEST(RenderFootprint, RendersAndLiveUpdatesLeaveNothingBehind)
{
    auto delegate = launched({writeDocument(QStringLiteral("footprint.md"), headedText)});
    settle();
    ASSERT_EQ(delegate->sessions().size(), 1u);
    delegate->render();
    settle();
    const Footprint before = footprintOf(*delegate);
    for (int round = 0; round < 10; ++round) {
        delegate->render();
        settle();
    }
    EXPECT_EQ(footprintOf(*delegate), before) << "after ten renders";

    delegate->setMode(ReaderMode::source);
    settle();
    const Footprint typing = footprintOf(*delegate);
    for (int round = 0; round < 10; ++round) {
        DocumentSessionFixtures::caretToEnd(*delegate);
        DocumentSessionFixtures::type(*delegate, QStringLiteral("x"));
        delegate->liveUpdateFired();
        settle();
    }
    EXPECT_EQ(footprintOf(*delegate), typing) << "after ten live updates";
}

TEST(RenderFootprint, AClosedTabTakesItsSourceDocumentWithIt)
{
    const QString first = writeDocument(QStringLiteral("kept.md"), headedText);
    const QString second = writeDocument(QStringLiteral("closed.md"), headedText);
    auto delegate = launched({first});
    settle();
    const Footprint before = footprintOf(*delegate);
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(delegate->openDocument(QUrl::fromLocalFile(second)));
        settle();
        const QPointer<QTextDocument> source = delegate->selectedSession()->source.document();
        ASSERT_FALSE(source.isNull());
        delegate->closeCurrentTab();
        settle();
        EXPECT_TRUE(source.isNull()) << "round " << round;
    }
    EXPECT_EQ(footprintOf(*delegate), before) << "after five tabs opened and closed";

    // The last tab closed leaves the empty state, and the next document replaces it.
    delegate->closeCurrentTab();
    settle();
    const Footprint empty = footprintOf(*delegate);
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(delegate->openDocument(QUrl::fromLocalFile(first)));
        settle();
        delegate->closeCurrentTab();
        settle();
    }
    EXPECT_EQ(footprintOf(*delegate), empty) << "after five rounds from the empty state";
}

TEST(RenderFootprint, ARenderLaysThePreviewOutOnlyAtItsWidth)
{
    QByteArray longText;
    for (int paragraph = 0; paragraph < 2000; ++paragraph)
        longText += "Paragraph " + QByteArray::number(paragraph) + " with a few words in it.\n\n";
    auto delegate = launched({writeDocument(QStringLiteral("long.md"), longText)});
    settle();
    delegate->setMode(ReaderMode::preview);
    settle();
    // Whether the whole preview had been laid out when the swap moved its caret: the
    // view gives a new document its width only after that.
    std::vector<bool> laidOutAtTheSwap;
    QTextEdit* preview = delegate->textView();
    QObject::connect(preview, &QTextEdit::cursorPositionChanged, preview,
        [&] { laidOutAtTheSwap.push_back(preview->document()->lastBlock().layout()->lineCount() > 0); });
    delegate->render();
    ASSERT_FALSE(laidOutAtTheSwap.empty());
    EXPECT_FALSE(laidOutAtTheSwap.front()) << "the preview was laid out before it had the view's width";
    // The status bar still shows the position in the new text.
    settle();
    EXPECT_EQ(delegate->statusBar()->positionLabel()->text(), StatusBarView::positionText(1, 4001, 0));
}

TEST(RenderFootprint, ALiveUpdateShowsThePositionInTheNewPreview)
{
    QByteArray longText;
    for (int paragraph = 0; paragraph < 300; ++paragraph)
        longText += "Paragraph " + QByteArray::number(paragraph) + ".\n\n";
    auto delegate = launched({writeDocument(QStringLiteral("position.md"), longText)});
    delegate->window()->resize(1000, 600);
    delegate->setMode(ReaderMode::preview);
    settle();
    QScrollBar* bar = delegate->textView()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // Many lines more: the same offset lies higher up in the longer preview.
    typeIntoSource(*delegate, QString(QStringLiteral("\nMore.\n")).repeated(300));
    delegate->liveUpdateFired();
    const QString shown = delegate->statusBar()->positionLabel()->text();
    delegate->updateStatusPosition();
    EXPECT_EQ(shown, delegate->statusBar()->positionLabel()->text());
}

TEST(RenderFootprint, ALongOutlineHasCellsOnlyAroundTheRowsInView)
{
    QByteArray headings;
    for (int index = 0; index < 3000; ++index)
        headings += QByteArray(index % 6 + 1, '#') + " Heading " + QByteArray::number(index) + "\n";
    auto delegate = launched({writeDocument(QStringLiteral("headings.md"), headings)});
    delegate->window()->resize(1000, 700);
    settle();
    QTableWidget* outline = delegate->outlineView();
    ASSERT_EQ(outline->rowCount(), 3000);
    // The cells and their title labels.
    const auto cellCount = [&] { return outline->viewport()->findChildren<QWidget*>().size(); };
    EXPECT_NE(outline->cellWidget(0, 0), nullptr);
    EXPECT_LT(cellCount(), 300);

    // Scrolled to the middle and to the end, the rows in view have their cells,
    // configured for their headings, and the cells of the rows left behind go.
    QScrollBar* bar = outline->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int middle = outline->rowAt(outline->viewport()->height() / 2);
    ASSERT_GT(middle, 100);
    auto* shown = dynamic_cast<HeadingSidebarCell*>(outline->cellWidget(middle, 0));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->titleLabel()->text(), QStringLiteral("Heading %1").arg(middle));
    EXPECT_EQ(outline->cellWidget(0, 0), nullptr);
    EXPECT_LT(cellCount(), 300);
    bar->setValue(bar->maximum());
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* last = dynamic_cast<HeadingSidebarCell*>(outline->cellWidget(2999, 0));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->titleLabel()->text(), QStringLiteral("Heading 2999"));
    EXPECT_EQ(last->headingLevel(), 2999 % 6 + 1);
    EXPECT_EQ(last->objectName(), QStringLiteral("headingCell"));
    EXPECT_LT(cellCount(), 300);
    // Every row keeps its measured height, with or without a cell.
    for (int row : {0, 1500, 2999})
        EXPECT_EQ(outline->rowHeight(row),
            static_cast<int>(std::ceil(delegate->heightOfOutlineRow(row)) + AppDelegate::outlineRowSpacing))
            << row;
}
