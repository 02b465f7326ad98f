#pragma once

#include "rendering/ThemePalette.h"
#include "views/CommandFilter.h"
#include "views/ReaderCommand.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QWidget;

namespace BorvaneMarkdown {

class CommandListModel;
class CommandRowDelegate;

// The command palette: a frameless tool window, 560 by 380 points, in which the user
// types part of a command's name and runs it with Return. Each presentation lists the
// enabled commands it is given, filters and ranks them with FuzzyMatcher on every
// change of the search text, and runs the chosen command after closing. One
// controller lives as long as the shell; main thread only.
class CommandPaletteController : public QObject {
    Q_OBJECT

public:
    static constexpr int panelWidth = 560;
    static constexpr int panelHeight = 380;

    // Builds the hidden panel with the default palette and starts watching the
    // application's activity.
    CommandPaletteController();
    ~CommandPaletteController() override;

    CommandPaletteController(const CommandPaletteController&) = delete;
    CommandPaletteController& operator=(const CommandPaletteController&) = delete;

    // Stores the palette and recolours the panel at once; the panel's widget palette
    // follows the palette's isDark.
    void apply(const ThemePalette& palette);

    // Shows the palette with `commands` and an empty search field, at 560 by 380,
    // centred on `relativeTo`'s window and kept above it, or centred on the screen
    // when `relativeTo` is null. Also from a presented palette: the list, the search
    // text, the size and the position start over.
    void present(std::vector<ReaderCommand> commands, QWidget* relativeTo);

    // Rebuilds the listed rows from the search text (see CommandFilter::filtered),
    // selects row 0 when there is one, and shows the count line.
    void refilter();

    // Closes the palette with focus restored, then runs the selected row's command;
    // nothing without a selected row.
    void runSelected();

    // Hides the palette and, when `restoringFocus`, calls onDismiss. Nothing when the
    // palette is not presented, so each presentation calls onDismiss at most once.
    void dismiss(bool restoringFocus);

    // The application stopped being active, or the panel lost the keyboard focus: the
    // palette closes without calling onDismiss. Called from the application's state
    // changes and the panel's deactivation.
    void applicationDidResignActive();
    void windowDidResignKey();

    // The search field's keys: Escape closes with focus restored (when presented),
    // Return runs the selected row, Down and Up move the selection (nothing without
    // rows). Answers whether the key was one of these, without modifiers; any other
    // key is left to the search field.
    bool handleKeyPress(const QKeyEvent& event);

    // The titles of the listed rows, in order.
    QStringList visibleCommandTitles() const;
    // Lays the panel out, then gives the text of row 0's cell as it is drawn; none
    // without rows.
    std::optional<QString> firstRenderedTitle() const;

    QWidget* panel() const { return m_panel.get(); }
    QLineEdit* searchField() const { return m_searchField; }
    QListView* tableView() const { return m_tableView; }
    QLabel* subtitleLabel() const { return m_subtitleLabel; }
    const std::vector<ReaderCommand>& commands() const { return m_commands; }
    const std::vector<FilteredCommand>& filtered() const { return m_filtered; }
    const ThemePalette& palette() const { return m_palette; }
    bool isPresented() const { return m_isPresented; }

    // Called when the palette closes with focus restored (Return, double-click,
    // Escape); the shell gives the focus back to the document.
    std::function<void()> onDismiss;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    void placePanel(QWidget* relativeTo);
    // Draws the panel's one-point edge in the palette's separator colour.
    void paintEdge() const;
    int selectedRow() const;
    void selectRow(int row);
    void moveSelection(int step);
    void selectionDidChange();

    std::unique_ptr<CommandListModel> m_model;
    std::unique_ptr<CommandRowDelegate> m_delegate;
    std::unique_ptr<QWidget> m_panel; // parentless; kept above its window as a transient
    QLineEdit* m_searchField = nullptr; // owned by m_panel
    QLabel* m_subtitleLabel = nullptr; // owned by m_panel
    QListView* m_tableView = nullptr; // owned by m_panel
    std::vector<ReaderCommand> m_commands;
    std::vector<FilteredCommand> m_filtered;
    ThemePalette m_palette;
    bool m_isPresented = false;
};

} // namespace BorvaneMarkdown
