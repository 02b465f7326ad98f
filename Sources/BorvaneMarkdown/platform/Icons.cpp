#include "platform/Icons.h"

#include "platform/ApplicationFolder.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace BorvaneMarkdown::Icons {

namespace {

// Every symbol the application draws. A fixed table rather than whatever files
// happen to lie in the folder: a symbol name never becomes a path on its own.
const QStringList& knownSymbols()
{
    static const QStringList symbols = {
        QStringLiteral("arrow.up.arrow.down"),
        QStringLiteral("doc.richtext"),
        QStringLiteral("doc.text"),
        QStringLiteral("folder"),
        QStringLiteral("folder.badge.gearshape"),
        QStringLiteral("folder.badge.plus"),
        QStringLiteral("folder.fill"),
        QStringLiteral("list.bullet.indent"),
        QStringLiteral("minus.magnifyingglass"),
        QStringLiteral("plus.magnifyingglass"),
        QStringLiteral("rectangle.split.2x1"),
        QStringLiteral("sidebar.right"),
        QStringLiteral("sidebar.squares.right"),
        QStringLiteral("square.and.pencil"),
    };
    return symbols;
}

// The drawing's SVG text, read once; empty when it cannot be read or is no SVG.
QByteArray drawing(const QString& symbol)
{
    static QHash<QString, QByteArray> cache;
    const auto found = cache.constFind(symbol);
    if (found != cache.constEnd())
        return *found;
    QByteArray data;
    if (const std::optional<QString> resources = ApplicationFolder::resourcesPath()) {
        QFile file(QDir(*resources).filePath(QStringLiteral("Icons/") + symbol + QStringLiteral(".svg")));
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
    }
    if (!QSvgRenderer(data).isValid())
        data.clear();
    cache.insert(symbol, data);
    return data;
}

// Renders the drawing as a mask and fills it with one colour, so a single file
// serves every theme.
class TintedIconEngine final : public QIconEngine {
public:
    TintedIconEngine(QByteArray svg, QColor tint)
        : m_svg(std::move(svg))
        , m_tint(tint)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage image = tinted(rect.size() * ratio, mode);
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        return QPixmap::fromImage(tinted(size, mode));
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QImage image = tinted(size * scale, mode);
        image.setDevicePixelRatio(scale);
        return QPixmap::fromImage(image);
    }

    QIconEngine* clone() const override { return new TintedIconEngine(m_svg, m_tint); }

private:
    // Disabled buttons show their symbol fainter.
    QImage tinted(const QSize& size, QIcon::Mode mode) const
    {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(m_svg).render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor tint = m_tint;
        if (mode == QIcon::Disabled)
            tint.setAlphaF(tint.alphaF() * 0.4f);
        painter.fillRect(image.rect(), tint);
        return image;
    }

    QByteArray m_svg;
    QColor m_tint;
};

} // namespace

bool contains(const QString& symbol)
{
    return knownSymbols().contains(symbol);
}

QIcon icon(const QString& symbol, const Color& tint)
{
    if (!contains(symbol))
        return {};
    QByteArray svg = drawing(symbol);
    if (svg.isEmpty())
        return {};
    return QIcon(new TintedIconEngine(std::move(svg), tint.toQColor()));
}

} // namespace BorvaneMarkdown::Icons
