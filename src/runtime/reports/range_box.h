// The box into which a range of pages is typed.
#pragma once

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace rt {

/// Takes so many digits, a dash and as many digits again, and nothing else. Either side may be left blank.
class RangeBox : public QLineEdit {
public:
    explicit RangeBox(int digits) {
        const QRegularExpression range(QString("[ 0-9]{0,%1}(-[ 0-9]{0,%1})?").arg(digits));
        setValidator(new QRegularExpressionValidator(range, this));
    }

    /// A lone number is that one page.
    QString scope() const {
        const QString typed = text().trimmed();
        return typed.contains('-') ? typed : typed + '-' + typed;
    }
};

} // namespace rt
