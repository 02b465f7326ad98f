#include "shell/DocumentScrollView.h"

#include <QVBoxLayout>

namespace BorvaneMarkdown {

DocumentScrollView::DocumentScrollView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void DocumentScrollView::setDocumentView(QWidget* view)
{
    if (view == m_documentView)
        return;
    if (m_documentView) {
        m_layout->removeWidget(m_documentView);
        m_documentView->hide();
    }
    if (view) {
        // Only the holder showing the view gives it up: another holder it was merely
        // left in (hidden) keeps what it shows now.
        auto* holder = dynamic_cast<DocumentScrollView*>(view->parentWidget());
        if (holder && holder != this && holder->documentView() == view)
            holder->setDocumentView(nullptr);
        m_layout->addWidget(view);
        view->show();
    }
    m_documentView = view;
}

} // namespace BorvaneMarkdown
