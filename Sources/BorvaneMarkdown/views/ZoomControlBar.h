#pragma once

#include "rendering/ThemePalette.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace BorvaneMarkdown {

// The zoom control at the status bar's trailing edge: a zoom-out button, the reading
// size as a percentage of 15 points (a click on it asks for 15) and a zoom-in button.
// It asks for sizes through onChange and shows only what setFontSize() is given: the
// shell clamps, stores and applies the size, then calls setFontSize(). Main thread
// only.
class ZoomControlBar : public QWidget {
public:
    static constexpr double referenceSize = 15;

    explicit ZoomControlBar(QWidget* parent = nullptr);

    // The reading size asked for; not clamped.
    std::function<void(double size)> onChange;

    // Stores the size and shows it as a percentage; reports nothing.
    void setFontSize(double size);
    double fontSize() const { return m_fontSize; }

    // The label takes text at alpha 0.7, the buttons' symbols text at alpha 0.6.
    void apply(const ThemePalette& palette);
    const ThemePalette& themePalette() const { return m_palette; }

    // The actions: onChange with fontSize - 1, fontSize + 1 and 15. None changes the
    // stored size or the label.
    void decrease();
    void increase();
    void reset();

    QToolButton* decreaseButton() const { return m_decreaseButton; }
    QToolButton* increaseButton() const { return m_increaseButton; }
    QLabel* label() const { return m_label; }

    // "100%" for 15, "120%" for 18: size / 15 as a rounded percentage.
    static QString percentText(double size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* makeButton(const QString& toolTip);

    QToolButton* m_decreaseButton = nullptr; // owned by this
    QToolButton* m_increaseButton = nullptr; // owned by this
    QLabel* m_label = nullptr; // owned by this
    ThemePalette m_palette;
    double m_fontSize = referenceSize;
};

} // namespace BorvaneMarkdown
