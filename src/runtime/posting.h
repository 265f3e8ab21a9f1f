// The one way to save or delete a document with lines, also one that moves figures in other tables, as a bill moves a
// contract's.
//
// A save checks, draws the number, takes the write lock, reads the stored document, lays this entry's changes onto it,
// checks again, writes it row by row, reverses the *stored* document's effects, applies those of the document as it is
// now stored and commits. So a document counts once however often and from however many workstations it is saved, and
// no save undoes another's: a key or a field changed here that another save has moved since the read fails it, and
// what the other changed and this one did not stays. No window is opened.
//
//     const rt::Posting posting{.number = debt.debtno, .lineLinks = {debtitem.debtno}, .effects = {billedSoFar}, ...};
//     Outcome store() override { return posting.save(header, {&lines}); }
#pragma once

#include "platform/db/buffer.h"
#include "runtime/figures.h"
#include "runtime/numbering.h"
#include "runtime/outcome.h"

namespace rt {

/// A header and its lines, as typed or as stored.
struct Document {
    db::Row header;
    std::map<const db::Table*, db::Rows> lines;
    /// Set on a document being saved in the place of a stored one, whose effects have just been reversed.
    bool replaces = false;

    db::Rows& linesIn(const db::Table& table) { return lines.at(&table); }
    const db::Rows& linesIn(const db::Table& table) const { return lines.at(&table); }
};

enum class Direction { Reverse, Apply };

/// What a document's figure adds to a running total.
inline Decimal signedBy(Direction direction, Decimal figure) {
    return direction == Direction::Apply ? figure : -figure;
}

/// Takes a document's figures off other tables, or puts them on. It works from the rows that it is given.
using Effect = std::function<void(db::Transaction&, const Document&, Direction)>;

inline constexpr auto numberTakenMessage = "S此單號已存在,請重新存檔!";

struct LineKeys;

/// Declares how one kind of document is posted. Messages have the kind letter of `msgbox` first.
struct Posting {
    /// Why the document cannot be saved; empty when it can. `stored` is null for a new one.
    using SaveCheck = std::function<QString(const Document& typed, const Document* stored)>;

    /// Sub-lines that belong to a line by a key of its, as a work line's materials by its `pkno`.
    struct SubLines {
        const db::Column& lineKey;    ///< the line's key
        const db::Column& subLineKey; ///< the sub-line's field that holds it
    };

    const db::Text& number;
    db::Columns lineLinks; ///< of each table of lines, the field that holds the number
    /// A sub-line goes with its line: one whose line is gone from what the save stores is dropped, and a save is
    /// refused where one side changed sub-lines of a line that the other deleted.
    std::vector<SubLines> subLines;
    /// Where lines draw keys from a counter on the header: after a refusal, the keys drawn here move past those stored
    /// in the entry laid onto what is stored, as `complete` moves them at a save, so that the entry shows no key twice.
    const LineKeys* drawnKeys = nullptr;
    const DocumentNumbering* numbering = nullptr; ///< null where the caller has drawn the number
    const db::Date* date = nullptr;               ///< for numbers that depend on it

    /// Asked before a number is spent, and again under the lock.
    SaveCheck checkSave;
    std::function<QString(const Document& stored)> checkErase;
    /// Under the lock, makes what was typed into what is stored: drops empty lines, and takes from `stored` the fields
    /// that other documents keep. The `figures` are worked out after it.
    std::function<void(Document& typed, const Document* stored)> complete;
    std::vector<Effect> effects;

    QString noNumber; ///< empty where a document may go without one
    QString numberTaken = numberTakenMessage;
    /// Where more than a stored header takes a number (a stored line that carries it): a number drawn that it finds
    /// taken is drawn again, and a new document whose number it finds taken under the lock is refused.
    std::function<bool(const QString& number)> numberUsed;
    /// Is told for each write whether it succeeded: the header, each table of lines, each effect.
    std::function<QString(const std::vector<bool>& written)> saveFailed;
    /// What a save refused for what another workstation stored says first, before the clashes, where the kind tells a
    /// failed write by flags that mean nothing when no write was made; without it, saveFailed is told of the writes
    /// that clashed.
    QString saveRefused;
    QString eraseFailed;
    /// How a clash names a line where the lines show no number, as a bill's by the work line that it bills; without
    /// it, such a line is "一項".
    std::function<QString(const db::Row& line)> namesLine;
    /// The kind's worked-out figures (see figures.h), or null. A save works them out on the document that it stores,
    /// after `complete`, keeping those typed over; the merge compares none of them as a field that a clerk changed,
    /// but one that both this entry and another save since the reading typed over, to different values, is a clash;
    /// after a refusal the rebased entry shows them worked out as the next save stores them. Where this entry typed
    /// a figure over and another save has since changed what it is worked out from, the figure stays as typed and the
    /// message says that it no longer adds up.
    const Figures* figures = nullptr;
    /// Under the lock, after the `figures` are worked out: what the kind takes from them into its lines, as a slip
    /// spreads its tax over them. Null where nothing does.
    std::function<void(Document&)> fromFigures;
    /// Line numbers that the save gives 1 to n in the order of the lines, as a slip's: after a refusal the entry shows
    /// them so, as F3 will store them.
    db::Columns numberedFromOne;

    /// When it is done, the buffers hold what is stored; otherwise they are as they were, but for a number drawn.
    /// Refused because another workstation's save clashes with this entry's changes, the entry is rebased
    /// (db::Buffer::rebase): the buffers show this entry's own changes laid onto what is stored then, this entry's way
    /// where the two clash, and that becomes their reading; the refusal names every clash, each line by the number that
    /// the screen then shows. Saving again is an ordinary save of what the screen shows, which a change stored after
    /// the refusal clashes with as any other does. A line that another deleted comes back under its identity, with the
    /// sub-lines that the entry shows under it, where it or one of them was changed here: to every other entry it is
    /// the line that it read, and where yet another has brought it back already, it is that line.
    ///
    /// In order: the checks and the number; under the lock, the stored document, this entry laid onto it and checked
    /// (layAndCheck); then either the writes and the commit (writeAndCommit) or, once the lock is given back, what
    /// follows a refusal (refuseAndRebase).
    /// Refused because another workstation has deleted the document, it says so, and the entry becomes a new document
    /// under the same number, which the next save stores again. Data that cannot be reached throws db::Failure.
    /// Saving again after that never stores a new document twice, even when the server had completed the commit.
    [[nodiscard]] Outcome save(db::Record& header, const std::vector<db::Buffer*>& lines) const;
    /// Deletes the document as it is stored now, whatever `header` shows of it. One that is gone changes nothing.
    [[nodiscard]] Outcome erase(const db::Row& header) const;
    /// The document that `header` was read from; nothing when it is new or gone.
    std::optional<Document> stored(const db::Row& header) const;
};

/// What a clerk whose save clashed with another workstation's is told after the refusal itself: each clash and what
/// the other stored, and that saving again stores the entry as the screen now shows it. Each row is named by the number
/// that `shown`, the rows after the rebase, gives it, within its group where they are numbered so ("泥作第 2 項"), or,
/// where it is no longer shown, by its number as read.
QString clashTold(const std::vector<db::Clash>& clashes, const db::Buffer& shown);

/// The first value, other than a blank, that two rows hold in the field.
std::optional<Value> repeatedValue(const db::Rows& rows, const db::Column& field);

} // namespace rt
