/*
 * Edits one band of a report layout, a JSON array of blocks, through a list of blocks, a form for
 * the chosen block and, for a block of free items, a list and form of its items. show() takes the
 * band into m_band and fills the widgets by way of loadBlock() and loadItem(). A user's edit runs
 * the other way: editItem() works inside editBlock(), which changes a copy and hands the whole new
 * band to the m_changed callback. m_band itself is replaced only by show(). While widgets are
 * being filled, m_loading is set so that their signals are not taken for edits.
 */
#include "runtime/reports/designer_band.h"

#include "runtime/reports/designer_forms.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace rt {
using namespace design;
namespace {

// The order counts twice. blockKindOf() takes the first key that a block contains, so a block with
// both "text" and "items" is a "text" block, and the kind combo's handler uses its index as a
// position in this array.
constexpr Named blockKinds[]{{"文字", "text"},       {"自由項目", "items"},    {"明細列", "row"},
                             {"小計列", "sums"},     {"間距", "space"},        {"欄位表", "fields"},
                             {"金額合計", "totals"}, {"簽名欄", "signatures"}, {"圖片", "pictures"}};
// The item form's kind handler indexes this array with the combo's row, so the two must keep the
// same order.
constexpr Named itemKinds[]{
    {"文字", "text"}, {"欄位或運算式", "field"}, {"線", "line"}, {"框", "box"}, {"圖片", "picture"}};
constexpr Named styledFaces[]{{"預設", ""}, {"新細明體", "ming"}, {"標楷體", "kai"}};
constexpr Named styledAligns[]{{"預設", ""}, {"靠左", "left"}, {"置中", "center"}, {"靠右", "right"}};
// What a block keeps when its kind is changed. "height" is not among them, so a height set for one
// kind is dropped with it.
const QStringList commonKeys{"when", "newPage", "font", "size", "bold", "align"};
// A character class: a list of signatures may be typed with any of the three commas.
const QString separators = "[、,，]";
// The pen width in mm that an item has when it names none. loadItem() shows it for a missing
// "pen", and the pen box's handler passes null in place of this value.
constexpr double thinPen = 0.15;

// A block may be a plain string, which counts as "text". Otherwise the kind is whichever key of
// blockKinds it contains, whatever the value under that key.
QString blockKindOf(const QJsonValue& block) {
    if (block.isString())
        return "text";
    for (const Named& kind : blockKinds)
        if (block.toObject().contains(kind.value))
            return kind.value;
    // No known key: blockSummary() then lists the block as raw JSON behind a question mark, and
    // loadBlock() opens the raw line for it.
    return {};
}

// "line" and "box" are flags and count only when true, while "picture" and "field" count by being
// present. The flags are asked first, so an item with "box": true and a "field" is a box. An empty
// object comes out as "text".
QString itemKindOf(const QJsonObject& item) {
    if (item["line"].toBool())
        return "line";
    if (item["box"].toBool())
        return "box";
    if (item.contains("picture"))
        return "picture";
    return item.contains("field") ? "field" : "text";
}

// The words by which a list's entries are known: a string stands for itself, an object gives its
// "caption" or, lacking one, its "field".
QStringList captions(const QJsonArray& values) {
    QStringList found;
    for (const QJsonValue value : values)
        found << (value.isString() ? value.toString() : value["caption"].toString(value["field"].toString()));
    return found;
}

/// How the list names a block: its kind and what it holds.
QString blockSummary(const QJsonValue& value) {
    const QString kind = blockKindOf(value);
    // A plain string is wrapped as a "text" block, so that the lookups below work alike for both
    // forms.
    const QJsonObject block = value.isString() ? QJsonObject{{"text", value}} : value.toObject();
    QString said = captionOf(blockKinds, kind);
    const QJsonValue own = block[kind];
    // A row has three forms here: an array of cells is counted, a string is quoted, and anything
    // else, such as true, reads as the columns themselves. The kinds left to the last branch hold
    // arrays and are told by their captions.
    if (kind == "text" || kind == "sums")
        said += ":" + shortened(own.toString());
    else if (kind == "items")
        said += QString(":%1 項").arg(own.toArray().size());
    else if (kind == "row")
        said += own.isArray()    ? QString(":%1 格").arg(own.toArray().size())
                : own.isString() ? ":" + shortened(own.toString())
                                 : "(各欄)";
    else if (kind == "space")
        said += QString(" %1 mm").arg(own.toDouble());
    else if (kind.isEmpty())
        said = "?" + compact(value);
    else
        said += ":" + shortened(captions(own.toArray()).join("、"));
    if (block.contains("when"))
        said += "  〔條件 " + block["when"].toString() + "〕";
    if (block["newPage"].toBool())
        said += "  〔換頁〕";
    return said;
}

// An item of 40 by 6 mm at 10, 5 reads "文字 (10, 5) 40×6:" and then its text. The size is given
// when either measure is set, and a missing one reads 0.
QString itemSummary(const QJsonObject& item) {
    const QString kind = itemKindOf(item);
    const QString size = item.contains("width") || item.contains("height")
                             ? QString(" %1×%2").arg(item["width"].toDouble()).arg(item["height"].toDouble())
                             : QString();
    QString said = QString("%1 (%2, %3)%4")
                       .arg(captionOf(itemKinds, kind))
                       .arg(item["x"].toDouble())
                       .arg(item["y"].toDouble())
                       .arg(size);
    if (kind == "text" || kind == "field" || kind == "picture")
        said += ":" + shortened(item[kind].toString());
    if (item.contains("when"))
        said += "  〔條件 " + item["when"].toString() + "〕";
    return said;
}

/// A block of a kind, keeping what every block takes.
QJsonObject blockOfKind(const QJsonObject& was, const QString& kind) {
    // Starts from an empty block rather than changing the old one, so that the old kind's key
    // cannot stay behind and still decide blockKindOf().
    QJsonObject block;
    for (const QString& key : commonKeys)
        if (was.contains(key))
            block[key] = was[key];
    // The words pass between "text" and "sums" in both directions and into the first item of
    // "items". From the other kinds there are none, and the new block gets a sample instead.
    const QString text = was["text"].toString(was["sums"].toString());
    // Every kind begins with a value under its own key, so that blockKindOf() knows the new block
    // at once and the list has something to show. The samples '' and 0 stand where an expression
    // is wanted.
    if (kind == "text")
        block["text"] = text.isEmpty() ? "文字" : text;
    else if (kind == "items")
        block["items"] = QJsonArray{QJsonObject{{"text", text.isEmpty() ? "文字" : text}, {"x", 0}, {"y", 0}}};
    else if (kind == "row")
        block["row"] = true;
    else if (kind == "sums")
        block["sums"] = text.isEmpty() ? "小計" : text;
    else if (kind == "space")
        block["space"] = 5;
    else if (kind == "fields")
        block["fields"] = QJsonArray{QJsonObject{{"caption", "欄位"}, {"field", "''"}}};
    else if (kind == "totals")
        block["totals"] = QJsonArray{QJsonObject{{"caption", "合計"}, {"field", "0"}}};
    else if (kind == "signatures")
        block["signatures"] = QJsonArray{"主管", "製表"};
    else if (kind == "pictures")
        block["pictures"] = QJsonArray{QJsonObject{{"field", "''"}}};
    return block;
}

/// An item of a kind: what it showed stays where the kind shows anything.
void makeItemKind(QJsonObject& item, const QString& kind) {
    // Must be read before the keys are removed below.
    const QString content = item["text"].toString(item["field"].toString(item["picture"].toString()));
    // Fields and pictures hold expressions, texts hold words, and this decides how the content is
    // carried over.
    const bool expression = item.contains("field") || item.contains("picture");
    // All the kind keys go, since itemKindOf() would otherwise still find the old one: a box
    // turned into a text would remain a box while its flag stood.
    for (const char* key : {"text", "field", "line", "box", "picture"})
        item.remove(key);
    // An expression put into a text needs braces: the field qty becomes the text {qty}. The other
    // way, words are not an expression, so a text turned into a field or picture starts over with
    // ''. Between field and picture the expression is kept as it is.
    if (kind == "text")
        item["text"] = expression ? "{" + content + "}" : content.isEmpty() ? "文字" : content;
    else if (kind == "field")
        item["field"] = expression && !content.isEmpty() ? content : "''";
    else if (kind == "picture")
        item["picture"] = expression && !content.isEmpty() ? content : "''";
    else
        item[kind] = true;
    // A picture or box without a height gets one, 20 or 10 mm; a height already above 0 is kept.
    if ((kind == "picture" || kind == "box") && item["height"].toDouble() <= 0)
        item["height"] = kind == "box" ? 10 : 20;
}

// Without keyboard tracking valueChanged waits until the typing is finished, so entering 12.5 is
// one edit of the band and not one for each digit.
QDoubleSpinBox* quietBox(QDoubleSpinBox* box, const char* object) {
    box->setObjectName(object);
    box->setKeyboardTracking(false);
    return box;
}

// Keeps a list between `lines` and one more line high, with 8 pixels to spare: for 4 lines of a 16
// pixel font that is 72 to 88 pixels.
QListWidget* listOf(const char* object, int lines) {
    auto* list = new QListWidget;
    list->setObjectName(object);
    list->setMinimumHeight(list->fontMetrics().height() * lines + 8);
    list->setMaximumHeight(list->fontMetrics().height() * (lines + 1) + 8);
    return list;
}

} // namespace

// `changed` receives the whole band after an edit, and `refuse` the message when raw JSON cannot
// be taken. The handlers keep no edited copy of their own, so the owner has to pass the accepted
// band back through show() for the editor to display it.
BandEditor::BandEditor(std::function<void(const QJsonArray&)> changed, std::function<void(const QString&)> refuse,
                       QWidget* parent)
    : QWidget(parent), m_changed(std::move(changed)), m_refuse(std::move(refuse)), m_blocks(listOf("blocks", 4)),
      m_items(listOf("items", 4)) {
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins({});
    lines->addWidget(buddyLabel("區塊(&L),依序印出", m_blocks));
    lines->addWidget(m_blocks);
    auto* buttons = new QHBoxLayout;
    connect(listButton(*buttons, "addblockbtn", "新增區塊(&W)"), &QPushButton::clicked, this, [this] {
        editList(false, [](QJsonArray& list, int at) {
            // The new block goes below the chosen one. With none chosen `at` is -1, and it becomes
            // the first.
            list.insert(at + 1, QJsonObject{{"text", "文字"}});
            return at + 1;
        });
        m_blockKind->setFocus();
    });
    connect(listButton(*buttons, "removeblockbtn", "刪除區塊(&K)"), &QPushButton::clicked, this, [this] {
        editList(false, [](QJsonArray& list, int at) {
            if (at >= 0 && at < list.size())
                list.removeAt(at);
            // The choice stays at the same place, or goes to the new last entry: removing row 2 of
            // 3 chooses row 1. An emptied list gives -1, which show() brings back into range.
            return std::min<int>(at, static_cast<int>(list.size()) - 1);
        });
    });
    // Shared by the up and down buttons of both lists. The buttons' handlers capture it by value,
    // because this local is gone once the constructor returns.
    const auto move = [this](bool items, int by) {
        editList(items, [by](QJsonArray& list, int at) {
            // With nothing chosen, or at either end, the list stays as it is and so does the
            // choice.
            if (at < 0 || at + by < 0 || at + by >= list.size())
                return at;
            const QJsonValue moved = list.takeAt(at);
            // The index is right in both directions although takeAt() has shortened the list:
            // moving row 1 down takes it out, the old row 2 slides to 1, and inserting at 2 lands
            // behind it.
            list.insert(at + by, moved);
            return at + by;
        });
    };
    connect(listButton(*buttons, "blockupbtn", "上移(&I)"), &QPushButton::clicked, this, [=] { move(false, -1); });
    connect(listButton(*buttons, "blockdownbtn", "下移(&J)"), &QPushButton::clicked, this, [=] { move(false, +1); });
    buttons->addStretch(1);
    lines->addLayout(buttons);
    lines->addWidget(blockForm());

    m_itemBox = new QGroupBox("自由項目");
    m_itemBox->setObjectName("itembox");
    m_itemBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* itemLines = new QVBoxLayout(m_itemBox);
    itemLines->addWidget(buddyLabel("項目(&T),位置自區塊左上角起算", m_items));
    itemLines->addWidget(m_items);
    auto* itemButtons = new QHBoxLayout;
    connect(listButton(*itemButtons, "additembtn", "新增項目(&A)"), &QPushButton::clicked, this, [this] {
        // Read before the edit, as the new item is placed by the old one. With no item chosen this
        // is empty, and x and y count as 0.
        const QJsonObject was =
            m_items->currentRow() >= 0 ? currentBlock()["items"][m_items->currentRow()].toObject() : QJsonObject();
        editList(true, [&](QJsonArray& list, int at) {
            // Placed right under the chosen item, by at least 6 mm: an item at y 10 puts the new
            // one at 16 if it is 4 high, and at 30 if it is 20 high.
            list.insert(at + 1, QJsonObject{{"text", "文字"},
                                            {"x", was["x"].toDouble()},
                                            {"y", was["y"].toDouble() + std::max(was["height"].toDouble(), 6.0)},
                                            {"width", 40},
                                            {"height", 6}});
            return at + 1;
        });
        // The content is selected so that typing replaces the sample text.
        m_content->setFocus();
        m_content->selectAll();
    });
    connect(listButton(*itemButtons, "removeitembtn", "刪除項目(&D)"), &QPushButton::clicked, this, [this] {
        editList(true, [](QJsonArray& list, int at) {
            if (at >= 0 && at < list.size())
                list.removeAt(at);
            return std::min<int>(at, static_cast<int>(list.size()) - 1);
        });
    });
    connect(listButton(*itemButtons, "itemupbtn", "上移(&U)"), &QPushButton::clicked, this, [=] { move(true, -1); });
    connect(listButton(*itemButtons, "itemdownbtn", "下移(&N)"), &QPushButton::clicked, this, [=] { move(true, +1); });
    itemButtons->addStretch(1);
    itemLines->addLayout(itemButtons);
    itemLines->addWidget(itemForm());
    lines->addWidget(m_itemBox);
    lines->addStretch(1);
    // The height is fixed to the size hint, so the editor takes only the room its visible rows ask
    // for.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Only a user's choice passes: clear() and setCurrentRow() in show() emit this signal too,
    // with m_loading set. Another block starts at its first item, as the old item's row means
    // nothing in it.
    connect(m_blocks, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_loading || row < 0)
            return;
        m_chosenBlock = row;
        m_chosenItem = 0;
        loadBlock();
    });
    // The row is remembered in m_chosenItem because the list is rebuilt on a reload, and
    // loadBlock() chooses the same item again from it.
    connect(m_items, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_loading || row < 0)
            return;
        m_chosenItem = row;
        loadItem();
    });
}

QWidget* BandEditor::blockForm() {
    m_block = new QGroupBox("區塊");
    m_block->setObjectName("blockbox");
    m_block->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_blockRows = new QFormLayout(m_block);
    m_blockKind = comboOf(blockKinds);
    m_blockKind->setObjectName("blockkind");
    m_blockHeight = quietBox(lengthBox(300), "blockheight");
    m_blockHeight->setSpecialValueText("自動");
    m_newPage = new QCheckBox("先換頁(&B)");
    m_newPage->setObjectName("blocknewpage");
    m_blockText = new QLineEdit;
    m_blockText->setObjectName("blocktext");
    m_blockWhen = new QLineEdit;
    m_blockWhen->setObjectName("blockwhen");
    m_blockWhen->setPlaceholderText("運算式;空白、0 或否時不印");
    m_blockFace = comboOf(styledFaces);
    m_blockFace->setObjectName("blockfont");
    m_blockSize = quietBox(pointsBox(0, 96), "blocksize");
    m_blockBold = new QCheckBox("粗體");
    m_blockBold->setObjectName("blockbold");
    m_blockAlign = comboOf(styledAligns);
    m_blockAlign->setObjectName("blockalign");
    m_raw = new QLineEdit;
    m_raw->setObjectName("blockjson");
    m_raw->setToolTip("區塊的原文(JSON);欄位表、金額合計、圖片及各格自訂的明細列在此修改");
    m_rawShown = new QCheckBox("原文(&9)");
    m_rawShown->setObjectName("showjson");
    m_rawShown->setToolTip("顯示區塊的原文(JSON),供進階修改");
    // Changes nothing in the band; loadBlock() looks at this box when it decides whether the raw
    // line is visible.
    connect(m_rawShown, &QCheckBox::toggled, this, [this] { loadBlock(); });

    auto* kindLine = new QHBoxLayout;
    kindLine->addWidget(m_blockKind, 1);
    auto* heightLabel = buddyLabel("高度(&H)", m_blockHeight);
    // Kept as a member because loadBlock() hides and shows the label together with its box.
    m_heightLabel = heightLabel;
    kindLine->addWidget(heightLabel);
    kindLine->addWidget(m_blockHeight);
    kindLine->addWidget(m_newPage);
    kindLine->addWidget(m_rawShown);
    auto* styleLine = new QHBoxLayout;
    styleLine->addWidget(m_blockFace, 1);
    styleLine->addWidget(m_blockSize);
    styleLine->addWidget(m_blockBold);
    styleLine->addWidget(m_blockAlign);
    m_blockRows->addRow(buddyLabel("種類(&Q)", m_blockKind), kindLine);
    m_blockRows->addRow(buddyLabel("文字(&V)", m_blockText), m_blockText);
    m_blockRows->addRow(buddyLabel("條件(&C)", m_blockWhen), m_blockWhen);
    m_blockRows->addRow("字型", styleLine);
    m_blockRows->addRow("原文", m_raw);

    // blockOfKind() builds a new object from the old one, which then replaces it as a whole.
    connect(m_blockKind, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading)
            editBlock([&](QJsonObject& block) { block = blockOfKind(block, blockKinds[index].value); });
    });
    connect(m_blockText, &QLineEdit::editingFinished, this, [this] {
        const QString text = m_blockText->text();
        // One line edit serves several kinds, so the text is stored by what the block is. A blank
        // row becomes true, which prints the columns. Signatures are cut at the commas and
        // trimmed, so "主管, 製表" gives the two entries "主管" and "製表". For the others the text goes
        // under the kind's own key.
        editBlock([&](QJsonObject& block) {
            const QString kind = blockKindOf(block);
            if (kind == "row")
                block["row"] = text.trimmed().isEmpty() ? QJsonValue(true) : QJsonValue(text);
            else if (kind == "signatures")
                block["signatures"] =
                    QJsonArray::fromStringList(text.split(QRegularExpression(separators), Qt::SkipEmptyParts)
                                                   .replaceInStrings(QRegularExpression("^\\s+|\\s+$"), ""));
            else
                block[kind] = text;
        });
    });
    connect(m_blockHeight, &QDoubleSpinBox::valueChanged, this, [this](double height) {
        // For a space the measure is the block itself and is stored even as 0, since without its
        // key the block would have no kind. Elsewhere 0 means an automatic height and is passed to
        // put() as null.
        editBlock([&](QJsonObject& block) {
            if (block.contains("space"))
                block["space"] = height;
            else
                put(block, "height", height > 0 ? QJsonValue(height) : QJsonValue());
        });
    });
    connect(m_newPage, &QCheckBox::toggled, this, [this](bool on) {
        editBlock([&](QJsonObject& block) { put(block, "newPage", on ? QJsonValue(true) : QJsonValue()); });
    });
    connect(m_blockWhen, &QLineEdit::editingFinished, this,
            [this] { editBlock([&](QJsonObject& block) { put(block, "when", m_blockWhen->text().trimmed()); }); });
    connect(m_blockFace, &QComboBox::currentIndexChanged, this, [this](int index) {
        editBlock([&](QJsonObject& block) { put(block, "font", styledFaces[index].value); });
    });
    connect(m_blockSize, &QDoubleSpinBox::valueChanged, this, [this](double points) {
        editBlock([&](QJsonObject& block) { put(block, "size", points > 0 ? QJsonValue(points) : QJsonValue()); });
    });
    connect(m_blockBold, &QCheckBox::toggled, this, [this](bool on) {
        editBlock([&](QJsonObject& block) { put(block, "bold", on ? QJsonValue(true) : QJsonValue()); });
    });
    connect(m_blockAlign, &QComboBox::currentIndexChanged, this, [this](int index) {
        editBlock([&](QJsonObject& block) { put(block, "align", styledAligns[index].value); });
    });
    connect(m_raw, &QLineEdit::editingFinished, this, [this] {
        if (m_loading || m_blocks->currentRow() < 0)
            return;
        QJsonParseError failure{};
        // The brackets make an array of the typed text, because a JSON document holds only an
        // array or an object at its top, while a block may be a bare string. They also let the
        // size check refuse an empty line, or two blocks typed with a comma between them.
        const QJsonDocument document = QJsonDocument::fromJson("[" + m_raw->text().toUtf8() + "]", &failure);
        if (failure.error != QJsonParseError::NoError || document.array().size() != 1 ||
            !(document.array()[0].isObject() || document.array()[0].isString()))
            return m_refuse(QString("[%1]: 區塊的原文有誤,應為 {…} 或 \"…\"").arg(m_blocks->currentRow() + 1));
        // Goes past editBlock(), as the whole value is replaced and may change from string to
        // object or back.
        QJsonArray band = m_band;
        band[m_blocks->currentRow()] = document.array()[0];
        m_changed(band);
    });
    return m_block;
}

QWidget* BandEditor::itemForm() {
    auto* form = new QWidget;
    auto* grid = new QGridLayout(form);
    grid->setContentsMargins({});
    m_kind = comboOf(itemKinds);
    m_kind->setObjectName("itemkind");
    m_content = new QLineEdit;
    m_content->setObjectName("itemcontent");
    m_x = quietBox(lengthBox(400), "itemx");
    m_x->setPrefix("X ");
    m_y = quietBox(lengthBox(400), "itemy");
    m_y->setPrefix("Y ");
    m_width = quietBox(lengthBox(400), "itemwidth");
    m_width->setPrefix("寬 ");
    m_width->setSpecialValueText("寬 到右邊界");
    m_height = quietBox(lengthBox(400), "itemheight");
    m_height->setPrefix("高 ");
    m_height->setSpecialValueText("高 自動");
    m_face = comboOf(styledFaces);
    m_face->setObjectName("itemfont");
    m_size = quietBox(pointsBox(0, 96), "itemsize");
    m_bold = new QCheckBox("粗體");
    m_bold->setObjectName("itembold");
    m_mask = new QComboBox;
    m_mask->setObjectName("itemmask");
    m_mask->setEditable(true);
    m_mask->addItems(masks);
    // A mask typed by hand goes into the item but does not join the choices of the list.
    m_mask->setInsertPolicy(QComboBox::NoInsert);
    m_mask->setToolTip("qty、price、amount 依設定的小數位數,或 #,##0、0.00、0.0% 等樣式");
    m_blankZero = new QCheckBox("零不印");
    m_blankZero->setObjectName("itemblankzero");
    m_align = comboOf(styledAligns);
    m_align->setObjectName("itemalign");
    m_when = new QLineEdit;
    m_when->setObjectName("itemwhen");
    m_when->setPlaceholderText("運算式;空白、0 或否時不印");
    m_grow = new QCheckBox("可增高(&7)");
    m_grow->setObjectName("itemgrow");
    m_grow->setToolTip("文字多時往下長,並把下方的內容推下");
    m_frame = new QCheckBox("外框");
    m_frame->setObjectName("itemframe");
    m_shade = new QCheckBox("底色");
    m_shade->setObjectName("itemshade");
    m_pen = quietBox(new QDoubleSpinBox, "itempen");
    m_pen->setRange(0.05, 5);
    m_pen->setDecimals(2);
    m_pen->setSingleStep(0.05);
    m_pen->setPrefix("筆寬 ");
    m_pen->setSuffix(" mm");

    // Lays widgets in a row and lets the one at index `stretched` take the spare width. An index
    // that no widget has, such as -1, stretches none of them.
    const auto line = [](std::initializer_list<QWidget*> widgets, int stretched = 0) {
        auto* row = new QHBoxLayout;
        int at = 0;
        for (QWidget* widget : widgets)
            row->addWidget(widget, at++ == stretched ? 1 : 0);
        return row;
    };
    int row = 0;
    // `row` is advanced only in the second call, so that the label and its fields share a grid
    // row.
    const auto add = [&](const QString& caption, QWidget* buddy, QLayout* fields) {
        grid->addWidget(buddyLabel(caption, buddy), row, 0);
        grid->addLayout(fields, row++, 1);
    };
    add("種類(&O)", m_kind, line({m_kind}));
    add("內容(&P)", m_content, line({m_content}));
    add("位置(&G)", m_x, line({m_x, m_y, m_width, m_height}, -1));
    add("字型(&F)", m_face, line({m_face, m_size, m_bold}));
    add("格式(&M)", m_mask, line({m_mask, m_blankZero, buddyLabel("對齊(&R)", m_align), m_align}));
    add("條件(&6)", m_when, line({m_when}));
    add("框線(&8)", m_frame, line({m_grow, m_frame, m_shade, m_pen}, 3));
    grid->setColumnStretch(1, 1);

    connect(m_kind, &QComboBox::currentIndexChanged, this,
            [this](int index) { editItem([&](QJsonObject& item) { makeItemKind(item, itemKinds[index].value); }); });
    connect(m_content, &QLineEdit::editingFinished, this, [this] {
        editItem([&](QJsonObject& item) {
            // Lines and boxes have no content to store. Expressions are trimmed, but a text keeps
            // its spaces, since they may be meant to print.
            const QString kind = itemKindOf(item);
            if (kind == "text" || kind == "field" || kind == "picture")
                item[kind] = kind == "text" ? m_content->text() : m_content->text().trimmed();
        });
    });
    // A position is written as it is, 0 included, unlike the measures below.
    for (const auto& [box, key] : {std::pair{m_x, "x"}, {m_y, "y"}})
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, key](double value) { editItem([&](QJsonObject& item) { item[key] = value; }); });
    // Here 0 means not set, which the boxes show as the width to the right margin or the automatic
    // height, so null is passed instead of the number.
    for (const auto& [box, key] : {std::pair{m_width, "width"}, {m_height, "height"}, {m_size, "size"}})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, key](double value) {
            editItem([&](QJsonObject& item) { put(item, key, value > 0 ? QJsonValue(value) : QJsonValue()); });
        });
    connect(m_pen, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        editItem([&](QJsonObject& item) {
            // Compared with a tolerance, as the spin box rounds its value to two decimals and need
            // not give exactly the same double.
            put(item, "pen", qFuzzyCompare(value, thinPen) ? QJsonValue() : QJsonValue(value));
        });
    });
    for (const auto& [box, key] : {std::pair{m_bold, "bold"},
                                   {m_blankZero, "blankZero"},
                                   {m_grow, "grow"},
                                   {m_frame, "frame"},
                                   {m_shade, "shade"}})
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
            editItem([&](QJsonObject& item) { put(item, key, on ? QJsonValue(true) : QJsonValue()); });
        });
    connect(m_face, &QComboBox::currentIndexChanged, this,
            [this](int index) { editItem([&](QJsonObject& item) { put(item, "font", styledFaces[index].value); }); });
    connect(m_align, &QComboBox::currentIndexChanged, this,
            [this](int index) { editItem([&](QJsonObject& item) { put(item, "align", styledAligns[index].value); }); });
    // Needed for both signals: textActivated comes when a mask is picked from the list,
    // editingFinished when one is typed.
    const auto masked = [this] {
        editItem([&](QJsonObject& item) { put(item, "mask", m_mask->currentText().trimmed()); });
    };
    connect(m_mask, &QComboBox::textActivated, this, masked);
    connect(m_mask->lineEdit(), &QLineEdit::editingFinished, this, masked);
    connect(m_when, &QLineEdit::editingFinished, this,
            [this] { editItem([&](QJsonObject& item) { put(item, "when", m_when->text().trimmed()); }); });
    return form;
}

// For a different band: the rows chosen in the last one do not apply, so both go back to the
// first. show() alone keeps them, as suits the same band after an edit.
void BandEditor::showAnother(const QJsonArray& band) {
    m_chosenBlock = 0;
    m_chosenItem = 0;
    show(band);
}

// Rebuilds everything from `band`. m_band has to be set before loadBlock() runs, which reads the
// chosen block from it.
void BandEditor::show(const QJsonArray& band) {
    m_loading = true;
    m_band = band;
    m_blocks->clear();
    for (const QJsonValue block : band)
        m_blocks->addItem(blockSummary(block));
    // The remembered row may lie past the end after a removal or an undo: row 3 of a band with two
    // blocks becomes 1. The inner max keeps the upper bound at 0 for an empty band, as std::clamp
    // needs bounds in order.
    m_chosenBlock = std::clamp(m_chosenBlock, 0, std::max<int>(0, static_cast<int>(band.size()) - 1));
    m_blocks->setCurrentRow(band.isEmpty() ? -1 : m_chosenBlock);
    m_loading = false;
    loadBlock();
}

int BandEditor::block() const {
    return m_blocks->currentRow();
}

// The item list counts only while the chosen block is one of free items; loadBlock() disables the
// box for the other kinds.
int BandEditor::item() const {
    return m_itemBox->isEnabled() ? m_items->currentRow() : -1;
}

// Gives an object in any case: a plain string comes wrapped under "text", and with no row chosen
// it is empty. editBlock() turns the wrapped form back into a string where it can.
QJsonObject BandEditor::currentBlock() const {
    const int row = m_blocks->currentRow();
    if (row < 0 || row >= m_band.size())
        return {};
    const QJsonValue block = m_band.at(row);
    return block.isString() ? QJsonObject{{"text", block}} : block.toObject();
}

void BandEditor::loadBlock() {
    // The former state is put back at the end instead of false, so that a call made during a
    // longer load does not let signals through too early.
    const bool wasLoading = m_loading;
    m_loading = true;
    const QJsonObject block = currentBlock();
    const bool chosen = m_blocks->currentRow() >= 0;
    // Asked of the raw value in m_band. With no row chosen at() is given -1 and returns an
    // undefined value, which has no kind.
    const QString kind = blockKindOf(m_band.at(m_blocks->currentRow()));
    m_block->setEnabled(chosen);
    // An unknown kind is not found, which gives the array's size, 9, and the remainder turns that
    // into 0. The combo then shows the first kind, although the block is not a text.
    m_blockKind->setCurrentIndex(std::max<int>(0, static_cast<int>(std::ranges::find(blockKinds, kind, &Named::value) -
                                                                   std::begin(blockKinds))) %
                                 static_cast<int>(std::size(blockKinds)));
    const QJsonValue own = block[kind];
    // A row with cells of its own has no single text, so it is left to the raw line.
    const bool ownText = kind == "text" || kind == "sums" || kind == "signatures" || (kind == "row" && !own.isArray());
    m_blockRows->setRowVisible(m_blockText, ownText);
    m_blockText->setText(kind == "signatures" ? captions(own.toArray()).join("、")
                         : own.isString()     ? own.toString()
                                              : QString());
    m_blockText->setPlaceholderText(kind == "row"          ? "空白為各欄;或一格橫跨整列的文字"
                                    : kind == "signatures" ? "主管、製表"
                                                           : "{名稱} 為欄位或運算式");
    const bool tall = kind == "space" || kind == "row" || kind == "fields" || kind == "signatures" ||
                      kind == "pictures" || kind == "items";
    m_blockHeight->setVisible(tall);
    m_heightLabel->setVisible(tall);
    // Where the form has no place for what the block holds, its words are shown to be changed there.
    const bool raw = m_rawShown->isChecked() || kind.isEmpty() || kind == "fields" || kind == "totals" ||
                     kind == "pictures" || (kind == "row" && own.isArray());
    m_blockRows->setRowVisible(m_raw, raw);
    m_blockRows->invalidate();
    m_blockHeight->setSpecialValueText(kind == "space" ? "" : "自動");
    // The same box shows two keys, chosen as its change handler chooses them: "space" for a space,
    // "height" for the rest.
    m_blockHeight->setValue(block[kind == "space" ? "space" : "height"].toDouble());
    m_newPage->setChecked(block["newPage"].toBool());
    m_blockWhen->setText(block["when"].toString());
    m_blockFace->setCurrentText(captionOf(styledFaces, block["font"].toString()));
    m_blockSize->setValue(block["size"].toDouble());
    m_blockBold->setChecked(block["bold"].toBool());
    m_blockAlign->setCurrentText(captionOf(styledAligns, block["align"].toString()));
    // The counterpart of reading the raw line: the block is written inside an array, since a bare
    // string cannot be a document, and the two brackets are cut off again.
    m_raw->setText(chosen ? QString::fromUtf8(QJsonDocument(QJsonArray{m_band.at(m_blocks->currentRow())})
                                                  .toJson(QJsonDocument::Compact)
                                                  .sliced(1)
                                                  .chopped(1))
                          : QString());

    // Empty for the other kinds, so the item list is cleared along with the box being hidden.
    const QJsonArray items = block["items"].toArray();
    m_itemBox->setEnabled(kind == "items");
    m_itemBox->setVisible(kind == "items");
    m_items->clear();
    for (const QJsonValue item : items)
        m_items->addItem(itemSummary(item.toObject()));
    // Kept within the items as show() does for blocks, so that a removed last item leaves the one
    // before it chosen.
    m_chosenItem = std::clamp(m_chosenItem, 0, std::max<int>(0, static_cast<int>(items.size()) - 1));
    m_items->setCurrentRow(items.isEmpty() ? -1 : m_chosenItem);
    m_loading = wasLoading;
    loadItem();
}

// With no item chosen it works on an empty object, which counts as a text with nothing in it; the
// fields are thereby cleared, and `row` keeps them disabled.
void BandEditor::loadItem() {
    const bool wasLoading = m_loading;
    m_loading = true;
    const int row = m_items->currentRow();
    const QJsonObject item = row >= 0 ? currentBlock()["items"][row].toObject() : QJsonObject();
    const QString kind = itemKindOf(item);
    const bool holds = kind == "text" || kind == "field" || kind == "picture";
    const bool words = kind == "text" || kind == "field";
    for (QWidget* field :
         std::initializer_list<QWidget*>{m_kind, m_x, m_y, m_width, m_height, m_when, m_frame, m_shade, m_pen})
        field->setEnabled(row >= 0);
    // These settings belong to printed words, so lines, boxes and pictures have them disabled.
    // Their values are still loaded from the item.
    for (QWidget* field : std::initializer_list<QWidget*>{m_face, m_size, m_bold, m_mask, m_blankZero, m_align, m_grow})
        field->setEnabled(row >= 0 && words);
    m_content->setEnabled(row >= 0 && holds);
    m_content->setPlaceholderText(kind == "text"    ? "文字,{名稱} 為欄位或運算式"
                                  : kind == "field" ? "欄位名稱或運算式"
                                  : holds           ? "圖檔路徑的運算式"
                                                    : QString());
    m_kind->setCurrentText(captionOf(itemKinds, kind));
    m_content->setText(holds ? item[kind].toString() : QString());
    m_x->setValue(item["x"].toDouble());
    m_y->setValue(item["y"].toDouble());
    m_width->setValue(item["width"].toDouble());
    m_height->setValue(item["height"].toDouble());
    m_face->setCurrentText(captionOf(styledFaces, item["font"].toString()));
    m_size->setValue(item["size"].toDouble());
    m_bold->setChecked(item["bold"].toBool());
    m_mask->setCurrentText(item["mask"].toString());
    m_blankZero->setChecked(item["blankZero"].toBool());
    m_align->setCurrentText(captionOf(styledAligns, item["align"].toString()));
    m_when->setText(item["when"].toString());
    m_grow->setChecked(item["grow"].toBool());
    m_frame->setChecked(item["frame"].toBool());
    m_shade->setChecked(item["shade"].toBool());
    // A missing pen shows the thin one, and setting that width again passes null, so the default
    // need not be spelled out in the layout.
    m_pen->setValue(item["pen"].toDouble(thinPen));
    m_loading = wasLoading;
}

// The way for the form's edits: `edit` changes a copy of the chosen block, and the band with that
// copy in place goes to m_changed. Nothing happens during a load or with no block chosen, so
// handlers need not check for themselves.
void BandEditor::editBlock(const std::function<void(QJsonObject&)>& edit) {
    const int row = m_blocks->currentRow();
    if (m_loading || row < 0)
        return;
    // Noted before the edit, as currentBlock() hides the difference. The string "A" made bold
    // becomes an object with "text" and "bold", and a block that was already an object stays one
    // even when only its text is left.
    const bool bare = m_band.at(row).isString();
    QJsonObject block = currentBlock();
    edit(block);
    QJsonArray band = m_band;
    // A paragraph and nothing else stays as the plain text that it was.
    band[row] = bare && block.size() == 1 && block["text"].isString() ? block["text"] : QJsonValue(block);
    m_changed(band);
}

// Wraps the change of one item in a change of its block, so that an item's edit also reaches
// m_changed once, as a whole band. The row is taken from the list, which loadBlock() fills in the
// order of "items".
void BandEditor::editItem(const std::function<void(QJsonObject&)>& edit) {
    const int row = m_items->currentRow();
    if (m_loading || row < 0)
        return;
    editBlock([&](QJsonObject& block) {
        QJsonArray items = block["items"].toArray();
        QJsonObject item = items[row].toObject();
        edit(item);
        items[row] = item;
        block["items"] = items;
    });
}

// `edit` gets the list and the chosen row, -1 for none, and returns the row to be chosen
// afterwards.
void BandEditor::editList(bool items, const std::function<int(QJsonArray&, int)>& edit) {
    if (!items) {
        QJsonArray band = m_band;
        // The new choice is set before m_changed is called, so that a show() made from within the
        // callback already selects the right row.
        m_chosenBlock = edit(band, m_blocks->currentRow());
        m_chosenItem = 0;
        return m_changed(band);
    }
    // Without this a block of another kind would be given an "items" key.
    if (!m_itemBox->isEnabled())
        return;
    const int at = m_items->currentRow();
    editBlock([&](QJsonObject& block) {
        QJsonArray list = block["items"].toArray();
        // Runs inside editBlock() before that calls m_changed, so the chosen item is up to date in
        // time here too.
        m_chosenItem = edit(list, at);
        block["items"] = list;
    });
}

} // namespace rt
