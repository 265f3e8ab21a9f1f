#include "folder.h"

#include <QDateTime>
#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Names = WithFolder;

/// As if the folder had last changed an hour ago, so that what was read of it may be kept.
void age(const QString& folder) {
    const timespec hourAgo{QDateTime::currentSecsSinceEpoch() - 3600, 0};
    const timespec times[] = {hourAgo, hourAgo};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), times, 0), 0);
}

TEST_F(Names, ANameIsFoundInTheCaseInWhichItExistsAlsoWhenItWasAddedAfterALookUp) {
    QDir().mkpath(path("JPG"));
    age(path("JPG"));
    age(path("."));
    EXPECT_EQ(os::matchCase(path("."), "jpg/zqseek.bmp"), path("JPG/zqseek.bmp"));
    written("JPG/ZqSeek.BMP", "");
    EXPECT_EQ(os::matchCase(path("."), "jpg/zqseek.bmp"), path("JPG/ZqSeek.BMP"));
    // Changed a moment ago, the folder is read again for each look-up.
    written("JPG/Other.BMP", "");
    EXPECT_EQ(os::matchCase(path("."), "jpg/other.bmp"), path("JPG/Other.BMP"));
    QFile::remove(path("JPG/ZqSeek.BMP"));
    written("JPG/zqseek.Bmp", "");
    EXPECT_EQ(os::matchCase(path("."), "JPG/ZQSEEK.BMP"), path("JPG/zqseek.Bmp"));
}

} // namespace
