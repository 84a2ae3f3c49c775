/*
 * Exercises the key validators of VerifyDataRoutines. Each takes a key code, and for some the
 * box's current text, and returns the key to accept or 0 to refuse. The fixture's messages
 * recorder counts beeps and prompts. The first tests call the validators directly.
 * KeyFilterBoxTest then installs ValidateNumericKey on a real QLineEdit through InstallKeyFilter,
 * so typed keys, pastes and shortcuts meet the same rule. Tests that expect a prompt queue an Ok
 * answer with messages.expect before the refused key.
 */
#include "core/entry/VerifyDataRoutines.h"
#include "platform/KeyFilter.h"
#include "tests/support/ProgramTest.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace VerifyDataRoutines;

namespace {

using KeyFiltersTest = ProgramTest;

// One table row holds the key code, the text already in the box, the code the validator should
// return (0 means refused), and the beeps that call should sound.
struct KeyCase {
  int code;
  const char* text;
  int result;
  int beeps;
};

TEST_F(KeyFiltersTest, NumericKeyForAmounts) {
  // A 0 into an empty box is refused with a beep but is kept after 5. A point is kept once, and a
  // second one is refused silently. Backspace (8) passes with or without text. Letters, commas and
  // a minus beep.
  const KeyCase cases[] = {
      {'0', "", 0, 1},     {'0', "5", '0', 0}, {'.', "", '.', 0},  {'.', "1.5", 0, 0}, {'5', "", '5', 0},
      {'a', "12", 0, 1},   {',', "12", 0, 1},  {8, "", 8, 0},      {8, "1.5", 8, 0},   {'-', "", 0, 1},
  };
  for (const KeyCase& c : cases) {
    // Beeps are reset for each row so every row's count stands alone.
    messages.beeps = 0;
    EXPECT_EQ(ValidateNumericKey(c.code, QString::fromLatin1(c.text)), c.result) << char(c.code) << " in " << c.text;
    EXPECT_EQ(messages.beeps, c.beeps) << char(c.code) << " in " << c.text;
  }
  // None of these refusals raises a message box; they only beep.
  EXPECT_TRUE(messages.prompts.empty());
}

TEST_F(KeyFiltersTest, NumberKeyIsSilent) {
  // ValidateNumberKey gets no box text. It refuses x without a beep and passes digits, the point
  // and backspace.
  const KeyCase cases[] = {{'.', "", '.', 0}, {'0', "", '0', 0}, {'x', "", 0, 0}, {8, "", 8, 0}, {'7', "", '7', 0}};
  for (const KeyCase& c : cases) EXPECT_EQ(ValidateNumberKey(c.code), c.result) << char(c.code);
  EXPECT_EQ(messages.beeps, 0);
}

TEST_F(KeyFiltersTest, TextKeyRefusesPunctuationUnlessTheBoxHoldsANumber) {
  // With a number in the box, punctuation such as a comma or slash is taken. Letters and backspace
  // pass in a box holding letters.
  EXPECT_EQ(ValidateTextKey(',', "12"), ',');
  EXPECT_EQ(ValidateTextKey('/', "1.5"), '/');
  EXPECT_EQ(ValidateTextKey('a', "AB"), 'a');
  EXPECT_EQ(ValidateTextKey(8, "AB"), 8);
  EXPECT_EQ(messages.beeps, 0);
  for (char c : {',', '&', '.', '\\', '*', '/', '?'}) {
    // Each refused character pops one prompt, answered by the queued Ok, and beeps once, so seven
    // characters give seven beeps.
    messages.expect(MsgAnswer::Ok);
    EXPECT_EQ(ValidateTextKey(c, "AB"), 0) << c;
    EXPECT_EQ(messages.prompts.back().text,
              QStringLiteral("This character, (") + QChar(c) + QStringLiteral(") is invalid for this field"));
    EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Invalid Key entry"));
  }
  EXPECT_EQ(messages.beeps, 7);
}

TEST_F(KeyFiltersTest, QuoteKeyRefusesTheDoubleQuote) {
  messages.expect(MsgAnswer::Ok);
  EXPECT_EQ(ValidateQuoteKey('"'), 0);
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("This character, (\") is invalid for this field"));
  EXPECT_EQ(ValidateQuoteKey(','), ',');
  EXPECT_EQ(ValidateQuoteKey(8), 8);
  // Only the refused quote beeps; the comma and backspace pass silently.
  EXPECT_EQ(messages.beeps, 1);
}

TEST_F(KeyFiltersTest, CurrencyFieldsAndFullNames) {
  // Amounts gain a dollar sign, thousands separators and two decimals, e.g. 1250 becomes
  // $1,250.00. Text that is not a number gives no value and one beep.
  EXPECT_EQ(FormatCurrencyText("12.5"), QStringLiteral("$12.50"));
  EXPECT_EQ(FormatCurrencyText("1250"), QStringLiteral("$1,250.00"));
  EXPECT_FALSE(FormatCurrencyText("abc").has_value());
  EXPECT_EQ(messages.beeps, 1);

  struct Name {
    const char *title, *first, *middle, *last, *full;
  };
  // Parts are trimmed and empty ones dropped, and a middle initial gets a point. A missing last
  // name still leaves the space after "Q.".
  const Name names[] = {
      {"Mr.", "John", "Q", "Smith", "Mr. John Q. Smith"},
      {"", "Ann", "", "Lee", "Ann Lee"},
      {" Dr. ", " Ann ", " ", " Lee ", "Dr. Ann Lee"},
      {"Mr.", "John", "Q", "", "Mr. John Q. "},
      {"", "", "", "", ""},
  };
  for (const Name& n : names)
    EXPECT_EQ(BuildFullName(n.title, n.first, n.middle, n.last), QString::fromLatin1(n.full)) << n.full;
}

// The filters on a real entry box: typed keys and pasted text go through them
// one character at a time.
class KeyFilterBoxTest : public ProgramTest {
 protected:
  QLineEdit box;
  void SetUp() override {
    ProgramTest::SetUp();
    // The lambda passes the box's current text with each key, so the numeric rule sees a point
    // already typed.
    InstallKeyFilter(&box, [](int code, const QString& text) { return ValidateNumericKey(code, text); });
  }
};

TEST_F(KeyFilterBoxTest, TypingGoesThroughTheFilter) {
  // Traced key by key: 0 is refused, 5 taken, the point taken, 5 taken, the second point refused,
  // 3 taken and x refused, giving 5.53.
  QTest::keyClicks(&box, "05.5.3x");
  EXPECT_EQ(box.text(), QStringLiteral("5.53"));
  EXPECT_EQ(messages.beeps, 2);  // the leading 0 and the x, once each; the second "." is silent
  QTest::keyClick(&box, Qt::Key_Backspace);
  EXPECT_EQ(box.text(), QStringLiteral("5.5"));
  // Editing keys still work through the filter. After Backspace the cursor is at the end, Left
  // moves it before the last 5, and Delete removes that 5.
  QTest::keyClick(&box, Qt::Key_Left);
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_EQ(box.text(), QStringLiteral("5."));
}

TEST_F(KeyFilterBoxTest, CharactersTypedWithAltGrGoThroughTheFilterAndShortcutsPass) {
  // Both modifier pairs are treated as typed characters. The a is refused with the single beep and
  // the 5 is taken, while the Copy sequence shows that shortcuts still reach the box.
  QTest::keyClick(&box, 'a', Qt::AltModifier | Qt::ControlModifier);
  QTest::keyClick(&box, '5', Qt::AltModifier | Qt::GroupSwitchModifier);
  EXPECT_EQ(box.text(), QStringLiteral("5"));
  EXPECT_EQ(messages.beeps, 1);
  box.selectAll();
  QTest::keySequence(&box, QKeySequence::Copy);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("5"));
}

// A refused key must not remove the selection it would have replaced; only the accepted 7 replaces
// the selected 12.
TEST_F(KeyFilterBoxTest, ARefusedKeyLeavesASelectionInPlace) {
  box.setText(QStringLiteral("12"));
  box.selectAll();
  QTest::keyClick(&box, 'x');
  EXPECT_EQ(box.text(), QStringLiteral("12"));
  EXPECT_TRUE(box.hasSelectedText());
  QTest::keyClick(&box, '7');
  EXPECT_EQ(box.text(), QStringLiteral("7"));
}

TEST_F(KeyFilterBoxTest, PastedTextIsFilteredCharacterByCharacter) {
  // From a1b2.3.4 the filter drops a and b with a beep each and the last point silently, leaving
  // 12.34.
  QApplication::clipboard()->setText(QStringLiteral("a1b2.3.4"));
  QTest::keySequence(&box, QKeySequence::Paste);
  EXPECT_EQ(box.text(), QStringLiteral("12.34"));
  EXPECT_EQ(messages.beeps, 2);
  PasteThroughKeyFilter(&box, QStringLiteral("xyz"));
  EXPECT_EQ(box.text(), QStringLiteral("12.34"));
  // Pasted over a selection, the characters replace it.
  box.setSelection(0, 2);
  // With 12 selected, the 9 replaces it and the q is refused, giving 9.34.
  PasteThroughKeyFilter(&box, QStringLiteral("9q"));
  EXPECT_EQ(box.text(), QStringLiteral("9.34"));
  // Text set by the program is not filtered.
  box.setText(QStringLiteral("0abc"));
  EXPECT_EQ(box.text(), QStringLiteral("0abc"));
}

// Only the comma is refused, so one prompt and one beep are recorded while A, B and C go in.
TEST_F(KeyFiltersTest, TextFilterOnABoxShowsItsMessageOnce) {
  QLineEdit box;
  InstallKeyFilter(&box, [](int code, const QString& text) { return ValidateTextKey(code, text); });
  messages.expect(MsgAnswer::Ok);
  QTest::keyClicks(&box, "AB,C");
  EXPECT_EQ(box.text(), QStringLiteral("ABC"));
  EXPECT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.beeps, 1);
}

}  // namespace
