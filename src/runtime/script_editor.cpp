// The modal editor of site scripts.
#include "platform/os/files.h"
#include "runtime/messages.h"
#include "runtime/scripts.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextBlock>

namespace rt {
namespace {

/// Where the site keeps the script: what ships inside the program is never changed.
QString sitePath(const QString& path) {
    const QString resolved = resolvePath(path);
    // A path that begins with ':' is a Qt resource, which cannot be written. Only its file name is
    // kept: ":/prg/list.js" goes to prg/list.js in the program's folder.
    return resolved.startsWith(':') ? programPath("prg/" + QFileInfo(resolved).fileName()) : resolved;
}

// The modified flag of the text document drives everything here: it marks the title, decides
// whether closing asks, and is cleared only by a successful save.
class ScriptEditor : public QDialog {
public:
    explicit ScriptEditor(const QString& path) : QDialog(QApplication::activeWindow()), m_path(path) {
        setObjectName("scripteditor");
        // Qt shows an asterisk in place of "[*]" while the window counts as modified.
        setWindowTitle(path + "[*]");
        resize(860, 580);

        m_text->setObjectName("source");
        m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_text->setTabStopDistance(4 * m_text->fontMetrics().horizontalAdvance(' '));
        // A script that does not exist yet starts empty. The text is loaded before the signals are
        // connected, and loading leaves it unmodified.
        m_text->setPlainText(findFile(path) ? readScript(path) : QString());
        connect(m_text, &QPlainTextEdit::modificationChanged, this, &QWidget::setWindowModified);
        connect(m_text, &QPlainTextEdit::cursorPositionChanged, this, &ScriptEditor::showPosition);
        m_status->setObjectName("status");
        m_status->setTextFormat(Qt::PlainText);
        m_status->setWordWrap(true);
        showPosition();

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(m_status, 1);
        buttons->addWidget(button("checkbtn", rt::tr("檢查語法(&K)", "Chec&k"), [this] { check(); }));
        buttons->addWidget(button("savebtn", rt::tr("存檔(&S)", "&Save"), [this] { save(); }));
        buttons->addWidget(button("closebtn", rt::tr("關閉(&X)", "E&xit"), [this] { reject(); }));
        new QShortcut(QKeySequence::Save, this, [this] { save(); });

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_text);
        layout->addLayout(buttons);
    }

    // Escape and the window's own close button arrive here too, so none of them skips the
    // question. Any answer but yes or no keeps the editor open, and so does a save that fails.
    void reject() override {
        const Answer answer = m_text->document()->isModified()
                                  ? msgbox(rt::tr("Z程式已修改,是否存檔?", "ZThe program has been changed. Save it?"))
                                  : Answer::No;
        if (answer == Answer::No || (answer == Answer::Yes && save()))
            QDialog::reject();
    }

private:
    QPushButton* button(const char* name, const QString& caption, const std::function<void()>& action) {
        auto* made = new QPushButton(caption);
        made->setObjectName(name);
        // Push buttons in a dialog otherwise answer to Enter.
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, [this, action] {
            // The focus returns to the text before the action, so the cursor that a check moves is
            // ready for typing.
            m_text->setFocus();
            action();
        });
        return made;
    }

    /// The line in our words, and then the engine's own about what is wrong there.
    static QString syntaxError(const script::Failure& failure) {
        // Without a line number, only the reason is shown.
        if (failure.line <= 0)
            return rt::tr("語法錯誤：", "Syntax error: ") + failure.reason;
        return rt::tr("第 %1 行語法錯誤：", "Syntax error in line %1: ").arg(failure.line) + failure.reason;
    }

    void showPosition() {
        const QTextCursor cursor = m_text->textCursor();
        m_status->setText(rt::tr("第 %1 行,第 %2 字", "Line %1, column %2")
                              .arg(cursor.blockNumber() + 1)
                              .arg(cursor.positionInBlock() + 1));
    }

    // Moving the cursor makes showPosition overwrite the status line, so the result has to be
    // written last. The engine counts lines from 1 and blocks count from 0.
    void check() {
        const auto failure = script::checkSyntax(m_text->toPlainText(), m_path);
        if (failure && failure->line > 0 && failure->line <= m_text->blockCount())
            m_text->setTextCursor(QTextCursor(m_text->document()->findBlockByNumber(failure->line - 1)));
        m_status->setText(failure ? syntaxError(*failure) : rt::tr("語法正確", "No syntax error"));
    }

    bool save() {
        try {
            os::writeFile(sitePath(m_path), m_text->toPlainText().toUtf8());
        } catch (const Error& error) {
            warn(error.message());
            return false;
        }
        // Not reached when writing failed, so closing will ask again.
        m_text->document()->setModified(false);
        return true;
    }

    QString m_path;
    // Created without a parent; the dialog's layout takes over both widgets in the constructor.
    QPlainTextEdit* m_text = new QPlainTextEdit;
    QLabel* m_status = new QLabel;
};

} // namespace

void editScript(const QString& path) {
    ScriptEditor(path).exec();
}

} // namespace rt
