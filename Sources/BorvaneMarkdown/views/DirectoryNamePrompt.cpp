/*
 * Builds a small fixed-size dialog and turns its outcome into a usable name or nothing. The
 * constructor ties both buttons to the dialog's result, so answer() has meaning only after the
 * dialog has run and closed.
 */
#include "views/DirectoryNamePrompt.h"

#include "platform/Font.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace BorvaneMarkdown {

DirectoryNamePrompt::DirectoryNamePrompt(
    const QString& title, const QString& message, const QString& initial, QWidget* parent)
    : QDialog(parent)
    , m_textField(new QLineEdit(initial, this))
{
    setWindowTitle(title);
    setModal(true);

    // Both texts may carry a folder's name: never read as rich text.
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(Font::system(13, Font::Weight::bold).toQFont());
    auto* messageLabel = new QLabel(message, this);
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setWordWrap(true);
    messageLabel->setFont(Font::system(11).toQFont());

    m_textField->setFixedSize(240, 24);
    m_textField->selectAll();

    auto* buttons = new QDialogButtonBox(this);
    // The roles decide which signal the button box sends: AcceptRole leads to accepted, RejectRole
    // to rejected.
    m_createButton = buttons->addButton(QStringLiteral("Create"), QDialogButtonBox::AcceptRole);
    m_cancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_createButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addWidget(messageLabel);
    layout->addWidget(m_textField);
    layout->addWidget(buttons);
    // Keeps the dialog at its layout's size hint, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_textField->setFocus();
}

std::optional<QString> DirectoryNamePrompt::answer() const
{
    // Escape rejects too, so typed text is dropped unless accept() ran.
    if (result() != QDialog::Accepted)
        return std::nullopt;
    const QString name = m_textField->text().trimmed();
    // "  Notes " comes back as "Notes", while "   " and "a/b" give nothing.
    if (name.isEmpty() || name.contains(u'/'))
        return std::nullopt;
    return name;
}

} // namespace BorvaneMarkdown
