#pragma once

#include "rendering/ThemePalette.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace BorvaneMarkdown {

class ZoomControlBar;

// The strip along the bottom of the window: the document's statistics at its leading
// edge, the reading position before its trailing edge and the zoom control at the
// trailing edge. It computes nothing about the document: the shell hands it the
// numbers, and hears the reading size the user asks for through onZoomChange. Main
// thread only.
class StatusBarView : public QWidget {
public:
    // Where the three parts go in a bar of that size, from their natural sizes: the
    // statistics 12 points in from the leading edge and at most half the bar wide,
    // the zoom control 12 points in from the trailing edge, the position 14 points
    // before it; the statistics give way first, keeping 14 points before the
    // position. Each is centred vertically.
    struct Frames {
        QRectF statistics;
        QRectF position;
        QRectF zoom;
    };

    explicit StatusBarView(QWidget* parent = nullptr);

    // The reading size asked for through the zoom control; not clamped.
    std::function<void(double size)> onZoomChange;

    // Stores the palette: the background becomes sidebarBackground, both labels text
    // at alpha 0.7, and the zoom control takes it too.
    void apply(const ThemePalette& palette);
    const ThemePalette& themePalette() const { return m_palette; }

    // "194 words · 1171 characters · 57 lines · 1 min read" (see statisticsText).
    void setStatistics(qint64 words, qint64 characters, qint64 lines, qint64 minutes);
    // "Ln 12/57 · 21%" (see positionText).
    void setPosition(qint64 line, qint64 totalLines, double percent);
    // Shows the reading size in the zoom control; reports nothing.
    void setFontSize(double size);

    // Places the labels and the zoom control for the current size and texts. Runs on
    // every resize and text change; callable on a bar that was never shown.
    void updateLayout();

    QLabel* statsLabel() const { return m_statsLabel; }
    QLabel* positionLabel() const { return m_positionLabel; }
    ZoomControlBar* zoomControl() const { return m_zoomControl; }

    // Under 1 minute the time reads "< 1 min".
    static QString statisticsText(qint64 words, qint64 characters, qint64 lines, qint64 minutes);
    // The percent is the fraction times 100, rounded with halves away from zero; no
    // clamping, and a fraction that is not finite reads 0%.
    static QString positionText(qint64 line, qint64 totalLines, double percent);
    static Frames frames(QSizeF bar, QSizeF statistics, QSizeF position, QSizeF zoom);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_statsLabel = nullptr; // owned by this
    QLabel* m_positionLabel = nullptr; // owned by this
    ZoomControlBar* m_zoomControl = nullptr; // owned by this
    ThemePalette m_palette;
};

} // namespace BorvaneMarkdown
