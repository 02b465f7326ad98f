#pragma once

#include <QWidget>

namespace BorvaneMarkdown {

class MinimapGrip;

// The document area: the source/preview split, then the right rail (preview pane
// and minimap strip) at the trailing edge, and the minimap's resize grip over the
// strip's leading edge, as high as the area (MinimapGrip::placement). The grip
// follows the strip whenever either moves or resizes. Main thread only.
class DocumentAreaView final : public QWidget {
public:
    explicit DocumentAreaView(QWidget* parent = nullptr);

    // Lays out the split and the rail side by side and puts the grip over `strip`,
    // which lies in the rail. All become descendants of the area.
    void setContents(QWidget* documentSplit, QWidget* rightRail, QWidget* strip, MinimapGrip* grip);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeGrip();

    QWidget* m_strip = nullptr; // owned by the rail
    MinimapGrip* m_grip = nullptr; // child of this area
};

} // namespace BorvaneMarkdown
