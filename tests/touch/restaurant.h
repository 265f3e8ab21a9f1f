// The bench's scratch restaurant on the engine under test, and a clerk who touches its real widgets.
#pragma once

#include "touchbench/scratch.h"
#include "touchbench/screens.h"

#include "runtime/messages.h"
#include "runtime/settings.h"
#include "support/data/temporary_data.h"
#include "support/testing.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>

namespace test {

class Restaurant : public ::testing::Test {
protected:
    void SetUp() override {
        data.emplace(place.location(), db::Database::IfMissing::Create);
        bench::makeRestaurant(*data);
        for (const rt::Setting& decimals :
             {rt::setting::quantityDecimals, rt::setting::priceDecimals, rt::setting::amountDecimals})
            set(decimals, "0"); // a restaurant's prices are whole dollars
        rt::setMessageHandler([this](const rt::Message& message) {
            said << QString(QChar(message.kind)) + message.text;
            if (message.kind == 'Y' && said.last() == question && meanwhile)
                std::exchange(meanwhile, nullptr)();
            if (answers.empty())
                return message.kind == 'Y' ? rt::Answer::Yes : rt::Answer::Ok;
            const rt::Answer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    void TearDown() override {
        rt::setMessageHandler({});
        for (auto it = changed.rbegin(); it != changed.rend(); ++it)
            it->first.set(it->second);
    }
    void set(rt::Setting setting, const QString& value) {
        changed.emplace_back(setting, setting.text());
        setting.set(value);
    }

    /// Before `asked` is answered, another terminal does `work`, once.
    void beforeAnswering(const QString& asked, std::function<void()> work) {
        question = asked;
        meanwhile = std::move(work);
    }

    /// Takes fields out of a stored table, as a site's older tables lack them.
    static void dropFields(db::Database& from, const QString& table, const QStringList& fields) {
        for (const QString& field : fields)
            test::executeSql(from, "ALTER TABLE " + table + " DROP COLUMN " + field);
    }
    /// Touches a widget of the window by its object name, away from its caption; it must be shown.
    static void touch(QWidget& window, const QString& name) {
        QWidget* widget = window.findChild<QWidget*>(name);
        ASSERT_TRUE(widget) << name.toStdString();
        ASSERT_TRUE(widget->isVisible()) << name.toStdString() << " is hidden";
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, widget->height() - 10));
    }
    /// What the clerk does in the next modal window, which must have that object name.
    static void inWindow(const QString& name, const std::function<void(QDialog&)>& clerk) {
        QTimer::singleShot(0, [name, clerk] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(window);
            EXPECT_EQ(window->objectName(), name);
            clerk(*window);
            if (window->isVisible())
                window->reject();
        });
    }
    static void press(QDialog& window, const QString& caption) {
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->text() == caption) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }

    TemporaryData place;
    std::optional<db::Database> data;
    QStringList said;
    std::deque<rt::Answer> answers;
    QString question;
    std::function<void()> meanwhile;
    std::vector<std::pair<rt::Setting, QString>> changed;
};

} // namespace test
