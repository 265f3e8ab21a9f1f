/*
 * Adds entries that call the editor's slots by name, so single-line and multi-line editors share
 * one path.
 */
#include "framework/form/popup.h"

#include "runtime/settings.h"

#include <QMenu>

namespace ui {

void addEditEntries(QMenu& menu, QWidget* editor) {
    // For null or another kind of widget, all four entries appear disabled.
    const bool holdsText = editor && (editor->inherits("QLineEdit") || editor->inherits("QPlainTextEdit"));
    const bool writable = holdsText && !editor->property("readOnly").toBool();
    const auto add = [&](const QString& caption, const char* slot, bool enabled) {
        // Captured by value, as the action fires after this function returns.
        menu.addAction(caption, [editor, slot] { QMetaObject::invokeMethod(editor, slot); })->setEnabled(enabled);
    };
    add(rt::tr("剪  下", "Cut"), "cut", writable);
    add(rt::tr("複  製", "Copy"), "copy", holdsText);
    add(rt::tr("貼 上", "Paste"), "paste", writable);
    add(rt::tr("全 選", "Select all"), "selectAll", holdsText);
}

} // namespace ui
