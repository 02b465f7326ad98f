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
        if (auto* holder = dynamic_cast<DocumentScrollView*>(view->parentWidget()); holder && holder != this)
            holder->setDocumentView(nullptr);
        m_layout->addWidget(view);
        view->show();
    }
    m_documentView = view;
}

} // namespace BorvaneMarkdown
