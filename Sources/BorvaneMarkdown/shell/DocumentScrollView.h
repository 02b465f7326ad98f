#pragma once

#include <QWidget>

class QVBoxLayout;

namespace BorvaneMarkdown {

// One of the three places of the document area that can show a text view (the main
// view, the split's preview side, the preview pane). The text views scroll
// themselves, so this only holds one of them, its document view, filling it. A
// text view moves between these holders as the layout changes: handing it to one
// takes it from the holder it was in. Main thread only.
class DocumentScrollView final : public QWidget {
public:
    explicit DocumentScrollView(QWidget* parent = nullptr);

    QWidget* documentView() const { return m_documentView; }
    // Shows `view` (null: nothing). The view shown before is hidden and stays a child
    // of this holder until another holder takes it.
    void setDocumentView(QWidget* view);

private:
    QVBoxLayout* m_layout; // owned by this
    QWidget* m_documentView = nullptr; // a child while shown; owned by the window's tree
};

} // namespace BorvaneMarkdown
