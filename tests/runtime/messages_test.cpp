/*
 * Checks how the program speaks to its user: message boxes, passing notes, the kind letter that
 * opens a message text, and the log of operations, along with a few helpers for windows and keys.
 * Tests built on the Messages fixture set the answers beforehand and read the messages back as a
 * list, while those of the real box, the notes and the windows drive widgets with key presses. One
 * test reads the program's sources instead of running them. Settings are global, and those that
 * must outlive a restart are saved before it.
 */
#include "runtime/log.h"
#include "runtime/windows.h"
#include "support/folder/folder.h"

#include <QDirIterator>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;
using rt::Answer;
using rt::syszqlog;

namespace {

struct Messages : testing::Test, test::ProgramFolder {};

/// Shows the real box, presses a key in it, and tells what it showed.
std::pair<Said, Answer> pressInBox(const rt::Message& message, Qt::Key key) {
    Said seen;
    // Queued before the box is shown, because show returns only when the box is closed: the timer
    // fires inside the box's own event loop, where the box is the active modal widget. The key has
    // to close the box, or show would go on waiting.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        EXPECT_EQ(box->textFormat(), Qt::PlainText) << "a message may quote <b> as a user typed it";
        seen << box->windowTitle();
        for (const QAbstractButton* button : box->buttons())
            seen << button->text();
        QTest::keyClick(box, key);
    });
    const Answer answer = rt::show(message);
    return {seen, answer};
}

// A note that exists but is hidden counts as none and gives null, so a test can check the pointer
// alone.
QLabel* noteOnScreen() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == "note" && window->isVisible())
            return qobject_cast<QLabel*>(window);
    return nullptr;
}

} // namespace

// The letter may be of either case and is taken off, and the rest is trimmed: "Y 是否繼續 " is shown
// as 是否繼續. An empty text shows nothing and answers None, whereas a text without a known letter
// throws; neither leaves an entry in the list compared at the end.
TEST_F(Messages, TheFirstCharacterIsTheKind) {
    answer(Answer::Yes);
    EXPECT_EQ(rt::msgbox("s存檔完畢"), Answer::Ok);
    EXPECT_EQ(rt::msgbox("Y 是否繼續 "), Answer::Yes);
    EXPECT_EQ(rt::msgbox(""), Answer::None);
    EXPECT_THROW(rt::msgbox("查無資料"), std::logic_error) << "the user would see nothing";
    EXPECT_THROW(rt::show({.kind = 'Q', .text = "查無資料"}), std::logic_error);
    rt::warn("不可");
    // The title follows the language at the moment of showing, so the two warnings, alike but for
    // this setting, have different titles.
    rt::setting::englishTexts.set("!");
    rt::warn("no");

    Said shown;
    for (const rt::Message& message : takeMessages())
        shown << message.title + ':' + message.text;
    EXPECT_EQ(shown, (Said{"訊息視窗:存檔完畢", "選擇視窗:是否繼續", "警示視窗:不可", "Message window:no"}));
}

/// Every text in `src/` that reaches `msgbox` by one of the usual ways begins with its kind letter, and none of those
/// that go to a box of a fixed kind carries one of its own, which would be shown.
TEST(MessageTexts, EveryOneInTheSourcesBeginsWithItsKindLetterWhereAKindIsWanted) {
    const QDir sources(test::sourcePath("src"));
    ASSERT_TRUE(sources.exists());

    // Captures what stands between the quotes and steps over escaped characters, so that \" does
    // not end the literal early.
    const QString literal = R"__("((?:[^"\\]|\\.)*)")__";
    // Takes one literal, or two parted by a comma as in a call of tr with a text for each
    // language. Both patterns below put one group of their own in front, so the literals are
    // groups 2 and 3 in either.
    const QString firstLiterals =
        R"__(\s*(?:rt::tr\(|tr\(|QString\(|u)?\s*)__" + literal + R"__((?:\s*,\s*)__" + literal + ")?";
    // The sinks: msgbox, and what a save, a posting, a query or a print declares for it.
    const QRegularExpression kinded(
        R"__(\b(msgbox|noRows|noHit|noCriterion|noNumber|numberTaken|eraseFailed|nothingFound|refused|failed|)__"
        R"__(NothingToPrint)\s*(?:=|\(|\{))__" +
        firstLiterals);
    const QRegularExpression fixed(R"__(\brt::(inform|warn|warnOkCancel|ask|note)\()__" + firstLiterals);
    // The letter counts as a kind only with a character beyond ASCII right after it: W不可 is
    // caught, while an English text such as Warning is left alone.
    const QRegularExpression kindThenChinese(R"__(^[SWXYZRICDswxyzricd][^\x00-\x7f])__");

    QStringList found;
    int kindedSeen = 0;
    QDirIterator files(sources.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The line number is the count of line ends before the match plus one, so a match in the
        // first line gives 1.
        const auto where = [&](const QRegularExpressionMatch& match) {
            return sources.relativeFilePath(path) + ':' +
                   QString::number(text.left(match.capturedStart()).count('\n') + 1);
        };
        for (const QRegularExpressionMatch& match : kinded.globalMatch(text)) {
            ++kindedSeen;
            // The second literal is often absent, and an empty one needs no letter, as an empty
            // message is not shown.
            for (const int group : {2, 3})
                if (match.hasCaptured(group) && !match.captured(group).isEmpty() && !rt::hasKind(match.captured(group)))
                    found << where(match) + " lacks its kind: " + match.captured(0);
        }
        for (const QRegularExpressionMatch& match : fixed.globalMatch(text))
            for (const int group : {2, 3})
                if (match.hasCaptured(group) && kindThenChinese.match(match.captured(group)).hasMatch())
                    found << where(match) + " would show its kind letter: " + match.captured(0);
    }
    EXPECT_GT(kindedSeen, 10) << "the patterns no longer find the messages";
    EXPECT_EQ(found, QStringList());
}

TEST_F(Messages, OnlyANoteMayShowInsideATransaction) {
    // A box waits for its user and would keep the transaction open all that time, so it throws; a
    // note returns at once and is let through.
    const db::Transaction transaction(data());
    EXPECT_THROW(rt::inform("等等"), std::logic_error);
    rt::note("處理中");
    EXPECT_EQ(notes(), Said{"處理中"});
}

TEST_F(Messages, ALongWaitForTheLockIsToldAndGoesOn) {
    rt::LockWait wait;
    // One message comes from these seven calls: 1s and 9s are too short, 10s is long enough, as
    // the wait for a row below shows, and 60s and 69s do not tell it again. The fall back to 1s is
    // a new wait, again too short. True means that the waiting goes on.
    for (const auto waited : {1s, 9s, 10s, 60s, 69s, 1s, 9s})
        EXPECT_TRUE(wait(waited));
    rt::LockWait{rt::LockWait::For::Row}(10s);
    EXPECT_EQ(messages(), (Said{"目前檔案被鎖定,請重試", "目前記錄被鎖定,請重試"}));
}

TEST(MessageBox, HasChineseButtonsAndTheFirstIsTheDefault) {
    using Outcome = std::pair<Said, Answer>;
    EXPECT_EQ(pressInBox({'Z'}, Qt::Key_Return), (Outcome{{"選擇視窗", "是(&Y)", "否(&N)", "取消"}, Answer::Yes}));
    EXPECT_EQ(pressInBox({'X'}, Qt::Key_Escape), (Outcome{{"警示視窗", "確定", "取消"}, Answer::Cancel}));
    // The fourth value names the default button, so Return now gives No instead of the first
    // button's answer.
    EXPECT_EQ(pressInBox({'Y', "刪除", "確定刪除?", Answer::No}, Qt::Key_Return).second, Answer::No);
    EXPECT_EQ(pressInBox({'Y'}, Qt::Key_Y).second, Answer::Yes);
}

TEST(Note, APassingOneGoesWithTheNextKeyAndAWaitingOneStays) {
    QLineEdit box;
    rt::note("整理中");
    EXPECT_EQ(noteOnScreen()->text(), "整理中");
    QTest::keyClick(&box, 'a');
    EXPECT_FALSE(noteOnScreen());

    // The message of kind D holds msgbox until a key comes, so the key is queued beforehand. That
    // key is used up by the wait, which is why the box ends with ac and not abc; the note itself
    // stays until clearNotes.
    QTimer::singleShot(0, [&] { QTest::keyClick(&box, 'b'); });
    rt::msgbox("D請按任意鍵");
    QTest::keyClick(&box, 'c');
    EXPECT_TRUE(noteOnScreen());
    EXPECT_EQ(box.text(), "ac");
    rt::clearNotes();
    EXPECT_FALSE(noteOnScreen());
}

// Despite its name, isnullobj answers true for a window that is open and false for one not yet
// shown. Window and control names are matched without regard to case, and a control that does not
// exist counts as not enabled.
TEST(Windows, OperationsOnTheOpenOnes) {
    QWidget form;
    form.setProperty("name", "quot");
    auto* box = new QLineEdit("配管", &form);
    box->setObjectName("Text1");
    EXPECT_FALSE(rt::isnullobj("quot.Form1"));
    form.show();
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(rt::isnullobj("QUOT.Form1"));
    EXPECT_TRUE(rt::isSenabled("text1.enabled").toBool());
    EXPECT_FALSE(rt::isSenabled("text2.enabled").toBool());

    // Nothing may be selected beforehand, or the check at the end would pass without the menu. The
    // menu blocks while it is open, hence the queued keys: Up goes to its last entry and Return
    // picks it, which selects the whole text.
    box->deselect();
    QTimer::singleShot(0, [] {
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Return})
            QTest::keyClick(QApplication::activePopupWidget(), key);
    });
    rt::tool_menu_model();
    EXPECT_EQ(box->selectedText(), "配管");
}

TEST(Windows, EnterIsFollowedByTheDownArrowOnlyWhileEditing) {
    QSpinBox box;
    box.setValue(10);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    // Each Down lowers the box by one, so going from 10 to 8 means that two of the four calls were
    // followed by it. The keys take effect only once the events are processed.
    for (const auto& [key, mode] : {std::pair{13, 1}, {13, 2}, {13, 3}, {9, 1}})
        rt::appendkey(key, mode);
    QApplication::processEvents();
    EXPECT_EQ(box.value(), 8);
}

struct OperationLog : Messages {};

TEST_F(OperationLog, IsMadeAndWrittenOnlyWhileItIsOn) {
    rt::insertlog({.caption = "估價單"});
    EXPECT_FALSE(data().hasTable(syszqlog));

    // The setting is saved first so that it is still on after the restart; the day and time are
    // fixed after it, since the row is compared with them.
    rt::setting::logging.set("1");
    rt::saveSettings();
    restart();
    setToday({2024, 6, 15}, {14, 5, 9});
    rt::user().code = "AMY";
    rt::insertlog({"工程估價管理系統估價單處理", "Q00001", " saveBtn", "START", "Q#0", "備註"});
    rt::insertlog({.action = "closebtn", .tableSuffix = "AB"});
    rt::setting::logging.set("0");
    rt::insertlog({});

    const db::Rows rows = data().rows(db::from(syszqlog));
    ASSERT_EQ(rows.size(), 2u);
    // The caption is cut to its first ten characters, and " saveBtn" is trimmed and translated,
    // while closebtn below stays as given. The last value joins 9 characters of date and slash, 3
    // of Q#0 and 8 of the run's id, 20 in all.
    EXPECT_THAT(rows[0].values(), testing::ElementsAre(QDate(2024, 6, 15), "工程估價管理系統估價", "Q00001", "14:05:09",
                                                       "存檔", testing::Ne(Value()), testing::Ne(Value()), "AMY",
                                                       "START", "備註", "20240615/Q#0" + rt::runId().left(8)));
    EXPECT_EQ(rows[1][syszqlog.cmdname], "closebtn");
    EXPECT_EQ(rows[1][syszqlog.transnote], "20240615/" + rt::runId());

    rt::Crtzqlog();
    EXPECT_EQ(data().count(db::from(syszqlog)), 0);
}

TEST_F(OperationLog, OfTheOlderStructureIsReplaced) {
    // A table of the right name but with a single column: a log that looked only for the name
    // would find no rem to write to.
    const db::Table& older = db::Table::adHoc("syszqlog", {{"sysname", db::Type::Text, 20}});
    data().ensureTable(older);
    store(db::Row(older));
    rt::setting::logging.set("1");
    rt::saveSettings();
    restart();
    rt::insertlog({.remark = "新"});
    EXPECT_EQ(data().first(db::from(syszqlog)).value()[syszqlog.rem], "新");
}
