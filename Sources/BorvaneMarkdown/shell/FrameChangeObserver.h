#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace BorvaneMarkdown {

// Reports every change of size of the widgets it observes, the way a view-frame
// notification does: onFrameChange runs with the widget once its new geometry is
// set (and, for a widget with a layout, once that layout has placed its children).
// A hidden widget reports nothing until it is shown. Main thread only.
class FrameChangeObserver final : public QObject {
public:
    explicit FrameChangeObserver(QObject* parent = nullptr);

    std::function<void(QWidget* widget)> onFrameChange;

    // Starts observing `widget`, which must outlive this observer or be destroyed
    // with it.
    void observe(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace BorvaneMarkdown
