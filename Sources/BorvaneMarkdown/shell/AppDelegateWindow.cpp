#include "shell/AppDelegate.h"

#include "platform/Icons.h"
#include "platform/SettingsKeys.h"
#include "shell/DocumentAreaView.h"
#include "shell/DocumentScrollView.h"
#include "shell/ModeBarView.h"
#include "shell/ReaderTextView.h"
#include "shell/ReaderWindow.h"
#include "views/DirectoryPanel.h"
#include "views/MinimapGrip.h"
#include "views/MinimapView.h"
#include "views/SegmentedControl.h"
#include "views/StatusBarView.h"
#include "views/TabBarView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace BorvaneMarkdown {

namespace {

constexpr double tabBarHeight = 34;
constexpr double statusBarHeight = 24;
constexpr double outlineRowHeight = 30;
constexpr QSize minimumWindowSize(720, 520);

QVBoxLayout* stackedLayout(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// A split view with thin dividers and the subviews side by side.
QSplitter* makeSplitter(QWidget* parent)
{
    auto* splitter = new QSplitter(Qt::Horizontal, parent);
    splitter->setHandleWidth(1);
    return splitter;
}

} // namespace

QRectF AppDelegate::initialWindowFrame(const std::optional<QRectF>& visibleFrame)
{
    if (!visibleFrame)
        return QRectF(0, 0, 1200, 800);
    const double w = visibleFrame->width();
    const double h = visibleFrame->height();
    const double width = std::min(std::max(0.86 * w, 900.0), std::min(w, 1440.0));
    const double height = std::min(std::max(0.86 * h, 620.0), std::min(h, 960.0));
    const QPointF centre = visibleFrame->center();
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

QRectF AppDelegate::initialWindowFrame()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().first();
    if (!screen)
        return initialWindowFrame(std::nullopt);
    return initialWindowFrame(QRectF(screen->availableGeometry()));
}

void AppDelegate::buildWindow()
{
    // 1. The window, at its initial frame unless one was saved.
    m_window = std::make_unique<ReaderWindow>();
    const QRect frame = initialWindowFrame().toRect();
    m_window->setGeometry(frame);
    m_window->setWindowTitle(QStringLiteral("Borvane Markdown"));
    m_window->setMinimumSize(minimumWindowSize);
    // The initial frame is centred already, so a window without a saved frame needs
    // nothing more, whether or not the name could be set.
    m_window->setFrameAutosaveName(SettingsKeys::mainWindowFrame);

    // 2-3. The root view: the mode bar above the main split.
    auto* root = new QWidget;
    QVBoxLayout* rootLayout = stackedLayout(root);
    m_window->setCentralWidget(root);
    m_splitView = makeSplitter(root);

    // 4. The folder listing.
    m_directoryPanel = new DirectoryPanel;
    m_directoryPanel->resize(static_cast<int>(m_paneLayout.directoryWidth()), m_directoryPanel->height());

    // 5. The heading outline.
    buildOutline();

    // 6-14. The document column with its bars, and the mode bar.
    QWidget* column = buildDocumentColumn();
    buildModeBar();
    rootLayout->addWidget(m_modeBar);
    rootLayout->addWidget(m_splitView, 1);

    // 15. Folder listing, outline and column side by side; width changes go to the
    // column first.
    m_splitView->addWidget(m_directoryPanel);
    m_splitView->addWidget(m_sidebarScroll);
    m_splitView->addWidget(column);
    m_splitView->setStretchFactor(0, 0);
    m_splitView->setStretchFactor(1, 0);
    m_splitView->setStretchFactor(2, 1);
    const int directoryWidth = static_cast<int>(m_paneLayout.directoryWidth());
    const int sidebarWidth = static_cast<int>(m_paneLayout.sidebarWidth());
    const int columnWidth = std::max(0, frame.width() - directoryWidth - sidebarWidth - 2);
    m_splitView->setSizes({directoryWidth, sidebarWidth, columnWidth});

    wireCallbacks();
    // 16-17. The panes as they were left, and the remembered folder.
    restorePanes();
}

void AppDelegate::buildOutline()
{
    m_sidebarScroll = new QWidget;
    m_sidebarScroll->setObjectName(QStringLiteral("contents"));
    m_sidebarScroll->resize(static_cast<int>(m_paneLayout.sidebarWidth()), m_sidebarScroll->height());
    m_outlineView = new QTableWidget(0, 1, m_sidebarScroll);
    m_outlineView->setObjectName(QStringLiteral("contents"));
    m_outlineView->horizontalHeader()->hide();
    m_outlineView->verticalHeader()->hide();
    m_outlineView->horizontalHeader()->setStretchLastSection(true);
    m_outlineView->verticalHeader()->setDefaultSectionSize(static_cast<int>(outlineRowHeight + outlineRowSpacing));
    m_outlineView->setShowGrid(false);
    m_outlineView->setFrameShape(QFrame::NoFrame);
    m_outlineView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_outlineView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_outlineView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outlineView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setFocusPolicy(Qt::NoFocus);
    stackedLayout(m_sidebarScroll)->addWidget(m_outlineView);
}

void AppDelegate::buildModeBar()
{
    m_modeBar = new ModeBarView;
    m_paneControls = new PaneControls;
    m_tabSegment = new SegmentedControl({QStringLiteral("Source"), QStringLiteral("Preview")});
    m_tabSegment->setSelectedSegment(static_cast<int>(ReaderMode::preview));
    m_minimapButton = new QToolButton;
    m_minimapButton->setCheckable(true);
    m_minimapButton->setAutoRaise(true);
    m_minimapButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_minimapButton->setIcon(Icons::icon(QStringLiteral("sidebar.squares.right"), m_palette.text));
    m_minimapButton->setToolTip(QStringLiteral("Show or hide the minimap"));
    m_minimapButton->setAccessibleName(QStringLiteral("Minimap"));
    m_minimapButton->setAccessibleDescription(QStringLiteral("Minimap"));
    m_modeBar->setItems(m_paneControls, m_tabSegment, m_minimapButton);
}

QWidget* AppDelegate::buildDocumentColumn()
{
    auto* column = new QWidget;
    QVBoxLayout* columnLayout = stackedLayout(column);

    // 7. The tab bar.
    m_tabBar = new TabBarView;
    m_tabBar->setFixedHeight(static_cast<int>(tabBarHeight));

    // 9-11. The text views in their holders; the source in the main one at first.
    m_mainScroll = new DocumentScrollView;
    m_textView = makeReaderTextView(false);
    m_sourceTextView = makeReaderTextView(true);
    // The source's colours are layout formats, so it needs no rich text of its own;
    // pastes and drops bring characters only (a pasted picture would otherwise put
    // U+FFFC into the document's text).
    m_sourceTextView->setAcceptRichText(false);
    m_sourceTextView->setFont(m_editorFont.toQFont());
    m_minimap = new MinimapView;
    m_minimapGrip = new MinimapGrip;
    m_mainScroll->setDocumentView(m_sourceTextView);
    m_previewScroll = new DocumentScrollView;
    m_previewScroll->setDocumentView(m_textView);
    m_previewScroll->hide();
    m_documentSplit = makeSplitter(nullptr);
    m_documentSplit->addWidget(m_mainScroll);
    m_documentSplit->addWidget(m_previewScroll);
    // The source side keeps the width the user gave it when the split changes size
    // (the window, the panes or the bars around it): the preview takes the change.
    m_documentSplit->setStretchFactor(0, 0);
    m_documentSplit->setStretchFactor(1, 1);

    // 12. The right rail: the preview pane (0 wide at first) and the minimap strip.
    m_previewPaneScroll = new DocumentScrollView;
    m_previewPaneScroll->hide();
    m_rightRail = new QWidget;
    auto* railLayout = new QHBoxLayout(m_rightRail);
    railLayout->setContentsMargins(0, 0, 0, 0);
    railLayout->setSpacing(0);
    railLayout->addWidget(m_previewPaneScroll);
    railLayout->addWidget(m_minimap);
    m_previewPaneWidth = WidthConstraint(m_previewPaneScroll, 0);
    m_minimapWidth = WidthConstraint(m_minimap, m_minimapStripWidth);
    m_minimapGrip->setMinimapWidth(m_minimapStripWidth);

    // 13. The document area: split, rail and the grip over the strip's edge.
    auto* area = new DocumentAreaView;
    area->setContents(m_documentSplit, m_rightRail, m_minimap, m_minimapGrip);
    m_documentArea = area;

    // 14. The status bar. Hiding the bars lets the document area fill the column.
    m_statusBar = new StatusBarView;
    m_statusBar->setFixedHeight(static_cast<int>(statusBarHeight));
    columnLayout->addWidget(m_tabBar);
    columnLayout->addWidget(m_documentArea, 1);
    columnLayout->addWidget(m_statusBar);
    return column;
}

} // namespace BorvaneMarkdown
