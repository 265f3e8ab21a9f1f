/*
 * Runs scripts against a small tree of real widgets and checks what they can reach, how their
 * errors are reported, when they are stopped and how values cross. The fixture hands the form to
 * the engine as `ooKey`; the tests then run source text and look at the widgets or at the returned
 * value. Functions added with `define` stand for the host, and the timing tests use them to divide
 * time among the host, the script's own work and the user. Syntax checking is tested without an
 * engine.
 */
#include "platform/script/engine.h"
#include "support/testing.h"

#include <thread>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

script::Failure failureOf(script::Engine& engine, const QString& source) {
    try {
        engine.run(source, "prg\\測試.js");
    } catch (const script::Failure& failure) {
        return failure;
    }
    // The line -1 marks a run that did not fail, so a test expecting a reason sees "no failure"
    // instead.
    return {{}, -1, "no failure"};
}

struct Scripted : testing::Test {
    Scripted() {
        field->setObjectName("fgetkey1");
        label->setObjectName("Label1");
        box->setObjectName("Text1");
        engine.set("ooKey", QVariant::fromValue(&form));
    }
    QWidget form;
    // An unnamed widget lies between the form and the field, so finding it by name has to look
    // deeper than the direct children.
    QWidget* field = new QWidget(new QWidget(&form));
    QLabel* label = new QLabel("估價單號", field);
    QLineEdit* box = new QLineEdit(field);
    // Declared last and so destroyed first, while the form it was given still exists. The form
    // then deletes the widgets below it.
    script::Engine engine;
};

} // namespace

TEST_F(Scripted, ReachesPropertiesMethodsAndDescendantsInAnyCase) {
    form.setProperty("pcondflag", 2);
    // slice(2) leaves 單號 of the label's text. The strict !== turns the box off only if the
    // property arrives as the number 2; as the text "2" it would differ and leave the box enabled.
    engine.run(R"(ooKey.FGETKEY1.label1.Text = "報價" + ooKey.Label1.text.slice(2);
                  ooKey.text1.settext("Q1");
                  ooKey.text1.enabled = ooKey.PCondFlag !== 2;
                  ooKey.pcondflag = 3;)",
               "test");
    EXPECT_EQ(label->text(), "報價單號");
    EXPECT_EQ(box->text(), "Q1");
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(form.property("pcondflag").toInt(), 3);
    EXPECT_EQ(engine.run("ooKey.label1", "test").value<QObject*>(), label);
}

TEST_F(Scripted, AnErrorNamesFileAndLine) {
    engine.define("refuse", [](const script::Arguments&) -> QVariant { throw Error("不可以"); });
    const std::pair<const char*, const char*> cases[] = {
        {"var = 1", "SyntaxError"},
        {"nosuch()", "ReferenceError"},
        {"throw '自訂'", "自訂"},
        {"refuse()", "不可以"},
        {"ooKey.nosuch.text = 'x'", "TypeError"},
        {"ooKey.label1.captoin = 'x'", "Label1 沒有屬性 captoin"},
        {"ooKey.label1.hasSelectedText = true", "不能設為"},
        {"ooKey.text1.setText()", "參數不符"},
    };
    for (const auto& [statement, reason] : cases) {
        const std::string message = failureOf(engine, QString("// one\nvar two;\n") + statement).what();
        EXPECT_THAT(message, testing::StartsWith("prg\\測試.js:3: ")) << statement;
        EXPECT_THAT(message, HasSubstr(reason));
    }
    EXPECT_THAT(failureOf(engine, "(function again() { again(); })()").what(), HasSubstr("RangeError"));
    // An Error thrown by the host becomes an ordinary script exception, which the script may catch
    // and read.
    EXPECT_EQ(engine.run("try { refuse() } catch (error) { error.message }", "test").toString(), "不可以");
}

TEST_F(Scripted, HasNoWayOutAndOwnsNothing) {
    // typeof gives "undefined" for an unknown name without throwing, so the same check serves
    // globals and members of the form.
    for (const char* name : {"Qt", "XMLHttpRequest", "require", "bridge", "ooKey.destroy", "ooKey.deleteLater"})
        EXPECT_EQ(engine.run(QString("typeof ") + name, "test").toString(), "undefined") << name;

    engine.run("var kept = ooKey.label1", "test");
    // Deleting the label also takes it out of its parent, so it is not deleted twice. The script
    // still holds its reference and must get an error instead of touching freed memory.
    delete label;
    EXPECT_EQ(failureOf(engine, "kept.text").reason, "物件已不存在");
}

TEST_F(Scripted, OneThatNeverEndsIsInterrupted) {
    engine.define("idle", [](const script::Arguments&) { return std::this_thread::sleep_for(5ms), QVariant(); });
    engine.setTimeLimit(50ms);
    // The three loops spend their time in the script, in short calls to the host, and inside a try
    // block that would swallow an ordinary exception. The interruption must get through in each
    // case.
    for (const char* source : {"for (;;);", "for (;;) idle();", "for (;;) try { for (;;); } catch (error) {}"})
        EXPECT_EQ(failureOf(engine, source).reason, "程式執行過久,已被中斷") << source;

    engine.setTimeLimit(script::Engine::defaultTimeLimit);
    // The interruption must not stick to the engine: the next run works normally.
    EXPECT_EQ(engine.run("1 + 1", "test").toInt(), 2);
}

TEST_F(Scripted, MayWaitForTheUserBeyondItsTime) {
    engine.define("ask", [](const script::Arguments&) { return std::this_thread::sleep_for(1200ms), QVariant(6); });
    engine.setTimeLimit(1s);
    // The call alone takes 1200 ms of a limit of 1 s. The loop after it gives the engine the
    // chance to stop the script if that wait had been counted in full.
    EXPECT_EQ(engine.run("var answer = ask(); for (var i = 0; i < 100000; ++i); answer", "test").toInt(), 6);
}

TEST_F(Scripted, WorkOfItsOwnWithinACallCountsAndIsStoppedWithIt) {
    // Waits `host` ms on the host's behalf, then up to `own` ms on the script's; tells whether it was stopped.
    bool stopped = false;
    engine.define("wait", [&stopped](const script::Arguments& given) {
        std::this_thread::sleep_for(std::chrono::milliseconds(given.integer(0)));
        // From here the time counts as the script's; the sleep above belongs to the host. The loop
        // must ask the token itself, as nothing breaks into C++ code from outside.
        const script::OwnWork own;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(given.integer(1));
        while (!own.token().stop_requested() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
        return QVariant(stopped = own.token().stop_requested());
    });
    engine.setTimeLimit(800ms); // a call's own time counts up to 100 ms
    // About 1500 ms pass, but at most 500 count: 100 for the first call, 200 for the second and
    // 100 + 100 for the third. Each call returns false, so || goes on to the next.
    EXPECT_FALSE(engine.run("wait(600, 0) || wait(0, 200) || wait(600, 100)", "test").toBool());
    // At most 300 ms have been counted when the long work starts, so it is stopped long before its
    // 5000 ms are over.
    EXPECT_EQ(failureOf(engine, "wait(0, 200); wait(600, 5000);").reason, "程式執行過久,已被中斷");
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(script::OwnWork().token().stop_possible()); // outside a script
}

TEST_F(Scripted, TheUsersTurnDoesNotCountEvenWithinItsOwnWork) {
    // Within work of the script's own, the user answers a box after `reading` ms, and the box starts up to `own` ms of
    // work; tells whether it was stopped.
    bool stopped = false;
    engine.define("box", [&stopped](const script::Arguments& given) {
        const script::OwnWork own;
        {
            // Suspends the count although `own` is still open around it. The inner braces end the
            // turn before that outer work ends.
            const script::UsersTurn turn;
            std::this_thread::sleep_for(std::chrono::milliseconds(given.integer(0)));
            // Work begun while the user's turn is still open counts again, so a box cannot be used
            // to run without a limit.
            const script::OwnWork fromTheBox;
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(given.integer(1));
            while (!fromTheBox.token().stop_requested() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(5ms);
            stopped = fromTheBox.token().stop_requested();
        }
        return QVariant(stopped);
    });
    engine.setTimeLimit(500ms);
    // The two boxes are read for 2400 ms in all against a limit of 500 ms; about 100 ms of work is
    // what counts.
    EXPECT_FALSE(engine.run("box(1200, 0) || box(1200, 100)", "test").toBool());
    EXPECT_EQ(failureOf(engine, "box(0, 5000)").reason, "程式執行過久,已被中斷");
    EXPECT_TRUE(stopped);
}

TEST_F(Scripted, ValuesCrossAsTheyAre) {
    const Value values[] = {
        "配管", 0.1_d, -123456789012.34_d, 7, true, QDate(2024, 2, 29), QDateTime({2024, 2, 29}, {8, 5})};
    for (const Value& value : values) {
        engine.set("given", script::toVariant(value));
        EXPECT_EQ(script::toValue(engine.get("given")), value);
    }
    // Script numbers are binary, so 0.1 + 0.2 comes out slightly above 0.3 and is rounded before
    // comparing. Infinity, from 1 / 0, has no decimal value and is refused.
    EXPECT_EQ(script::toValue(engine.run("0.1 + 0.2", "test")).number().rounded(4), 0.3_d);
    EXPECT_THROW(script::toValue(engine.run("1 / 0", "test")), Error);
}

TEST(ScriptSyntax, IsCheckedWithoutRunningAnything) {
    // An empty result means the syntax is right. Run for real, this source would fail on the
    // unknown name, so passing shows that nothing was executed.
    EXPECT_FALSE(script::checkSyntax("for (;;) nosuch();", "a.js"));
    EXPECT_EQ(script::checkSyntax("var a;\nif (a {\n}", "a.js").value().line, 2);
}
