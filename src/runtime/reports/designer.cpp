/*
 * Edits a report layout in a modal dialog, with a preview of its pages beside the forms. The
 * layout is one JSON object, and the history keeps a whole copy of it for each step. A form copies
 * the current object, alters the copy and passes it to change(), which adds it to the history and
 * draws the preview again. Undo and redo move the index within the history, after which load()
 * refills the controls from the object found there. Controls are filled under a flag or with their
 * signals blocked, because filling them would otherwise count as editing. A layout that cannot be
 * drawn stays in the history, but save() refuses it until the problem is gone.
 */
#include "runtime/reports/designer.h"

#include "platform/os/files.h"
#include "platform/report/layout.h"
#include "platform/report/painter.h"
#include "runtime/messages.h"
#include "runtime/reports/designer_band.h"
#include "runtime/reports/designer_forms.h"
#include "runtime/reports/layouts.h"
#include "runtime/reports/page_view.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>

namespace rt {
using namespace design;
namespace {

// Counts whole copies of the layout, the present one included, so at most 199 steps can be undone.
constexpr size_t mostSteps = 200;
constexpr int largestZoom = 115; ///< in percent; beyond it a page fitted to a wide room reads no better

// The second text is both the key in the layout object and the value kept in m_band, so it has to
// match what the layout reader expects; the caption is for display.
constexpr Named bands[]{{"頁首 (每頁標題下)", "pageHead"}, {"表頭 (第一頁)", "head"},
                        {"欄名下 (每頁)", "columnHead"},   {"明細 (每列)", "detail"},
                        {"結尾 (表格之後)", "summary"},    {"頁尾 (每頁底端)", "pageFoot"}};

// The order is that of the headers given in the constructor and of the texts built in
// loadColumns(); the last name counts the cells, so a new cell goes before it and into both lists.
enum ColumnCell { Caption, Value, Width, Mask, Alignment, Total, When, columnCells };
enum GroupCell { By, Head, Foot, NewPage, groupCells };

/// A cell of the columns' table that is chosen from a list, and where `typed` also takes what is typed.
class ChoiceCell : public QStyledItemDelegate {
public:
    ChoiceCell(QStringList choices, bool typed, QObject* parent)
        : QStyledItemDelegate(parent), m_choices(std::move(choices)), m_typed(typed) {}

    // NoInsert keeps a typed text out of the list of choices; it still becomes the cell's value
    // through setModelData().
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        combo->addItems(m_choices);
        combo->setEditable(m_typed);
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    // Where typing is not allowed, the cell's text has to equal one of the choices to be selected;
    // an editable box takes any text.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
    }
    // Setting the data makes the table emit cellChanged when the text differs, and that is how a
    // choice from the list reaches columnEdited().
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    QStringList m_choices;
    bool m_typed;
};

/// A text that begins like a list or an object is one; any other text is a text.
std::optional<QJsonValue> parsed(const QString& text) {
    const QString trimmed = text.trimmed();
    // A leading quotation mark counts as JSON too, so a text that itself begins with a bracket can
    // be given in quotes: "[x]" typed with its quotes yields the text [x].
    if (!trimmed.startsWith('[') && !trimmed.startsWith('{') && !trimmed.startsWith('"'))
        return QJsonValue(text);
    QJsonParseError failure{};
    // The input is wrapped in a list because a JSON document has to be a list or an object, and a
    // quoted text alone is neither. The wrapping would also let {"a":1},{"b":2} through as two
    // values, so exactly one is required.
    const QJsonDocument document = QJsonDocument::fromJson("[" + trimmed.toUtf8() + "]", &failure);
    if (failure.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

QTableWidget* tableOf(const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    table->setTabKeyNavigation(true);
    // The row height follows the font, so that rows still hold their text when the screen is
    // scaled.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

/// The forms are taller than the room at a large scale of the screen, and scroll there.
QScrollArea* scrolled(QWidget* panel) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A control reached by its access key comes into sight, as one reached by Tab does.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        // The signal comes for focus changes in the whole application, and with null when no
        // widget has the focus, so this acts just for controls inside its own panel. The scroll
        // area as context ends the connection when it is destroyed.
        if (now && scroll->widget()->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });
    return scroll;
}

// The position of the bands' tab among the addTab() calls of the constructor; the groups' buttons
// switch to it, so it has to change with the order of the tabs.
constexpr int bandTab = 3;

/// What the choice of bands keeps for each: "detail", or "head 0" for the head of the first group.
QString bandKey(const QString& key, int group) {
    // The space separates the two parts again in bandPanel(), so a key must not contain one. A
    // negative group means a band of the layout itself.
    return group < 0 ? key : QString("%1 %2").arg(key).arg(group);
}

// Used for a name under which findLayout() finds nothing, so that the first preview already has a
// column to draw.
QJsonObject blankLayout() {
    return {{"title", ""}, {"columns", QJsonArray{QJsonObject{{"caption", "欄位一"}, {"field", "field1"}}}}};
}

} // namespace

// Returns when the dialog is closed. Without an active window the parent is null, and the
// constructor then measures the primary screen.
void designLayout(const QString& name) {
    LayoutDesigner(name, QApplication::activeWindow()).exec();
}

// Members are initialised in the order of their declaration, and m_history is built from m_name
// and m_path, so both have to be declared before it. The widgets created here get their parents
// later, when they are put into the layouts and the splitter.
LayoutDesigner::LayoutDesigner(const QString& name, QWidget* parent)
    : QDialog(parent), m_name(name.trimmed()), m_path(layoutPath(name)),
      // First, so that a layout that is refused leaves no window half made.
      m_history{findLayout(m_name) ? report::layoutObject(readLayout(m_name), m_path) : blankLayout()},
      m_tabs(new QTabWidget), m_columns(tableOf({"標題", "欄位或運算式", "寬度", "格式", "對齊", "合計", "條件"})),
      m_groups(tableOf({"依據", "群組頭", "群組尾", "換頁"})),
      m_blocks(new BandEditor([this](const QJsonArray& band) { setBand(band); },
                              [this](const QString& why) { refuse(bandPlace() + why); })),
      m_bandBox(new QComboBox), m_status(new QLabel), m_view(new PageView) {
    setObjectName("layoutdesigner");
    setModal(true);

    m_tabs->addTab(scrolled(pagePanel()), "版面(&1)");
    m_tabs->addTab(columnPanel(), "欄位(&2)");
    m_tabs->addTab(groupPanel(), "群組(&3)");
    m_tabs->addTab(scrolled(bandPanel()), "區段(&4)");

    auto* split = new QSplitter;
    split->addWidget(m_tabs);
    split->addWidget(m_view);
    // When the window grows, the added width goes to the pages and the editors keep theirs.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);

    // Ties a button and a shortcut to the same action, so both ways run the same code. The
    // shortcut belongs to the dialog and works whichever of its controls has the focus.
    const auto command = [this](const char* object, const QString& caption, const QKeySequence& keys, auto action) {
        auto* button = new QPushButton(caption);
        button->setObjectName(object);
        // Push buttons in a dialog react to Enter by default; without this, finishing the title
        // with Enter would also press one of these commands.
        button->setAutoDefault(false);
        button->setToolTip(keys.toString(QKeySequence::NativeText));
        connect(button, &QPushButton::clicked, this, action);
        new QShortcut(keys, this, action);
        return button;
    };
    m_status->setObjectName("problem");
    m_status->setWordWrap(true);
    // Messages can quote parts of the layout, and as plain text their signs are shown instead of
    // being read as markup.
    m_status->setTextFormat(Qt::PlainText);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_status, 1);
    commands->addWidget(command("undobtn", "復原(&Z)", QKeySequence::Undo, [this] { undo(); }));
    commands->addWidget(command("redobtn", "重做(&Y)", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { redo(); }));
    commands->addWidget(command("savebtn", "存檔(&S)", QKeySequence::Save, [this] { save(); }));
    commands->addWidget(command("closebtn", "關閉(&X)", QKeySequence(Qt::ALT | Qt::Key_F4), [this] { reject(); }));
    // The platform's own keys for redo as well; one that is Ctrl+Y already would make both keys ambiguous.
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Redo))
        if (keys != QKeySequence(Qt::CTRL | Qt::Key_Y))
            new QShortcut(keys, this, [this] { redo(); });

    auto* whole = new QVBoxLayout(this);
    whole->addWidget(split, 1);
    whole->addLayout(commands);

    // Whole on a display of 1366×768, with the editors beside a page that can be read.
    const QRect room = (parent ? parent->screen() : QApplication::primaryScreen())->availableGeometry();
    // With 1366×728 available this gives 1320×680; the margins leave space for the window's frame.
    resize(std::min(1320, room.width() - 24), std::min(700, room.height() - 48));
    // On a screen of few pixels, as at a large scale, the page keeps a part of the room that can still be read.
    const int editors = std::min(600, width() * 11 / 20);
    m_tabs->setMinimumWidth(std::min(520, editors));
    split->setSizes({editors, width() - editors});

    // Comes after the panels, since pagePanel() is what fills m_loaders. load() does not draw the
    // pages, so preview() follows it.
    load();
    preview();
    m_view->viewport()->installEventFilter(this);
}

LayoutDesigner::~LayoutDesigner() = default;

// Each control here has two halves: a handler that writes its value into the layout through
// edit(), and a loader that load() runs to show the layout's value. Values equal to a default are
// mostly passed to put() as null instead of being written out, so the handler and the loader have
// to agree on what the default is.
QWidget* LayoutDesigner::pagePanel() {
    auto* panel = new QWidget;
    auto* fields = new QFormLayout(panel);
    // The loaders are kept in a member and run long after this method has returned, so they
    // capture the control pointers by value.
    const auto loader = [this](auto action) { m_loaders.push_back(action); };
    const auto edit = [this](const std::function<void(QJsonObject&)>& change) {
        // Loaders set the controls one after another, and each setting can emit a change. Without
        // this check a half-filled form would be written back, for instance two new margins with
        // two old ones, and undo would add steps of its own.
        if (m_loading)
            return;
        QJsonObject changed = layout();
        change(changed);
        this->change(changed);
    };

    auto* title = new QLineEdit;
    title->setObjectName("title");
    // The signal comes when Enter is pressed or the field is left, so a whole title is one step of
    // undo. Leaving the field unchanged adds none, since change() drops an equal layout.
    connect(title, &QLineEdit::editingFinished, this,
            [=] { edit([&](QJsonObject& l) { l["title"] = title->text(); }); });
    loader([=, this] { title->setText(layout()["title"].toString()); });
    fields->addRow("標題(&T)", title);

    auto* paper = comboOf(papers);
    paper->setObjectName("paper");
    paper->setEditable(true);
    paper->setToolTip("A4、A3、A5、B4、B5、Letter,或寬x高(mm),如 100x38");
    // textActivated is emitted for the user's choice or entry, not when the loader sets the text.
    connect(paper, &QComboBox::textActivated, this, [=, this](const QString& text) {
        // "100x38" splits into 100 and 38 and is stored as the list [100, 38]. Unless there are
        // exactly two parts and both are numbers, the text is treated as the name of a paper.
        const QStringList size = text.split(QRegularExpression("[xX×*]"));
        bool wide = false;
        bool high = false;
        if (size.size() == 2) {
            const double width = size[0].toDouble(&wide);
            const double height = size[1].toDouble(&high);
            if (wide && high)
                return edit([&](QJsonObject& l) { l["paper"] = QJsonArray{width, height}; });
        }
        // An unchanged result from valueOf() is taken to mean that no caption matched; the text
        // may still be one of the stored values, which is accepted. On a refusal the layout keeps
        // its former paper.
        if (valueOf(papers, text) == text &&
            std::ranges::none_of(papers, [&](const Named& n) { return text == n.value; }))
            return refuse("紙張: " + text + " 不是可用的紙張");
        edit([&](QJsonObject& l) {
            put(l, "paper", valueOf(papers, text) == "A4" ? QJsonValue() : valueOf(papers, text));
        });
    });
    // A size is shown in the form that the handler above can read back, [100, 38] as 100x38; a
    // missing paper is shown as A4, matching the null written for it.
    loader([=, this] {
        const QJsonValue given = layout()["paper"];
        paper->setCurrentText(given.isArray() ? QString("%1x%2").arg(given[0].toDouble()).arg(given[1].toDouble())
                                              : captionOf(papers, given.toString("A4")));
    });
    auto* landscape = new QCheckBox("橫印(&L)");
    landscape->setObjectName("landscape");
    connect(landscape, &QCheckBox::toggled, this,
            [=](bool on) { edit([&](QJsonObject& l) { put(l, "landscape", on ? QJsonValue(true) : QJsonValue()); }); });
    loader([=, this] { landscape->setChecked(layout()["landscape"].toBool()); });
    auto* paperLine = new QHBoxLayout;
    paperLine->addWidget(paper, 1);
    paperLine->addWidget(landscape);
    fields->addRow(buddyLabel("紙張(&P)", paper), paperLine);

    auto* marginLine = new QHBoxLayout;
    const QStringList sides{"左", "上", "右", "下"};
    std::vector<QDoubleSpinBox*> margins;
    // The place in this list is the place in the layout's "margins": left, top, right, bottom.
    for (const QString& side : sides) {
        QDoubleSpinBox* box = lengthBox(100);
        box->setObjectName("margin" + QString::number(margins.size()));
        box->setPrefix(side + " ");
        margins.push_back(box);
        marginLine->addWidget(box);
    }
    for (QDoubleSpinBox* box : margins)
        connect(box, &QDoubleSpinBox::valueChanged, this, [=] {
            // The layout holds the four margins as one list, so a change of one box writes all
            // four values.
            edit([&](QJsonObject& l) {
                QJsonArray values;
                for (QDoubleSpinBox* each : margins)
                    values.append(each->value());
                l["margins"] = values;
            });
        });
    loader([=, this] {
        const bool labels = layout().contains("labels");
        const QJsonArray given = layout()["margins"].toArray();
        // These apply when the layout does not give exactly four margins; a layout of labels then
        // starts from 0 instead.
        const double standard[]{12, 12, 12, 10};
        for (size_t side = 0; side < margins.size(); ++side)
            margins[side]->setValue(given.size() == 4 ? given[side].toDouble() : labels ? 0 : standard[side]);
    });
    fields->addRow(buddyLabel("邊界(&M)", margins.front()), marginLine);

    auto* face = comboOf(faces);
    face->setObjectName("font");
    QDoubleSpinBox* size = pointsBox(5, 36);
    size->setObjectName("size");
    // The first entry stands for the default and is passed as null, while the loader reads a
    // missing font as "ming", so that face has to come first in the list.
    connect(face, &QComboBox::currentIndexChanged, this, [=] {
        edit([&](QJsonObject& l) {
            put(l, "font", face->currentIndex() == 0 ? QJsonValue() : valueOf(faces, face->currentText()));
        });
    });
    connect(size, &QDoubleSpinBox::valueChanged, this, [=](double points) {
        edit([&](QJsonObject& l) { put(l, "size", points == 10 ? QJsonValue() : points); });
    });
    loader([=, this] {
        face->setCurrentText(captionOf(faces, layout()["font"].toString("ming")));
        size->setValue(layout()["size"].toDouble(10));
    });
    auto* typeLine = new QHBoxLayout;
    typeLine->addWidget(face, 1);
    typeLine->addWidget(size);
    fields->addRow(buddyLabel("字型(&F)", face), typeLine);

    auto* ruling = comboOf(rules);
    ruling->setObjectName("rules");
    // As with the font, the first entry has to be "grid", the value the loader assumes when the
    // key is missing.
    connect(ruling, &QComboBox::currentIndexChanged, this, [=] {
        edit([&](QJsonObject& l) {
            put(l, "rules", ruling->currentIndex() == 0 ? QJsonValue() : valueOf(rules, ruling->currentText()));
        });
    });
    loader([=, this] { ruling->setCurrentText(captionOf(rules, layout()["rules"].toString("grid"))); });
    fields->addRow("表格線(&R)", ruling);

    auto* letterhead = new QCheckBox("印公司抬頭、標題及頁尾(&H)");
    letterhead->setObjectName("letterhead");
    // Printing the letterhead is the default, so it is the unticked state that is stored, as
    // false.
    connect(letterhead, &QCheckBox::toggled, this,
            [=](bool on) { edit([&](QJsonObject& l) { put(l, "letterhead", on ? QJsonValue() : false); }); });
    loader([=, this] { letterhead->setChecked(layout()["letterhead"].toBool(true)); });
    fields->addRow({}, letterhead);

    auto* total = new QLineEdit;
    total->setObjectName("total");
    total->setPlaceholderText("總計");
    connect(total, &QLineEdit::editingFinished, this,
            [=] { edit([&](QJsonObject& l) { put(l, "total", total->text()); }); });
    loader([=, this] { total->setText(layout()["total"].isString() ? layout()["total"].toString() : QString()); });
    fields->addRow("總計列(&O)", total);

    auto* labels = new QGroupBox("標籤(&B)");
    labels->setObjectName("labels");
    labels->setCheckable(true);
    auto* labelFields = new QFormLayout(labels);
    // A box for decimals is used for a whole number so that it can share one loop of connections
    // with the four lengths below.
    auto* across = new QDoubleSpinBox;
    across->setDecimals(0);
    across->setRange(1, 10);
    // With tracking off, the value changes when the entry is finished; typing 10 is then one step
    // instead of a step for 1 and another for 10.
    across->setKeyboardTracking(false);
    QDoubleSpinBox* labelWidth = lengthBox(400);
    QDoubleSpinBox* labelHeight = lengthBox(400);
    QDoubleSpinBox* gapAcross = lengthBox(100);
    QDoubleSpinBox* gapDown = lengthBox(100);
    auto* sizeLine = new QHBoxLayout;
    sizeLine->addWidget(labelWidth);
    sizeLine->addWidget(labelHeight);
    auto* gapLine = new QHBoxLayout;
    gapLine->addWidget(gapAcross);
    gapLine->addWidget(gapDown);
    labelFields->addRow("每列張數", across);
    labelFields->addRow("寬、高", sizeLine);
    labelFields->addRow("間距", gapLine);
    // Whether the key "labels" exists is what makes a layout one of labels, so clearing the
    // group's tick removes the whole object. The boxes keep their numbers, and ticking it again
    // writes them back.
    const auto labelEdited = [=] {
        edit([&](QJsonObject& l) {
            if (!labels->isChecked())
                return l.remove("labels");
            l["labels"] = QJsonObject{{"across", across->value()},
                                      {"size", QJsonArray{labelWidth->value(), labelHeight->value()}},
                                      {"gap", QJsonArray{gapAcross->value(), gapDown->value()}}};
        });
    };
    connect(labels, &QGroupBox::toggled, this, labelEdited);
    for (QDoubleSpinBox* box : {across, labelWidth, labelHeight, gapAcross, gapDown})
        connect(box, &QDoubleSpinBox::valueChanged, this, labelEdited);
    // Indexing a value that is missing yields undefined, so a layout without labels fills the
    // boxes with the defaults: one across, 100 by 38, no gaps. Ticking the group then starts from
    // these.
    loader([=, this] {
        const QJsonObject given = layout()["labels"].toObject();
        labels->setChecked(layout().contains("labels"));
        across->setValue(given["across"].toDouble(1));
        labelWidth->setValue(given["size"][0].toDouble(100));
        labelHeight->setValue(given["size"][1].toDouble(38));
        gapAcross->setValue(given["gap"][0].toDouble());
        gapDown->setValue(given["gap"][1].toDouble());
    });
    fields->addRow(labels);
    return panel;
}

// Serves the columns and the groups alike. A row of the table and an item of the layout's list
// under `key` share the same index, which the buttons rely on; `blank` makes the item for a new
// row.
QWidget* LayoutDesigner::tableButtons(QTableWidget* table, const QString& key,
                                      const std::function<QJsonObject()>& blank) {
    auto* line = new QWidget;
    auto* buttons = new QHBoxLayout(line);
    buttons->setContentsMargins({});
    const auto add = [&](const char* object, const QString& caption, const std::function<void()>& action) {
        connect(listButton(*buttons, object, caption), &QPushButton::clicked, this, action);
    };
    const auto move = [this, table, key](int by) {
        if (const int to = moveItem(key, table->currentRow(), by, table->rowCount()); to >= 0)
            table->setCurrentCell(to, std::max(table->currentColumn(), 0));
    };
    add("addbtn", "新增(&A)", [this, table, key, blank] {
        // The new item goes below the current row. Without a current row that is -1, and the item
        // becomes the first.
        const int at = table->currentRow() + 1;
        changeList(key, [&](QJsonArray& list) { list.insert(at, blank()); });
        // The row exists only once changeList() has filled the table again, so the selection has
        // to come after it.
        table->setCurrentCell(at, 0);
        table->setFocus();
    });
    add("removebtn", "刪除(&D)", [this, table, key] {
        const int at = table->currentRow();
        if (at < 0)
            return;
        changeList(key, [&](QJsonArray& list) { list.removeAt(at); });
        // After the last row is removed, the one before it becomes current; in an empty table this
        // is -1, and nothing is selected.
        table->setCurrentCell(std::min(at, table->rowCount() - 1), 0);
    });
    add("upbtn", "上移(&U)", [move] { move(-1); });
    add("downbtn", "下移(&N)", [move] { move(+1); });
    buttons->addStretch(1);
    return line;
}

QWidget* LayoutDesigner::columnPanel() {
    auto* panel = new QWidget;
    auto* lines = new QVBoxLayout(panel);
    m_columns->setObjectName("columns");
    m_columns->setToolTip("寬度空白者分用剩下的寬度;格式:qty、price、amount 或 #,##0.00;"
                          "合計打勾為加總,或填運算式;條件為空白、0 或否時不印");
    // Widths are counted in digits of the table's font, so they grow with the scale of the screen.
    // The last column has none because it stretches over the rest.
    const int digit = m_columns->fontMetrics().horizontalAdvance('0');
    for (const auto& [cell, digits] :
         {std::pair{Caption, 12}, {Value, 18}, {Width, 6}, {Mask, 9}, {Alignment, 5}, {Total, 6}})
        m_columns->setColumnWidth(cell, digits * digit);
    QStringList aligned;
    for (const Named& alignment : alignments)
        aligned << alignment.caption;
    // An alignment has to be one of the listed captions, since columnEdited() turns it back into a
    // value; a mask may also be typed.
    m_columns->setItemDelegateForColumn(Alignment, new ChoiceCell(aligned, false, m_columns));
    m_columns->setItemDelegateForColumn(Mask, new ChoiceCell(masks, true, m_columns));
    connect(m_columns, &QTableWidget::cellChanged, this, &LayoutDesigner::columnEdited);
    lines->addWidget(m_columns, 1);
    lines->addWidget(tableButtons(m_columns, "columns", [] {
        return QJsonObject{{"caption", "新欄位"}, {"field", "''"}, {"width", 20}};
    }));
    return panel;
}

QWidget* LayoutDesigner::groupPanel() {
    auto* panel = new QWidget;
    auto* lines = new QVBoxLayout(panel);
    m_groups->setObjectName("groups");
    m_groups->setToolTip("資料須依群組依據排序;群組頭與群組尾為文字,{名稱}為欄位,或按下方按鈕以區塊編輯");
    const int digit = m_groups->fontMetrics().horizontalAdvance('0');
    m_groups->setColumnWidth(By, 16 * digit);
    m_groups->setColumnWidth(Head, 22 * digit);
    m_groups->setColumnWidth(Foot, 12 * digit);
    connect(m_groups, &QTableWidget::cellChanged, this, &LayoutDesigner::groupEdited);
    lines->addWidget(new QLabel("由外而內,每一群組在依據改變處結束"));
    lines->addWidget(m_groups, 1);
    lines->addWidget(tableButtons(m_groups, "groups", [] { return QJsonObject{{"by", "''"}}; }));
    // A group's head and foot are bands like the others, and have their form under 區段.
    auto* parts = new QHBoxLayout;
    for (const auto& [object, caption, part] :
         {std::tuple{"groupheadbtn", "群組頭的區塊(&H)", "head"}, {"groupfootbtn", "群組尾的區塊(&F)", "foot"}}) {
        connect(listButton(*parts, object, caption), &QPushButton::clicked, this, [this, part] {
            // The rows of this table are the groups in order, so the row is the group's index in
            // the layout.
            const int group = m_groups->currentRow();
            if (group < 0)
                return refuse("groups: 請先選擇群組");
            // Chosen before the tab is shown: the change of the box sets m_band and m_group and
            // fills the block editor.
            chooseBand(part, group);
            m_tabs->setCurrentIndex(bandTab);
            m_blocks->setFocus();
        });
    }
    parts->addStretch(1);
    lines->addLayout(parts);
    return panel;
}

QWidget* LayoutDesigner::bandPanel() {
    auto* panel = new QWidget;
    auto* lines = new QVBoxLayout(panel);
    m_bandBox->setObjectName("band");
    // Runs for a choice by the user or through chooseBand(); loadBlocks() blocks the signal while
    // it fills the box again.
    connect(m_bandBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        // "head 0" gives the band "head" and group 0; "detail" has no second part and gives group
        // -1, a band of the layout itself.
        const QStringList chosen = m_bandBox->itemData(index).toString().split(' ');
        m_band = chosen[0];
        m_group = chosen.value(1, "-1").toInt();
        m_blocks->showAnother(band());
    });
    auto* head = new QFormLayout;
    head->addRow("區段(&E)", m_bandBox);
    lines->addLayout(head);
    lines->addWidget(m_blocks);
    lines->addStretch(1); // the forms stand under the choice of band, however tall the room
    return panel;
}

// Brings every form in line with the current layout, at the start and after undo or redo. The flag
// quiets the controls of the page's form, while the tables and the choice of bands block their own
// signals.
void LayoutDesigner::load() {
    m_loading = true;
    for (const auto& loader : m_loaders)
        loader();
    m_loading = false;
    loadColumns();
    loadGroups();
    loadBlocks();
}

void LayoutDesigner::loadColumns() {
    // Without this, each cell filled below would emit cellChanged and be taken by columnEdited()
    // as an edit.
    const QSignalBlocker quiet(m_columns);
    const QJsonArray columns = layout()["columns"].toArray();
    m_columns->setRowCount(static_cast<int>(columns.size()));
    for (int row = 0; row < columns.size(); ++row) {
        const QJsonObject column = columns[row].toObject();
        const QJsonValue total = column["total"];
        // One cell serves both kinds of column: "text" is shown when there is no "field", and
        // columnEdited() uses the same test to write back under the right key.
        const QString value = column.contains("text") && !column.contains("field") ? column["text"].toString()
                                                                                   : column["field"].toString();
        // An empty cell means that no width is given, which is not the same as a width of 0.
        const QString width = column.contains("width") ? QString::number(column["width"].toDouble()) : QString();
        const QStringList texts{column["caption"].toString(),
                                value,
                                width,
                                column["mask"].toString(),
                                captionOf(alignments, column["align"].toString()),
                                total.isString() ? total.toString() : QString(),
                                column["when"].toString()};
        for (int cell = 0; cell < columnCells; ++cell) {
            auto* item = new QTableWidgetItem(texts[cell]);
            if (cell == Width)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // One cell shows both forms of a total: true is a tick without text, an expression is
            // a tick with its text, and anything else is no tick.
            if (cell == Total) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState((total.isBool() && total.toBool()) || total.isString() ? Qt::Checked
                                                                                           : Qt::Unchecked);
            }
            // The table takes ownership of the item and deletes the one that was in the cell.
            m_columns->setItem(row, cell, item);
        }
    }
}

void LayoutDesigner::loadGroups() {
    const QSignalBlocker quiet(m_groups);
    const QJsonArray groups = layout()["groups"].toArray();
    m_groups->setRowCount(static_cast<int>(groups.size()));
    for (int row = 0; row < groups.size(); ++row) {
        const QJsonObject group = groups[row].toObject();
        // A head or foot may be a list of blocks, which compact() writes as one line of text;
        // groupEdited() reads an edited line back through parsed().
        const QStringList texts{group["by"].toString(), compact(group["head"]), compact(group["foot"]), {}};
        for (int cell = 0; cell < groupCells; ++cell) {
            auto* item = new QTableWidgetItem(texts[cell]);
            if (cell == NewPage) {
                // The cell holds a tick and no text, so typing in it is turned off.
                item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
                item->setCheckState(group["newPage"].toBool() ? Qt::Checked : Qt::Unchecked);
            }
            m_groups->setItem(row, cell, item);
        }
    }
}

// Fills the choice of bands from the layout's groups and shows the chosen band again. It has to
// run after any change to the groups, as both the entries and their captions come from them.
void LayoutDesigner::loadBlocks() {
    // Clearing and filling the box changes its index; with signals on, the handler would overwrite
    // m_band and m_group with the first entry before the choice could be restored.
    const QSignalBlocker quiet(m_bandBox);
    const QJsonArray groups = layout()["groups"].toArray();
    // The chosen group may have been removed or undone, so the choice falls back to the detail
    // band. This has to precede the search for the entry and band(), which both use the pair.
    if (m_group >= groups.size())
        std::tie(m_band, m_group) = std::pair("detail", -1);
    m_bandBox->clear();
    for (const Named& each : bands)
        m_bandBox->addItem(each.caption, bandKey(each.value, -1));
    for (int group = 0; group < groups.size(); ++group) {
        const QString by = shortened(groups[group]["by"].toString());
        m_bandBox->addItem(QString("群組 %1 頭 (%2)").arg(group + 1).arg(by), bandKey("head", group));
        m_bandBox->addItem(QString("群組 %1 尾 (%2)").arg(group + 1).arg(by), bandKey("foot", group));
    }
    m_bandBox->setCurrentIndex(m_bandBox->findData(bandKey(m_band, m_group)));
    // The blocked signal leaves the editor untouched, so it is given the band here.
    m_blocks->show(band());
}

// Goes through the box so that its handler does the rest. If the entry is already current no
// signal comes, and none is needed, as its band is the one shown.
void LayoutDesigner::chooseBand(const QString& key, int group) {
    m_bandBox->setCurrentIndex(m_bandBox->findData(bandKey(key, group)));
}

QString LayoutDesigner::bandPlace() const {
    // Groups are counted from 1 for the reader: the head of group 0 is called groups[1].head.
    return m_group < 0 ? m_band : QString("groups[%1].%2").arg(m_group + 1).arg(m_band);
}

// Gives the chosen band as a list of blocks, whichever shorter form the layout uses for it;
// setBand() turns the list back into that form.
QJsonArray LayoutDesigner::band() const {
    if (m_group < 0)
        return layout()[m_band].toArray();
    const QJsonValue part = layout()["groups"][m_group][m_band];
    if (part.isArray())
        return part.toArray();
    // A text is one block of its own, as it prints: a bold row across the table, or the totals under that label.
    const bool head = m_band == "head";
    if (part.isString())
        return {head ? QJsonObject{{"row", part}, {"bold", true}} : QJsonObject{{"sums", part}}};
    // A foot that is missing still prints subtotals when a column has a total, and is shown as the
    // block it amounts to. One set to false prints nothing, and a missing head has no such
    // default.
    if (head || part == QJsonValue(false) || !totalled())
        return {};
    return {QJsonObject{{"sums", "小計"}}};
}

bool LayoutDesigner::totalled() const {
    const QJsonArray columns = layout()["columns"].toArray();
    return std::ranges::any_of(
        columns, [](const QJsonValue& column) { return column["total"].toBool() || column["total"].isString(); });
}

// Takes the edited blocks of the chosen band. For a group's part it stores the shortest form that
// band() will read back as the same blocks.
void LayoutDesigner::setBand(const QJsonArray& blocks) {
    if (m_group < 0)
        return changeList(m_band, [&](QJsonArray& list) { list = blocks; });
    QJsonObject changed = layout();
    QJsonArray groups = changed["groups"].toArray();
    QJsonObject group = groups[m_group].toObject();
    // A foot without blocks prints no totals either, and a part that is one block of a text's own stays the text.
    const QJsonValue none = m_band == "foot" && totalled() ? QJsonValue(false) : QJsonValue();
    const QJsonObject sole = blocks.size() == 1 ? blocks[0].toObject() : QJsonObject();
    // The number of keys is checked so that nothing is lost: {"row": "A", "bold": true} becomes
    // the text "A", but a block with any further key stays a list.
    const bool boldRow = sole.size() == 2 && sole["row"].isString() && sole["bold"].toBool();
    const bool sums = sole.size() == 1 && sole["sums"].isString();
    const QJsonValue text =
        m_band == "head" ? (boldRow ? sole["row"] : QJsonValue()) : (sums ? sole["sums"] : QJsonValue());
    put(group, m_band, blocks.isEmpty() ? none : text.isString() ? text : QJsonValue(blocks));
    groups[m_group] = group;
    changed["groups"] = groups;
    change(changed);
    // change() does not touch the forms, so the table's text for this head or foot and the choice
    // of bands are refreshed here, from the layout just stored.
    loadGroups();
    loadBlocks();
}

// The one place where an edit enters the history. It draws the preview but leaves the controls
// alone, so a caller whose change shows elsewhere has to reload those forms itself.
void LayoutDesigner::change(const QJsonObject& changed) {
    // An equal layout adds no step, so leaving a field untouched does not use up a place in the
    // history or cut off redo.
    if (changed == layout())
        return;
    // A change made after undo discards the steps that could have been redone.
    m_history.resize(m_now + 1);
    m_history.push_back(changed);
    // The 201st copy pushes out the oldest, and each remaining one moves down by one index; m_now
    // is therefore taken from the size afterwards.
    if (m_history.size() > mostSteps) {
        m_history.erase(m_history.begin());
        m_saved = m_saved == 0 ? m_history.size() : m_saved - 1;
    }
    m_now = m_history.size() - 1;
    preview();
}

// The controls still show the layout of the step just left, so they are all filled again, which
// change() does not need.
void LayoutDesigner::undo() {
    if (m_now == 0)
        return;
    --m_now;
    load();
    preview();
}

void LayoutDesigner::redo() {
    if (m_now + 1 >= m_history.size())
        return;
    ++m_now;
    load();
    preview();
}

// Applies `edit` to a copy of the list under `key`, which is empty if the key is missing, stores
// the result and refills the forms that show it.
void LayoutDesigner::changeList(const QString& key, const std::function<void(QJsonArray&)>& edit) {
    QJsonObject changed = layout();
    QJsonArray list = changed[key].toArray();
    edit(list);
    // An emptied list is passed on as null, except for the columns, which stay as an empty list.
    put(changed, key, list.isEmpty() && key != "columns" ? QJsonValue() : QJsonValue(list));
    change(changed);
    if (key == "columns")
        loadColumns();
    else if (key == "groups")
        loadGroups();
    // Every key but the columns concerns either a band or the groups that the choice of bands
    // lists.
    if (key != "columns")
        loadBlocks();
}

// Returns the item's new index, or -1 when there is no current row or the move would pass an end
// of the list.
int LayoutDesigner::moveItem(const QString& key, int from, int by, int count) {
    const int to = from + by;
    if (from < 0 || to < 0 || to >= count)
        return -1;
    changeList(key, [&](QJsonArray& list) {
        // The item is taken out first, so `to` is its final index: moving the first of a, b, c by
        // +1 leaves b, c and inserts at 1, giving b, a, c.
        const QJsonValue moved = list.takeAt(from);
        list.insert(to, moved);
    });
    return to;
}

// Handles both text and ticks, as the table emits cellChanged for either. The table is not filled
// again, since the cell already shows what was entered.
void LayoutDesigner::columnEdited(int row, int cell) {
    const QString text = m_columns->item(row, cell)->text().trimmed();
    QJsonObject changed = layout();
    QJsonArray columns = changed["columns"].toArray();
    QJsonObject column = columns[row].toObject();
    switch (cell) {
    case Caption:
        put(column, "caption", text);
        break;
    case Value:
        if (column.contains("text") && !column.contains("field"))
            put(column, "text", text);
        else
            put(column, "field", text);
        break;
    case Width: {
        bool number = false;
        const double width = text.toDouble(&number);
        // An empty cell is allowed and takes the width away; "abc", 0 or -5 is refused, and the
        // table is filled again to bring back the former width.
        if (!text.isEmpty() && (!number || width <= 0)) {
            loadColumns();
            return refuse(QString("columns[%1].width: 寬度須為大於 0 的毫米數").arg(row + 1));
        }
        put(column, "width", text.isEmpty() ? QJsonValue() : width);
        break;
    }
    case Mask:
        put(column, "mask", text);
        break;
    case Alignment:
        put(column, "align", valueOf(alignments, text));
        break;
    case Total: {
        // The tick decides: a ticked cell without text sums the column, one with text stores it as
        // the expression, and the text of an unticked cell is not stored.
        const bool ticked = m_columns->item(row, cell)->checkState() == Qt::Checked;
        put(column, "total", !ticked ? QJsonValue() : text.isEmpty() ? QJsonValue(true) : QJsonValue(text));
        break;
    }
    case When:
        put(column, "when", text);
        break;
    default:
        return;
    }
    columns[row] = column;
    changed["columns"] = columns;
    change(changed);
}

void LayoutDesigner::groupEdited(int row, int cell) {
    const QString text = m_groups->item(row, cell)->text().trimmed();
    QJsonObject changed = layout();
    QJsonArray groups = changed["groups"].toArray();
    QJsonObject group = groups[row].toObject();
    if (cell == By) {
        put(group, "by", text);
    } else if (cell == NewPage) {
        put(group, "newPage", m_groups->item(row, cell)->checkState() == Qt::Checked ? QJsonValue(true) : QJsonValue());
    } else {
        const QString key = cell == Head ? "head" : "foot";
        // Gives nothing when the text begins like JSON but cannot be read; the cell then returns
        // to its stored value and the layout stays as it was.
        const auto value = parsed(text);
        if (!value) {
            loadGroups();
            return refuse(QString("groups[%1].%2: 區塊的寫法有誤").arg(row + 1).arg(key));
        }
        // parsed() returns the bare word as a text, but here it has to be the value false, which
        // is how a foot is told to print no subtotals.
        put(group, key, text == "false" ? QJsonValue(false) : *value);
    }
    groups[row] = group;
    changed["groups"] = groups;
    change(changed);
    // The captions in the choice of bands contain the group's expression, and the band being shown
    // may be the very part that was edited here.
    loadBlocks();
}

void LayoutDesigner::preview() {
    const bool modified = m_now != m_saved;
    // Both arguments are filled in at once, so a percent sign in the path is not taken for a place
    // marker.
    setWindowTitle(QString("報表格式設計 %1%2").arg(m_path, modified ? " *" : ""));
    report::Document document;
    try {
        // Drawn from the same text that save() writes, so the check made here applies to what will
        // be in the file.
        document = samplePages(report::layoutText(layout()), m_name);
    } catch (const Error& error) {
        // The message is kept because save() refuses while it is set. The view goes on showing the
        // pages of the last layout that could be drawn.
        m_problem = error.message();
        m_status->setStyleSheet("color: #b00020;");
        m_status->setText(m_problem);
        return;
    }
    m_problem.clear();
    // Read before the document is moved into the view.
    m_pageCount = document.pageCount();
    m_status->setStyleSheet({});
    m_status->setText(QString("共 %1 頁,欄位以名稱顯示").arg(m_pageCount));

    // Each change is drawn where the clerk is looking; a layout of any length keeps only the pages, never pictures of
    // them.
    m_view->setDocument(std::move(document), PageView::KeepPlace);
    fitPages();
}

void LayoutDesigner::fitPages() {
    // Remembered so that eventFilter() can tell a change of width from one of height.
    m_fittedTo = m_view->viewport()->width();
    m_view->fitWidth();
    if (m_view->zoom() > largestZoom)
        m_view->setZoom(largestZoom);
}

bool LayoutDesigner::eventFilter(QObject* watched, QEvent* event) {
    // A change of height alone does not refit the pages, which leaves a zoom chosen in the
    // meantime as it is. The event is passed on in either case.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_view->viewport()->width() != m_fittedTo)
        fitPages();
    return QDialog::eventFilter(watched, event);
}

// Reports an entry that was not taken into the layout. It leaves m_problem alone, so saving stays
// possible, and the next preview replaces the message.
void LayoutDesigner::refuse(const QString& why) {
    m_status->setStyleSheet("color: #b00020;");
    m_status->setText(layoutPath(m_name) + " " + why);
}

// Returns whether the file was written, which reject() needs to know before it closes the dialog.
bool LayoutDesigner::save() {
    if (!m_problem.isEmpty()) {
        warn(m_problem + "\n格式有誤,尚未存檔");
        return false;
    }
    try {
        os::writeFile(programPath(m_path), report::layoutText(layout()));
    } catch (const Error& error) {
        warn(error.message());
        return false;
    }
    m_saved = m_now;
    // Draws again mainly for the title, which loses its asterisk now that the two steps are the
    // same.
    preview();
    return true;
}

// Reached by the button, by Alt+F4 and Escape, and by closing the window, which a dialog turns
// into a rejection; so the question is asked each way.
void LayoutDesigner::reject() {
    if (m_now != m_saved) {
        const Answer answer = msgbox("Z報表格式已修改,是否存檔?");
        // Save() runs only for the answer yes, and if it fails the dialog stays open with the
        // changes. The answer no closes it without writing.
        if (answer == Answer::Cancel || answer == Answer::None || (answer == Answer::Yes && !save()))
            return;
    }
    QDialog::reject();
}

} // namespace rt
