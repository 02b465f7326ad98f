/*
 * Carries out a click on a link in a document. The target becomes a URL, LinkRouting sorts it into
 * one of five routes, and each route ends in a jump, an opened document, a hand-over to another
 * application, a question or a refusal. The system route and a confirmed question share one way
 * out of the program, openOutside().
 */
#include "shell/AppDelegate.h"

#include "platform/ModalDialogs.h"
#include "shell/LinkRouting.h"
#include "shell/ReaderWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>

namespace BorvaneMarkdown {

namespace {

// An alert whose texts show as written: link targets come from documents.
void makePlain(QMessageBox& box)
{
    box.setTextFormat(Qt::PlainText);
    // Qt creates this label in setInformativeText(), so makePlain() has to run after that call or
    // the informative text keeps its own format.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
}

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

// An opener that is set replaces the desktop's; the result of either is dropped, so a failed
// opening goes unreported.
void openOutside(const std::function<bool(const QUrl&)>& opener, const QUrl& url)
{
    if (opener)
        opener(url);
    else
        QDesktopServices::openUrl(url);
}

} // namespace

// False means only that the target gave no URL; a refused, cancelled or unmatched link still
// returns true.
bool AppDelegate::linkClicked(const QString& target)
{
    const std::optional<QUrl> url = LinkRouting::linkURL(target);
    if (!url)
        return false;
    switch (LinkRouting::route(*url, hasReadableExtension(*url))) {
    case LinkRouting::Route::anchor:
        // Decoded first, so "#caf%C3%A9" is compared as "café".
        scrollToAnchor(url->fragment(QUrl::FullyDecoded));
        break;
    case LinkRouting::Route::document:
        // By its path alone: a loopback host names this machine, and a URL with a host
        // is not read as the file it names.
        openDocument(QUrl::fromLocalFile(*LinkRouting::localPath(*url)));
        break;
    case LinkRouting::Route::system:
        openOutside(m_openExternally, *url);
        break;
    case LinkRouting::Route::confirm:
        confirmOpening(*url);
        break;
    case LinkRouting::Route::refuse:
        refuseProgram(*url);
        break;
    }
    return true;
}

void AppDelegate::confirmOpening(const QUrl& url)
{
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Borvane Markdown"),
        QStringLiteral("Open %1 with another application?").arg(quoted(LinkRouting::targetName(url))),
        QMessageBox::Open | QMessageBox::Cancel, m_window.get());
    question.setInformativeText(
        QStringLiteral("The link leads outside this document. Open it only if you trust where it leads."));
    question.setDefaultButton(QMessageBox::Cancel);
    question.setEscapeButton(QMessageBox::Cancel);
    makePlain(question);
    QApplication::setActiveWindow(m_window.get());
    if (ModalDialogs::run(question) == QMessageBox::Open)
        openOutside(m_openExternally, url);
}

void AppDelegate::refuseProgram(const QUrl& url)
{
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Borvane Markdown"),
        QStringLiteral("%1 was not opened").arg(quoted(LinkRouting::targetName(url))), QMessageBox::Ok, m_window.get());
    // The second text takes a file URL that LinkRouting does not count as local; every other
    // scheme gets the first.
    alert.setInformativeText(LinkRouting::isLocalFile(url) || !url.isLocalFile()
            ? QStringLiteral("Links in documents never start programs or launchers.")
            : QStringLiteral("Links in documents never open files of other computers."));
    makePlain(alert);
    QApplication::setActiveWindow(m_window.get());
    ModalDialogs::run(alert);
}

// Both sides pass through slugify(), so only their slugs need to agree. The first of several
// headings with equal slugs wins, and without a match the view stays put.
void AppDelegate::scrollToAnchor(const QString& fragment)
{
    // "#" alone names no heading, even one whose title has no anchor form.
    if (fragment.isEmpty())
        return;
    const QString target = Heading::slugify(fragment);
    for (const Heading& heading : m_headings) {
        if (Heading::slugify(heading.title) == target) {
            // A copy: the list belongs to the renders.
            const Heading found = heading;
            navigate(found);
            return;
        }
    }
}

} // namespace BorvaneMarkdown
