/*
 * Shows the folder's name beside four icon buttons and passes presses on to callbacks held by the
 * header. A press on the last button builds a menu of recent folders, and the chosen entry comes
 * back through the URL stored in its action. The full title is kept in m_title and shortened anew
 * whenever it or the header's width changes. The represented directory is separate state: it sets
 * the tooltip and decides whether the menu offers to show the folder.
 */
#include "views/DirectoryHeaderView.h"

#include "platform/FileManager.h"
#include "platform/Font.h"
#include "platform/Icons.h"
#include "views/DirectoryPanel.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QToolButton>

namespace BorvaneMarkdown {

namespace {

const QString newNoteSymbol = QStringLiteral("square.and.pencil");
const QString newFolderSymbol = QStringLiteral("folder.badge.plus");
const QString expandSymbol = QStringLiteral("arrow.up.arrow.down");
const QString folderSymbol = QStringLiteral("folder.badge.gearshape");

// A menu item's text takes "&" as a mnemonic mark; a folder name is shown as is.
QString menuText(const QString& name)
{
    QString text = name;
    return text.replace(u'&', QStringLiteral("&&"));
}

// The folder's name; its whole path when that is empty (the root folder).
QString displayName(const QString& path)
{
    QString trimmed = path;
    // QFileInfo gives an empty file name for a path ending in a slash, so "/notes/work/" is
    // trimmed first and gives "work". Stopping at one character keeps "/" whole; its empty name
    // makes the path itself the result.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const QString name = QFileInfo(trimmed).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

DirectoryHeaderView::DirectoryHeaderView(QWidget* parent)
    : QWidget(parent)
    , m_titleLabel(new QLabel(this))
{
    // Makes Qt fill the header with its palette's Window colour, the role that apply() sets.
    setAutoFillBackground(true);

    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Font::system(11, Font::Weight::semibold).toQFont());
    m_titleLabel->setToolTip(QStringLiteral("The folder being read"));
    // The label may shrink below its text: showTitle() shortens the text to fit.
    m_titleLabel->setMinimumWidth(0);
    // With Ignored, the layout takes no notice of the text's own width, so a long name cannot
    // force the header wider.
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_newNoteButton
        = makeButton(QStringLiteral("New note"), QStringLiteral("Create a new note in this folder"), QSize(20, 16));
    m_newFolderButton
        = makeButton(QStringLiteral("New folder"), QStringLiteral("Create a new folder here"), QSize(20, 16));
    m_expandButton = makeButton(
        QStringLiteral("Expand or collapse all"), QStringLiteral("Open or fold up every folder"), QSize(20, 16));
    m_folderButton
        = makeButton(QStringLiteral("Choose folder"), QStringLiteral("Choose a different folder"), QSize(22, 18));
    // The buttons lead to members that look up their callback at the press, so callbacks may be
    // set or replaced after construction.
    connect(m_newNoteButton, &QToolButton::clicked, this, &DirectoryHeaderView::newNotePressed);
    connect(m_newFolderButton, &QToolButton::clicked, this, &DirectoryHeaderView::newFolderPressed);
    connect(m_expandButton, &QToolButton::clicked, this, &DirectoryHeaderView::expandPressed);
    connect(m_folderButton, &QToolButton::clicked, this, &DirectoryHeaderView::folderPressed);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 6, 0);
    layout->setSpacing(1);
    // Stretch 1 hands the label all the spare width; the buttons keep their fixed sizes at the
    // right.
    layout->addWidget(m_titleLabel, 1, Qt::AlignVCenter);
    layout->addSpacing(6);
    for (QToolButton* button : {m_newNoteButton, m_newFolderButton, m_expandButton, m_folderButton})
        layout->addWidget(button, 0, Qt::AlignVCenter);

    // Must come after the four buttons exist, because it sets their icons as well as the colours.
    apply(m_palette);
}

DirectoryHeaderView::~DirectoryHeaderView() = default;

QToolButton* DirectoryHeaderView::makeButton(const QString& description, const QString& toolTip, QSize size)
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(size);
    // The icon is a square 2 smaller than the button's height: 14 x 14 in a 20 x 16 button, 16 x
    // 16 in the 22 x 18 one.
    button->setIconSize(QSize(size.height() - 2, size.height() - 2));
    button->setToolTip(toolTip);
    button->setAccessibleName(description);
    return button;
}

void DirectoryHeaderView::setDirectory(const QUrl& directory)
{
    const QString path = directory.toLocalFile();
    m_title = displayName(path);
    // The label shows just the last part of the path, so the tooltip carries all of it.
    m_titleLabel->setToolTip(path);
    showTitle();
}

// Leaves the title alone. It writes the same tooltip as setDirectory(), so the later of the two
// calls decides it, and no directory clears it.
void DirectoryHeaderView::setRepresentedDirectory(const std::optional<QUrl>& directory)
{
    m_representedDirectory = directory;
    m_titleLabel->setToolTip(directory ? directory->toLocalFile() : QString());
    update();
}

void DirectoryHeaderView::apply(const ThemePalette& palette)
{
    m_palette = palette;
    // Starting from the current palette changes a single role and keeps the others; the label's
    // palette below is handled the same way.
    QPalette colours = this->palette();
    colours.setColor(QPalette::Window, palette.sidebarBackground.toQColor());
    setPalette(colours);
    QPalette titleColours = m_titleLabel->palette();
    titleColours.setColor(QPalette::WindowText, palette.text.withAlpha(0.85).toQColor());
    m_titleLabel->setPalette(titleColours);
    tintButtons();
}

void DirectoryHeaderView::tintButtons()
{
    // The tint is passed in when an icon is made, so a new palette needs new icons.
    const Color tint = m_palette.text.withAlpha(0.6);
    m_newNoteButton->setIcon(Icons::icon(newNoteSymbol, tint));
    m_newFolderButton->setIcon(Icons::icon(newFolderSymbol, tint));
    m_expandButton->setIcon(Icons::icon(expandSymbol, tint));
    m_folderButton->setIcon(Icons::icon(folderSymbol, tint));
}

void DirectoryHeaderView::showTitle()
{
    const int width = std::max(0, m_titleLabel->contentsRect().width());
    // Shortening starts from m_title, not from the label's present text, so a widened header
    // regains the characters it had dropped.
    m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(m_title, Qt::ElideMiddle, width));
}

void DirectoryHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showTitle();
}

// Builds a new menu for each press, so it reflects the recent folders and represented directory of
// that moment. The caller owns the result.
std::unique_ptr<QMenu> DirectoryHeaderView::makeFolderMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    // The icon takes the menu's own text colour, not the header's theme colour, so that it matches
    // the items beside it.
    const QIcon folderIcon
        = Icons::icon(QStringLiteral("folder"), Color::fromQColor(menu->palette().color(QPalette::Text)));
    const QList<QUrl> recent = DirectoryPanel::recentDirectories();
    for (const QUrl& folder : recent) {
        QAction* item = menu->addAction(folderIcon, menuText(displayName(folder.toLocalFile())));
        // The action carries its folder's URL, which pickRecentDirectory() reads back; the item's
        // text is only a name and could be the same for two folders.
        item->setData(folder);
        connect(item, &QAction::triggered, this, [this, item] { pickRecentDirectory(item); });
    }
    // Without recent folders the menu begins directly with the choose item, with no separator
    // above it.
    if (!recent.isEmpty())
        menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Choose Folder…")), &QAction::triggered, this,
        &DirectoryHeaderView::chooseFolder);
    if (m_representedDirectory) {
        connect(menu->addAction(QStringLiteral("Show in Files")), &QAction::triggered, this,
            &DirectoryHeaderView::revealInFinder);
    }
    return menu;
}

void DirectoryHeaderView::newNotePressed()
{
    if (onNewNote)
        onNewNote();
}

void DirectoryHeaderView::newFolderPressed()
{
    if (onNewFolder)
        onNewFolder();
}

void DirectoryHeaderView::expandPressed()
{
    if (onToggleExpand)
        onToggleExpand();
}

void DirectoryHeaderView::folderPressed()
{
    // exec() returns once the menu has closed, and the local owner keeps the menu and its actions
    // alive until then, including while a triggered handler runs.
    const std::unique_ptr<QMenu> menu = makeFolderMenu();
    // The point (0, height) is the button's lower left corner, so the menu opens just beneath it.
    menu->exec(m_folderButton->mapToGlobal(QPoint(0, m_folderButton->height())));
}

void DirectoryHeaderView::pickRecentDirectory(const QAction* item)
{
    // An action without a stored QUrl is ignored, so the callback does not receive an empty URL
    // made from other data.
    if (!item || item->data().typeId() != QMetaType::QUrl)
        return;
    if (onPickRecentDirectory)
        onPickRecentDirectory(item->data().toUrl());
}

void DirectoryHeaderView::chooseFolder()
{
    if (onChooseDirectory)
        onChooseDirectory();
}

void DirectoryHeaderView::revealInFinder()
{
    // Tested here as well as in makeFolderMenu(), so a call with no represented directory does
    // nothing.
    if (m_representedDirectory)
        FileManager::showItem(m_representedDirectory->toLocalFile());
}

} // namespace BorvaneMarkdown
