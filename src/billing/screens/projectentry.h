// What the screens of bills and receipts share: a number, a date, the contract with its owner, and their questions.
#pragma once

#include "framework/families/entry.h"
#include "framework/form/related.h"
#include "runtime/numbering.h"

namespace billing {

/// The mask of amounts.
ui::Format amountFormat();

class ProjectEntry : public ui::Entry {
protected:
    struct Header {
        const db::View& view;
        const db::Text& number;
        const db::Text& project;
        const db::Text& customer;
        const db::Text& department;
        const rt::DocumentNumbering& numbering;
    };
    ProjectEntry(const ui::Opening& opening, const QString& caption, const Header& fields);

    ui::Box& numberBox(const QString& caption, const QString& picker);
    /// It takes the working date when it is entered empty, and has a calendar button.
    ui::Box& dateBox(const QString& caption, const db::Date& field);
    /// Leaving it takes the department and the customer from the contract, if there is one, and then runs `taken`.
    ui::Box& projectBox(ui::Action taken = {});
    ui::Box& departmentBox();
    ui::Box& amountBox(const QString& caption, const db::Number& field);
    /// 合約總額, 目前預收, 目前已沖 and 目前未沖.
    ui::Items contractStanding();

    /// Applies a rule to the header.
    void change(const std::function<void(db::Row&)>& rule) { header.edit(0, rule); }
    /// To the number where it is typed, else to the date.
    void focusStart();

    void startedNew() override;
    bool mayDelete() override;
    bool goesOn(bool added) override;

    ui::Referred contract;
    ui::Referred customer;

private:
    const Header m_fields;
    ui::Box* m_number = nullptr;
    ui::Box* m_date = nullptr; // the first one made
};

} // namespace billing
