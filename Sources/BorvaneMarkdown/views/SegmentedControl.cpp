/*
 * Builds one checkable button per label in an exclusive button group whose ids are the label
 * indices, so the group itself holds the selection and no index is stored beside it. A change of
 * checked state, by click or by code, leads to showSelection(), which recolours the buttons. The
 * group's click signal is passed on separately as segmentClicked.
 */
#include "views/SegmentedControl.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace BorvaneMarkdown {

SegmentedControl::SegmentedControl(const QStringList& labels, QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int index = 0; index < labels.size(); ++index) {
        auto* button = new QPushButton(labels.at(index), this);
        button->setCheckable(true);
        // Inside a dialog a push button is auto-default, and Enter could click a segment.
        button->setAutoDefault(false);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_group->addButton(button, index);
        // A change of selection toggles two buttons, so this slot runs twice; it recolours all of
        // them from their checked state, and the order of the two signals does not matter.
        connect(button, &QAbstractButton::toggled, this, &SegmentedControl::showSelection);
        layout->addWidget(button);
    }
    // Comes after the loop has connected toggled, so segment 0 gets its highlight here. With no
    // labels there is no button 0 and nothing is selected.
    setSelectedSegment(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // idClicked comes only from the user's clicks (and click()), never from setChecked.
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::segmentClicked);
}

int SegmentedControl::segmentCount() const
{
    return static_cast<int>(m_group->buttons().size());
}

int SegmentedControl::selectedSegment() const
{
    // -1 when the control was built without labels.
    return m_group->checkedId();
}

void SegmentedControl::setSelectedSegment(int index)
{
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(true);
}

void SegmentedControl::showSelection()
{
    for (QAbstractButton* button : m_group->buttons()) {
        if (!button->isChecked()) {
            button->setPalette(QPalette()); // inherit again
            continue;
        }
        QPalette selected = palette();
        selected.setColor(QPalette::Button, selected.color(QPalette::Highlight));
        selected.setColor(QPalette::ButtonText, selected.color(QPalette::HighlightedText));
        button->setPalette(selected);
    }
}

void SegmentedControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The selected button holds colours copied from this control's palette, so it would keep the
    // old highlight after a theme change.
    if (event->type() == QEvent::PaletteChange)
        showSelection();
}

QAbstractButton* SegmentedControl::segmentButton(int index) const
{
    return m_group->button(index);
}

} // namespace BorvaneMarkdown
