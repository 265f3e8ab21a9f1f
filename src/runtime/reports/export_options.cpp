/*
 * Asks the user how a report should be written to a file and hands the answers back as a new
 * ExportOptions. The modal dialog is filled from the options given and read once it has been
 * accepted. The format is shown but cannot be changed, so cTarget comes back as it went in. An
 * empty cOutputFile in the result means that nothing is to be written.
 */
#include "runtime/reports/export_options.h"

#include "runtime/reports/range_box.h"
#include "runtime/settings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QRadioButton>

namespace rt {
namespace {

template <class Widget>
Widget* named(const char* name, Widget* widget) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

ExportOptions frmoptions(const ExportOptions& options, const QString& hint, QWidget* parent) {
    // Must keep the order of the captions added to Combo1, because the index found here picks the
    // caption: PDF is 2 in both. An unknown code gives -1 and leaves the box blank.
    static const QStringList codes{"XLS", "HTML", "PDF", "DOC", "XFF", "XML", "TXT", "TIF", "JPG"};
    QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setObjectName("frmoptions");
    dialog.setWindowTitle(tr("轉檔處理視窗", "File conversion window"));

    auto* format = named("Combo1", new QComboBox);
    format->addItems(QString("Excel,HTML,PDF,Word,XFF File,XML File,TXT,TIF,JPG").split(','));
    format->setCurrentIndex(static_cast<int>(codes.indexOf(options.cTarget)));
    format->setEnabled(false);
    // Backslashes are turned so that the folder is dropped on any platform: C:\out\list.v2.xls
    // gives list.v2, shown as list.v2.PDF for the target PDF.
    const QString stem = QFileInfo(QString(options.cOutputFile).replace('\\', '/')).completeBaseName();
    auto* file = named("Text2", new QLineEdit(stem + '.' + options.cTarget));
    auto* all = new QRadioButton("全部");
    auto* some = new QRadioButton("頁次:");
    auto* range = named("Text1", new RangeBox(3));
    range->setText(options.cPagescope);
    range->setEnabled(false);
    // Connected before either button is checked, so that a scope given by the caller also enables
    // the box.
    QObject::connect(some, &QRadioButton::toggled, range, [range](bool chosen) {
        range->setEnabled(chosen);
        if (chosen)
            range->setFocus();
    });
    auto* advice = named("Label4", new QLabel(hint));
    advice->setWordWrap(true);
    auto* write = named("Command1", new QPushButton(tr("產生檔案(&G)", "&Generated file")));
    auto* cancel = named("Command2", new QPushButton(tr("取   消(&C)", "&Canceled")));
    write->setDefault(true);
    QObject::connect(write, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(write);
    buttons->addWidget(cancel);
    auto* form = new QFormLayout(&dialog);
    form->addRow(named("Label2", new QLabel(tr("檔案格式:", "Format:"))), format);
    form->addRow(named("Label3", new QLabel(tr("檔案名稱:", "File Name:"))), file);
    form->addRow(all);
    form->addRow(some, range);
    form->addRow(QString(), named("Label1", new QLabel("請輸入頁次範圍,且以一分開(如 5-9)")));
    form->addRow(advice);
    form->addRow(buttons);
    advice->setMinimumWidth(dialog.fontMetrics().height() * 20);
    (options.cPagescope.isEmpty() ? all : some)->setChecked(true);
    file->setFocus();
    // Selects the stem alone, so that typing replaces the name and keeps the extension.
    file->setSelection(0, static_cast<int>(stem.size()));

    if (dialog.exec() != QDialog::Accepted)
        return {options.cTarget, options.cPagescope, {}};
    return {options.cTarget, all->isChecked() ? QString() : range->scope(), file->text().trimmed()};
}

} // namespace rt
