#include "core/entry/VerifyDataRoutines.h"
#include "platform/KeyFilter.h"
#include "tests/support/ProgramTest.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace {

class PasteOverSelectionTest : public ProgramTest {
 protected:
  QLineEdit box;
  void SetUp() override {
    ProgramTest::SetUp();
    InstallKeyFilter(&box, [](int code, const QString& text) { return VerifyDataRoutines::ValidateNumericKey(code, text); });
  }
};

TEST_F(PasteOverSelectionTest, PastedCharactersAreJudgedWithTheSelectionRemoved) {
  struct Case {
    const char* text;
    int selStart, selLength;
    const char* pasted;
    const char* result;
  };
  const Case cases[] = {
      {"5.5", 0, 3, "1.25", "1.25"},    // the old point goes with the selection
      {"412", 1, 2, "9.9", "49.9"},     // one point allowed, and it is the pasted one
      {"1.5", 1, 2, "25", "125"},       // the selection held the point: none is left
      {"7.25", 2, 2, ".5", "7.5"},      // a second point is still refused
      {"5.5", 0, 3, "0.5", ".5"},       // a leading zero is refused as when typed into an empty box
  };
  for (const Case& c : cases) {
    box.setText(QString::fromLatin1(c.text));
    box.setSelection(c.selStart, c.selLength);
    messages.beeps = 0;
    PasteThroughKeyFilter(&box, QString::fromLatin1(c.pasted));
    EXPECT_EQ(box.text(), QString::fromLatin1(c.result)) << c.pasted << " over part of " << c.text;
  }
  // The keyboard's paste goes the same way.
  box.setText(QStringLiteral("5.5"));
  box.selectAll();
  QApplication::clipboard()->setText(QStringLiteral("1.25"));
  QTest::keySequence(&box, QKeySequence::Paste);
  EXPECT_EQ(box.text(), QStringLiteral("1.25"));
}

TEST_F(PasteOverSelectionTest, ATypedPointReplacingASelectionWithAPointIsTaken) {
  box.setText(QStringLiteral("5.5"));
  box.selectAll();
  QTest::keyClick(&box, '.');
  EXPECT_EQ(box.text(), QStringLiteral("."));
  box.setText(QStringLiteral("12.5"));
  box.setSelection(2, 2);  // ".5"
  QTest::keyClick(&box, '.');
  EXPECT_EQ(box.text(), QStringLiteral("12."));
}

}  // namespace
