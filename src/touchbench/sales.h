// The bench's hosts of the sales tiles: a touch sales screen, a goods picker and a label screen over the bench's
// own shop. The windows the tiles open are small dialogs of the bench, which a clerk (or a test) answers.
#pragma once

#include "touch/tiles/widgets.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace bench {

class SalesScreen : public QWidget {
public:
    explicit SalesScreen(db::Database& data, QWidget* parent = nullptr);

    touch::tiles::SalesHost host;
    touch::tiles::QueuedWeighingScale scale;
    int followUps = 0; ///< Clicks of shape9 and shape64
    /// Redraws the tiles, the line grid and the boxes from the host.
    void refreshAll();
    QTableWidget* lineGrid() const { return m_lines; }
    touch::TileFace* tile(const QString& name) const;

private:
    QTableWidget* m_lines;
    QLineEdit* m_customer;
    QLabel* m_boxes;
};

/// The product's own goods screen, on the rights cell the picker passes, when the run has it.
void openGoodsScreen(const touch::tiles::GoodsScreenOpening& opening);

class PickerScreen : public QWidget {
public:
    explicit PickerScreen(db::Database& data, QWidget* parent = nullptr);

    touch::tiles::SalesHost host;
    std::vector<touch::tiles::GoodsScreenOpening> goodsOpened; ///< every opening of the goods screen
    void refreshAll();

private:
    QLabel* m_slots;
};

class LabelScreen : public QWidget {
public:
    LabelScreen(db::Database& data, QString pdfFile, QWidget* parent = nullptr);

    touch::tiles::LabelHost host;
    touch::tiles::QueuedWeighingScale scale;
    QString pdfFile; ///< where the print button prints the label
    int printed = 0;
    void refreshAll();
    /// The label shown, printed to `pdfFile`.
    bool printLabel();

private:
    QLabel* m_fields;
};

/// The weighing screen: its tiles fill the goods' fields and the weight.
class WeighingScreen : public QWidget {
public:
    explicit WeighingScreen(db::Database& data, QWidget* parent = nullptr);
    touch::tiles::WeighingHost host;
    touch::tiles::QueuedWeighingScale scale;
    void refreshAll();

private:
    QLabel* m_fields;
};

/// The lending screen: one tile an item, lent and taken back through small windows.
class LendingScreen : public QWidget {
public:
    explicit LendingScreen(QWidget* parent = nullptr);
    /// What the lending and return windows answer; a real screen asks the clerk.
    std::function<touch::tiles::Lending(const touch::tiles::LendingProperties&)> lend;
    std::function<bool(const touch::tiles::LendingProperties&)> takeBack;
};

} // namespace bench
