/*
 * Checks how document positions become vertical places, and how those places are carried between
 * the source and the preview. Bare QTextDocuments serve for the line tops and a hand-made map for
 * the scrolling, where each view's top inset is taken off before the map is used and put back
 * after it. Only the last case needs a shown view, for its real height and scroll offset.
 */
#include "platform/DocumentGeometry.h"
#include "shell/DocumentPositions.h"
#include "shell/ReaderTextView.h"
#include "shell/SourcePreviewMap.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace BorvaneMarkdown;

namespace {

TEST(DocumentPositions, TheLastEmptyLineHasItsOwnTop)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("a\nb\n"));
    document.setTextWidth(300);
    // In "a\nb\n" position 2 is the "b", and position 4, the end of the text, lies in the empty
    // line after the last break.
    const double second = DocumentPositions::lineTop(document, 2);
    const double third = DocumentPositions::lineTop(document, 4);
    EXPECT_GT(second, 0);
    EXPECT_GT(third, second) << "the position after the final line break is the empty last line";
    // Within the text both measures agree.
    EXPECT_EQ(second, DocumentGeometry::lineTop(document, 2));
    // Without a final line break the end is the last line's.
    QTextDocument unbroken;
    unbroken.setPlainText(QStringLiteral("a\nb"));
    unbroken.setTextWidth(300);
    EXPECT_EQ(DocumentPositions::lineTop(unbroken, 3), DocumentPositions::lineTop(unbroken, 2));
    QTextDocument empty;
    // Position 5 lies beyond an empty document and still gives 0.
    EXPECT_EQ(DocumentPositions::lineTop(empty, 5), 0);
}

TEST(DocumentPositions, MapsThroughTheScrollMapAroundEachInset)
{
    SourcePreviewMap map;
    // With insets of 28 and 10, a source place of 78 is 50 into the text, halfway to the anchor at
    // 100. That gives 150 of 300, and 160 with the preview's inset. Above the first anchor
    // distances carry over unchanged: 8 is 20 short of the text, which gives -10.
    map.anchors = {{0, 0}, {100, 300}, {200, 400}};
    const struct {
        const char* name;
        double source;
        double preview;
    } cases[] = {
        {"the top of the text", 28, 10},
        {"an anchor", 128, 310},
        {"between anchors", 78, 160},
        {"the end", 228, 410},
        {"inside the top inset", 8, -10},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DocumentPositions::previewDocumentY(map, c.source, 28, 10), c.preview) << c.name;
        EXPECT_DOUBLE_EQ(DocumentPositions::sourceDocumentY(map, c.preview, 28, 10), c.source) << c.name;
    }
}

TEST(DocumentPositions, MeasuresWhatAViewShowsWithItsInset)
{
    ReaderTextView view;
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("Line %1\n").arg(i);
    view.setPlainText(text);
    view.setTextContainerInset(QSizeF(40, 28));
    view.resize(400, 300);
    // Shown and given its events, so that the layout and the scroll range exist before they are
    // measured.
    view.show();
    QApplication::processEvents();
    const double height = DocumentPositions::documentHeight(view);
    // The inset counts at the top and the bottom; the 1 leaves room for rounding.
    EXPECT_GT(height, DocumentGeometry::usedHeight(*view.document()) + 2 * 28 - 1);
    view.verticalScrollBar()->setValue(120);
    const QRectF visible = DocumentPositions::visibleRect(view);
    EXPECT_EQ(visible.top(), 120);
    EXPECT_EQ(visible.height(), view.viewport()->height());
    // A range's rectangle is in the same coordinates: the first line starts below the inset.
    const QRectF first = DocumentPositions::rangeRect(*view.document(), {0, 3});
    // Still 28 with the view scrolled to 120: range rectangles are measured in the document, not
    // in the viewport.
    EXPECT_DOUBLE_EQ(first.top(), 28);
    EXPECT_GT(first.height(), 5);
    const QRectF two = DocumentPositions::rangeRect(*view.document(), {0, 10});
    EXPECT_GT(two.bottom(), first.bottom()) << "the range reaches into the second line";
}

} // namespace
