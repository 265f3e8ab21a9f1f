/*
 * Runs the program's runtime on a temporary folder and stands in for its user. Start-up gets its
 * folder and clock from here, and what reaches the installed message handler is filed by record(),
 * which also picks the answer. Reading messages or notes empties their store, so the destructor
 * can hold the messages still left against the test.
 */
#include "support/folder/folder.h"

#include "platform/os/files.h"
#include "support/data/temporary_data.h"

namespace test {

ProgramFolder::ProgramFolder() : m_data(std::make_unique<TemporaryData>()) {
    write("quentrel.ini", "[database]\nurl=" + (onPostgres() ? m_data->location().address.toUtf8() : "") + '\n');
    // Installed before the start, so that messages shown while starting are recorded too. The
    // handler holds `this`, so the destructor replaces it, but after the shutdown, which may still
    // call it.
    rt::setMessageHandler([this](const rt::Message& message) { return record(message); });
    restart();
}

ProgramFolder::~ProgramFolder() {
    EXPECT_EQ(messages(), Said{}) << "messages that the test did not expect";
    EXPECT_EQ(m_answers.size(), 0u) << "answers to questions that were never asked";
    rt::init(rt::Load::Shutdown);
    rt::setMessageHandler({});
}

void ProgramFolder::restart() {
    // Looks at m_time on each call, so setToday() takes effect without a restart, and a time once
    // set outlasts one.
    const auto clock = [this] { return m_time.value_or(QDateTime::currentDateTime()); };
    rt::init(rt::Load::StartUp, {.folder = path(), .clock = clock});
}

void ProgramFolder::setToday(QDate date, QTime time) {
    m_time = QDateTime(date, time);
    rt::init(rt::Load::Workspace);
}

QString ProgramFolder::path(const QString& relative) const {
    return QDir::cleanPath(QDir(m_data->folder()).filePath(relative));
}

QString ProgramFolder::write(const QString& relative, const QByteArray& contents) const {
    os::makeFolder(QFileInfo(path(relative)).path());
    os::writeFile(path(relative), contents);
    return path(relative);
}

QByteArray ProgramFolder::read(const QString& relative) const {
    return os::readFile(path(relative));
}

void ProgramFolder::store(const db::Rows& rows) const {
    db::Transaction transaction(data());
    for (const db::Row& row : rows)
        transaction.insert(row);
    transaction.commit();
}

Said ProgramFolder::messages() {
    Said texts;
    for (const rt::Message& message : takeMessages())
        texts << message.text;
    return texts;
}

std::vector<rt::Message> ProgramFolder::takeMessages() {
    return std::exchange(m_messages, {});
}

Said ProgramFolder::notes() {
    return std::exchange(m_notes, {});
}

void ProgramFolder::answer(rt::Answer answer) {
    m_answers.push_back(answer);
}

rt::Answer ProgramFolder::record(const rt::Message& message) {
    using enum rt::Answer;
    if (message.kind == 'C')
        m_notes << message.text;
    else
        m_messages.push_back(message);
    // Comes before the answer is chosen, so the callback can still queue one for this very
    // message.
    if (reading && message.kind != 'C')
        reading();

    // Just these kinds use up a queued answer: with Cancel queued, a message of another kind gets
    // None or Ok, and the next 'Y' gets Cancel.
    static const std::map<char, rt::Answer> choices{{'X', Ok}, {'Y', No}, {'Z', No}, {'R', Cancel}, {'I', Abort}};
    if (!choices.contains(message.kind))
        return message.isNote() ? None : Ok;
    if (m_answers.empty())
        return choices.at(message.kind);
    const rt::Answer queued = m_answers.front();
    m_answers.pop_front();
    return queued;
}

QStringList listed(const db::Rows& rows, const db::Columns& fields, Ends ends) {
    QStringList lines;
    for (const db::Row& row : rows) {
        QStringList values;
        for (const db::Column& field : fields)
            values << row.value(field).toString();
        const QString line = values.join(u' ');
        // Trims the ends of the joined line alone: "", "A", "", "B" gives "A  B", where two blanks
        // still mark the empty field.
        lines << (ends == Ends::Trimmed ? line.trimmed() : line);
    }
    return lines;
}

QStringList stored(const db::Columns& fields) {
    // The first field names the table for all of them, so `fields` must not be empty.
    return listed(rt::database().rows(db::from(fields.front().get().table())), fields);
}

} // namespace test
