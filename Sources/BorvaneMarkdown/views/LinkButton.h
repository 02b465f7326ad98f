#pragma once

#include <QAbstractButton>

namespace BorvaneMarkdown {

// A button drawn as a link: its title alone, at the leading edge, in the link
// colour of its palette read at every paint, so it follows every change of look.
// It takes the width its layout gives it; its size hint is its title's.
class LinkButton final : public QAbstractButton {
    Q_OBJECT

public:
    explicit LinkButton(const QString& title, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace BorvaneMarkdown
