#pragma once

#include "platform/Font.h"
#include "platform/NotificationCenter.h"
#include "platform/TextFile.h"
#include "rendering/Markdown.h"
#include "rendering/ThemePalette.h"
#include "shell/MainMenuTable.h"
#include "shell/PaneLayout.h"
#include "shell/ReaderNavigation.h"
#include "shell/ReaderTextView.h"
#include "shell/SourceDocument.h"
#include "shell/SourcePreviewMap.h"
#include "shell/WidthConstraint.h"
#include "views/MinimapModel.h"
#include "views/PaneControls.h"
#include "views/ReaderCommand.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QSessionManager;
class QSplitter;
class QTableWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class QWidget;

namespace BorvaneMarkdown {

class BoundedRenderer;
class CommandPaletteController;
class DirectoryPanel;
class DocumentScrollView;
class FrameChangeObserver;
class MinimapGrip;
class MinimapView;
class ModeBarView;
class PreferencesWindowController;
class ReaderWindow;
class SegmentedControl;
class StatusBarView;
class TabBarView;

// Which text view the single layout shows; the value is the Source/Preview
// switch's segment.
enum class ReaderMode { source = 0, preview = 1 };

// The application shell: one instance for the life of the process, made by main
// before the event loop starts. It owns the open documents (one tab each), the main
// window with every view in it, the pane and layout state, the options read from
// the settings store, the current palette and the two controllers (command
// palette, settings window). Its operations are spread over one source file per
// concern: start-up (AppDelegateLaunch.cpp), the window and its view tree
// (AppDelegateWindow.cpp, AppDelegateWiring.cpp), documents and tabs
// (AppDelegateDocuments.cpp), rendering (AppDelegateRender.cpp), closing and
// quitting (AppDelegateClosing.cpp), saving (AppDelegateSaving.cpp), PDF export
// (AppDelegateExport.cpp), panes (AppDelegatePanes.cpp), dividers and sizes
// (AppDelegateLayout.cpp), distraction-free mode (AppDelegateDistractionFree.cpp),
// the minimap (AppDelegateMinimap.cpp), navigation and zoom
// (AppDelegateNavigation.cpp), links (AppDelegateLinks.cpp), theme and options
// (AppDelegateTheme.cpp), the menu (AppDelegateMenu.cpp), the command list
// (AppDelegateCommands.cpp) and the About panel (AppDelegateAbout.cpp). Views
// hold no document state: they show what the shell sets and report through their
// callbacks, which hold the shell weakly. Main thread only.
class AppDelegate final : public QObject {
public:
    // One open document, shown as one tab.
    struct DocumentSession {
        QUuid id; // made when the document is opened; names its tab
        std::optional<QUrl> url; // the file it was read from, as given to openDocument()
        QString title; // the file's name when opened
        QString markdown; // the document's current text, LF line ends
        QUrl baseURL; // the file's folder: the base of relative links and pictures
        bool hasUnsavedChanges = false;
        // How the file stored its text: a save writes its line ends back, and UTF-8's
        // byte-order mark when it had one.
        TextFile::LineEnding lineEnding = TextFile::LineEnding::lf;
        TextFile::Encoding encoding = TextFile::Encoding::utf8;
        // The file held bytes that are not UTF-8, shown as U+FFFD: a save asks first.
        bool hasReplacedBytes = false;
        // What the file held when last read or saved in place: a save asks before
        // writing over what another program put there since.
        std::optional<TextFile::FileStamp> stamp;
        // The text as the source view edits it, with its own undo history and caret;
        // swapped into the source view while the document is selected.
        SourceDocument source;
        // The size of the font the source was last shown in. While the source has an
        // undo history it is never shown larger: an undo may bring back text that
        // needed this size.
        double sourceFontSize = 0;
    };

    // The reading sizes a zoom allows, and the size without one.
    static constexpr double minimumFontSize = 9;
    static constexpr double maximumFontSize = 30;
    static constexpr double defaultFontSize = 15;
    // A stored reading size above this is taken for a damaged setting, like a
    // missing one: no zoom reaches it, and text that large cannot be read anyway.
    static constexpr double largestStoredFontSize = 400;
    // The outline's rows stand this far apart, below each row's own height.
    static constexpr double outlineRowSpacing = 2;

    // Makes the shell with its initial state; reads no setting and builds no window.
    // `arguments` is the whole command line, the program's path first, as it was
    // before Qt removed its own options.
    explicit AppDelegate(QStringList arguments);
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // --- Start-up (AppDelegateLaunch.cpp) ---

    // The launch sequence: reads the options, builds the window, the menu and the
    // command palette, observes the theme and options notifications, applies the
    // theme and the editor font, sets the minimap, opens the files that arrived
    // before launch, then the command line's documents, else the guide; opens the
    // settings window for "--preferences"; shows the window with the focus in the
    // active text view.
    void applicationDidFinishLaunching();
    // Closing the main window quits the application.
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
    // Brings the main window back (front, focused) when none is visible; answers true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // What another launch handed over: the files it names as one batch of open-file
    // events (those it does not read named in one alert), the settings window when
    // asked for, or, with neither, a reopen.
    void handOverReceived(const QStringList& paths, bool withPreferences = false);
    // The files named on a command line: every argument after the first, as an
    // absolute path (relative ones against the current folder), in order, except
    // switches (arguments beginning with "-" whose extension is not readable); a
    // file URL of another machine stays that URL.
    static QStringList fileArguments(const QStringList& arguments);
    // One warning alert naming the files among `paths` that were not opened because
    // their extension is not readable; nothing when there are none.
    void reportUnreadableFiles(const QStringList& paths);
    // The reading size for a stored value: the value when it is a number above 0 and
    // at most largestStoredFontSize, else 15.
    static double fontSizeFromStoredValue(double stored);

    // --- The window and its view tree (AppDelegateWindow.cpp, AppDelegateWiring.cpp) ---

    // Builds the window and every view in it, wires their callbacks and restores the
    // pane settings and the listed folder. Called once by the launch; does not show
    // the window.
    void buildWindow();
    // The content rectangle of a new window, centred on the primary screen's
    // available area (else the first screen's; 1200 x 800 at the origin without one).
    static QRectF initialWindowFrame();
    // The same rule for a screen's available area, or none.
    static QRectF initialWindowFrame(const std::optional<QRectF>& visibleFrame);
    // A document text view: editable (the source) or read-only (the preview), with
    // the 40 x 28 inset, the palette's colours, the find bar and the navigation
    // callback.
    ReaderTextView* makeReaderTextView(bool editable);
    // The folder chooser behind the folder listing: remembers, stores and lists the
    // folder chosen; nothing when cancelled.
    void chooseDirectory();

    // --- Documents and tabs (AppDelegateDocuments.cpp) ---

    // "md", "markdown", "txt", "text".
    static const QStringList& readableExtensions();
    // Whether the URL's path extension, in lower case, is a readable one.
    static bool hasReadableExtension(const QUrl& url);
    // Selects the tab already showing the file, or reads the file into a new last
    // tab, selects it in the default view and renders it. A file that cannot be read
    // (or a URL that is not a local file) shows an alert and answers false.
    bool openDocument(const QUrl& url);
    // Selects the tab of that id and renders it; an unknown id does nothing.
    void selectSession(const QUuid& id);
    // A single open-file event, a path or another machine's file URL: false for an
    // unreadable extension; queued (true) while the window does not exist; otherwise
    // openDocument().
    bool openFile(const QString& path);
    // A batch of open-file events, each as openFile() but none stopping the others:
    // true when the batch was not empty and every file was accepted.
    bool openFiles(const QStringList& paths);
    // The open panel (Markdown and plain-text files, several at once): opens each
    // chosen file, in the panel's order; nothing when cancelled.
    void openDocumentAction();
    // There is never an empty, unnamed document: a new tab is an opened file.
    void newTabAction() { openDocumentAction(); }
    // The guide (resource "README.md") and the examples ("test.md"); nothing when missing.
    void openReadme();
    void openExamples();
    // The tab bar from the documents, then the selection.
    void refreshTabBar();
    // The selected document's title (with " — Edited" when modified), else "Borvane Markdown".
    void updateWindowTitle();
    // The selected document, or null.
    const DocumentSession* selectedSession() const;
    // One undo (redo) step of the selected document's source, when the source view is
    // the active text view; nothing while the preview alone is shown. The change that
    // results is recorded as an edit.
    void undoEdit();
    void redoEdit();

    // --- Closing (AppDelegateClosing.cpp), saving (AppDelegateSaving.cpp) and PDF
    // export (AppDelegateExport.cpp) ---

    // The answer to the unsaved-changes question.
    enum class UnsavedChoice { save = 0, discard = 1, cancel = 2 };

    // Closes the tab of that id; an unknown id does nothing. A modified document is
    // asked about first: "Save" closes it only when the save succeeds, "Don't Save"
    // closes it unmarked, "Cancel" keeps it as it was. When the closed tab was the
    // selected one, the tab that followed it (else the new last tab) is selected;
    // with none left, the empty state shows.
    void closeSession(const QUuid& id);
    // closeSession() with the selected document; nothing without one.
    void closeCurrentTab();
    // The modal question for one modified document: "Save", "Don't Save" or
    // "Cancel" (also Escape and closing the alert).
    UnsavedChoice askAboutUnsavedChanges(const DocumentSession& session);
    // Asks about every modified document in tab order. False as soon as a save
    // fails or a question is cancelled (documents settled before then keep their new
    // state); true when every one was saved or discarded, and with none to ask about.
    bool settleUnsavedChanges();
    // The one road out for Quit, the window's close and the session's end: whether
    // the application may go, after settling the unsaved documents.
    bool applicationShouldTerminate() { return settleUnsavedChanges(); }
    bool windowShouldClose() { return settleUnsavedChanges(); }
    // Quit: closes the main window (which settles the unsaved documents) and ends
    // the event loop; nothing when the user keeps a document open.
    void terminate();
    // The desktop session is ending: settles the unsaved documents and cancels the
    // logout when they are not settled. Without leave to ask, a logout with
    // modified documents is cancelled, so none is dropped unasked.
    void commitData(QSessionManager& manager);

    // Writes the document's text as UTF-8 in its file's line endings (with UTF-8's
    // byte-order mark when the file had one), atomically, in place; a document inside
    // the application is written as a copy wherever the user chooses. Asks first when
    // the file was changed by another program since it was read or saved, and when
    // bytes that were not UTF-8 would be replaced. True when written (the mark
    // is then cleared); false for an unknown id, a document without a file, a
    // cancelled panel or question, or a failed write (after its alert; the document
    // stays modified).
    bool save(const QUuid& sessionID);
    // save() with the selected document; nothing without one.
    void saveDocument();
    // Clears the document's modified mark in the tab bar and the title; the text
    // stays.
    void clearUnsavedChanges(const QUuid& sessionID);
    // The panel for a copy of a document the application owns, proposing its title;
    // the chosen file, or nothing when cancelled.
    std::optional<QUrl> askWhereToSaveACopy(const DocumentSession& session);
    // The alert "Could not save “name”" with `error` as its informative text.
    void showSaveFailure(const QUrl& url, const QString& error);
    // A question before a save: `text` and `informativeText` as plain text, the
    // buttons `proceed` and "Cancel" (the default, also Escape). True for `proceed`.
    bool askBeforeSaving(const QString& text, const QString& informativeText, const QString& proceed);
    // Whether the file lies inside the application folder (not the folder itself),
    // compared on canonical paths; parts of the path that do not exist yet are taken
    // as written.
    static bool belongsToTheApp(const QUrl& url);
    // Renders the selected document afresh in the paper palette and writes it as a
    // PDF where the user chooses; alerts without a document and on failure. The
    // document, its preview and its mark are not touched.
    void exportPDF();

    // --- About (AppDelegateAbout.cpp) ---

    // The maker's web site, whose host the About panel names.
    static const QUrl& website();
    // One line: the site's host in the 11-point system font, the link colour, a
    // single underline, linking to website().
    static AttributedString aboutCredits();
    // The About panel: the application's name, version and credits.
    void showAbout();
    // Opens the product page in the default browser through urlOpener; nothing when
    // the address is not a valid URL.
    void openProductWebsite();
    // How a web address is handed to the desktop; unset, QDesktopServices::openUrl.
    std::function<void(const QUrl& url)> urlOpener;

    // --- Rendering (AppDelegateRender.cpp) ---

    // Shows the selected document: its preview (keeping the scroll position), its
    // coloured source, the outline, the title and the status bar, then (one event
    // loop turn later) the scroll map and the minimap. With no document: the empty
    // state, whose source view takes no typing.
    void render();
    // Renders the selected document's Markdown into a detached document and swaps it
    // into the preview; with `keepingScroll` the preview keeps its offset in points.
    void renderPreview(bool keepingScroll);
    // Shows the selected document's own source document in the source view, holding
    // `markdown`, coloured as layout formats: not an edit, no undo step, no modified
    // mark. Nothing without a selected document.
    void applySourceStyling(const QString& markdown);
    // Words, characters, lines and reading minutes of the selected document, then
    // the position; nothing without a document.
    void updateStatusBar();
    // The line at the top of the active text view, of the document's lines.
    void updateStatusPosition();
    void rebuildSourceMap();
    // The pending live update: a single-shot 0.2 s timer restarted by every recorded
    // edit; null before the first edit.
    const QTimer* liveUpdate() const { return m_liveUpdate; }
    // What the live update does when its time comes: renders the preview again
    // (keeping its offset), reloads the outline, rebuilds the scroll map, refreshes
    // the minimap and recolours the source in place. The title, the tab bar and the
    // status bar were brought up to date at the keystroke.
    void liveUpdateFired();
    // Runs the preview's renders on a worker thread within a time limit; past it the
    // preview shows the Markdown plainly under a one-line notice. Made on first use.
    BoundedRenderer& previewRenderer();

    // --- Panes (AppDelegatePanes.cpp, AppDelegateLayout.cpp, AppDelegateDistractionFree.cpp) ---

    // The widths the main split gives the folder listing and the outline (0 = not
    // shown there).
    struct SidebarWidths {
        double directory = 0;
        double outline = 0;
        bool operator==(const SidebarWidths&) const = default;
    };

    // The source view while the split or the preview pane is wanted (outside
    // distraction-free mode), else the view of the mode. Depends on the layout only,
    // never on the keyboard focus.
    ReaderTextView* activeTextView() const;
    // Shows the mode (also while the switch is disabled, for when the layout returns
    // to a single view), points Find at the active view and focuses it.
    void setMode(ReaderMode mode);
    // The Source/Preview switch's action: segment 0 Source, 1 Preview.
    void switchTab();
    void showSource() { setMode(ReaderMode::source); }
    void showPreview() { setMode(ReaderMode::preview); }
    // Flips the pane's flag, stores it and applies the flags; `contents` is
    // toggleSidebar(). The split and the preview pane end each other.
    void togglePane(ReaderPane pane);
    // Hides or shows the outline and stores the choice; in distraction-free mode only
    // the state that leaving the mode restores changes.
    void toggleSidebar();
    void toggleDirectoryPanel() { togglePane(ReaderPane::directory); }
    void toggleSplitView() { togglePane(ReaderPane::split); }
    void togglePreviewPane() { togglePane(ReaderPane::preview); }
    // Enters or leaves distraction-free mode: no bars, no panes, no outline, the
    // document filling the window; leaving restores what the flags and the outline
    // state say. Nothing of it is stored.
    void toggleDistractionFree();
    // Shows and hides the folder listing, the split and the preview pane from the
    // flags (none in distraction-free mode, the split winning over the pane), places
    // the dividers and the text views, and sets the pane buttons and the switch.
    void applyPaneStates();
    // Hides (true) or shows the outline; shown, it has the width the user last gave it.
    void setSidebarCollapsed(bool collapsed);
    // Puts the text views into the holders of the layout: the split, the preview
    // pane (340 wide) or neither.
    void layoutDocumentPanes(bool showSplit, bool showPreview);
    // Gives the folder listing and the outline their widths (splitViewWidths()).
    void positionSplitViewDividers();
    // Places the source/preview divider by documentDividerPosition() and remembers
    // it; a document split of 200 points or less is left as it is.
    void positionDocumentDivider();
    // Fits the outline's column (and the heights of its rows) to the outline's
    // visible width, when forced or when that width changed by more than half a point.
    void updateSidebarLayout(bool forceHeightUpdate);
    // Lays each shown text view out over the whole of its holder now.
    void sizeTextViewForScrollView();
    // The folder listing: the remembered width, at least 160, leaving at least 460 to
    // the rest (but never below 160); 0 when not shown. The outline: the remembered
    // width, at least 140, leaving 300 beside the listing (never below 140); 0 when
    // not shown.
    static SidebarWidths splitViewWidths(
        double splitWidth, bool directoryShown, double directoryWidth, bool outlineShown, double sidebarWidth);
    // The same for the main split as it is: from what is shown, so distraction-free
    // mode, which hides the listing, gives it no width whatever its flag says.
    SidebarWidths splitViewWidths() const;
    // The outline is neither hidden nor collapsed in the main split.
    bool isSidebarShown() const;
    // Only the folder listing and the outline collapse when dragged to nothing.
    bool splitViewCanCollapseSubview(const QWidget* subview) const;
    // The subviews of a split changed size (a drag, a resize, the shell's own
    // arranging): the outline's column follows the main split's.
    void splitViewDidResizeSubviews(const QSplitter* splitView);
    // The user dragged a divider of the split: the widths it leaves are remembered.
    void splitViewDividerDragged(const QSplitter* splitView);
    void sidebarClipViewFrameDidChange() { updateSidebarLayout(false); }
    void windowDidResize();

    double directoryWidth() const { return m_paneLayout.directoryWidth(); }
    double sidebarWidth() const { return m_paneLayout.sidebarWidth(); }
    double sourcePaneWidth() const { return m_paneLayout.sourcePaneWidth(); }
    double sidebarContentWidth() const { return m_sidebarContentWidth; }
    bool sidebarCollapsedBeforeDistractionFree() const { return m_sidebarCollapsedBeforeDistractionFree; }

    // --- The minimap (AppDelegateMinimap.cpp) ---

    // The minimap option: stored, the strip opened unless distraction-free mode is on
    // (it opens when the mode ends), the button set; the strip is refreshed one step
    // later.
    void setMinimapVisible(bool visible);
    void toggleMinimap() { setMinimapVisible(!m_minimapVisible); }
    // Hides or shows strip and grip together; the strip's width constraint is its
    // width when open and 0 when closed, and the grip keeps the width either way.
    void setMinimapOpen(bool open);
    // A width asked for by the grip, clamped to 80...400; a change of 0.5 points or
    // less does nothing, any other is applied and stored.
    void setMinimapWidth(double width);
    // Reads the strip's rows from the source view, then the band; nothing while the
    // strip is hidden.
    void updateMinimap();
    // Marks the visible source lines on the strip; nothing while it is hidden.
    void updateMinimapViewport();
    // The 0-based source lines visible now: in Preview mode those of the preview's
    // visible part (through the scroll map), in Source mode the source view's.
    MinimapLineRange visibleSourceLineRange() const;
    // Scrolls to the source fraction (0 top ... 1 bottom; not a number: the bottom)
    // pressed or dragged on the strip: the view whose visible part the band marks
    // (the preview in Preview mode, else the source view) moves; band and status
    // position follow one step later.
    void scrubMinimap(double fraction);

    // --- Navigation and zoom (AppDelegateNavigation.cpp, AppDelegateLinks.cpp) ---

    // Scrolls the preview by the key's step; answers true (the key is used). Status
    // position and band follow one step later.
    bool handleNavigation(ReaderNavigation::Key key);
    // "Go to Line…": asks for a source line number and shows that line at the top of
    // the main view. Nothing without a document with lines, or for an answer that is
    // no line number of it.
    void goToLine();
    // Where Go to Line scrolls the main view for a 1-based line number, before the
    // scroll's own clamping: the line's top in the coordinates of the view shown
    // there (the preview's through the scroll map). None without a selected document
    // with lines or a line outside them.
    std::optional<double> goToLineOffset(qsizetype line);
    // The reading size one point larger or smaller (within 9...30), or 15; each stores
    // it and renders.
    void zoomIn();
    void zoomOut();
    void zoomActual();
    // The reading size asked for by the zoom control, clamped to 9...30, stored and rendered.
    void setZoomedFontSize(double size);

    // The outline's row height: measured for the heading at the first column's width;
    // 30 for a row outside the headings.
    double heightOfOutlineRow(int row) const;
    // Gives rows 0 ... count - 1 their heights again (after the column's width changed).
    void updateOutlineRowHeights(int count);
    // The outline's selection or a click: jumps to the selected heading, also when it
    // was selected already.
    void outlineClicked();
    // Shows the heading in the active text view (its source line there when that is
    // the source view, its rendered text in the preview), flashes it, focuses the
    // view, and updates the status position and the band at once.
    void navigate(const Heading& heading);
    // A link clicked in either text view, by the target its text holds. Anchors go to
    // their heading, readable documents open in a tab, web and mail addresses go to
    // the desktop; any other target only once the user agrees, and programs never.
    // Answers false when the target is no URL (nothing is done).
    bool linkClicked(const QString& target);
    // Goes to the first heading whose anchor form equals the fragment's; an empty
    // fragment or no match goes nowhere.
    void scrollToAnchor(const QString& fragment);
    // What hands a URL to the desktop (QDesktopServices by default); tests replace it.
    void setExternalOpener(std::function<bool(const QUrl&)> opener) { m_openExternally = std::move(opener); }

    // --- Theme, options and the settings window (AppDelegateTheme.cpp) ---

    // Follows the theme manager: the application's light or dark look (forced while
    // a custom colour, an explicit text style or a forced appearance is set, else the
    // desktop's), the screen palette on every view of the window, the Theme menu,
    // and a new render.
    void applyTheme();
    // The source view's font: the family stored under "editorFontName" at 13 points
    // when it is installed, else the monospaced system font; the selected document's
    // source is recoloured in it.
    void applyEditorFont();
    void themeDidChange() { applyTheme(); }
    // Re-reads the options the settings window writes, shows or hides the minimap
    // (never in distraction-free mode) with its button, then the font and theme.
    void optionsDidChange();
    // Refills `menu` with one item per catalogue theme (checked: the user's choice), a
    // separator when there is any, and "Import Theme…".
    void rebuildThemeMenu(QMenu* menu);
    // rebuildThemeMenu() on the menu bar's "Theme" menu; nothing without one.
    void rebuildThemeMenuIfNeeded();
    // A Theme menu item's choice: its data holds the theme's id; other data selects nothing.
    void selectTheme(const QAction* item);
    // Asks for a theme file and imports it, then says how that went.
    void importTheme();
    // The settings window, made on first use and kept; its sample asks for the
    // selected document.
    void showPreferences();

    // --- The menu and the command list (AppDelegateMenu.cpp, AppDelegateCommands.cpp) ---

    // The menu bar from mainMenuTable(), once at start-up.
    void buildMenu();
    // What the main menu's items do.
    void perform(MenuCommand command);
    // Points the Find items at the active text view.
    void updateFindTargets();
    // The command palette's entries, made afresh at each opening; every action holds
    // the shell weakly.
    std::vector<ReaderCommand> buildCommands();
    // Opens the palette over the window with a fresh list in the current palette.
    void showCommandPalette();
    // Puts the selected document's file name on the clipboard as plain text; nothing
    // without a selected document read from a file.
    void copyRelativePath();
    // A document's path relative to its own folder: its file name.
    static QString relativePath(const QUrl& documentURL);

    // --- State, for the other views and for tests ---

    const std::vector<DocumentSession>& sessions() const { return m_sessions; }
    std::optional<QUuid> selectedSessionID() const { return m_selectedSessionID; }
    const std::vector<QUrl>& pendingFiles() const { return m_pendingFiles; }
    ReaderMode mode() const { return m_mode; }
    double fontSize() const { return m_fontSize; }
    double minimapStripWidth() const { return m_minimapStripWidth; }
    bool minimapVisible() const { return m_minimapVisible; }
    bool softBreaksAsLineBreaks() const { return m_softBreaksAsLineBreaks; }
    bool vimKeysEnabled() const { return m_vimKeysEnabled; }
    bool directoryVisible() const { return m_directoryVisible; }
    bool splitVisible() const { return m_splitVisible; }
    bool previewPaneVisible() const { return m_previewPaneVisible; }
    bool distractionFree() const { return m_distractionFree; }
    const ThemePalette& palette() const { return m_palette; }
    const std::vector<Heading>& headings() const { return m_headings; }
    const SourcePreviewMap& sourceMap() const { return m_sourceMap; }
    double previewPaneWidth() const { return m_previewPaneWidth.constant(); }
    double minimapWidth() const { return m_minimapWidth.constant(); }

    ReaderWindow* window() const { return m_window.get(); }
    QSplitter* splitView() const { return m_splitView; }
    ReaderTextView* textView() const { return m_textView; }
    ReaderTextView* sourceTextView() const { return m_sourceTextView; }
    QTableWidget* outlineView() const { return m_outlineView; }
    DocumentScrollView* mainScroll() const { return m_mainScroll; }
    SegmentedControl* tabSegment() const { return m_tabSegment; }
    TabBarView* tabBar() const { return m_tabBar; }
    MinimapView* minimap() const { return m_minimap; }
    StatusBarView* statusBar() const { return m_statusBar; }
    CommandPaletteController* paletteController() const { return m_paletteController.get(); }
    QWidget* sidebarScroll() const { return m_sidebarScroll; }
    ModeBarView* modeBar() const { return m_modeBar; }
    DirectoryPanel* directoryPanel() const { return m_directoryPanel; }
    PaneControls* paneControls() const { return m_paneControls; }
    QToolButton* minimapButton() const { return m_minimapButton; }
    QSplitter* documentSplit() const { return m_documentSplit; }
    DocumentScrollView* previewScroll() const { return m_previewScroll; }
    DocumentScrollView* previewPaneScroll() const { return m_previewPaneScroll; }
    QWidget* documentArea() const { return m_documentArea; }
    QWidget* rightRail() const { return m_rightRail; }
    MinimapGrip* minimapGrip() const { return m_minimapGrip; }
    QMenu* themeMenu() const;
    QAction* findItem() const { return m_findItem; }
    QAction* findNextItem() const { return m_findNextItem; }
    QAction* findPrevItem() const { return m_findPrevItem; }
    PreferencesWindowController* prefsController() const { return m_prefsController.get(); }

private:
    // Launch step 1: the five options.
    void readSettings();
    // The pieces of buildWindow().
    void buildModeBar();
    QWidget* buildDocumentColumn();
    void buildOutline();
    void wireCallbacks();
    void restorePanes();
    // The window's drop: opens each local file URL with a readable extension.
    void openDroppedFiles(const QList<QUrl>& urls);
    // The minimap button's state and symbol for the option.
    void showMinimapButtonState();
    // Shows `alert` as a warning naming `fileName` in curly quotes, after `prefix`.
    void showFileAlert(const QString& prefix, const QString& fileName, const QString& informativeText);
    // The open document of that id, or null.
    DocumentSession* sessionWithID(const QUuid& id);
    const DocumentSession* sessionWithID(const QUuid& id) const;
    void renderEmptyState();
    // The settings window's cards and controls from the current state, once it exists.
    void refreshPreferences();
    // The selected document, for changing it; null without one.
    DocumentSession* mutableSelectedSession();
    // Swaps `session`'s source document into the source view (after keeping the
    // caret of the one shown now), writable; not an edit.
    void showSourceDocument(DocumentSession& session);
    // Shows, read-only, that the selected document is too tall for the source view.
    void showTooTallSource();
    // The font the source view shows `session`'s source in at its width, from the
    // editor font; none when even the smallest size is too tall.
    std::optional<Font> fittingSourceFont(const DocumentSession& session) const;
    // Makes `font` the one `session`'s source is shown and coloured in.
    void setSourceFont(DocumentSession& session, const Font& font);
    // The answer to `view`'s onTallerLayout: the preview is rendered again for its
    // width, the source gets a font small enough for the text `heightIn` measures, or,
    // when none is, an insertion is refused with a message and a narrowed source shows
    // a notice.
    bool fitTallerLayout(
        ReaderTextView& view, ReaderTextView::TallerLayout step, const LayoutHeightLimit::HeightInFont& heightIn);
    // The source view's edit, stored in the selected document (not the shell's own changes).
    void recordSourceEdit();
    void scheduleLiveUpdate();
    void restyleSource();
    void reloadOutline();
    // Gives the outline rows in view, and a margin around them, their cells and takes
    // the cells of the other rows away; `reconfigure` fills the kept cells again too
    // (after a render, when a row may hold another heading).
    void updateOutlineCells(bool reconfigure);
    // Scrolls the view to `y` (document coordinates), clamped to its scroll range; the
    // horizontal offset goes back to 0.
    static void setScrollOffset(double y, QTextEdit* view);
    // The same for the text view a holder shows; nothing when it shows none.
    static void setScrollOffset(double y, DocumentScrollView* scrollView);

    QStringList m_arguments;

    std::vector<DocumentSession> m_sessions;
    std::optional<QUuid> m_selectedSessionID;
    std::unique_ptr<ReaderWindow> m_window;
    // The views below belong to the window's widget tree; null until it is built.
    QSplitter* m_splitView = nullptr;
    ReaderTextView* m_textView = nullptr;
    ReaderTextView* m_sourceTextView = nullptr;
    QTableWidget* m_outlineView = nullptr;
    DocumentScrollView* m_mainScroll = nullptr;
    SegmentedControl* m_tabSegment = nullptr;
    TabBarView* m_tabBar = nullptr;
    MinimapView* m_minimap = nullptr;
    StatusBarView* m_statusBar = nullptr;
    std::unique_ptr<CommandPaletteController> m_paletteController;
    QWidget* m_sidebarScroll = nullptr;
    ModeBarView* m_modeBar = nullptr;
    DirectoryPanel* m_directoryPanel = nullptr;
    PaneControls* m_paneControls = nullptr;
    QToolButton* m_minimapButton = nullptr;
    QSplitter* m_documentSplit = nullptr;
    DocumentScrollView* m_previewScroll = nullptr;
    DocumentScrollView* m_previewPaneScroll = nullptr;
    QWidget* m_documentArea = nullptr;
    QWidget* m_rightRail = nullptr;
    WidthConstraint m_previewPaneWidth;
    WidthConstraint m_minimapWidth;
    MinimapGrip* m_minimapGrip = nullptr;
    double m_minimapStripWidth = 110;
    SourcePreviewMap m_sourceMap;
    QAction* m_findItem = nullptr; // owned by the window's menu bar
    QAction* m_findNextItem = nullptr;
    QAction* m_findPrevItem = nullptr;
    std::vector<Heading> m_headings;
    std::vector<QUrl> m_pendingFiles;
    ReaderMode m_mode = ReaderMode::preview;
    bool m_isRestoringSource = false;
    QTimer* m_liveUpdate = nullptr; // child of this; made on the first edit
    BoundedRenderer* m_previewRenderer = nullptr; // child of this
    // The preview shows plain text only because an earlier render still ran: it is
    // rendered again once that render ends.
    bool m_previewAwaitsRenderer = false;
    std::unique_ptr<PreferencesWindowController> m_prefsController;
    double m_fontSize = defaultFontSize;
    ThemePalette m_palette;
    bool m_distractionFree = false;
    PaneLayout m_paneLayout;
    bool m_sidebarCollapsedBeforeDistractionFree = false;
    double m_sidebarContentWidth = 0;
    bool m_updatingSidebarLayout = false;
    bool m_minimapVisible = true;
    bool m_softBreaksAsLineBreaks = false;
    bool m_vimKeysEnabled = true;
    bool m_directoryVisible = false;
    bool m_splitVisible = false;
    bool m_previewPaneVisible = false;

    // --- Panes ---
    // Connects the splits' drags and the frame changes of the window, the panes and
    // the outline's viewport to the layout handlers.
    void wireLayoutObservers();
    // Gives the main split its current width and lays its subviews out now, also in a
    // window that is not shown yet.
    void layOutMainSplitNow();
    void layOutDocumentAreaNow();
    FrameChangeObserver* m_frameObserver = nullptr; // child of this

    // The source view's font, set by applyEditorFont(); the colouring uses it too.
    Font m_editorFont = Font::monospaced(13);
    // The font the source view shows its document in: the editor font, smaller for a
    // document too tall for it.
    Font m_shownSourceFont = m_editorFont;
    std::vector<NotificationCenter::Token> m_observers;

    // Navigation and links:
    // Status position and band one step after a scroll, once the views have moved.
    void scheduleScrollFollowUp();
    void confirmOpening(const QUrl& url);
    // Whether a save may write over the file at `path`: yes while it holds what
    // `agreed` says (nothing: no file there), or once the user chose to overwrite
    // another program's change, which then becomes `agreed`. Asks again as long as
    // the file changes while the question is open.
    bool mayWriteOver(const QString& path, std::optional<TextFile::FileStamp>& agreed);
    // Whether the save may go on: a document read with bytes that were not UTF-8
    // asks first, since writing it replaces them.
    bool mayReplaceBadBytes(const QString& fileName, const DocumentSession& session);
    void refuseProgram(const QUrl& url);
    std::function<bool(const QUrl&)> m_openExternally;
    // The menu: the Cut, Copy, Paste and Select All items: `slot` of the focused text field or view.
    static void sendToFocusedWidget(const char* slot);
    // Closing and saving
    // A warning alert with `text` and `informativeText`, both shown as written.
    void showWarning(const QString& text, const QString& informativeText);
    // Where the unsaved-changes questions are being asked, so that a second road out
    // (a logout during a Quit) does not ask them over again.
    bool m_settling = false;
};

} // namespace BorvaneMarkdown
