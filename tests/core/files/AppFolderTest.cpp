/*
 * Tests how AppFolder maps program-relative names onto the data folder. Resolve turns either
 * separator into a slash, collapses repeats and drops a trailing one. It refuses any name with a
 * "." or ".." part, or with a NUL character. IsSafeNamePart screens a single typed name part.
 * UseDefault takes the folder from OMBREL_DATA_DIR and creates it.
 */
#include "core/files/AppFolder.h"
#include "tests/support/DataFolderTest.h"

#include <QFileInfo>

namespace {

using AppFolderTest = DataFolderTest;

TEST_F(AppFolderTest, RelativeNamesMapIntoTheDataFolder) {
  const QString root = AppFolder::Path();
  struct Case {
    const char* name;
    const char* tail;  // nullptr: refused
  };
  // A doubled slash inside a name is collapsed rather than read as a root, so
  // /Templates/Deliveries//etc/passwd stays under the data folder. A lone / maps to the folder
  // itself.
  const Case cases[] = {
      {"/Settings.txt", "/Settings.txt"},
      {"\\Settings.txt", "/Settings.txt"},
      {"/Backup\\Settings.txt", "/Backup/Settings.txt"},
      {"/OmbrelDelivery//DeliveryItems", "/OmbrelDelivery/DeliveryItems"},
      {"\\\\Backup\\\\OMActiveAccounts\\", "/Backup/OMActiveAccounts"},
      {"Settings.txt", "/Settings.txt"},
      {"/AuxFiles/AcctNo 12", "/AuxFiles/AcctNo 12"},
      {"/Templates/Deliveries//etc/passwd", "/Templates/Deliveries/etc/passwd"},  // stays inside
      {"/", ""},
      {"/../outside.txt", nullptr},
      {"/Templates/Deliveries/../../../etc/passwd", nullptr},
      {"\\..\\x", nullptr},
      {"/OmbrelDelivery/Deliveries/./1.txt", nullptr},
      {"/a/..", nullptr},
  };
  for (const Case& c : cases) {
    const auto path = AppFolder::Resolve(QString::fromUtf8(c.name));
    if (!c.tail) {
      EXPECT_FALSE(path.has_value()) << c.name;
    } else {
      ASSERT_TRUE(path.has_value()) << c.name;
      EXPECT_EQ(*path, root + QString::fromUtf8(c.tail)) << c.name;
    }
  }
  EXPECT_FALSE(AppFolder::Resolve(QStringLiteral("/a") + QChar(0) + QStringLiteral("b")).has_value());
}

TEST_F(AppFolderTest, NamePartsFromTypedText) {
  EXPECT_TRUE(AppFolder::IsSafeNamePart(u"20260001"));
  EXPECT_TRUE(AppFolder::IsSafeNamePart(u"Weekly milk run"));
  // Empty and dot names and any separator are refused, so one typed part cannot add or climb a
  // folder level.
  for (const char16_t* bad : {u"", u".", u"..", u"a/b", u"a\\b", u"../x"})
    EXPECT_FALSE(AppFolder::IsSafeNamePart(bad));
  EXPECT_FALSE(AppFolder::IsSafeNamePart(QString(QChar(0))));
}

TEST(AppFolderDefault, TakesOmbrelDataDirAndCreatesIt) {
  QTemporaryDir dir;
  const QString wanted = dir.path() + QStringLiteral("/nested/data/");
  // The wanted path ends in a slash and has two missing levels. Path comes back without the slash,
  // and the folder exists afterwards.
  qputenv("OMBREL_DATA_DIR", wanted.toUtf8());
  QString error;
  EXPECT_TRUE(AppFolder::UseDefault(&error)) << error.toStdString();
  // The variable is removed straight after the call so later tests do not pick it up.
  qunsetenv("OMBREL_DATA_DIR");
  EXPECT_EQ(AppFolder::Path(), dir.path() + QStringLiteral("/nested/data"));
  EXPECT_TRUE(QFileInfo(AppFolder::Path()).isDir());
}

}  // namespace
