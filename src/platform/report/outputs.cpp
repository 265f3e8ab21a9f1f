#include "platform/report/outputs.h"

#include "platform/report/painter.h"

#include <QBuffer>
#include <QPdfWriter>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace report {

QByteArray toPdf(const Document& document, PageRange range, const Progress& progress) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(document.title);
    writer.setCreator("Quentrel");
    writer.setPageLayout(pageLayoutOf(document.paper));
    if (!paintPages(writer, document.select(range), 1, progress))
        throw Error("無法產生 PDF");
    return buffer.data();
}

QByteArray withPasswords(const QByteArray& pdf, const QString& userPassword, const QString& ownerPassword) {
    try {
        QPDF source;
        source.processMemoryFile("report", pdf.constData(), pdf.size());
        QPDFWriter writer(source);
        writer.setOutputMemory();
        // A blank owner password would open the file to anyone, whatever the user password.
        const QString& owner = ownerPassword.isEmpty() ? userPassword : ownerPassword;
        writer.setR6EncryptionParameters(qUtf8Printable(userPassword), qUtf8Printable(owner), true, true, true, true,
                                         true, true, qpdf_r3p_full, true);
        writer.write();
        const auto written = writer.getBufferSharedPointer();
        return {reinterpret_cast<const char*>(written->getBuffer()), static_cast<qsizetype>(written->getSize())};
    } catch (const std::exception& failure) {
        throw Error(QString("無法為 PDF 加上密碼\n") + failure.what());
    }
}

QByteArray toJpeg(const Document& document, int page, int quality) {
    constexpr int dotsPerInch = 200;
    QBuffer buffer;
    if (!pageImage(document.select({page, page}).front(), document.paper, dotsPerInch).save(&buffer, "JPG", quality))
        throw Error("無法產生 JPG 圖檔");
    return buffer.data();
}

} // namespace report
