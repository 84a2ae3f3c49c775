#include "platform/KeyFilter.h"
#include "tests/support/ProgramTest.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

using KeyFilterTest = ProgramTest;

// A key as the keyboard layer delivers it: no key code of its own, only text.
void TypeText(QLineEdit& box, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QApplication::sendEvent(&box, &press);
  QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
  QApplication::sendEvent(&box, &release);
}

// Whatever a key's text, a filtered box takes only printable characters, each
// judged by the box's filter on its own, as a paste is: a key whose text is a
// surrogate pair or a format or control character enters nothing, and the
// filter never sees half of a pair.
TEST_F(KeyFilterTest, AKeyOfSeveralUnitsOrAnUnprintableCharacterGoesInAsAPasteDoes) {
  struct Case {
    const char* what;
    QString typed;
    QString entered;
    int beeps;
  } cases[] = {
      {"a surrogate pair", QStringLiteral("\U0001F600"), QString(), 1},
      {"a zero-width space", QStringLiteral("\u200B"), QString(), 1},
      {"a soft hyphen", QStringLiteral("\u00AD"), QString(), 1},
      {"a left-to-right mark", QStringLiteral("\u200E"), QString(), 1},
      {"a C1 control", QStringLiteral("\u0085"), QString(), 1},
      {"a private-use character", QStringLiteral("\uE000"), QString(), 1},
      {"two letters from one key, one refused", QStringLiteral("ax"), QStringLiteral("a"), 0},
      {"a letter and a zero-width joiner", QStringLiteral("b\u200D"), QStringLiteral("b"), 1},
      {"one letter", QStringLiteral("c"), QStringLiteral("c"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QLineEdit box;
    QStringList offered;
    // Takes every character but "x".
    InstallKeyFilter(&box, [&](int code, const QString&) {
      offered << QString(QChar(static_cast<char16_t>(code)));
      return code == 'x' ? 0 : code;
    });
    box.setText(QStringLiteral("1"));
    const int beeps = messages.beeps;
    TypeText(box, c.typed);
    EXPECT_EQ(box.text(), QStringLiteral("1") + c.entered);
    EXPECT_EQ(messages.beeps - beeps, c.beeps);
    for (const QString& unit : offered) EXPECT_TRUE(unit[0].isPrint()) << int(unit[0].unicode());
    // Pasted, the same text enters the same.
    box.setText(QStringLiteral("1"));
    PasteThroughKeyFilter(&box, c.typed);
    EXPECT_EQ(box.text(), QStringLiteral("1") + c.entered);
  }
}

// The box of a list that takes typing (a combo box): the keys reach the list,
// which hands them to its box, and still every character typed or pasted
// goes through the box's filter, once.
TEST_F(KeyFilterTest, TheBoxOfAListThatTakesTypingIsFilteredToo) {
  QComboBox list;
  list.setEditable(true);
  int offered = 0;
  InstallKeyFilter(list.lineEdit(), [&](int code, const QString&) {
    ++offered;
    return code == '"' ? 0 : code;
  });
  QTest::keyClicks(&list, QStringLiteral("a\"b"));
  EXPECT_EQ(list.currentText(), QStringLiteral("ab"));
  EXPECT_EQ(offered, 3);
  QApplication::clipboard()->setText(QStringLiteral("\"c\""));
  QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(list.currentText(), QStringLiteral("abc"));
}

}  // namespace
