/*
 * Runs a floating search panel that filters a list of commands and executes the selected one.
 * present() stores the commands and refilters; each refilter replaces m_filtered and the model's
 * rows together, so a row number in the view is also an index into m_filtered. Key presses in the
 * search field are intercepted to move the selection, run or close, while the field keeps the
 * focus. Every way of closing goes through dismiss(), which acts only while m_isPresented is set.
 */
#include "views/CommandPalette.h"

#include "platform/Contrast.h"
#include "platform/Font.h"
#include "views/CommandPaletteList.h"
#include "views/ThemedLook.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace BorvaneMarkdown {

namespace {

const QString placeholderText = QStringLiteral("Type a command\u2026");

// The panel's edge, in points.
constexpr int edgeWidth = 1;

// A one-line label cut off at the tail, whose width never widens the panel.
class TailTruncatedLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The zero width lets the layout give the label whatever room there is; paintEvent() then
    // shortens the text to fit.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect area = contentsRect();
        painter.drawText(
            area, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

// A row of the panel's layout, inset by the given margins on both sides.
QHBoxLayout* insetRow(QWidget* widget, int inset)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(inset, 0, inset, 0);
    row->addWidget(widget);
    return row;
}

} // namespace

CommandPaletteController::CommandPaletteController()
    : m_model(std::make_unique<CommandListModel>())
    , m_delegate(std::make_unique<CommandRowDelegate>())
{
    // The panel comes first, since apply() writes to the widgets it creates.
    buildPanel();
    apply(m_palette);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            applicationDidResignActive();
    });
}

CommandPaletteController::~CommandPaletteController()
{
    // Stop listening before the panel goes, so that hiding and destroying it reach
    // nothing of a half-destroyed controller.
    m_searchField->removeEventFilter(this);
    m_panel->removeEventFilter(this);
    m_panel->hide();
    // Destroyed here, before the members, so the list view never outlives the model and delegate
    // it points to.
    m_panel.reset();
}

void CommandPaletteController::buildPanel()
{
    // A top-level window without a parent, so the unique_ptr is its sole owner.
    m_panel = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    m_panel->setWindowTitle(QStringLiteral("Command Palette"));
    m_panel->setMinimumSize(panelWidth, panelHeight);
    m_panel->resize(panelWidth, panelHeight);
    m_panel->setAutoFillBackground(true);
    m_panel->installEventFilter(this);

    // Made without a parent, like the label and the list: adding them to the panel's layout below
    // makes them children of the panel, which deletes them.
    m_searchField = new QLineEdit;
    m_searchField->setPlaceholderText(placeholderText);
    m_searchField->setFrame(false);
    m_searchField->setFont(Font::system(16).toQFont());
    m_searchField->setFixedHeight(26);
    m_searchField->setAccessibleName(QStringLiteral("Command search"));
    m_searchField->installEventFilter(this);
    // Only the user's typing refilters; the controller's own changes call refilter() itself.
    connect(m_searchField, &QLineEdit::textEdited, this, &CommandPaletteController::refilter);

    m_subtitleLabel = new TailTruncatedLabel;
    m_subtitleLabel->setTextFormat(Qt::PlainText);
    m_subtitleLabel->setFont(Font::system(11).toQFont());
    m_subtitleLabel->setFixedHeight(16);

    m_tableView = new QListView;
    // The view takes ownership of neither the model nor the delegate; both stay with the
    // controller.
    m_tableView->setModel(m_model.get());
    m_tableView->setItemDelegate(m_delegate.get());
    m_tableView->setUniformItemSizes(true);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Clicking a row must leave the keys with the search field.
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setAccessibleName(QStringLiteral("Commands"));
    connect(m_tableView, &QAbstractItemView::doubleClicked, this, &CommandPaletteController::runSelected);
    // Connected after setModel(), because that call gives the view a new selection model and a
    // connection to an earlier one would be lost.
    connect(m_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &CommandPaletteController::selectionDidChange);

    // The panel's edge takes the outermost point all round; the list stops inside it
    // and the field and line keep their place, 18 points in.
    auto* layout = new QVBoxLayout(m_panel.get());
    layout->setContentsMargins(edgeWidth, 16, edgeWidth, 10);
    layout->setSpacing(0);
    // The layout's margin of 1 plus this inset of 17 gives the 18 points.
    layout->addLayout(insetRow(m_searchField, 18 - edgeWidth));
    layout->addSpacing(4);
    layout->addLayout(insetRow(m_subtitleLabel, 18 - edgeWidth));
    layout->addSpacing(10);
    layout->addWidget(m_tableView, 1);

    // The native window exists from the start so that it can be made a transient of
    // the window it is presented over before it is first shown.
    m_panel->winId();
}

void CommandPaletteController::apply(const ThemePalette& palette)
{
    m_palette = palette;
    const QPalette look = ThemedLook::palette(palette, palette.background);
    m_panel->setPalette(look);

    QPalette field = look;
    // Lets the panel's background show through the field.
    field.setColor(QPalette::Base, Qt::transparent);
    m_searchField->setPalette(field);

    QPalette subtitle = look;
    subtitle.setColor(QPalette::WindowText, Contrast::readableTint(palette.text, 0.6, palette.background).toQColor());
    m_subtitleLabel->setPalette(subtitle);

    m_delegate->setPalette(palette);
    // Changing the delegate's palette does not by itself repaint the rows.
    m_tableView->viewport()->update();
}

void CommandPaletteController::present(std::vector<ReaderCommand> commands, QWidget* relativeTo)
{
    // Each presentation starts afresh, with an empty query and the first row selected. Clearing
    // the field does not emit textEdited, so refilter() is called explicitly below, once the new
    // commands are in place.
    m_commands = std::move(commands);
    m_searchField->clear();
    m_panel->resize(panelWidth, panelHeight);
    // After the resize, since centring uses the panel's size.
    placePanel(relativeTo);
    refilter();
    apply(m_palette);
    m_panel->layout()->activate();

    // Set before the panel is shown, so that a deactivation arriving from here on already closes
    // it.
    m_isPresented = true;
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    m_searchField->setFocus(Qt::OtherFocusReason);
}

void CommandPaletteController::placePanel(QWidget* relativeTo)
{
    QWidget* window = relativeTo ? relativeTo->window() : nullptr;
    QWindow* handle = m_panel->windowHandle();
    QWindow* parentHandle = window ? window->windowHandle() : nullptr;
    // A null parent handle is passed on too, which detaches the panel from a window it was shown
    // over earlier.
    if (handle && handle->transientParent() != parentHandle)
        handle->setTransientParent(parentHandle);

    QRect area;
    if (window)
        area = window->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    // Centres the panel: over a window at x = 100 that is 1000 wide, a panel 600 wide would land
    // at 100 + 500 - 300 = 300.
    m_panel->move(
        area.x() + area.width() / 2 - m_panel->width() / 2, area.y() + area.height() / 2 - m_panel->height() / 2);
}

void CommandPaletteController::refilter()
{
    const QString query = m_searchField->text();
    // Replaced before the model and the selection change, because selectionDidChange() looks rows
    // up in it.
    m_filtered = CommandFilter::filtered(m_commands, query);
    m_model->setRows(m_filtered);
    if (m_filtered.empty())
        m_tableView->selectionModel()->clearSelection();
    else
        selectRow(0);
    // After the selection, which shows the selected row's category: right after a
    // refilter the line shows the count.
    m_subtitleLabel->setText(CommandFilter::countText(static_cast<qsizetype>(m_filtered.size()), query.isEmpty()));
}

void CommandPaletteController::runSelected()
{
    const int row = selectedRow();
    // Row -1 means nothing is selected, as with an empty result; the palette then stays open.
    if (row < 0 || row >= static_cast<int>(m_filtered.size()))
        return;
    // A copy: dismissing hands control to the shell, which may present again.
    const std::function<void()> action = m_filtered[static_cast<std::size_t>(row)].command.action;
    // The panel is hidden and onDismiss has run before the action starts, so the action finds the
    // palette already closed.
    dismiss(true);
    if (action)
        action();
}

void CommandPaletteController::dismiss(bool restoringFocus)
{
    if (!m_isPresented)
        return;
    // Cleared before hiding: hiding can deactivate the panel, which leads back here through
    // windowDidResignKey(), and that nested call must return at once.
    m_isPresented = false;
    m_panel->hide();
    if (QWindow* handle = m_panel->windowHandle())
        handle->setTransientParent(nullptr);
    // Closing because the panel or the application lost activation passes false, so onDismiss does
    // not pull the focus back from where the user went.
    if (restoringFocus && onDismiss)
        onDismiss();
}

void CommandPaletteController::applicationDidResignActive()
{
    dismiss(false);
}

void CommandPaletteController::windowDidResignKey()
{
    dismiss(false);
}

bool CommandPaletteController::handleKeyPress(const QKeyEvent& event)
{
    // The keypad modifier is ignored so that the keypad's Enter works. Any other modifier, as in
    // Shift+Return, leaves the key to the search field.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Escape:
        if (m_isPresented)
            dismiss(true);
        // Consumed even when the palette is not presented; true keeps the key from the field.
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        runSelected();
        return true;
    case Qt::Key_Down:
        moveSelection(1);
        return true;
    case Qt::Key_Up:
        moveSelection(-1);
        return true;
    default:
        return false;
    }
}

QStringList CommandPaletteController::visibleCommandTitles() const
{
    QStringList titles;
    for (const FilteredCommand& row : m_filtered)
        titles.append(row.command.title);
    return titles;
}

std::optional<QString> CommandPaletteController::firstRenderedTitle() const
{
    m_panel->layout()->activate();
    const QAbstractItemModel* model = m_tableView->model();
    if (!model || model->columnCount() < 1 || model->rowCount() < 1)
        return std::nullopt;
    // Asks the delegate for the text of the model's first row instead of reading m_filtered, so
    // the answer reflects what the list draws.
    return m_delegate->cellText(model->index(0, 0)).string();
}

bool CommandPaletteController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchField && event->type() == QEvent::KeyPress)
        return handleKeyPress(*static_cast<QKeyEvent*>(event));
    // No return here: the panel still handles its own deactivation.
    if (watched == m_panel.get() && event->type() == QEvent::WindowDeactivate)
        windowDidResignKey();
    if (watched == m_panel.get() && event->type() == QEvent::Paint) {
        paintEdge();
        // The panel's own paint handler is skipped. Its automatic background is filled before this
        // event is sent, so the edge lies on top of it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CommandPaletteController::paintEdge() const
{
    // The panel sits over a document of the same background: without an edge it
    // would blend into it.
    QPainter painter(m_panel.get());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_palette.separator.toQColor());
    const QRect whole = m_panel->rect();
    painter.drawRect(whole.x(), whole.y(), whole.width(), edgeWidth);
    // QRect::bottom() is y + height - 1: for a height of 400 it is 399, and the strip of 1 starts
    // there. right() works the same way.
    painter.drawRect(whole.x(), whole.bottom() - edgeWidth + 1, whole.width(), edgeWidth);
    painter.drawRect(whole.x(), whole.y(), edgeWidth, whole.height());
    painter.drawRect(whole.right() - edgeWidth + 1, whole.y(), edgeWidth, whole.height());
}

int CommandPaletteController::selectedRow() const
{
    const QModelIndexList rows = m_tableView->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void CommandPaletteController::selectRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    // Moves the current index and the selection together. A changed selection calls
    // selectionDidChange() before this returns, which rewrites the line under the field.
    m_tableView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_tableView->scrollTo(index);
}

void CommandPaletteController::moveSelection(int step)
{
    const int count = static_cast<int>(m_filtered.size());
    if (count == 0)
        return;
    const int current = selectedRow();
    // Stops at both ends without wrapping. With nothing selected current is -1, so a step either
    // way lands on row 0.
    selectRow(step > 0 ? std::min(count - 1, current + 1) : std::max(0, current - 1));
}

void CommandPaletteController::selectionDidChange()
{
    const int row = selectedRow();
    // An emptied selection leaves the line alone; refilter() then writes the count.
    if (row < 0 || row >= static_cast<int>(m_filtered.size()))
        return;
    m_subtitleLabel->setText(CommandFilter::selectionText(m_filtered[static_cast<std::size_t>(row)].command));
}

} // namespace BorvaneMarkdown
