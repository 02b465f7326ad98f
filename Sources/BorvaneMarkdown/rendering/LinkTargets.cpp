#include "rendering/Markdown.h"

#include "platform/Unicode.h"

namespace BorvaneMarkdown {

namespace {

// A text that reads as a URL with a scheme, read strictly (a space or another
// character a URL cannot hold makes it no URL, as desktop URL readers answer).
std::optional<QUrl> urlWithScheme(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

QUrl MarkdownRenderer::appendingToBase(const QString& relativePath) const
{
    // Documents write paths percent-encoded ("my%20notes.md"); the file has the
    // decoded name. Slashes make further components; "." and ".." stay as written.
    const QString decoded = QUrl::fromPercentEncoding(relativePath.toUtf8());
    QString base = m_baseURL.toLocalFile();
    while (base.endsWith(u'/') && base.size() > 1)
        base.chop(1);
    QString path = decoded;
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    QString joined = base == QStringLiteral("/") ? base + path : base + u'/' + path;
    joined.replace(QStringLiteral("//"), QStringLiteral("/"));
    return QUrl::fromLocalFile(joined);
}

std::optional<QUrl> MarkdownRenderer::resolveLink(const QString& destination) const
{
    const QString text = Unicode::trimmedWhitespace(destination).toString();
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(u'#')) {
        const QUrl anchor(QStringLiteral("mdreader://anchor") + text, QUrl::StrictMode);
        if (!anchor.isValid())
            return std::nullopt;
        return anchor;
    }
    if (const std::optional<QUrl> url = urlWithScheme(text))
        return url;
    const QString path = text.left(text.indexOf(u'#'));
    if (path.isEmpty())
        return std::nullopt;
    return appendingToBase(path);
}

std::optional<QUrl> MarkdownRenderer::resolveWikilink(const QString& target) const
{
    QString name = Unicode::trimmedWhitespace(target).toString();
    if (const qsizetype hash = name.indexOf(u'#'); hash >= 0)
        name = Unicode::trimmedWhitespace(QStringView(name).left(hash)).toString();
    if (name.isEmpty())
        return std::nullopt;
    QStringView withoutTrailingSlash(name);
    while (withoutTrailingSlash.endsWith(u'/'))
        withoutTrailingSlash.chop(1);
    const QStringView lastComponent = withoutTrailingSlash.mid(withoutTrailingSlash.lastIndexOf(u'/') + 1);
    if (!lastComponent.contains(u'.'))
        name += QStringLiteral(".md");
    return appendingToBase(name);
}

} // namespace BorvaneMarkdown
