/*
 * Loads a named SVG drawing from disk and returns it as an icon that renders the drawing anew for
 * the size asked for. symbolImage() checks the name, reads the file and tests that it parses, then
 * hands the bytes to an icon engine. The engine keeps the bytes and the tint, so it does not need
 * the file again.
 */
#include "views/SymbolImages.h"

#include "platform/ApplicationFolder.h"

#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace BorvaneMarkdown {

namespace {

// Drawings are single-colour: painted black, then recoloured to the tint.
class TintedSvgIconEngine : public QIconEngine {
public:
    TintedSvgIconEngine(QByteArray svg, QColor tint)
        : m_svg(std::move(svg))
        , m_tint(tint)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // On a screen with ratio 2 a 16 by 16 rectangle is rendered at 32 by 32 pixels and marked
        // as such, so it stays sharp at its logical size.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap image = pixmap(rect.size() * ratio, mode, state);
        image.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, image);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage is uninitialised, and leftover alpha would be tinted along with the
        // drawing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QSvgRenderer renderer(m_svg);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        // SourceIn keeps the alpha already painted and replaces the colour: the fill shows only
        // where the drawing is, with its smooth edges intact.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor tint = m_tint;
        // A tint with alpha 0.5 drops to 0.2 when disabled.
        if (mode == QIcon::Disabled)
            tint.setAlphaF(tint.alphaF() * 0.4f);
        painter.fillRect(image.rect(), tint);
        // The painter must let go of the image before its data is moved into the pixmap.
        painter.end();
        return QPixmap::fromImage(std::move(image));
    }

    QIconEngine* clone() const override { return new TintedSvgIconEngine(m_svg, m_tint); }

private:
    QByteArray m_svg;
    QColor m_tint;
};

// Names come from code, but they become file names: nothing that could leave the
// Icons folder.
bool isSymbolName(const QString& name)
{
    // Inner single dots pass, as in "folder.fill"; "a..b" and ".a" do not. The loop below turns
    // away slashes, backslashes and non-ASCII letters.
    if (name.isEmpty() || name.startsWith(u'.') || name.endsWith(u'.') || name.contains(QStringLiteral("..")))
        return false;
    for (QChar character : name) {
        const char16_t unit = character.unicode();
        const bool allowed = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')
            || (unit >= u'0' && unit <= u'9') || unit == u'.';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

QIcon symbolImage(const QString& name, const QColor& tint)
{
    const std::optional<QString> resources = ApplicationFolder::resourcesPath();
    if (!resources || !isSymbolName(name))
        return QIcon();
    QFile file(QDir(*resources).filePath(QStringLiteral("Icons/") + name + QStringLiteral(".svg")));
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    QByteArray svg = file.readAll();
    // Checked here because the engine would just paint nothing for a broken drawing, and the
    // caller would get an icon that is not null.
    if (!QSvgRenderer(svg).isValid())
        return QIcon();
    // QIcon takes ownership of the engine.
    return QIcon(new TintedSvgIconEngine(std::move(svg), tint));
}

} // namespace BorvaneMarkdown
