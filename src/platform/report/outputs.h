// The files that pages can be turned into. Each is made whole in memory, so that a failure leaves no part of one.
// Every function throws Error.
#pragma once

#include "platform/report/pages.h"

namespace report {

/// With its fonts embedded and its text searchable.
QByteArray toPdf(const Document& document, PageRange range = {}, const Progress& progress = {});
/// The same PDF encrypted. It opens with either password; a blank user password lets anyone read it.
QByteArray withPasswords(const QByteArray& pdf, const QString& userPassword, const QString& ownerPassword);
/// One page in 24-bit colour.
QByteArray toJpeg(const Document& document, int page, int quality);
/// An .xlsx workbook with one continuous sheet: the table's columns are its columns, and numbers are numbers.
QByteArray toWorkbook(const Document& document, PageRange range = {});
QByteArray toRtf(const Document& document, PageRange range = {});
/// One self-contained file, pictures included.
QByteArray toHtml(const Document& document, PageRange range = {});
/// UTF-8 with a byte-order mark, aligned by display width, with a form feed between pages.
QByteArray toText(const Document& document, PageRange range = {});

/// The pages themselves, so that they can be opened again: as XML, and compressed as a page file.
QByteArray toXml(const Document& document, PageRange range = {});
QByteArray toPageFile(const Document& document, PageRange range = {});
Document fromXml(const QByteArray& xml);
Document fromPageFile(const QByteArray& bytes);
/// Reads a file as XML when its extension is .xml, and as a page file otherwise.
Document openStored(const QString& path);

} // namespace report
