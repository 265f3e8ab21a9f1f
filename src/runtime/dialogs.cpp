/*
 * Runs Qt's own modal file dialog over the active window and hands back the one path chosen. The
 * three choosers share one dialog type and differ only in what they set on it before asking for
 * its choice.
 */
#include "runtime/dialogs.h"

#include "runtime/workstation.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace rt {
namespace {

struct Chooser : QFileDialog {
    Chooser(const QString& title, const QString& filter, const QString& start, FileMode mode)
        : QFileDialog(QApplication::activeWindow(), title, start.isEmpty() ? programFolder() : start, filter) {
        setOption(DontUseNativeDialog);
        setFileMode(mode);
    }
    // A cancelled dialog gives a null string; `value(0)` gives the same, rather than failing, for
    // an empty selection.
    QString choice() { return exec() == Accepted ? selectedFiles().value(0) : QString(); }
};

// "圖片 (*.jpg *.png)" gives "jpg"; "所有檔案 (*)" matches nothing and gives an empty suffix, so a typed
// name stays as it is.
QString firstExtension(const QString& filter) {
    static const QRegularExpression extension(R"(\*\.(\w+))");
    return extension.match(filter).captured(1);
}

} // namespace

QString chooseFile(const QString& title, const QString& filter, const QString& start, const QString& buttonCaption) {
    Chooser dialog(title, filter, start, QFileDialog::ExistingFile);
    if (!buttonCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, buttonCaption);
    return dialog.choice();
}

QString chooseSaveFile(const QString& title, const QString& filter, const QString& start) {
    Chooser dialog(title, filter, start, QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(firstExtension(filter));
    // Without this, a name typed under the second filter would still get the extension of the
    // first.
    QObject::connect(&dialog, &QFileDialog::filterSelected,
                     [&dialog](const QString& chosen) { dialog.setDefaultSuffix(firstExtension(chosen)); });
    return dialog.choice();
}

QString chooseFolder(const QString& title, const QString& start) {
    Chooser dialog(title, {}, start, QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return dialog.choice();
}

} // namespace rt
