#pragma once

#include "platform/Color.h"

#include <QPushButton>

class QColorDialog;

namespace BorvaneMarkdown {

// A button showing one colour; clicking it opens a colour dialog over its window,
// and confirming a colour there makes it the well's colour and emits colorPicked.
// setColor() never emits, so showing a stored colour is not a user's choice.
class ColorWell final : public QPushButton {
    Q_OBJECT

public:
    // White until set.
    explicit ColorWell(QWidget* parent = nullptr);

    // The colour shown, in sRGB.
    Color color() const { return m_color; }
    // Shows the colour. Emits nothing.
    void setColor(const Color& color);

    // The dialog of the last click; null before the first one. Owned by the well.
    QColorDialog* colorDialog() const { return m_dialog; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user confirmed a colour in the dialog; color() already holds it.
    void colorPicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openDialog();

    Color m_color = Color::white(1);
    QColorDialog* m_dialog = nullptr; // child of the well, made on the first click
};

} // namespace BorvaneMarkdown
