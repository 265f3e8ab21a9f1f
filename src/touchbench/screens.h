// The bench's host screens: an ordering screen in the menu or the tab layout, its choice and flavour windows, and a
// table map. They place the touch classes as a restaurant's screens would, so that the classes can be tried and
// tested; the sales tiles can sit on the same kind of host and send through the same customer display.
#pragma once

#include "touch/ordering/widgets.h"
#include "touch/tablemap/widgets.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace bench {

class OrderingScreen : public QWidget, public touch::OrderingWindows {
public:
    enum class Layout { Menu, Tabs };
    OrderingScreen(db::Database& data, Layout layout, QWidget* parent = nullptr);

    touch::OrderingHost host;
    touch::QueuedScale scale;
    /// What the add-on windows answer; they are no real windows here.
    std::function<void(touch::AddOnOffer&)> addOnAnswer = [](touch::AddOnOffer&) {};
    std::function<void(db::Rows&)> combinationAnswer = [](db::Rows&) {};
    std::function<QString(const db::Rows&)> promotionAnswer = [](const db::Rows&) { return QString(); };
    int keypadOpened = 0;
    int screenRefreshes = 0; ///< how often the whole screen was refreshed

    /// Redraws every button, the order grid and the boxes from the host.
    void refreshAll();
    QTableWidget* orderGrid() const { return m_lines; }

    void sizeAndSeasoning(const touch::ChoiceOpening& opening, touch::ChoiceMemos& memos) override;
    void setMeal(const touch::ChoiceOpening& opening, touch::ChoiceMemos& memos) override;
    void quantityKeypad() override { ++keypadOpened; }
    void getitemg(touch::AddOnOffer& offer) override { addOnAnswer(offer); }
    void gettsmenui2(db::Rows& rows) override { combinationAnswer(rows); }
    QString getpromo(const db::Rows& offered) override { return promotionAnswer(offered); }
    void flavorform(const touch::FlavourOpening& opening, touch::FlavourAnswer& answer) override;

private:
    QTableWidget* m_lines;
    QLabel* m_boxes;
};

class TableMapScreen : public QWidget, public touch::TableMapWindows {
public:
    enum class Buttons { Tables, Simple };
    TableMapScreen(db::Database& data, const QString& area, Buttons buttons = Buttons::Tables,
                   QWidget* parent = nullptr);

    touch::TableMapHost host;
    QString staffCode = "S01"; ///< what the verification form is answered with
    struct Opened {
        QString table;
        QString area;
        QString staff;
    };
    std::vector<Opened> opened; ///< every call of the ordering form
    std::function<void()> whileOrdering = [] {};
    /// The split form's plan: the mother stays and two tables are made beside it, unless a test says otherwise.
    std::function<bool(const QString& table, db::Rows& work)> splitPlan;

    void refreshAll();
    touch::tablebtn* button(int key) const;

    touch::Verification verify(const QString& form) override;
    void output4(int, int, const QString& table, const QString& time, const QString& area, const QString& staff,
                 bool addMode) override;
    bool sptable(const QString& table, const QString& area, int key, db::Rows& work) override;

private:
    Buttons m_buttons;
    QWidget* m_tablectn;
};

} // namespace bench
