#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace BorvaneMarkdown {

// A row of labelled segments of which exactly one is selected, as checkable push
// buttons side by side. Only the user's click on a segment emits segmentClicked;
// setSelectedSegment() never does, so loading a stored value cannot look like a
// change made by the user.
class SegmentedControl final : public QWidget {
    Q_OBJECT

public:
    // One segment per label, in order; segment 0 selected.
    explicit SegmentedControl(const QStringList& labels, QWidget* parent = nullptr);

    int segmentCount() const;
    // The selected segment's index.
    int selectedSegment() const;
    // Selects the segment; an index out of range changes nothing. Emits nothing.
    void setSelectedSegment(int index);
    // The segment's button, or null out of range.
    QAbstractButton* segmentButton(int index) const;

Q_SIGNALS:
    // The user clicked the segment (now selected), also when it was selected already.
    void segmentClicked(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Draws the selected segment in the palette's highlight colours: a checked push
    // button alone looks too much like a pressed one.
    void showSelection();

    QButtonGroup* m_group; // child of this control, as are the buttons
};

} // namespace BorvaneMarkdown
