/*
 * Shows the About box and opens the program's web pages in the browser. The credits are built as
 * attributed text carrying a link, then turned run by run into rich text for the box's informative
 * label. A click on that label and the product page command both end in the same helper, which
 * prefers the shell's own opener over the desktop's.
 */
#include "shell/AppDelegate.h"

#include "platform/ModalDialogs.h"
#include "platform/SystemColors.h"
#include "platform/ProductAddresses.h"
#include "shell/ReaderWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>

namespace BorvaneMarkdown {

namespace {

void openWith(const std::function<void(const QUrl&)>& opener, const QUrl& url)
{
    if (opener)
        opener(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace

const QUrl& AppDelegate::website()
{
    // Parsed once, on the first call, so the returned reference stays good for the rest of the
    // run. Strict parsing leaves a malformed address invalid instead of repairing it.
    static const QUrl address(ProductAddresses::website, QUrl::StrictMode);
    return address;
}

AttributedString AppDelegate::aboutCredits()
{
    TextAttributes attributes;
    attributes.font = Font::system(11);
    attributes.foreground = SystemColors::color(SystemColor::link);
    attributes.underline = 1;
    attributes.link = website();
    return AttributedString(website().host(), attributes);
}

void AppDelegate::showAbout()
{
    const AttributedString credits = aboutCredits();
    QMessageBox panel(m_window.get());
    panel.setWindowTitle(QStringLiteral("About Borvane Markdown"));
    panel.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    panel.setTextFormat(Qt::PlainText);
    const QString version = QCoreApplication::applicationVersion();
    panel.setText(
        version.isEmpty() ? QStringLiteral("Borvane Markdown") : QStringLiteral("Borvane Markdown %1").arg(version));
    // The credits are our own address, so they can go in as a link; its text is
    // escaped all the same.
    QString link;
    for (const AttributedString::Run& run : credits.runs()) {
        const QString text = credits.string().mid(run.range.location, run.range.length).toHtmlEscaped();
        // Both values go into one arg() call, which fills the places in a single pass. With
        // chained calls, a percent sequence in the encoded address, such as "%20", could be taken
        // for a place marker.
        link += run.attributes.link ? QStringLiteral("<a href=\"%1\">%2</a>")
                                          .arg(run.attributes.link->toString(QUrl::FullyEncoded).toHtmlEscaped(), text)
                                    : text;
    }
    panel.setInformativeText(link);
    panel.setStandardButtons(QMessageBox::Ok);
    // Qt creates this label in setInformativeText(), so the search has to come after it.
    if (QLabel* informative = panel.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::RichText);
        informative->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // With this on, the label would open the address itself and linkActivated would not reach
        // urlOpener.
        informative->setOpenExternalLinks(false);
        connect(informative, &QLabel::linkActivated, &panel, [this](const QString& address) {
            const QUrl url(address, QUrl::StrictMode);
            if (url.isValid())
                openWith(urlOpener, url);
        });
    }
    if (m_window)
        QApplication::setActiveWindow(m_window.get());
    ModalDialogs::run(panel);
}

void AppDelegate::openProductWebsite()
{
    const QUrl page(ProductAddresses::productPage, QUrl::StrictMode);
    // An address without a scheme can still parse as valid, but it is relative and names no page
    // to open.
    if (!page.isValid() || page.isRelative())
        return;
    openWith(urlOpener, page);
}

} // namespace BorvaneMarkdown
