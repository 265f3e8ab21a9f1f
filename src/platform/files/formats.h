// The parsers behind sheet.h, on contents in memory, and what they share. All throw Error, without a file's name.
#pragma once

#include "platform/files/sheet.h"

#include <QtEndian>

#include <functional>
#include <optional>

namespace files {

/// UTF-8 when it has a byte-order mark or is valid as such, else Big5.
QString decodeText(QByteArrayView bytes);
Sheet parseCsv(QStringView text);
Sheet parseFixedColumns(QStringView text, const std::vector<Span>& columns, int lineWidth);

/// A stream at the top of a compound file, which is the container of an .xls file. Nothing when it has none so named.
std::optional<QByteArray> compoundStream(QByteArrayView file, QStringView name);
bool isCompoundFile(QByteArrayView file);
Sheet parseXlsRecords(QByteArrayView stream);
Sheet parseXls(QByteArrayView file);

/// Gives a file within the archive that an .xlsx file is, by its path there.
using Archive = std::function<QByteArray(const QString& path)>;
bool isZipArchive(QByteArrayView file);
Sheet parseXlsx(const Archive& archive);
Sheet parseXlsx(QByteArrayView file);

/// To 15 significant digits, which takes away the noise of binary fractions.
Cell numberCell(double value);
Cell truthCell(bool value);
/// Throw Error for a row or a count of cells beyond those that sheet.h allows.
void checkRow(qsizetype row);
void checkCells(qsizetype cells);
/// Makes the sheet as long as the cell needs, unless the cell is blank, and counts it into `cells`.
void place(Sheet& sheet, int row, int column, Cell cell, qsizetype& cells);

[[noreturn]] void damaged();
/// The bytes that a file claims to have; it is damaged when it does not.
QByteArrayView slice(QByteArrayView bytes, qint64 at, qint64 length);
template <class Number>
Number littleEndian(QByteArrayView bytes, qint64 at) {
    return qFromLittleEndian<Number>(slice(bytes, at, sizeof(Number)).data());
}

/// Runs `use`, and puts the file's name into the message of an Error.
template <class Use>
auto naming(const QString& path, Use use) {
    try {
        return use();
    } catch (const Error& error) {
        throw Error(QString("無法使用檔案 %1\n%2").arg(path, error.message()));
    }
}

} // namespace files
