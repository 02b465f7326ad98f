/*
 * Searches a text edit's document from a small bar. Menu actions arrive through perform(), clicks
 * through the buttons' signals and keys through an event filter on the search field; they lead to
 * findMatch() or dismiss(). No match position is stored in the bar: a search starts at the text
 * view's cursor and leaves its match there as the selection, so repeated searches step through the
 * document.
 */
#include "shell/FindBar.h"

#include "views/ThemedLook.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace BorvaneMarkdown {

namespace {

QToolButton* barButton(const QString& text, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    // A click on a button leaves the keyboard focus in the search field, so Return goes on finding
    // matches afterwards.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FindBar::FindBar(QTextEdit* textView, QWidget* parent)
    : QWidget(parent)
    , m_textView(textView)
    , m_searchField(new QLineEdit(this))
    , m_previousButton(barButton(QStringLiteral("Previous"), QStringLiteral("Find Previous"), this))
    , m_nextButton(barButton(QStringLiteral("Next"), QStringLiteral("Find Next"), this))
    , m_doneButton(barButton(QStringLiteral("Done"), QStringLiteral("Close the find bar"), this))
{
    setAutoFillBackground(true);
    m_searchField->setPlaceholderText(QStringLiteral("Find"));
    m_searchField->setClearButtonEnabled(true);
    // The filter sees Return and Escape before the line edit handles them.
    m_searchField->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(4);
    layout->addWidget(m_searchField, 1);
    layout->addWidget(m_previousButton);
    layout->addWidget(m_nextButton);
    layout->addWidget(m_doneButton);

    connect(m_previousButton, &QToolButton::clicked, this, [this] { findMatch(true); });
    connect(m_nextButton, &QToolButton::clicked, this, [this] { findMatch(false); });
    connect(m_doneButton, &QToolButton::clicked, this, &FindBar::dismiss);
    // An explicitly hidden child stays hidden when its parent is shown, so the bar first appears
    // through perform().
    hide();
}

void FindBar::perform(int action)
{
    switch (action) {
    case showFindInterface:
        show();
        m_searchField->setFocus(Qt::ShortcutFocusReason);
        m_searchField->selectAll();
        return;
    case nextMatch:
    case previousMatch:
        show();
        findMatch(action == previousMatch);
        return;
    default:
        return;
    }
}

bool FindBar::findMatch(bool backwards)
{
    const QString text = m_searchField->text();
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    const QTextCursor from = m_textView->textCursor();
    // A search that is given a cursor starts at the selection's end going forwards and at its
    // start going backwards, so the match selected last is passed over. In "ab ab" with 0 to 2
    // selected, "ab" is found at 3 to 5; the next search finds nothing and wraps to 0 to 2.
    QTextCursor found = m_textView->document()->find(text, from, flags);
    if (found.isNull()) {
        // Wrap around once, from the other end.
        QTextCursor end(m_textView->document());
        end.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
        found = m_textView->document()->find(text, end, flags);
    }
    if (found.isNull())
        return false;
    m_textView->setTextCursor(found);
    m_textView->ensureCursorVisible();
    return true;
}

void FindBar::dismiss()
{
    hide();
    m_textView->setFocus(Qt::OtherFocusReason);
}

void FindBar::apply(const ThemePalette& palette)
{
    setPalette(ThemedLook::palette(palette, palette.toolbarBackground));
    // The field needs its own palette, or it would take over the bar's toolbar background.
    m_searchField->setPalette(ThemedLook::palette(palette, palette.background));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            findMatch(key->modifiers() & Qt::ShiftModifier);
            // Using up the key keeps it from travelling on to the parent widgets, where a dialog
            // would act on it.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            dismiss();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace BorvaneMarkdown
