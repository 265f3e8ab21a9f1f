// The family of print screens (`p*`): conditions above the report panel.
//
//     ui::declare(Print{
//         .name = "psup",
//         .caption = "廠商基本資料列印",
//         .conditions = [](PrintWindow& ask) -> Gather {
//             auto& codes = ask.codes("廠商代號 從", "seeksup", sup.supno);
//             auto& address = ask.text("地        址", sup.addressc);
//             auto& form = ask.options("列印方式", {"一 般", "地 址"});
//             return [&]() -> rt::ReportJob {
//                 return {.layout = byOption(form, {"rpsup", "rpsup1"}),
//                         .rows = supplierList(ask.database(), codes.span(), address.text()), // a rule, with no widget
//                         .variables = {{"cBsupno", codes.first()}, {"cEsupno", codes.last()}}};
//             };
//         },
//         .noRows = "S無資料",
//     });
//
// Each maker adds a line to the window. Conditions that several screens share are a struct of references whose
// constructor calls the makers; capture it by value. A screen with a run of its own derives from PrintWindow.
#pragma once

#include "framework/controls/stopkey.h"

#include "framework/controls/printpanel.h"
#include "framework/controls/range.h"
#include "framework/form/formset.h"

#include <QApplication>
#include <QKeyEvent>

namespace ui {

class PrintWindow;

/// Reads the conditions and gathers the report, afresh at every press.
using Gather = std::function<rt::ReportJob()>;

/// Thrown by a Gather in place of a report, with its message: the kind letter of `msgbox` first.
struct NothingToPrint : Error {
    using Error::Error;
};

struct Print {
    using Window = PrintWindow;

    QString name;
    QString caption;
    std::function<Gather(PrintWindow&)> conditions;
    /// Said in place of a report without rows, with the kind letter of `msgbox` first. Empty: it runs all the same.
    QString noRows;
    bool modal = false;
    QString formSet; ///< names the site script and the export program where `name` does not
};

/// It closes with the screen that opened it.
class PrintWindow : public FormSet {
public:
    PrintWindow(const Opening& opening, const Print& declaration);

    /// See pchoice_x and pchoice_w.
    Range& dates(const QString& caption, const db::Column& field);
    Range& dates(const QString& caption, QDate first, QDate last);
    Range& codes(const QString& caption, const QString& picker, const db::Column& key);
    /// One code, which must exist in `key`.
    Box& code(const QString& caption, const QString& picker, const db::Column& key);
    /// A value of the field's kind and width.
    Box& text(const QString& caption, const db::Column& field);
    /// The key that the opener gave, which cannot be changed.
    Box& givenKey(const QString& caption, const db::Column& field);
    /// Blank at first; an item is chosen or typed.
    Combo& choice(const QString& caption, const QStringList& items);
    Options& options(const QString& caption, const QStringList& options, int chosen = 1);
    CheckBox& tick(const QString& text);
    /// A line of the screen's own, made with the makers of FormSet.
    template <class Widget>
    Widget& add(Widget& line) {
        return m_lines.push_back({line}), line;
    }
    /// Puts a name, a button or the like behind the last line.
    void beside(QWidget& widget);
    /// A remark behind the last line.
    void hint(const QString& text = "(空白表全部)");

    /// The opener's rows of that table as they stand at this moment, saved or not, and its current row of it.
    db::Rows lentRows(const db::Table& table) const;
    db::Row lentRecord(const db::Table& table) const;
    bool lenderIsEditing() const { return m_lender && m_lender->isEditing(); }
    /// Before a print of the opener's document: one that it is browsing is read again and shown as it is stored, so
    /// that the paper and the screen show what is stored; one that is being edited prints as it stands. Throws
    /// NothingToPrint where another workstation has deleted it, and this window closes: the opener then shows the
    /// last record.
    void rereadLent();

    PrintPanel& panel;

protected:
    /// For a derived screen, which calls the makers and then `arrange`, and overrides `run`.
    PrintWindow(const Opening& opening, const QString& caption);
    void arrange();
    virtual void run(const rt::PrintRequest& request);

private:
    const db::Buffer* lent(const db::Table& table) const;

    QPointer<FormSet> m_lender;
    std::vector<Items> m_lines;
    Gather m_gather;
    QString m_noRows;
};

/// The entry that belongs to the chosen option: a layout, a title.
QString byOption(const Options& options, const QStringList& entries);

} // namespace ui
