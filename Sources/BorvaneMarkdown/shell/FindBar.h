#pragma once

#include "rendering/ThemePalette.h"

#include <QWidget>

class QLineEdit;
class QTextEdit;
class QToolButton;

namespace BorvaneMarkdown {

// The find bar of a document text view: a search field with Previous, Next and
// Done. Return finds the next match, Shift+Return the previous one, Escape (or
// Done) closes the bar and gives the focus back to the text view. Matches ignore
// case and wrap around the document's ends; a match is shown by selecting it. The
// bar belongs to its text view, which places it. Main thread only.
class FindBar final : public QWidget {
public:
    // The text finder actions, as menu items tag them.
    enum Action { showFindInterface = 1, nextMatch = 2, previousMatch = 3 };

    explicit FindBar(QTextEdit* textView, QWidget* parent = nullptr);

    // Runs a text finder action: show the bar with the field focused and its text
    // selected, or find the next or previous match of the field's text (showing the
    // bar first when it is hidden). Other values do nothing.
    void perform(int action);
    // Selects the next (or previous) match of the field's text after (or before) the
    // text view's selection, wrapping once around the document. Answers whether one
    // was found; an empty search text finds nothing.
    bool findMatch(bool backwards);
    // Hides the bar and focuses the text view.
    void dismiss();
    // Colours the bar in the theme: the toolbar background behind its buttons, the
    // document background in its field, the theme's text in both. Without it the
    // bar would inherit the text view's colours, whose text colour need not suit.
    void apply(const ThemePalette& palette);

    QLineEdit* searchField() const { return m_searchField; }
    QToolButton* previousButton() const { return m_previousButton; }
    QToolButton* nextButton() const { return m_nextButton; }
    QToolButton* doneButton() const { return m_doneButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit* m_textView; // the view searched; it owns this bar
    QLineEdit* m_searchField; // children of the bar
    QToolButton* m_previousButton;
    QToolButton* m_nextButton;
    QToolButton* m_doneButton;
};

} // namespace BorvaneMarkdown
