// The calendar, photo and help windows, and the small controls of the library.
#include "data/eg/codes.h"
#include "framework/controls/button.h"
#include "framework/controls/composite.h"
#include "framework/controls/extras.h"
#include "framework/controls/pictures.h"
#include "platform/os/files.h"
#include "support/office/office.h"

#include <QScopeGuard>
#include <QSlider>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// Drives the library's ready-made windows and small controls as a clerk would, by key, button and
// file choice. The windows are run through office and give back an answer; the controls are placed
// by open on a trial screen over two blank rows, and the tests keep pointers to them to look
// inside. Pictures are told apart by width alone, so draw makes plain ones of a given width. A
// file choice has to be set up before the press that asks for it.
struct Item : db::Table {
    Item() : Table("item") {}
    db::Text path{this, "path", 60};
    db::Memo photo{this, "photo"};
};
const Item item;

struct StandardWindows : testing::Test {
    /// A screen over `items` with what `fill` puts on it.
    test::Screen open(const std::function<ui::Items(ui::FormSet&)>& fill) {
        // The maker refers to fill, which lasts only as long as this call. It is used by the
        // office.open below, and a later test registers its own.
        ui::registerScreen("trial", [&](const ui::Opening& opening) {
            auto form = std::make_unique<ui::FormSet>(opening, "試驗");
            form->use(items);
            form->form(fill(*form));
            return form;
        });
        return office.open("trial");
    }
    QString draw(const QString& name, int width) {
        QImage picture(width, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The empty file is written first to get its path; save then replaces it and takes the
        // picture format from the suffix.
        picture.save(office.write(name, {}));
        return office.path(name);
    }

    // Declared before office and therefore destroyed after it, as the screens opened there work on
    // these rows.
    db::Buffer items{item, {db::Row(item), db::Row(item)}};
    test::Office office;
};

TEST_F(StandardWindows, TheCalendarIsWorkedByKeyboard) {
    office.setToday({2024, 6, 15});
    const auto picked = [&](db::Arguments arguments, std::vector<int> keys) {
        return office.run("zqcalendar", std::move(arguments), [&](test::Screen calendar) {
            for (const int key : keys)
                calendar.key(key);
        });
    };
    // Right goes from 31 January to 1 February, Down a week on to the 8th, and PageDown a month on
    // to 8 March.
    EXPECT_EQ(picked({QDate(2024, 1, 31)}, {Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Return}),
              "2024-03-08");
    EXPECT_EQ(picked({QDate()}, {Qt::Key_Return}), "2024-06-15");
    EXPECT_FALSE(picked({QDate()}, {Qt::Key_Right, Qt::Key_Escape}));
    // With true as the second argument Return picks nothing, so Escape is needed to end the window
    // and there is no answer.
    EXPECT_FALSE(picked({QDate(), true}, {Qt::Key_Return, Qt::Key_Escape}));
}

TEST_F(StandardWindows, ThePhotoWindowAnswersThePathThatItShows) {
    const QString other = draw("b.jpg", 20);
    draw("pictures/a.jpg", 30);
    // The path differs from the file in case and in its separator, and the picture must be found
    // all the same.
    const auto answer = office.run("showphoto", {"PICTURES\\a.jpg", 1}, [&](test::Screen window) {
        const auto& frame = static_cast<ui::PictureFrame&>(*window.form().findChild<QFrame*>("Image1"));
        EXPECT_EQ(frame.image().width(), 30);
        office.whenChoosing(other);
        window.press("選擇");
        EXPECT_EQ(frame.image().width(), 20);
        window.press("確定");
    });
    EXPECT_EQ(answer, other);
}

TEST_F(StandardWindows, HelpOpensOnItsTopicOrElseOnTheFirst) {
    // The first topic exists; CH99 does not and falls back to the opening page. The first line of
    // the text is the title.
    for (const auto& [topic, title] : {std::pair{"ch08", "代碼表與片語"}, {"CH99", "開始使用"}})
        office.run("helpzq", {topic}, [title = title](test::Screen help) {
            EXPECT_EQ(help.form().findChild<QTextBrowser*>()->toPlainText().section('\n', 0, 0), title);
            help.key(Qt::Key_Escape);
        });
}

TEST_F(StandardWindows, PicturesFollowTheRowAndAreChosenOnlyWhileEditing) {
    ui::ImageField* image = nullptr;
    ui::PhotoField* photo = nullptr;
    auto screen = open([&](ui::FormSet& form) {
        return ui::Items{*(image = &ui::getimage(form, item.path)), *(photo = &ui::getphoto(form, item.photo))};
    });
    EXPECT_FALSE(screen.allows("請選一張圖形檔:") || screen.allows("新增"));

    screen.form().setMode(ui::Mode::Edit);
    office.whenChoosing(draw("a.jpg", 30));
    screen.press("請選一張圖形檔:");
    const QString bitmap = draw("b.bmp", 40);
    office.whenChoosing(bitmap);
    screen.press("新增");
    // The photo's file is gone before the rows are revisited, so the width of 40 below can come
    // only from what the row itself holds. The other field stores just a path, and its file stays.
    QFile::remove(bitmap);
    EXPECT_EQ(items[item.path], office.path("a.jpg"));

    // The blank row comes first, so that the pictures of row 0 have to be loaded again and are not
    // merely left over.
    for (const auto& [row, widths] : {std::pair{1, QPoint(0, 0)}, {0, QPoint(30, 40)}}) {
        items.setCurrentIndex(row);
        QCoreApplication::processEvents();
        EXPECT_EQ(QPoint(image->frame.image().width(), photo->frame.image().width()), widths);
    }

    // The file name alone has 64 characters and the field takes 60. A shortened path would point
    // to no file, so the old picture stays.
    office.whenChoosing(draw(QString(60, 'x') + ".jpg", 50));
    screen.press("請選一張圖形檔:");
    EXPECT_EQ(office.messages().size(), 1) << "a path that would be cut is refused";
    EXPECT_EQ(image->frame.image().width(), 30);
}

TEST_F(StandardWindows, BlocksAndTheSliderTakeInputOnlyWhileEditing) {
    ui::Block* keys = nullptr;
    ui::Block* dates = nullptr;
    ui::SliderField* slider = nullptr;
    auto screen = open([&](ui::FormSet& form) {
        keys = &ui::dbfgetkey(form, eg::engunit.unitname, eg::engunit.unitname);
        keys->box(2).picks("seekunit", eg::engunit.unitname);
        return ui::Items{*keys, *(dates = &ui::dbwgetkey(form)), *(slider = &ui::getslider(form)),
                         ui::lbox(form, {"甲", "乙"})};
    });
    // Outside editing the slider's new value does not reach the reading, which stays at 0. The
    // list box may still be moved through, as the Down key shows.
    slider->slider.setValue(3);
    EXPECT_EQ(screen.text("目前刻度"), "0");
    EXPECT_FALSE(screen.allows("Bgetkey1") || screen.allows("Stextbox1"));
    screen.key(Qt::Key_Down);
    EXPECT_EQ(screen.text("lbox1"), "乙");

    screen.form().setMode(ui::Mode::Edit);
    slider->slider.setValue(4);
    EXPECT_EQ(screen.text("目前刻度"), "4");
    // The first box takes any text, while the second looks its entry up among the units and
    // refuses 無.
    screen.type("Bgetkey1", "任意").type("無\n");
    EXPECT_EQ(office.messages(), Said{"此資料不在檔內"});
    // Delete clears the refused entry. Dates are typed with the year counted from 1911, so 1130104
    // is 4 January 2024.
    screen.key(Qt::Key_Delete).type("\n1130101\n1130102\n1130104\n");
    EXPECT_EQ(dates->box(4).date(), QDate(2024, 1, 4)) << "the third box is hidden";
}

TEST_F(StandardWindows, TheMailButtonReportsAMissingMailClient) {
    const QByteArray path = qgetenv("PATH");
    // Puts the path back however the test ends, as the environment is shared by the whole process.
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    // Only the office's own folder is searched, so no mail program is found until the script below
    // is put there. That script does nothing and succeeds, which is enough for the button to
    // report success.
    qputenv("PATH", office.path().toLocal8Bit());
    auto screen = open([](ui::FormSet& form) {
        return ui::Items{ui::msmail(form, [] { return ui::Mail{" wang@example.com ", "報價", "您好"}; })};
    });
    screen.press("傳郵件");
    EXPECT_THAT(office.messages(), testing::ElementsAre(testing::Ne("傳送完成!")));

    QFile::setPermissions(office.write("xdg-email", "#!/bin/sh\n"), QFile::ReadOwner | QFile::ExeOwner);
    screen.press("傳郵件");
    EXPECT_EQ(office.messages(), Said{"傳送完成!"});
}

TEST_F(StandardWindows, AButtonHiddenBeforeItsPictureFindsThePictureWhenShown) {
    ui::Button* hidden = nullptr;
    ui::Button* shown = nullptr;
    auto screen = open([&](ui::FormSet& form) {
        hidden = &form.button({}, [] {}).named("hidden").shownIf(false).picture("zqsave");
        shown = &form.button({}, [] {}).named("shown").picture("zqsave");
        return ui::Items{*hidden, *shown};
    });
    const auto pictureOf = [](const ui::Button& button) { return qobject_cast<QToolButton*>(button.editor())->icon(); };
    // Stops the test if the visible button has no picture. Two null icons have the same cache key,
    // so the comparison below would otherwise prove nothing.
    ASSERT_FALSE(pictureOf(*shown).isNull());
    EXPECT_TRUE(pictureOf(*hidden).isNull());

    hidden->show();
    EXPECT_EQ(pictureOf(*hidden).cacheKey(), pictureOf(*shown).cacheKey());
    EXPECT_EQ(hidden->editor()->size(), shown->editor()->size());
}

} // namespace
