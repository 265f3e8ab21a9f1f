// A run of the program for one test: a temporary program folder, empty data, and a user who reads every message.
#pragma once

#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/workstation.h"
#include "support/testing.h"

#include <deque>

using Said = QStringList;

namespace test {

class TemporaryData;

/// Starts the run with the shipped settings, and ends it. A message that the test has not read by then fails it, and
/// so does an answer that was never asked for.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    /// Ends the run and starts another in the same folder; settings that were not saved are gone.
    void restart();
    /// Sets the workstation's clock, where it then stands still, and the working date.
    void setToday(QDate date, QTime time = {9, 30});

    QString path(const QString& relative = {}) const;
    /// Makes the folders that it needs, and gives the file's path.
    QString write(const QString& relative, const QByteArray& contents) const;
    QByteArray read(const QString& relative) const;

    db::Database& data() const { return rt::database(); }
    /// Stores the rows in one transaction.
    void store(const db::Rows& rows) const;
    void store(const db::Row& row) const { store(db::Rows{row}); }

    /// The texts shown since the last call, without the passing notes.
    Said messages();
    /// The same with their kinds and titles.
    std::vector<rt::Message> takeMessages();
    /// The passing notes (kind C) since the last call. They need not be read.
    Said notes();
    /// For the next message that offers a choice. Without one, the answer is OK or No; else Cancel or Abort.
    void answer(rt::Answer answer);
    /// Runs while each box stands, before its answer: a user who takes time to read it.
    std::function<void()> reading;

private:
    rt::Answer record(const rt::Message& message);

    std::unique_ptr<TemporaryData> m_data;
    std::optional<QDateTime> m_time;
    std::vector<rt::Message> m_messages;
    Said m_notes;
    std::deque<rt::Answer> m_answers;
};

/// Whether a listed row drops the blanks at its ends, or keeps them so that each text shows which field it stands in.
enum class Ends { Trimmed, Kept };
/// Each row as the texts of those fields with a blank between each two.
QStringList listed(const db::Rows& rows, const db::Columns& fields, Ends ends = Ends::Trimmed);
/// The same of every stored row of the fields' table, in stored order.
QStringList stored(const db::Columns& fields);

} // namespace test
