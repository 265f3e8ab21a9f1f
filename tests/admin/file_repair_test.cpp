/*
 * Damages small table and memo files on purpose, runs the repair routines on them and compares
 * both the returned code and the bytes left behind. A helper builds each table from its header
 * values, so that the expected file comes from the same helper with the right values. Later tests
 * cover files that must be refused and the same routines called from typed commands.
 */
#include "admin/file_repair.h"
#include "runtime/scripts.h"
#include "support/office/office.h"

namespace {

using namespace admin;

/// With a header of 65 bytes, records of `recordLength`, and an end-of-file byte.
QByteArray table(char type, int statedCount, int records, quint16 recordLength = 2, quint16 headerLength = 65) {
    // The count is written as two words, low one first: 70000 becomes 4464 and 1, since 65536 +
    // 4464 = 70000.
    const QByteArray header = type + QByteArray(3, 1) + Dec2Word(statedCount & 0xFFFF) + Dec2Word(statedCount >> 16) +
                              Dec2Word(headerLength) + Dec2Word(recordLength);
    return header.leftJustified(65, '\0') + QByteArray(records * recordLength, ' ') + '\x1A';
}

TEST(FileRepair, MendsWhatTheSizeTellsAndNothingElse) {
    test::ProgramFolder folder;
    // In the first case 0 and 65536 share their low word, so a repair that ignored the high word
    // would see no error. The fifth has a header length of 900 in a file of 68 bytes, and the last
    // a record length of 0, from which no count can be worked out.
    const struct {
        QByteArray before;
        int ufixdbf, fixTable;
        QByteArray after;
    } cases[] = {
        {table(0x30, 0, 65536), 0x30, 1, table(0x30, 65536, 65536)},
        {table(0x32, 70000, 70000), 0, 0, table(0x32, 70000, 70000)},
        {table(0, 9, 3), -12, 2, table(0x30, 3, 3)},
        {table(0x03, 0, 0).left(64), -11, 0, table(0x03, 0, 0).left(64)},
        {table(0x03, 5, 1, 2, 900), -13, 1, table(0x03, 0, 1, 2, 900)},
        {table(0x03, 5, 0, 0), -14, -3, table(0x03, 5, 0, 0)},
    };
    for (const auto& [before, ufixdbf, fixTable, after] : cases) {
        EXPECT_EQ(UFIXDBF(folder.write("a.dbf", before)), ufixdbf);
        // UFIXDBF changes the file when its code is positive; with 0 or less the bytes must stay.
        EXPECT_TRUE(folder.read("a.dbf") == (ufixdbf > 0 ? after : before));
        EXPECT_EQ(FixTable(folder.write("b.dbf", before), true, false), fixTable);
        EXPECT_TRUE(folder.read("b.dbf") == after);
        // The .FIX copy holds the file as it was, even where nothing was mended.
        EXPECT_TRUE(folder.read("b.FIX") == before);
    }
}

TEST(FileRepair, APartialMemoBlockCounts) {
    test::ProgramFolder folder;
    // The block size is 0x0040, or 64 bytes. 641 bytes fill ten blocks and one byte of another, so
    // the first four bytes become 11, or 0x0b. The next two are zeroed, and the ninth byte, an x,
    // is left alone.
    EXPECT_EQ(UFIXFPT(folder.write("a.fpt", QByteArray::fromHex("00000001ffff0040").leftJustified(641, 'x'))), 0);
    EXPECT_EQ(folder.read("a.fpt").left(9).toHex(), "0000000b0000004078");
}

TEST(FileRepair, TheSystemsOwnFilesAreRefused) {
    test::ProgramFolder folder;
    const QByteArray damaged(4096, 'x');
    QFile::link(folder.write("bak/quentrel.sqlite", damaged), folder.path("link.dbf"));
    folder.write("renamed.dbf", QByteArray("SQLite format 3").leftJustified(4096, 'x'));
    // The same database is reached by a path in other letter case and through a link, and
    // renamed.dbf is known by its first bytes, so a .dbf ending does not get a file accepted.
    for (const char* path : {"BAK\\quentrel.sqlite", "link.dbf", "renamed.dbf", "sysinit.ovl"}) {
        EXPECT_EQ(UFIXDBF(path), repair::accessDenied);
        EXPECT_EQ(UFIXFPT(path), repair::accessDenied);
        EXPECT_EQ(FixTable(path, false, false), repair::notOpened);
    }
    EXPECT_TRUE(folder.read("bak/quentrel.sqlite") == damaged);
    EXPECT_EQ(UFIXFPT(folder.write("letter.txt", damaged)), repair::accessDenied);
    EXPECT_EQ(UFIXDBF("missing.dbf"), repair::notFound);
}

TEST(FileRepair, TypedCommandsReachTheRoutines) {
    test::Office office;
    // The empty name in the command makes FixTable ask for a file, and this is the choice it gets.
    office.whenChoosing(office.write("goods.dbf", table(0x30, 0, 3)));
    EXPECT_EQ(rt::runCommand("FixTable('', 0, 1)").toInt(), 1);
    EXPECT_EQ(office.messages(), (Said{"------開始檢查文件錯誤\n1、檢查文件類型字節",
                                       "2、檢查表記錄數目     錯誤！！已修復！", "共修覆    1個錯誤,修覆完成"}));
    // The table is already mended, so UFIXDBF returns 0. 258 is 0x0102, and its two bytes read the
    // other way round make 0x0201, or 513.
    EXPECT_EQ(rt::runCommand("[UFIXDBF('goods.dbf'), UnMSBLSB(Dec2Word(258)), Word2Dec(ToMSBLSB(258)), "
                             "UnMSBLSB(ToMSBLSB(70000, 3.9))].join()")
                  .toString(),
              "0,513,2,70000");
}

} // namespace
