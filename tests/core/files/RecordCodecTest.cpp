/*
 * Checks how record fields are laid out as bytes. It tests each field type's exact bytes and the
 * reverse reads, the conversion between dates and day counts, and a RecordLayout built once from
 * member pointers that encodes and decodes a whole Sample. Numbers are little-endian. Text is
 * code-page encoded, blank-padded and cut to its width. A date is a double count of days from 30
 * December 1899, and currency is an 8-byte integer in ten-thousandths. Expected bytes are written
 * as hex strings and compared through toHex or fromHex.
 */
#include "core/files/RecordCodec.h"
#include "core/values/SerialDate.h"
#include "tests/support/DataFolderTest.h"

namespace {

// Turns a hex string into the raw bytes of a stored field.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

struct Sample {
  QString name;
  qint16 small = 0;
  qint32 large = 0;
  float single = 0;
  double dbl = 0;
  bool flag = false;
  QDate date;
  Money amount;
};

// Built once on first use; the chained calls set the field order and widths, so the record length
// is the sum of the widths.
const RecordLayout<Sample>& SampleLayout() {
  static const RecordLayout<Sample> layout = RecordLayout<Sample>()
                                                 .text(&Sample::name, 5)
                                                 .int16(&Sample::small)
                                                 .int32(&Sample::large)
                                                 .single(&Sample::single)
                                                 .dbl(&Sample::dbl)
                                                 .boolean(&Sample::flag)
                                                 .date(&Sample::date)
                                                 .currency(&Sample::amount);
  return layout;
}

TEST(RecordBytes, GoldenBytesOfEachFieldType) {
  struct Case {
    const char* what;
    std::function<void(char*)> put;
    int width;
    const char* hex;
  };
  // Currency traced: 10000 cents × 100 = 1000000 = 0x0F4240 ten-thousandths, stored low byte first
  // as 40 42 0f 00....
  const Case cases[] = {
      {"text padded", [](char* p) { RecordBytes::PutText(p, 5, QStringLiteral("AB")); }, 5, "4142202020"},
      {"text cut", [](char* p) { RecordBytes::PutText(p, 3, QStringLiteral("ABCDEF")); }, 3, "414243"},
      {"text euro", [](char* p) { RecordBytes::PutText(p, 2, QStringLiteral("\u20ac")); }, 2, "8020"},
      {"int16 -2", [](char* p) { RecordBytes::PutInt16(p, -2); }, 2, "feff"},
      {"int16 max", [](char* p) { RecordBytes::PutInt16(p, 32767); }, 2, "ff7f"},
      {"int32", [](char* p) { RecordBytes::PutInt32(p, 0x12345678); }, 4, "78563412"},
      {"int32 -1", [](char* p) { RecordBytes::PutInt32(p, -1); }, 4, "ffffffff"},
      {"single 1.5", [](char* p) { RecordBytes::PutSingle(p, 1.5f); }, 4, "0000c03f"},
      {"double -2.25", [](char* p) { RecordBytes::PutDouble(p, -2.25); }, 8, "00000000000002c0"},
      {"boolean true", [](char* p) { RecordBytes::PutBoolean(p, true); }, 2, "ffff"},
      {"boolean false", [](char* p) { RecordBytes::PutBoolean(p, false); }, 2, "0000"},
      {"date 2026-12-14", [](char* p) { RecordBytes::PutDate(p, QDate(2026, 12, 14)); }, 8, "0000000040a4e640"},
      {"date epoch", [](char* p) { RecordBytes::PutDate(p, QDate(1899, 12, 30)); }, 8, "0000000000000000"},
      {"currency 100.00", [](char* p) { RecordBytes::PutCurrency(p, Money::FromCents(10000)); }, 8, "40420f0000000000"},
      {"currency -5.00", [](char* p) { RecordBytes::PutCurrency(p, Money::FromCents(-500)); }, 8, "b03cffffffffffff"},
  };
  for (const Case& c : cases) {
    // Prefilled with 0x55 so any byte the writer skipped, or any byte written past the width,
    // would show in the hex.
    QByteArray bytes(c.width, '\x55');
    c.put(bytes.data());
    EXPECT_EQ(bytes.toHex(), QByteArray(c.hex)) << c.what;
  }
}

TEST(RecordBytes, ReadsBackWhatWasStored) {
  EXPECT_EQ(RecordBytes::GetText("AB   ", 5), QStringLiteral("AB"));
  // Only trailing blanks are trimmed.
  EXPECT_EQ(RecordBytes::GetText(" A B ", 5), QStringLiteral(" A B"));  // leading blanks stay
  // Zero bytes end the text as blanks do, so a never-written field reads as its text.
  EXPECT_EQ(RecordBytes::GetText("AB\0\0\0", 5), QStringLiteral("AB"));  // never-written field
  EXPECT_EQ(RecordBytes::GetText("\x80\xe9", 2), QStringLiteral("\u20ac\u00e9"));
  EXPECT_TRUE(RecordBytes::GetBoolean(Hex("ffff").constData()));
  // Any non-zero value counts as true, not only ffff.
  EXPECT_TRUE(RecordBytes::GetBoolean(Hex("0100").constData()));  // any non-zero value
  EXPECT_FALSE(RecordBytes::GetBoolean(Hex("0000").constData()));
  EXPECT_EQ(RecordBytes::GetCurrency(Hex("40420f0000000000").constData()), Money::FromCents(10000));
}

TEST(SerialDateTest, DaysSince1899AndTheTimeOfDayDropped) {
  EXPECT_EQ(SerialDate::FromDate(QDate(2026, 12, 14)), 46370.0);
  // Day 0 is 30 December 1899, so the day before is -1.
  EXPECT_EQ(SerialDate::FromDate(QDate(1899, 12, 29)), -1.0);
  // An invalid date is stored as day 0.
  EXPECT_EQ(SerialDate::FromDate(QDate()), 0.0);
  EXPECT_EQ(SerialDate::ToDate(46370.0), QDate(2026, 12, 14));
  // The fraction is the time of day and is dropped.
  EXPECT_EQ(SerialDate::ToDate(46370.75), QDate(2026, 12, 14));
  // The fraction is dropped toward zero, so -1.25 stays on day -1 rather than going back to day
  // -2.
  EXPECT_EQ(SerialDate::ToDate(-1.25), QDate(1899, 12, 29));  // day -1 at 6 am
  EXPECT_EQ(SerialDate::ToDate(0.0), QDate(1899, 12, 30));
  EXPECT_FALSE(SerialDate::ToDate(std::nan("")).isValid());
  // Values that are not numbers or lie past the last valid day give an invalid date instead of a
  // wrapped value.
  EXPECT_FALSE(SerialDate::ToDate(1e300).isValid());
  EXPECT_FALSE(SerialDate::ToDate(2958466.0).isValid());  // after 31 December 9999
  EXPECT_EQ(SerialDate::ToDate(2958465.0), QDate(9999, 12, 31));
}

TEST(RecordLayoutTest, OneDeclarationWritesAndReadsEveryField) {
  const auto& layout = SampleLayout();
  // Widths in layout order: 5 + 2 + 4 + 4 + 8 + 2 + 8 + 8 = 41 bytes.
  ASSERT_EQ(layout.length(), 5 + 2 + 4 + 4 + 8 + 2 + 8 + 8);

  Sample s;
  // Six characters for a five-byte field: the last "!" is cut, and the é takes one byte, 0xe9.
  s.name = QStringLiteral("Caf\u00e9!!");  // one character too many for the field
  s.small = -2;
  s.large = 100000;
  s.single = 1.5f;
  s.dbl = -2.25;
  s.flag = true;
  s.date = QDate(2026, 12, 14);
  s.amount = Money::FromCents(10000);

  const QByteArray bytes = layout.encode(s);
  EXPECT_EQ(bytes.toHex(),
            QByteArray("436166e921"  "feff"  "a0860100"  "0000c03f"  "00000000000002c0"
                       "ffff"  "0000000040a4e640"  "40420f0000000000"));

  Sample back;
  ASSERT_TRUE(layout.decode(bytes, back));
  // Only the cut name differs from what was stored.
  EXPECT_EQ(back.name, QStringLiteral("Caf\u00e9!"));
  EXPECT_EQ(back.small, -2);
  EXPECT_EQ(back.large, 100000);
  EXPECT_EQ(back.single, 1.5f);
  EXPECT_EQ(back.dbl, -2.25);
  EXPECT_TRUE(back.flag);
  EXPECT_EQ(back.date, QDate(2026, 12, 14));
  EXPECT_EQ(back.amount, Money::FromCents(10000));
}

TEST(RecordLayoutTest, RefusesBytesThatAreNotOneRecord) {
  Sample s;
  s.name = QStringLiteral("keep");
  // Ten bytes and zero bytes both differ from the 41-byte record length and are refused.
  EXPECT_FALSE(SampleLayout().decode(QByteArray(10, ' '), s));
  EXPECT_FALSE(SampleLayout().decode(QByteArray(), s));
  // A refused decode leaves the target untouched.
  EXPECT_EQ(s.name, QStringLiteral("keep"));
}

}  // namespace
