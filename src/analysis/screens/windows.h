// The print screens whose site script sets properties of their own.
#pragma once

#include "analysis/totals.h"
#include "framework/families/print.h"

namespace analysis {

/// pengtot: `ptempcomma` writes the figures of the sheet with thousands separators.
class CostWindow : public ui::PrintWindow {
    Q_OBJECT
    Q_PROPERTY(bool ptempcomma MEMBER m_commas)

public:
    using PrintWindow::PrintWindow;

private:
    bool m_commas = false;
};

/// ptcontexl: the 18 category names, which its site script sets when it opens.
class TotalsWindow : public ui::PrintWindow {
    Q_OBJECT
    Q_PROPERTY(QString ptkind11 MEMBER m_ptkind11)
    Q_PROPERTY(QString ptkind21 MEMBER m_ptkind21)
    Q_PROPERTY(QString ptkind22 MEMBER m_ptkind22)
    Q_PROPERTY(QString ptkind31 MEMBER m_ptkind31)
    Q_PROPERTY(QString ptkind41 MEMBER m_ptkind41)
    Q_PROPERTY(QString ptkind51 MEMBER m_ptkind51)
    Q_PROPERTY(QString ptkind61 MEMBER m_ptkind61)
    Q_PROPERTY(QString ptkind62 MEMBER m_ptkind62)
    Q_PROPERTY(QString ptkind63 MEMBER m_ptkind63)
    Q_PROPERTY(QString ptkind64 MEMBER m_ptkind64)
    Q_PROPERTY(QString ptkind71 MEMBER m_ptkind71)
    Q_PROPERTY(QString ptkind72 MEMBER m_ptkind72)
    Q_PROPERTY(QString ptkind73 MEMBER m_ptkind73)
    Q_PROPERTY(QString ptkind74 MEMBER m_ptkind74)
    Q_PROPERTY(QString ptkind81 MEMBER m_ptkind81)
    Q_PROPERTY(QString ptkind82 MEMBER m_ptkind82)
    Q_PROPERTY(QString ptkind83 MEMBER m_ptkind83)
    Q_PROPERTY(QString ptkind91 MEMBER m_ptkind91)

public:
    using PrintWindow::PrintWindow;

    CategoryColumns columns() const;

private:
    QString m_ptkind11, m_ptkind21, m_ptkind22, m_ptkind31, m_ptkind41, m_ptkind51, m_ptkind61, m_ptkind62, m_ptkind63,
        m_ptkind64, m_ptkind71, m_ptkind72, m_ptkind73, m_ptkind74, m_ptkind81, m_ptkind82, m_ptkind83, m_ptkind91;
};

} // namespace analysis
