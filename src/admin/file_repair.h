// Mends the header of a .dbf table or its memo file from the file's size. The system's own data is in neither form;
// these serve files that come from outside, and are typed at the service console.
#pragma once

#include <QByteArray>
#include <QString>

namespace admin {

/// The results below 0. The system's own files, and those not named like a table or memo file, may not be opened.
namespace repair {
constexpr int notFound = -2;
constexpr int accessDenied = -5;
constexpr int tooShort = -11;
constexpr int unknownType = -12;
constexpr int badHeaderLength = -13;
constexpr int noRecordLength = -14;

// Of FixTable
constexpr int noFileNamed = -1;
constexpr int notOpened = -2;
constexpr int beyondRepair = -3;
} // namespace repair

/// Corrects the record count. Gives the type byte when it did, and 0 when the count was right.
int UFIXDBF(const QString& path);
/// Corrects the type byte and the record count, and gives the number of repairs. It asks for the file when the path is
/// empty. `keepCopy` first copies goods.dbf to goods.FIX.
int FixTable(QString path, bool keepCopy, bool showNotes);
/// Sets the next free block to the end of the file, and gives 0.
int UFIXFPT(const QString& path);

/// Two bytes, the low one first.
QByteArray Dec2Word(quint16 number);
int Word2Dec(const QByteArray& bytes);
/// The most significant byte first.
QByteArray ToMSBLSB(quint64 number, int byteCount);
quint64 UnMSBLSB(const QByteArray& bytes);

void errHandler(int number, const QString& message, const QString& code, const QString& program, int line);

/// Lets scripts and typed commands call all of the above.
void addRepairOperations();

} // namespace admin
