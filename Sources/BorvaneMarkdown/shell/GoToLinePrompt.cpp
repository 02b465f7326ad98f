/*
 * Asks for a line number in a modal dialog and turns the typed text into a number. ask() returns
 * the text unchecked, and the static lineNumber() judges it without needing a dialog. The line
 * count given to the constructor only fills in the hint and is not kept, so lineNumber() takes it
 * again.
 */
#include "shell/GoToLinePrompt.h"

#include "platform/ModalDialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace BorvaneMarkdown {

namespace {

constexpr QSize fieldSize(120, 24);

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

GoToLinePrompt::GoToLinePrompt(qsizetype lineCount, QWidget* parent)
    : QDialog(parent)
    , m_message(new QLabel(QStringLiteral("Go to Line"), this))
    , m_informative(new QLabel(
          QStringLiteral("Enter a line number between 1 and %1.").arg(static_cast<qlonglong>(lineCount)), this))
    , m_field(new QLineEdit(this))
    , m_go(new QPushButton(QStringLiteral("Go"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Go to Line"));
    setModal(true);
    for (QLabel* label : {m_message, m_informative})
        label->setTextFormat(Qt::PlainText);
    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    m_field->setFixedSize(fieldSize);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_go, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancel, QDialogButtonBox::RejectRole);
    m_go->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_informative);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
    // The dialog keeps the size its layout asks for and can't be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_field->setFocus(Qt::OtherFocusReason);
}

std::optional<QString> GoToLinePrompt::ask()
{
    // Escape and closing the window reject the dialog too, so they count as Cancel.
    if (ModalDialogs::run(*this) != QDialog::Accepted)
        return std::nullopt;
    return m_field->text();
}

// Strips the blanks, takes one sign, then reads digits and checks the range last: " +12" in a
// document of 40 lines gives 12.
std::optional<qsizetype> GoToLinePrompt::lineNumber(const QString& text, qsizetype lineCount)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;

    bool negative = false;
    if (start < end && (text[start] == u'+' || text[start] == u'-')) {
        negative = text[start] == u'-';
        ++start;
    }
    // Catches empty text, blanks alone and a sign without digits, which would otherwise be read as
    // 0.
    if (start == end)
        return std::nullopt;

    // A number too large for 64 bits is no number, not a wrapped-around one.
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (qsizetype i = start; i < end; ++i) {
        const char16_t c = text[i].unicode();
        // A second sign or a blank between digits ends here as well, as in "+-3" or "1 2".
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // The bound is rearranged so that the test itself can't overflow. After 922337203685477580
        // a 7 still fits and gives the limit exactly, while an 8 is turned down.
        if (value > (limit - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    if (negative)
        value = -value;
    // Negative numbers parse but fail here, as 0 does; with a line count of 0 no number passes.
    if (value < 1 || value > lineCount)
        return std::nullopt;
    return static_cast<qsizetype>(value);
}

} // namespace BorvaneMarkdown
