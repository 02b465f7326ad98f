#include "shell/AppDelegate.h"

#include "platform/ModalDialogs.h"
#include "platform/SettingsKeys.h"
#include "platform/SettingsStore.h"
#include "shell/FilePanel.h"
#include "shell/LinkClickWatcher.h"
#include "shell/LinkRouting.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/AppSettings.h"
#include "views/DirectoryPanel.h"
#include "views/MinimapGrip.h"
#include "views/MinimapView.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace BorvaneMarkdown {

namespace {

// The space between a text view's edges and its text.
constexpr QSizeF textContainerInset(40, 28);

} // namespace

ReaderTextView* AppDelegate::makeReaderTextView(bool editable)
{
    auto* view = new ReaderTextView;
    view->setReadOnly(!editable);
    view->setTextInteractionFlags(editable
            ? Qt::TextEditorInteraction
            : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse);
    // A read-only view selects text but shows no insertion point.
    if (!editable)
        view->setCursorWidth(0);
    view->setTextContainerInset(textContainerInset);
    QPalette look = view->palette();
    look.setColor(QPalette::Base, m_palette.background.toQColor());
    look.setColor(QPalette::Text, m_palette.text.toQColor());
    view->setPalette(look);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->setUsesFindBar(true);
    view->onTallerLayout = [self = QPointer<AppDelegate>(this), view](ReaderTextView::TallerLayout step,
                               const LayoutHeightLimit::HeightInFont& heightIn, double) {
        return self && self->fitTallerLayout(*view, step, heightIn);
    };
    view->onNavigationKey = [self = QPointer<AppDelegate>(this)](ReaderNavigation::Key key) {
        if (!self || !self->m_vimKeysEnabled)
            return false;
        return self->handleNavigation(key);
    };
    return view;
}

void AppDelegate::wireCallbacks()
{
    const QPointer<AppDelegate> self(this);

    m_window->onFilesDropped = [self](const QList<QUrl>& urls) {
        if (self)
            self->openDroppedFiles(urls);
    };
    m_window->shouldClose = [self] { return !self || self->windowShouldClose(); };

    m_directoryPanel->onOpenFile = [self](const QUrl& url) {
        if (self)
            self->openDocument(url);
    };
    m_directoryPanel->onChooseDirectory = [self] {
        if (self)
            self->chooseDirectory();
    };
    m_directoryPanel->onCreateNote = [self](const QUrl& url) {
        if (self && self->openDocument(url))
            self->setMode(ReaderMode::source);
    };

    m_tabBar->onSelect = [self](const QUuid& id) {
        if (self)
            self->selectSession(id);
    };
    m_tabBar->onClose = [self](const QUuid& id) {
        if (self)
            self->closeSession(id);
    };
    // A new tab always comes from opening files.
    m_tabBar->onNewTab = [self] {
        if (self)
            self->openDocumentAction();
    };

    m_paneControls->onToggle = [self](ReaderPane pane) {
        if (self)
            self->togglePane(pane);
    };
    m_minimap->onScrub = [self](double fraction) {
        if (self)
            self->scrubMinimap(fraction);
    };
    m_minimapGrip->onResize = [self](double width) {
        if (self)
            self->setMinimapWidth(width);
    };
    m_statusBar->onZoomChange = [self](double size) {
        if (self)
            self->setZoomedFontSize(size);
    };

    connect(m_tabSegment, &SegmentedControl::segmentClicked, this, [this] { switchTab(); });
    connect(m_minimapButton, &QToolButton::clicked, this, [this] { toggleMinimap(); });
    // A click on the selected row jumps again; a new selection jumps too.
    connect(m_outlineView, &QTableWidget::cellClicked, this, [this] { outlineClicked(); });
    connect(m_outlineView, &QTableWidget::itemSelectionChanged, this, [this] { outlineClicked(); });
    // Scrolling or a new height brings other rows into view, which need their cells.
    connect(m_outlineView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateOutlineCells(false); });
    connect(m_outlineView->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateOutlineCells(false); });
    // The rows' heights depend on the column's width, which the header reports
    // before it holds the new one.
    connect(m_outlineView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column == 0)
            QTimer::singleShot(0, this, [this] { updateOutlineRowHeights(m_outlineView->rowCount()); });
    });
    connect(m_sourceTextView, &QTextEdit::textChanged, this, [this] { recordSourceEdit(); });
    for (ReaderTextView* view : {m_textView, m_sourceTextView}) {
        // A document swap is followed by its own update of the position, once the new
        // text has the view's width.
        connect(view, &QTextEdit::cursorPositionChanged, this, [this, view] {
            if (!view->isSwappingDocument())
                updateStatusPosition();
        });
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            updateStatusPosition();
            updateMinimapViewport();
        });
        LinkClickWatcher::watch(view, [self](const QString& target, int) {
            if (self)
                self->linkClicked(target);
        });
    }
    wireLayoutObservers();
}

void AppDelegate::restorePanes()
{
    m_directoryVisible = AppSettings::boolValue(SettingsKeys::directoryPanelVisible, false);
    // A plain Boolean read: anything but a stored true shows the outline.
    setSidebarCollapsed(SettingsStore::value(SettingsKeys::sidebarCollapsed).toBool());
    m_splitVisible = AppSettings::boolValue(SettingsKeys::splitPaneVisible, false);
    m_previewPaneVisible = AppSettings::boolValue(SettingsKeys::previewPaneVisible, false);
    applyPaneStates();

    const QVariant directory = SettingsStore::value(SettingsKeys::currentDirectory);
    if (directory.typeId() == QMetaType::QString) {
        const QString path = directory.toString();
        // Only existence is tested: a path that now names a plain file is still listed.
        if (!path.isEmpty() && QFileInfo::exists(path))
            m_directoryPanel->show(QUrl::fromLocalFile(path));
    }
}

void AppDelegate::openDroppedFiles(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        // Only files of this machine are read, never what another scheme names.
        if (LinkRouting::isLocalFile(url) && hasReadableExtension(url))
            openDocument(url);
    }
}

void AppDelegate::chooseDirectory()
{
    QFileDialog dialog(m_window.get());
    // Qt's own dialog: the desktop's would drop the prompt, and no test could answer it.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    FilePanel::present(dialog, QStringLiteral("Choose Folder"), QStringLiteral("Choose the folder to list beside the document."));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Read Folder"));
    if (ModalDialogs::run(dialog) != QDialog::Accepted || dialog.selectedUrls().isEmpty())
        return;
    const QUrl folder = dialog.selectedUrls().first();
    DirectoryPanel::remember(folder);
    SettingsStore::setValue(SettingsKeys::currentDirectory, QDir::cleanPath(folder.toLocalFile()));
    m_directoryPanel->show(folder);
}

} // namespace BorvaneMarkdown
