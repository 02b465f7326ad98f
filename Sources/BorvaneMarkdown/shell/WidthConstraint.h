#pragma once

#include <QWidget>

#include <cmath>

namespace BorvaneMarkdown {

// A fixed width of one view of the window (the preview pane's, the minimap strip's),
// kept as a value the shell reads back and changes: setting the constant fixes the
// view's width to it, rounded to whole points. An empty constraint fixes nothing.
class WidthConstraint {
public:
    WidthConstraint() = default;
    WidthConstraint(QWidget* view, double constant)
        : m_view(view)
    {
        setConstant(constant);
    }

    double constant() const { return m_constant; }
    void setConstant(double constant)
    {
        m_constant = constant;
        if (m_view)
            m_view->setFixedWidth(static_cast<int>(std::lround(constant)));
    }

private:
    QWidget* m_view = nullptr; // owned by the window's tree
    double m_constant = 0;
};

} // namespace BorvaneMarkdown
