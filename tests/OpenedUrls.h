#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace BorvaneMarkdown::TestSupport {

// Stands in for the desktop's URL handler (QDesktopServices::setUrlHandler with the
// slot "open"): records what would have been opened.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace BorvaneMarkdown::TestSupport
