// The layout designer's editor of one band: its blocks in a list, the chosen block in a form, and the free items of an
// items block each in a form of its own. Every edit hands the whole band over, so that it is checked and drawn at once.
#pragma once

#include <QJsonArray>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace rt {

class BandEditor : public QWidget {
public:
    /// `changed` takes the band as an edit leaves it; `refuse` tells why a typed text could not be taken.
    BandEditor(std::function<void(const QJsonArray&)> changed, std::function<void(const QString&)> refuse,
               QWidget* parent = nullptr);

    /// Shows the band as it stands now, keeping the chosen block and item where they still are.
    void show(const QJsonArray& band);
    /// Another band: its first block is chosen.
    void showAnother(const QJsonArray& band);
    int block() const;
    int item() const;

private:
    QWidget* blockForm();
    QWidget* itemForm();
    void loadBlock();
    void loadItem();
    void blockChosen();
    /// The chosen block, and the chosen item of it, as `edit` leaves them.
    void editBlock(const std::function<void(QJsonObject&)>& edit);
    void editItem(const std::function<void(QJsonObject&)>& edit);
    /// Adds, removes or moves an entry of the band or of the chosen block's items; `edit` gives the entry to choose.
    void editList(bool items, const std::function<int(QJsonArray&, int at)>& edit);
    QJsonObject currentBlock() const;

    std::function<void(const QJsonArray&)> m_changed;
    std::function<void(const QString&)> m_refuse;
    QJsonArray m_band;
    int m_chosenBlock = 0;
    int m_chosenItem = 0;
    bool m_loading = false;

    QListWidget* m_blocks;
    QGroupBox* m_block;
    QComboBox* m_blockKind;
    QLineEdit* m_blockText;
    QDoubleSpinBox* m_blockHeight;
    QLineEdit* m_blockWhen;
    QCheckBox* m_newPage;
    QComboBox* m_blockFace;
    QDoubleSpinBox* m_blockSize;
    QCheckBox* m_blockBold;
    QComboBox* m_blockAlign;
    QLineEdit* m_raw;
    QCheckBox* m_rawShown;
    QWidget* m_heightLabel;
    QFormLayout* m_blockRows;

    QGroupBox* m_itemBox;
    QListWidget* m_items;
    QComboBox* m_kind;
    QLineEdit* m_content;
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
    QDoubleSpinBox* m_width;
    QDoubleSpinBox* m_height;
    QComboBox* m_face;
    QDoubleSpinBox* m_size;
    QCheckBox* m_bold;
    QComboBox* m_mask;
    QCheckBox* m_blankZero;
    QComboBox* m_align;
    QLineEdit* m_when;
    QCheckBox* m_grow;
    QCheckBox* m_frame;
    QCheckBox* m_shade;
    QDoubleSpinBox* m_pen;
};

} // namespace rt
