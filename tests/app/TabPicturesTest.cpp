/*
 * Checks LoadTabPicture, which puts a named PNG from a folder on a label and reports success; a
 * missing or undecodable file returns false and leaves the label empty.
 */
#include "tabparts/TabPictures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

namespace {
TEST(TabPictures, ReadsThePngAndLeavesMissingOrBrokenFilesEmpty) {
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Path = Folder.path() + "/";
  QImage Picture(30, 20, QImage::Format_ARGB32);
  Picture.fill(Qt::red);
  ASSERT_TRUE(Picture.save(Path + "Good.png"));
  QFile Broken(Path + "Broken.png");
  ASSERT_TRUE(Broken.open(QIODevice::WriteOnly));
  // The PNG signature then junk: it looks like a PNG but cannot be decoded.
  Broken.write("\x89PNG\r\n\x1a\n not really");
  Broken.close();

  QLabel Control;
  EXPECT_TRUE(LoadTabPicture(&Control, Path, "Good"));
  EXPECT_EQ(Control.pixmap().size(), QSize(30, 20));
  // The failed load also clears the picture the earlier call set.
  EXPECT_FALSE(LoadTabPicture(&Control, Path, "Broken"));
  EXPECT_TRUE(Control.pixmap().isNull());
  EXPECT_FALSE(LoadTabPicture(&Control, Path, "Missing"));
  EXPECT_TRUE(Control.pixmap().isNull());
}

TEST(TabPictures, BuiltPicturesLieBesideTheProgram) {
  QLabel Control;
  for (const char* Name : {"Com", "Com25", "Gen", "GetR", "GetU", "GetH", "GetF", "GetC", "In8", "Out8"})
    EXPECT_TRUE(LoadTabPicture(&Control, GraphicsFolder(), Name)) << Name;
}
}  // namespace
