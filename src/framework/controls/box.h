// The text boxes: `getkey`, `stextbox`, `fgetkey` and `bgetkey` are one class, `textget` is the memo box.
#pragma once

#include "framework/controls/format.h"
#include "framework/form/control.h"

class QLineEdit;
class QPlainTextEdit;

namespace ui {

/// Where the phrases of a box come from.
struct Phrases {
    QString group;
    QString sharedGroup = "共用片語";
    bool fromServer = false;                 ///< `psqlquery`
    QString serverTable = "pub_phrase";      ///< `pphrasetable`
    std::function<QString()> reference = {}; ///< `prefdata`: narrows the server's phrases
};

/// One line of text, a number or a date. A double click or F2 runs its picker or look-up.
class Box : public Declared<Box> {
public:
    Box(FormSet& form, const QString& kind, const QString& caption, const Format& format);
    Box(FormSet& form, const QString& kind, const QString& caption, const db::Column& field);

    /// The mask of a number: rt::decimals().amount and the like.
    Box& decimals(int places);
    /// Its least size on screen in Big5 places, where the field's width is a poor guide.
    Box& places(int count);
    Box& password();
    Box& upperCase(bool on = true);
    /// `pimemode7`: switches to the Chinese keyboard layout while it has the focus.
    Box& chineseInput();

    /// A reference: F2 opens `window`, and a typed code must exist in `key`.
    Box& picks(const QString& window, const db::Column& key);
    /// F2 opens `window`; any text is accepted.
    Box& picks(const QString& window);
    Box& picks(KeyRule rule);
    Box& acceptsUnknown();
    /// The screen's own key: typed only while adding, and it must be new.
    Box& recordKey(const QString& window);
    const KeyRule& keyRule() const { return m_key; }

    /// Offers the phrases of the group named like its caption.
    Box& phrases();
    Box& phrases(Phrases source);
    /// Date boxes have it from the start.
    Box& calendar();
    /// The path of a picture, shown in the photo form.
    Box& photo(int kind = 1);
    /// The path of a document, opened by the desktop.
    Box& document();
    /// In place of any look-up. It also works while the box takes no input.
    Box& onDoubleClick(Action action);
    /// In place of the edit popup. The menu key runs it too.
    Box& onRightClick(Action action);
    /// At every keystroke.
    Box& onTyping(Action action);
    /// Display only; computed again whenever the form's buffers change.
    Box& computed(std::function<Value()> compute);
    /// Puts a small button or the like right behind the editor.
    Box& with(QWidget& trailing);
    /// A small button behind the editor that does what F2 does, while the box takes input.
    Box& withLookUpButton(const QString& picture, const QString& tip);

    const Format& format() const { return m_format; }
    Value value() const override;
    QString text() const override;
    void setText(const QString& text) override;
    Decimal number() const { return value().number(); }
    QDate date() const { return value().date(); }
    /// Takes a chosen path, or refuses with a message one that would be cut.
    bool setPath(const QString& path);
    /// What a double click does.
    void lookUp();

    bool acceptsInput() const override;
    void refresh() override;
    QWidget* editor() const override;

protected:
    void display(const Value& value) override;
    void enter() override;
    bool leave() override;
    void discard() override;
    bool handleKey(QKeyEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFormat();
    void pickCode();

    Format m_format;
    QLineEdit* m_editor;
    KeyRule m_key;
    Action m_lookUp;
    Action m_onDoubleClick;
    Action m_onRightClick;
    std::function<Value()> m_compute;
    int m_places = 0;
    bool m_typed = false; // the editor holds text that has not been taken over
    bool m_justPicked = false;
    bool m_justEntered = false;
    bool m_chineseInput = false;
};

/// Text of several lines. Enter starts a new line once there is text; Tab leaves.
class MemoBox : public Declared<MemoBox> {
public:
    MemoBox(FormSet& form, const QString& caption, const db::Column* field);

    /// A fixed height; without it the box takes the room that is left.
    MemoBox& lines(int count);
    MemoBox& phrases(const QString& group = "備註片語");
    MemoBox& phrases(Phrases source);
    MemoBox& chineseInput();

    Value value() const override;
    void refresh() override;
    QWidget* editor() const override;

protected:
    void display(const Value& value) override;
    void enter() override;
    bool leave() override;
    void discard() override;
    bool handleKey(QKeyEvent& event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool appendPhrase();

    QPlainTextEdit* m_editor;
    std::optional<Phrases> m_phrases;
    bool m_chineseInput = false;
};

/// Why a chosen path was not taken into a field of that width.
QString pathTooLongText(const QString& path, int width);

} // namespace ui
