/*
 * Makes a PDF or a JPEG of a document's pages in memory. The PDF is painted page by page through
 * QPdfWriter, and withPasswords sends the finished bytes through libqpdf; the JPEG is one page
 * drawn as an image. Failures become Error.
 */
#include "platform/report/outputs.h"

#include "platform/os/library.h"
#include "platform/report/painter.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QScopeGuard>

#include <qpdf/qpdf-c.h>

namespace report {
namespace {

constexpr os::Library libqpdf{"qpdf", QPDF_INTERFACE_VERSION};
QUENTREL_IMPORT(libqpdf, qpdf_cleanup);
QUENTREL_IMPORT(libqpdf, qpdf_get_buffer);
QUENTREL_IMPORT(libqpdf, qpdf_get_buffer_length);
QUENTREL_IMPORT(libqpdf, qpdf_get_error);
QUENTREL_IMPORT(libqpdf, qpdf_get_error_full_text);
QUENTREL_IMPORT(libqpdf, qpdf_init);
QUENTREL_IMPORT(libqpdf, qpdf_init_write_memory);
QUENTREL_IMPORT(libqpdf, qpdf_read_memory);
QUENTREL_IMPORT(libqpdf, qpdf_set_r6_encryption_parameters2);
QUENTREL_IMPORT(libqpdf, qpdf_write);

} // namespace

QByteArray toPdf(const Document& document, PageRange range, const Progress& progress) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(document.title);
    writer.setCreator("Quentrel");
    // Has to precede paintPages, as the first page begins together with the painter.
    writer.setPageLayout(pageLayoutOf(document.paper));
    if (!paintPages(writer, document.select(range), 1, progress))
        throw Error("無法產生 PDF");
    return buffer.data();
}

QByteArray withPasswords(const QByteArray& pdf, const QString& userPassword, const QString& ownerPassword) {
    qpdf_data file = qpdf_init();
    // Runs on a throw from check too, after the error text has been copied into the message.
    const auto cleanUp = qScopeGuard([&] { qpdf_cleanup(&file); });
    const auto check = [&](QPDF_ERROR_CODE result) {
        // The result is a set of bits, so a warning alone passes.
        if (result & QPDF_ERRORS)
            throw Error(QString("無法為 PDF 加上密碼\n") + qpdf_get_error_full_text(file, qpdf_get_error(file)));
    };
    check(qpdf_read_memory(file, "report", pdf.constData(), pdf.size(), nullptr));
    check(qpdf_init_write_memory(file));
    // A blank owner password would open the file to anyone, whatever the user password.
    const QString& owner = ownerPassword.isEmpty() ? userPassword : ownerPassword;
    // Belongs between qpdf_init_write_memory, which sets up the writer, and qpdf_write. The
    // permissions are all granted, so the user password restricts opening and nothing else.
    qpdf_set_r6_encryption_parameters2(file, qUtf8Printable(userPassword), qUtf8Printable(owner), true, true, true,
                                       true, true, true, qpdf_r3p_full, true);
    check(qpdf_write(file));
    // The buffer belongs to the handle; the bytes are copied here before cleanUp releases it.
    return {reinterpret_cast<const char*>(qpdf_get_buffer(file)), static_cast<qsizetype>(qpdf_get_buffer_length(file))};
}

QByteArray toJpeg(const Document& document, int page, int quality) {
    constexpr int dotsPerInch = 200;
    QBuffer buffer;
    // At 200 dots per inch a sheet of 210 x 297 mm becomes 1654 x 2339 pixels.
    if (!pageImage(document.select({page, page}).front(), document.paper, dotsPerInch).save(&buffer, "JPG", quality))
        throw Error("無法產生 JPG 圖檔");
    return buffer.data();
}

} // namespace report
