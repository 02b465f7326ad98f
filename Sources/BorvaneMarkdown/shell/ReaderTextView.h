#pragma once

#include "platform/LayoutHeightLimit.h"
#include "rendering/ThemePalette.h"
#include "shell/ReaderNavigation.h"

#include <QFont>
#include <QPointer>
#include <QSizeF>
#include <QTextEdit>

#include <functional>
#include <optional>

class QMimeData;

namespace BorvaneMarkdown {

class FindBar;

// The class of both document text views. An editable one (the source) behaves as a
// plain QTextEdit. A read-only one (the preview) turns j, k, G and "g g" into
// navigation requests, reported through onNavigationKey; the owner answers whether
// it used the key, and a declined key goes on to QTextEdit.
//
// Both views leave drags that carry file URLs to the window (so dropping a file
// opens it instead of inserting its path), draw their text inside an inset kept as
// the shown document's root frame margins (the one convention DocumentGeometry
// measures by), and have a find bar of their own at their top. Main thread only.
class ReaderTextView final : public QTextEdit {
public:
    explicit ReaderTextView(QWidget* parent = nullptr);

    // The owner's answer to a navigation key: true when it used the key. Unset at first.
    std::function<bool(ReaderNavigation::Key key)> onNavigationKey;

    // What may make the view's text taller in Qt's layout, whose height is limited
    // (LayoutHeightLimit): an insertion from mime data, or a narrower text width.
    enum class TallerLayout { insertion, narrowing };
    // Asked before such a step when the text it would lay out is estimated past
    // LayoutHeightLimit::maximumHeight, with that text's estimated height in any font
    // (the shown document's, or for an insertion the document's as the insertion
    // would make it: InsertionHeight, valid during the call) and the width it would be
    // laid out at. The owner refits what the view shows so that it stays short of the
    // limit and answers whether the step may go on; a refused insertion changes
    // nothing. Unset: every step goes on.
    std::function<bool(TallerLayout step, const LayoutHeightLimit::HeightInFont& heightIn, double width)>
        onTallerLayout;
    // The width the view's text is laid out at.
    double textWidth() const;

    // A first "g" of a read-only view was held back, so that a second one means top.
    bool pendingG() const { return m_pendingG; }

    // The space between the view's edges and its text: `width` left and right,
    // `height` above and below, kept as the document's root frame margins. Applied to
    // the document shown now and to every document shown by replaceDocument().
    void setTextContainerInset(QSizeF inset);
    QSizeF textContainerInset() const { return m_inset; }
    // Shows `document` with the view's inset and takes ownership of it; the document
    // shown before is deleted when the view owned it. Swap in a document that was
    // filled while detached: filling a shown one is many times slower.
    void replaceDocument(QTextDocument* document);
    // Shows `document` in `view` with the caret's width kept, and deletes the document
    // shown before when its parent is the view. Nothing the view holds points into the
    // document shown before afterwards: its extra selections (a jump's highlight) go
    // with it, and QTextEdit gives the caret and selection to the new one. QTextEdit frees only the documents its
    // own editor made, so any other document a view owns must go here or it lives
    // until the view does.
    static void swapDocument(QTextEdit& view, QTextDocument* document);
    // Whether a document is being swapped in now. The swap moves the caret before the
    // view gives the new document its width, so whoever measures the text on a caret
    // move would lay all of it out at a width it is not shown at; such a listener
    // waits for the end of the swap.
    bool isSwappingDocument() const { return m_swappingDocument; }

    // The text finder actions of the menu items: 1 shows the find bar, 2 finds the
    // next match, 3 the previous one (FindBar::Action). Nothing unless the view uses
    // the find bar.
    void performTextFinderAction(int tag);
    void setUsesFindBar(bool uses) { m_usesFindBar = uses; }
    bool usesFindBar() const { return m_usesFindBar; }
    // The find bar, made on first use; null before.
    FindBar* findBar() const { return m_findBar; }
    // The theme the find bar is coloured in, now and when it is made.
    void setFindBarPalette(const ThemePalette& palette);

    // Whether a drag carries a file URL, which the views leave to the window.
    static bool holdsFileURLs(const QMimeData* data);
    // The root frame margins that make the inset.
    static void applyInset(QTextDocument& document, QSizeF inset);

protected:
    // Data without any format (what a clipboard nobody owns hands out) is never
    // inserted: Qt 6.4's own insertion reads its first format unchecked and
    // crashes. Nor is data whose insertion onTallerLayout refuses. Pastes,
    // middle-click pastes and drops all come through here.
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeFindBar();
    // Whether inserting `source` may go on, asked of onTallerLayout when it would make
    // the text too tall; sets m_checkedInsertion when it may.
    bool makesRoomFor(const QMimeData& source);
    // Asks onTallerLayout before the text is laid out at a narrower `width` at which it would be too tall.
    void fitNarrowing(double width);

    // The narrowest width the shown text, as it was then, was estimated to fit at, and
    // its estimated height there: a resize to a width no narrower is not estimated again.
    struct FittingWidth {
        QPointer<const QTextDocument> document;
        int revision = 0;
        QFont font;
        double width = 0;
        double height = 0;
    };
    FittingWidth m_fittingWidth;
    // The text an insertion that Qt is making was estimated to become: narrowing to
    // the width it was estimated at, or a wider one, is not estimated again.
    struct CheckedInsertion {
        double width = 0;
        QFont font;
        double height = 0;
    };
    std::optional<CheckedInsertion> m_checkedInsertion;

    bool m_pendingG = false;
    bool m_swappingDocument = false;
    bool m_usesFindBar = false;
    QSizeF m_inset;
    FindBar* m_findBar = nullptr; // child of this view
    std::optional<ThemePalette> m_findBarPalette;
};

} // namespace BorvaneMarkdown
