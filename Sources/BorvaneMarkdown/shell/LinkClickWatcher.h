#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QTextEdit;

namespace BorvaneMarkdown {

// Reports clicks on links in a text view: a left press and release over the same
// link, without a drag between them (a drag selects text as usual). The release is
// used up, and the report follows one turn of the event loop later, so that what it
// does (a dialog, another document in the view) never runs inside the view's own
// mouse handling. The report gets the link's target as the document holds it and
// the character index clicked. Made as a child of the view it watches; main thread
// only.
class LinkClickWatcher final : public QObject {
public:
    using Handler = std::function<void(const QString& target, int characterIndex)>;

    // Starts watching `view` (which then owns the watcher).
    static LinkClickWatcher* watch(QTextEdit* view, Handler onLinkClick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LinkClickWatcher(QTextEdit* view, Handler onLinkClick);

    QTextEdit* m_view; // the parent
    // The view's viewport, kept so that events arriving while the view is being
    // destroyed are told apart without calling into it.
    const QObject* m_viewport;
    Handler m_onLinkClick;
    QString m_pressedTarget;
    QPoint m_pressPosition;
};

} // namespace BorvaneMarkdown
