// `stdforms`: the base of every screen, with its edit mode, rights, site script and keyboard conventions.
#pragma once

#include "framework/controls/box.h"
#include "framework/controls/button.h"
#include "framework/controls/choices.h"
#include "framework/form/layout.h"
#include "framework/form/registry.h"

class QEventLoop;
class QMdiArea;

namespace ui {

class Focus;

/// `pcondflag`
enum class Mode { Add = 1, Browse = 2, Edit = 3, Delete = 4, Undo = 7 };

/// `pxytype`: at one of the anchors that the main screen sets, or centred. The main screen itself is the Backdrop,
/// which fills the desktop under every other window and deals with its own keys.
enum class Placement { Designed, Anchor1, Anchor2, Anchor3, Anchor4, Centred, Maximised, Backdrop };

/// Modeless screens become child windows of this area; without one they are windows of their own.
void setDesktop(QMdiArea* area);
void setAnchor(Placement anchor, QPoint position);

/// Takes the clerk from wherever he is to the newest window that stands aside (FormSet::setAside), and from one of
/// them to the one before it.
inline constexpr QKeyCombination asideWindowKey{Qt::ControlModifier, Qt::Key_T};
/// Does so; false when no such window can take the keyboard now.
bool goAside();

/// Runs `action` and shows what it throws as a stop message, so that the screen and its entry live on.
bool guarded(const Action& action);

/// A screen declares its controls with the makers below, lays them out with `form` and is then shown or run.
/// The makers are public, so that a declaration or a shared piece can add controls to a form that it is given.
class FormSet : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ windowTitle WRITE setWindowTitle)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(int pcondflag READ modeNumber)
    Q_PROPERTY(QString puserright READ rights)
    Q_PROPERTY(QStringList pshortcuts MEMBER m_shortcuts)

public:
    FormSet(const Opening& opening, const QString& caption, Mode mode = Mode::Browse);
    ~FormSet() override;

    const QString& name() const { return m_opening.name; }
    const db::Arguments& arguments() const { return m_opening.arguments; }
    db::Database& database() const;

    // Edit mode

    Mode mode() const { return m_mode; }
    bool isEditing() const { return m_mode == Mode::Add || m_mode == Mode::Edit; }
    void setMode(Mode mode);
    /// Shows every control's value and state again. Bound controls follow their buffer without it.
    void refresh();

    // Rights

    /// Ten characters, of which '0' denies.
    const QString& rights() const { return m_rights; }
    /// By the character's place, from 1. Everything is allowed while rights control is off.
    bool allows(int right) const;

    // Controls. One that is given a field is bound to the buffer in use over that field's table, if there is one.

    /// Lends the form a buffer for its controls. Call it before making them.
    template <class AnyBuffer>
    AnyBuffer& use(AnyBuffer& buffer) {
        return follow(buffer), buffer;
    }
    db::Buffer* bufferOf(const db::Table& table) const;

    /// A box for text, a number or a date. With an empty caption it is the bare `stextbox`.
    Box& getkey(const QString& caption, const db::Column& field);
    Box& getkey(const QString& caption, const Format& format);
    /// A box for a code; go on with `picks` or `recordKey`. With an empty caption it is the bare `bgetkey`.
    Box& fgetkey(const QString& caption, const db::Column& field);
    /// Display only: a field, a computed value, or the name that belongs to the code in a key box.
    Box& shown(const QString& caption, const db::Column& field);
    Box& shown(const QString& caption, const Format& format, std::function<Value()> compute);
    Box& shownName(const QString& caption, Box& code, const db::Column& name);
    MemoBox& textget(const QString& caption);
    MemoBox& textget(const QString& caption, const db::Column& field);
    CheckBox& chkbox(const QString& text);
    CheckBox& chkbox(const QString& text, const db::Column& field);
    Options& opkey(const QString& caption, const QStringList& options);
    Options& opkey(const QString& caption, const db::Column& field, const QStringList& options);
    Combo& combo(const QString& caption, const QStringList& items);
    Combo& combo(const QString& caption, const db::Column& field, const QStringList& items);
    Spin& spin(const QString& caption, int lowest, int highest);
    /// `scmdbtn`. An & marks the access key: "存檔&S" shows as 存檔(S).
    Button& button(const QString& caption, Action action);
    /// The OK and quit buttons of dialogs. OK takes F3. Quit takes Escape, checks nothing and gives no answer.
    Button& sureButton(Action action);
    Button& quitButton();
    /// Ends a window that has nothing to cancel: it takes Escape too, but keeps what has been typed.
    Button& closeButton();
    Label& slabel(const QString& text);

    /// Lays the items out from top to bottom.
    void form(const Items& items);
    /// The controls in the order of the keyboard, those of hidden pages included.
    std::vector<Control*> controls() const;

    // Focus

    /// Leaves the active control and enters `control`. False when the one refuses or the other cannot be entered.
    /// From within a leave rule, it says where the focus goes next.
    bool focus(Control& control);
    /// To the first control that takes input.
    void focusFirst();
    /// To the next (+1) or previous (-1) control, from one that has already run its own leave rules.
    void focusOnward(int direction);
    /// Takes over what is being typed, also in child windows, and runs its leave rules. Buttons do this before they
    /// act.
    bool commit();
    /// Drops what is being typed, without any rule.
    void abandonInput();
    Control* activeControl() const;
    /// Gives a function key its work: onKey(Qt::Key_F8, ...); a key combined with Alt for Alt and a letter
    /// that no button takes.
    void onKey(int key, Action action);
    /// `pfocus_f5` to `pfocus_f12`. F5, F6 and F7 start out with fgetkey1, xbrowse1 and getkey1.
    void focusOnKey(int key, Control& control);

    // Window

    void setModal(bool modal) { m_modal = modal; }
    bool isModalScreen() const { return m_modal; }
    /// Runs no site script and writes no entry row, as nobody has logged in yet.
    void setBare() { m_bare = true; }
    void setPlacement(Placement placement) { m_placement = placement; }
    /// It shows beside the work without taking the keyboard, as a call's pop-up does, so that the clerk types on where
    /// he was; `asideWindowKey` takes him to it, and closing it takes him back. It has no title bar, and lies at
    /// `corner` of the desktop with `tier` heights of its own between it and the edge. Over a modal window it shows at
    /// that corner of the screen, where the clerk can reach it, and when that window closes it moves on to the one
    /// beneath, or to the desktop.
    void setAside(Qt::Corner corner, int tier = 0) {
        m_aside = true;
        m_asideCorner = corner;
        m_asideTier = tier;
    }
    bool isAside() const { return m_aside; }
    /// `pscrprg`: the site script and adjustment window, "Scr_" and the form set's name unless set.
    QString adjustName() const;
    void setAdjustName(const QString& name) { m_adjustName = name; }
    /// Whether the site script reads otherwise than when the screen opened: changed, added or taken away since.
    bool siteScriptChanged() const;
    /// `pshortcut1` to `pshortcut5`: an entry of the right-click menu, as caption@command.
    void addShortcut(const QString& entry) { m_shortcuts.append(entry); }

    /// Shows it modally and waits. Gives the answer; none (NOSHOW) when the user quit.
    std::optional<QString> exec();
    /// Shows it beside the others. It deletes itself when it is released.
    static FormSet& launch(std::unique_ptr<FormSet> screen);
    /// The same for a child window that follows its opener's edit mode and closes with it.
    static FormSet& launchChild(std::unique_ptr<FormSet> screen);
    /// Gives it the keyboard, in front of the others.
    void bringToFront();
    /// Puts it in front of the others, leaving the keyboard where it is; shows it, should it be hidden.
    void lift();
    /// Closes the window; nothing else does.
    void release();
    void answer(const QString& value);
    bool isReleased() const { return m_released; }

    /// The opening of a window that this screen makes itself: `SubLines(child("quoti"), ...).exec()`.
    Opening child(const QString& name, db::Arguments arguments = {});
    /// Runs a registered window modally, and gives its answer.
    std::optional<QString> pick(const QString& name, db::Arguments arguments = {});
    /// Opens a registered window in its own way.
    FormSet* open(const QString& name, db::Arguments arguments = {});
    /// The chapter of the user's guide that F1 opens here: its own, else that of the screen that opened it, else
    /// that of its folder's screens; empty for the first page. A topic may name a section of its chapter behind a
    /// '#': "CH05#細項與數量公式".
    QString helpTopic() const;
    void setHelpTopic(const QString& topic) { m_helpTopic = topic; }
    /// Whether the adjustment window, or else the generic one, exists; and opens it.
    bool canAdjust() const;
    void adjust();

    /// Writes a row of the operation log under this screen's caption.
    /// `mark` is START, COMMIT, REVERT or ABORT around a save or a delete.
    void log(const QString& document, const QString& action, const QString& mark = {}, const QString& note = {}) const;
    /// In server mode, those rows go to the server's log whatever the edition.
    void logOnServer() { m_logsOnServer = true; }

signals:
    void modeChanged();
    void refreshed();
    void released();

protected:
    /// The screen is about to show: its site script has run. It may release the screen.
    virtual void opened() {}

    bool focusNextPrevChild(bool next) override;
    /// A screen draws nothing that shows its own focus, which it mostly passes on to a control at once; repainting
    /// the whole screen for it would only cost time.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    friend class Control;
    friend class Focus;
    class ModalHost;
    int modeNumber() const { return static_cast<int>(m_mode); }
    QString nextName(const QString& kind);
    void follow(db::Buffer& buffer);
    void refreshSoon();
    bool commitChildren();
    bool prepare();
    void runSiteScript();
    void place(QWidget& window) const;
    void showAsDialog();
    void standAside();
    void forget();

    Opening m_opening;
    QPointer<FormSet> m_opener;
    Mode m_mode;
    QString m_rights;
    QString m_adjustName;
    QString m_siteScript; ///< its text as the screen ran it, or what kept it from being read
    QString m_helpTopic;
    QString m_openerHelpTopic; ///< as it was when it opened this, which it may not outlive
    QStringList m_shortcuts;
    Placement m_placement = Placement::Centred;
    bool m_modal = false;
    bool m_bare = false;
    bool m_aside = false;
    Qt::Corner m_asideCorner = Qt::BottomLeftCorner;
    int m_asideTier = 0;
    bool m_logsOnServer = false;
    bool m_released = false;
    bool m_refreshDue = false;
    std::vector<Control*> m_ownControls; // as of the generation of controls below
    quint64 m_ownControlsOf = ~quint64(0);
    std::optional<QString> m_answer;
    QEventLoop* m_loop = nullptr;
    std::vector<QPointer<db::Buffer>> m_buffers;
    std::vector<QPointer<FormSet>> m_children; // that follow this screen's mode
    QHash<QString, int> m_counts;              // of the controls of each kind
    std::unique_ptr<Focus> m_focus;
};

} // namespace ui
