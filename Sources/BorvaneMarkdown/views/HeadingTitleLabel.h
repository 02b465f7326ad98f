#pragma once

#include "platform/AttributedString.h"

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QWidget>

namespace BorvaneMarkdown {

// A label that wraps a one-paragraph styled text at word boundaries (a word longer
// than the line breaks anywhere) over as many lines as it needs, in the font and with
// the line spacing of its first character's attributes. Measuring and painting lay
// the text out the same way, so a label given the height it measured shows all of
// its text. Text is always plain (never rich text).
class HeadingTitleLabel : public QWidget {
public:
    explicit HeadingTitleLabel(QWidget* parent = nullptr);

    void setAttributedText(const AttributedString& text);
    const AttributedString& attributedText() const { return m_text; }
    // The plain text shown.
    QString text() const { return m_text.string(); }

    void setTextColor(const QColor& color);
    QColor textColor() const { return m_textColor; }

    // The size the text takes when wrapped to `width` points: the width of its widest
    // line and the height of all lines with the spacing between them. An empty text
    // takes one line.
    QSizeF sizeForWidth(double width) const;
    // The size `text` takes in such a label wrapped to `width` points, measured without
    // making one: a widget costs far more to make and destroy than its text to lay out.
    static QSizeF sizeOfText(const AttributedString& text, double width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AttributedString m_text;
    QColor m_textColor;
};

} // namespace BorvaneMarkdown
