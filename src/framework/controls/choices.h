// The controls that choose among given values: `chkbox`, `opkey`, `combo` and `spin`.
#pragma once

#include "framework/form/control.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QSpinBox;

namespace ui {

/// Holds 1 or 0; in a text field "1" or "0".
class CheckBox : public Declared<CheckBox> {
public:
    CheckBox(FormSet& form, const QString& text, const db::Column* field);

    /// A label before the box, beside the box's own text.
    CheckBox& labelled(const QString& caption);

    bool isChecked() const;
    QString caption() const override;
    void setCaption(const QString& caption) override;
    QWidget* editor() const override;

protected:
    void display(const Value& value) override;

private:
    QCheckBox* m_box;
};

/// Holds the number of the chosen option, from 1; 0 while none is chosen. Unbound, it starts with 1.
/// The arrow keys, the blank and the digits choose.
class Options : public Declared<Options> {
public:
    Options(FormSet& form, const QString& caption, const db::Column* field, const QStringList& options);

    /// In that many columns instead of one row.
    Options& columns(int count);
    /// One option a line, each with a remark behind it.
    Options& remarks(const QStringList& texts);
    /// What the options store, in place of their numbers.
    Options& values(std::vector<Value> values);

    int chosen() const;
    /// The button of an option, to hide or disable it.
    QWidget& option(int number) const;
    QWidget* editor() const override;

protected:
    void display(const Value& value) override;
    bool handleKey(QKeyEvent& event) override;

private:
    void choose(int number);

    QButtonGroup* m_group;
    QWidget* m_frame;
    std::vector<Value> m_values;
};

/// Holds the chosen text, or in a number field the item's number from 1. Alt+Down, F2 or the blank opens the list.
class Combo : public Declared<Combo> {
public:
    Combo(FormSet& form, const QString& caption, const db::Column* field, const QStringList& items);

    /// Text that is not in the list may be typed.
    Combo& editable();
    void setItems(const QStringList& items);

    /// From 1; 0 for none.
    int chosen() const;
    void refresh() override;
    QWidget* editor() const override;

protected:
    void display(const Value& value) override;
    bool leave() override;
    void discard() override;
    bool handleKey(QKeyEvent& event) override;
    void enter() override;

private:
    bool holdsNumber() const;

    QComboBox* m_box;
    bool m_typedInto = false; ///< since it was entered
};

class Spin : public Declared<Spin> {
public:
    Spin(FormSet& form, const QString& caption, int lowest, int highest);

    Spin& bound(const db::Column& field);

    void refresh() override;
    QWidget* editor() const override;

protected:
    void display(const Value& value) override;
    void enter() override;
    bool handleKey(QKeyEvent& event) override;

private:
    QSpinBox* m_box;
};

/// A label in a quieter colour, which explains the control beside it.
Label& remark(FormSet& form, const QString& text);

} // namespace ui
