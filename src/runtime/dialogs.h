// The questions for a file or a folder. Each answers an empty text when the user cancels.
#pragma once

#include <QString>

namespace rt {

/// `filter` is in Qt's form: "圖片 (*.jpg *.png);;所有檔案 (*)". `start` is a folder or a proposed file.
QString chooseFile(const QString& title, const QString& filter = {}, const QString& start = {},
                   const QString& buttonCaption = {});
/// A name typed without an extension gets the first one of the filter.
QString chooseSaveFile(const QString& title, const QString& filter = {}, const QString& start = {});
QString chooseFolder(const QString& title, const QString& start = {});

} // namespace rt
