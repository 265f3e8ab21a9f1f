/*
 * Asks which pages to print and turns the answers into page ranges. The chooser gives its answer
 * as text, which askPageRange reads into numbers; readPageScope reads the same kind of text but
 * fills in missing sides and puts them in order. getpageno is a separate window with two number
 * boxes, and takes their values however it is closed. A default PageRange stands for all pages.
 */
#include "runtime/reports/page_range.h"

#include "runtime/messages.h"
#include "runtime/reports/range_box.h"
#include "runtime/settings.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSpinBox>

namespace rt {
namespace {

QString windowCaption() {
    return tr("列印頁數選擇視窗", "Print pages to select");
}

// Nine characters at most are read from a side, so the number fits an int. The second side is all
// that follows the first hyphen, and abs drops a further one: 5--9 gives 5 and 9. A blank side
// gives 0.
report::PageRange sidesOf(const QString& scope) {
    const auto number = [](QString side) { return Decimal::leading(side.remove(' ').left(9)).abs().toInt(); };
    return {number(scope.section('-', 0, 0)), number(scope.section('-', 1))};
}

// Leaves its result in answer, which stays empty unless a button or the Escape key sets it.
class Chooser : public QDialog {
public:
    explicit Chooser(QWidget* parent) : QDialog(parent ? parent : QApplication::activeWindow()) {
        setObjectName("getppage");
        setWindowFlag(Qt::WindowMaximizeButtonHint);
        auto* all = new QRadioButton("全部");
        auto* some = new QRadioButton("頁數");
        auto* range = new RangeBox(5);
        auto* hint = new QLabel("請輸入頁數範圍   [例: 1-20]");
        auto* print = new QPushButton("確定列印(&G)");
        auto* cancel = new QPushButton("取消列印(&C)");
        all->setChecked(true);
        range->setEnabled(false);
        hint->setWordWrap(true);
        print->setDefault(true);
        range->setObjectName("Text1");
        hint->setObjectName("Label1");
        print->setObjectName("Command1");
        cancel->setObjectName("Command2");

        auto* grid = new QGridLayout(this);
        grid->addWidget(all, 0, 0);
        grid->addWidget(some, 1, 0);
        grid->addWidget(range, 1, 1);
        grid->addWidget(hint, 2, 0, 1, 2);
        grid->addWidget(print, 3, 0);
        grid->addWidget(cancel, 3, 1);
        // Fixed after the grid is filled, since the size hint depends on the widgets in it.
        setFixedSize(sizeHint().expandedTo({240, 180}));

        // Choosing the range puts the proposal in the box again, replacing what was typed there
        // before.
        connect(some, &QRadioButton::toggled, this, [range](bool chosen) {
            range->setEnabled(chosen);
            if (chosen) {
                range->setText("    1-100");
                range->setFocus(Qt::TabFocusReason);
            }
        });
        connect(print, &QPushButton::clicked, this, [this, all, range] {
            answer = all->isChecked() ? "ALL" : range->scope();
            accept();
        });
        connect(cancel, &QPushButton::clicked, this, &Chooser::reject);
    }

    // Reached from the cancel button and from Escape, which QDialog passes to this virtual method.
    void reject() override {
        answer = "NOPRT";
        QDialog::reject();
    }

    QString answer;

protected:
    // Calls the base method directly, because the override would set NOPRT; so closing from the
    // frame keeps the answer empty and can be told from a cancel.
    void closeEvent(QCloseEvent*) override { QDialog::reject(); }
};

} // namespace

QString getppage(QWidget* parent, const QString& caption) {
    Chooser chooser(parent);
    chooser.setWindowTitle(caption.isEmpty() ? windowCaption() : caption);
    chooser.exec();
    return chooser.answer;
}

std::optional<report::PageRange> askPageRange(QWidget* parent) {
    const QString answer = getppage(parent);
    if (answer == "NOPRT")
        return std::nullopt;
    // The hyphen marks a range. ALL, like any other answer without one, gives the default range.
    return answer.contains('-') ? sidesOf(answer) : report::PageRange();
}

// For example, 7 gives 7 to 7, -9 gives 1 to 9, 5- gives 5 to 5, 9-5 gives 5 to 9, and empty text
// gives page 1 alone.
report::PageRange readPageScope(const QString& scope) {
    const report::PageRange typed = sidesOf(scope);
    const int start = std::max(typed.first, 1);
    const int end = typed.last == 0 ? start : typed.last;
    return {std::min(start, end), std::max(start, end)};
}

report::PageRange getpageno(std::optional<int> nTotpage) {
    const int total = nTotpage.value_or(100);
    QDialog window(QApplication::activeWindow());
    window.setObjectName("getpageno");
    window.setWindowTitle(windowCaption());
    auto* line = new QHBoxLayout;
    const auto entry = [&](const QString& caption, const char* name, int value) {
        auto* box = new QSpinBox;
        box->setObjectName(name);
        // The range must come before the value, as a spin box starts with a highest value of 99
        // and would cut a proposed 100.
        box->setRange(0, 9999);
        box->setValue(value);
        line->addWidget(new QLabel(caption));
        line->addWidget(box);
        return box;
    };
    QSpinBox* first = entry(tr("列印頁數:從", "Print page:From"), "lnBegpageno", 1);
    QSpinBox* last = entry(tr(" 至", " to"), "lnEndpageno", total);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(tr("總頁數:", "Total pages:") + QString::number(total)));
    column->addLayout(line);
    // Return in the first box moves on to the second, and Return there finishes the window.
    QObject::connect(first->findChild<QLineEdit*>(), &QLineEdit::returnPressed, last,
                     [last] { last->setFocus(Qt::TabFocusReason); });
    QObject::connect(last->findChild<QLineEdit*>(), &QLineEdit::returnPressed, &window, &QDialog::accept);
    first->setFocus(Qt::TabFocusReason);
    // The result is not looked at: Escape or the frame also leads on to the values in the boxes.
    window.exec();

    report::PageRange range{first->value(), last->value()};
    // With 9 and 5 typed, pages 5 to 9 are returned and the user is told of the change.
    if (range.last < range.first) {
        std::swap(range.first, range.last);
        inform(tr("頁數起迄輸入錯誤,電腦自動調整為從%1 至 %2",
                  "page number input error,computer automatically replace from%1 to %2")
                   .arg(range.first, 5)
                   .arg(range.last, 5));
    }
    return range;
}

} // namespace rt
