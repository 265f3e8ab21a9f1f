// What every control of a screen shares: a caption, a value, the edit-mode guard and the rules of entering and leaving.
#pragma once

#include "platform/db/buffer.h"

#include <QLabel>
#include <QPointer>

class QBoxLayout;
class QKeyEvent;

namespace ui {

class FormSet;

using Action = std::function<void()>;
/// Says why, and answers false, to refuse.
using Check = std::function<bool()>;

/// `slabel`. As the caption of a field, a word of two or three characters is spread to the width of four, however many
/// blanks it is written with, so that the captions of a column make one block.
class Label : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString caption READ text WRITE setText)

public:
    explicit Label(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The characters to spread; empty for any other text.
    QString shortWord() const;
    int spreadWidth() const;
};

/// The rules that fire when the user enters and leaves a field or a cell, whether or not its value changed.
struct Rules {
    std::vector<Action> onEnter;
    std::vector<Check> onLeave;

    void enter() const;
    /// Runs them in order, up to the first that refuses.
    bool leave() const;
};

/// A labelled editor, a button or a grid. Its form set decides when it is entered and left (see FormSet::focus); Qt's
/// own focus changes, such as those of a message box or a switch of window, fire no rule.
class Control : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QString value READ disclosedText WRITE setText)
    Q_PROPERTY(bool locked READ isLocked WRITE setLocked)

public:
    ~Control() override;

    FormSet& form() const { return m_form; }
    /// Null without a caption.
    Label* label() const { return m_label; }
    /// Without its access key. An & marks one, as on a button: "加值稅別&G" shows as 加值稅別(G), and Alt+G enters it.
    virtual QString caption() const;
    virtual void setCaption(const QString& caption);
    /// Null without one.
    virtual QChar accessKey() const { return m_accessKey; }

    /// What the control holds, with what has been typed so far when that is valid.
    virtual Value value() const { return m_value; }
    /// While its change handlers run: what it held before the user changed it.
    const Value& valueBefore() const { return m_valueBefore; }
    /// Shows the value and gives it to the bound field. No rule fires.
    void setValue(const Value& value);
    /// The value as shown.
    virtual QString text() const { return value().toString(); }
    virtual void setText(const QString& text);

    /// A locked control shows its value and takes no input in any mode.
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked);
    /// Whether the edit mode and the lock allow input now.
    virtual bool acceptsInput() const;
    /// Whether it can take the focus now.
    virtual bool isEnterable() const;
    /// Whether Enter, Tab and the arrow keys go past it now; a click still enters it.
    bool isPassedBy() const { return m_passedBy && m_passedBy(); }
    /// How many columns of a block of fields it takes.
    int columnSpan() const { return m_span; }

    /// Shows the bound value and the edit mode again.
    virtual void refresh();
    /// The widget that takes the keyboard.
    virtual QWidget* editor() const = 0;

signals:
    /// By the user, a rule or a move to another row.
    void valueChanged();

protected:
    /// `kind` and a count make the object name: "getkey3".
    Control(FormSet& form, const QString& kind, const QString& caption);

    /// The row that holds the label; a control adds its editor to it.
    QBoxLayout& strip() const { return *m_strip; }
    /// To the current row of the form's buffer over the field's table. Without such a buffer the control keeps a value
    /// of its own.
    void bind(const db::Column& field);
    void unbind();
    const db::Column* field() const { return m_field; }
    /// Takes a value from the user and fires the change handlers.
    void edited(const Value& value);

    virtual void display(const Value&) {}
    virtual void enter();
    /// Takes over what was typed and runs the leave rules; false keeps the focus here.
    virtual bool leave();
    /// Forgets what was typed and not yet taken over.
    virtual void discard() {}
    /// A key, before the form set and the editor see it. True when it has been dealt with.
    virtual bool handleKey(QKeyEvent&) { return false; }

    Rules m_rules;
    std::vector<Action> m_onChange;
    Check m_when;
    Check m_passedBy;
    bool m_alwaysOpen = false;
    bool m_isSecret = false; ///< a script reads it as empty
    int m_span = 1;

private:
    friend class FormSet;
    friend class Focus;
    /// Counts the controls made and destroyed, so that a screen knows when its list of them is out of date.
    static quint64 s_generation;
    void take(const Value& value);
    QString disclosedText() const { return m_isSecret ? QString() : text(); }

    FormSet& m_form;
    QBoxLayout* m_strip;
    Label* m_label = nullptr;
    QChar m_accessKey;
    QPointer<db::Buffer> m_buffer;
    const db::Column* m_field = nullptr;
    Value m_value;
    Value m_valueBefore;
    bool m_locked = false;
};

/// The declarations that all controls share, each giving the control back so that they can be chained.
template <class Self>
class Declared : public Control {
public:
    /// The name by which site scripts and the function keys know it.
    Self& named(const QString& name) { return setObjectName(name), self(); }
    Self& tip(const QString& text) { return setToolTip(text), self(); }
    Self& span(int columns) { return m_span = columns, self(); }
    Self& locked(bool locked = true) { return setLocked(locked), self(); }
    /// Hidden, as by a setting, unless `visible`.
    Self& shownIf(bool visible) { return setHidden(!visible), self(); }
    /// Takes input in every edit mode.
    Self& alwaysOpen() { return m_alwaysOpen = true, self(); }
    /// Takes input only while this holds too. It is asked again at every refresh.
    Self& when(Check condition) { return m_when = std::move(condition), self(); }
    /// The keyboard goes past it while this holds, as past a field that is usually left as it is.
    Self& passedBy(Check condition) { return m_passedBy = std::move(condition), self(); }
    /// Keeps a value of its own, though the form edits the field's table.
    Self& unbound() { return unbind(), self(); }
    Self& initially(const Value& value) { return setValue(value), self(); }

    Self& onEnter(Action rule) { return m_rules.onEnter.push_back(std::move(rule)), self(); }
    /// Leave rules run in the order declared, after the value has been checked and taken over.
    Self& check(Check rule) { return m_rules.onLeave.push_back(std::move(rule)), self(); }
    Self& onLeave(Action rule) {
        return check([rule = std::move(rule)] { return rule(), true; });
    }
    /// The user changed the value: at once for a choice, on leaving for typed text.
    Self& onChange(Action handler) { return m_onChange.push_back(std::move(handler)), self(); }

protected:
    using Control::Control;
    Self& self() { return static_cast<Self&>(*this); }
};

} // namespace ui
