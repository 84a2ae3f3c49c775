/*
 * Reads the tax journal in blocks of fixed-length records and keeps, as bytes with their dates,
 * the records whose date falls in the range and whose trimmed tax name matches the selection and
 * one of the two tax captions. It also adds up each tax's amounts exactly. DateReader reads dates
 * in the locale's plain numeric short form straight from the bytes and remembers every other date
 * text's outcome, so RecordDate runs once per distinct text. Amount tries a byte-level reading
 * before the full currency reading. Cell turns a kept record and its date back into grid text.
 */
#include "reports/TaxJournal.h"

#include "core/files/AppFiles.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/Cp1252.h"
#include "core/files/ProgramLog.h"
#include "core/files/RecordCodec.h"
#include "core/values/RegionalText.h"
#include "reports/JournalBytes.h"
#include "reports/ReportRange.h"
#include "scheduling/PostingRecords.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <optional>

namespace TaxJournal {

namespace {

using namespace PostingRecords;
// Field offsets within a record; the reads below give the widths: name 20 bytes, reference 30,
// amount 10.
constexpr int kLength = kTaxLength;
constexpr int kTaxName = 0, kReference = 35, kAmount = 65;

// A plain amount as posting writes it ("12.5", "-3", "0.07", with the
// regional decimal separator) read straight from its bytes; anything else
// through the full currency reading.
std::optional<Money> Amount(const char* record, char decimal) {
  const QByteArrayView text = TrimmedField(record + kAmount, 10);
  qint64 units = 0;
  int decimals = -1;
  // An empty field is never plain, so it falls through to Money::Parse below.
  bool negative = false, digits = false, plain = !text.isEmpty();
  for (qsizetype i = 0; plain && i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-' && i == 0) {
      negative = true;
    } else if (c == decimal && decimals < 0) {
      decimals = 0;
    } else if (c >= '0' && c <= '9' && decimals < 4) {
      units = units * 10 + (c - '0');
      digits = true;
      if (decimals >= 0) ++decimals;
    } else {
      plain = false;
    }
  }
  // The digits are scaled to four decimal places: "12.5" gives 125 with one decimal, times 10
  // three times is 125000; "-3" gives 3, times 10 four times, negated to -30000. Ten bytes hold at
  // most ten digits, so the scaled value stays far inside qint64.
  if (plain && digits) {
    for (int d = std::max(decimals, 0); d < 4; ++d) units *= 10;
    return Money::FromUnits(negative ? -units : units);
  }
  // Everything else, such as "-" alone, "1.23456" or a stray letter, goes through the full
  // reading; no value there means the amount is unreadable.
  return Money::Parse(RecordBytes::GetText(record + kAmount, 10).trimmed());
}

}  // namespace

const char* Taxes::record(qint64 i) const { return records.constData() + i * kLength; }

// Padding to 20 blanks, encoding and trimming gives the same bytes TrimmedField yields for a
// stored name, so Load compares headings byte for byte.
QByteArray StoredHeading(const QString& heading) {
  QByteArray stored(20, ' ');
  Cp1252::EncodeFixed(heading, stored.data(), 20);
  return TrimmedField(stored.constData(), 20).toByteArray();
}

QDate RecordDate(const char* record) {
  return RegionalText::ParseDate(RecordBytes::GetText(record + kTaxDateOffset, kTaxDateWidth).trimmed());
}

// The format is walked in runs of one repeated character: "M/d/yyyy" becomes month (1 to 2
// digits), "/", day, "/", four-digit year. Any early return leaves form_ empty, and Plain then
// rejects every text, so all dates go through RecordDate.
DateReader::DateReader() {
  // Only a form of day, month and four-digit year numbers between separators
  // that hold no letters, digits or quotes, in a locale writing ASCII digits.
  if (QLocale().zeroDigit() != u"0") return;
  const QString form = RegionalText::ShortDateFormat();
  std::vector<Part> parts;
  QString seen;
  for (qsizetype i = 0; i < form.size();) {
    const QChar c = form[i];
    qsizetype run = 1;
    while (i + run < form.size() && form[i + run] == c) ++run;
    Part part;
    if (c == u'd' || c == u'M') {
      if (run > 2) return;
      part.field = static_cast<char>(c.unicode());
      // "d" and "M" are read here without a leading zero only, "dd" and "MM"
      // with exactly two digits: what the full reading surely accepts.
      part.minDigits = static_cast<int>(run == 1 ? 1 : 2);
      part.maxDigits = 2;
    } else if (c == u'y') {
      if (run != 4) return;
      part.field = 'y';
      part.minDigits = part.maxDigits = 4;
    } else if (c.isLetterOrNumber() || c == u'\'' || c.unicode() > 0x7E || c.unicode() < 0x20) {
      return;
    } else {
      part.separators = form.mid(i, run).toLatin1();
    }
    if (part.field) {
      if (seen.contains(QChar(part.field))) return;
      seen += QChar(part.field);
      // Two numbers in a row have no border between them.
      if (!parts.empty() && parts.back().field) return;
    } else if (!parts.empty() && !parts.back().field) {
      parts.back().separators += part.separators;
      i += run;
      continue;
    }
    parts.push_back(part);
    i += run;
  }
  // The form is kept only when day, month and year each appeared exactly once.
  if (seen.size() == 3) form_ = std::move(parts);
}

QDate DateReader::Plain(QByteArrayView text) const {
  if (form_.empty()) return {};
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  qsizetype at = 0, end = text.size();
  while (at < end && blank(text[at])) ++at;
  while (end > at && blank(text[end - 1])) --end;
  int values[3] = {};  // day, month, year
  for (const Part& part : form_) {
    if (!part.field) {
      // The slice stops at the text's end, so a short text compares unequal instead of being read
      // past.
      if (text.sliced(at, std::min(end - at, part.separators.size())) != part.separators) return {};
      at += part.separators.size();
      continue;
    }
    const qsizetype first = at;
    int value = 0;
    while (at < end && at - first < part.maxDigits && text[at] >= '0' && text[at] <= '9')
      value = value * 10 + (text[at++] - '0');
    const qsizetype digits = at - first;
    if (digits < part.minDigits) return {};
    // A digit beyond maxDigits means the number is too long: "123" for "MM" is rejected rather
    // than read as 12.
    if (at < end && text[at] >= '0' && text[at] <= '9') return {};
    // For "M" or "d", "05" is rejected because that form writes no leading zero.
    if (part.minDigits == 1 && digits == 2 && text[first] == '0') return {};
    values[part.field == 'd' ? 0 : part.field == 'M' ? 1 : 2] = value;
  }
  if (at != end) return {};
  return QDate(values[2], values[1], values[0]);  // invalid for a day no calendar has
}

QDate DateReader::operator()(const char* record) {
  const QByteArrayView text(record + kTaxDateOffset, kTaxDateWidth);
  // Neighbouring records often share a date text. The raw, untrimmed bytes are compared, so texts
  // that differ only in blanks are cached apart.
  if (!lastText_.isNull() && text == lastText_) return last_;
  lastText_ = text.toByteArray();
  last_ = Plain(text);
  if (last_.isValid()) return last_;
  auto found = known_.constFind(lastText_);
  // Invalid results are remembered too, so a text no reading fits is parsed once.
  if (found == known_.constEnd()) found = known_.insert(lastText_, RecordDate(record));
  last_ = *found;
  return last_;
}

Taxes Load(const QDate& start, const QDate& end, const QString& selection, const QString& first,
           const QString& second) {
  Taxes result;
  // Only a journal that is really missing is empty; one that cannot be
  // looked at now is told as unreadable.
  if (const auto presence = BasicDiskRoutines::LookUp(kTaxRecordsFile); presence != BasicDiskRoutines::Presence::File) {
    result.unreadable = presence == BasicDiskRoutines::Presence::Unknown;
    return result;
  }
  RandomFile file = OpenJournalForReading(kTaxRecordsFile, kLength, result.unreadable);
  if (!file.isOpen()) return result;
  // With "Both", only the caption test below decides which records are shown.
  const bool both = selection == u"Both";
  const QByteArray selected = StoredHeading(selection);
  DateReader dateOf;
  const char decimal = QLocale().decimalPoint().front().toLatin1();
  const QByteArray firstName = StoredHeading(first), secondName = StoredHeading(second);
  const qint64 count = file.wholeRecords();
  ShownRecords shown(result.records, count, kLength);
  result.dates.reserve(static_cast<size_t>(count));
  constexpr int kBlock = 8192;
  QByteArray block(static_cast<qsizetype>(kBlock) * kLength, Qt::Uninitialized);
  // Records are numbered from 1 and read 8192 at a time; 20000 records take blocks of 8192, 8192
  // and 3616.
  for (qint64 firstRecord = 1; firstRecord <= count; firstRecord += kBlock) {
    const int n = static_cast<int>(std::min<qint64>(kBlock, count - firstRecord + 1));
    // A failed block read stops the scan, but the records kept so far stay shown.
    if (!file.readRecords(static_cast<int>(firstRecord), n, block.data())) {
      result.unreadable = true;
      break;
    }
    for (int i = 0; i < n; ++i) {
      const char* rec = block.constData() + static_cast<qsizetype>(i) * kLength;
      const QDate date = dateOf(rec);
      if (!ReportRange::InRange(date, start, end)) continue;
      const QByteArrayView name = TrimmedField(rec + kTaxName, 20);
      if (!both && name != selected) continue;
      int tax;
      // The second caption is tested first, so when both captions are equal the amount counts
      // under the second tax.
      if (name == secondName)
        tax = 1;
      else if (name == firstName)
        tax = 0;
      else
        continue;
      shown.add(rec);
      result.dates.push_back(date);
      ++result.count;
      const std::optional<Money> amount = Amount(rec, decimal);
      // An amount that cannot be read, or whose addition would overflow the sum, leaves its record
      // shown but goes into no sum and is counted instead.
      const std::optional<Money> sum = amount ? result.sums[tax].checkedAdd(*amount) : std::nullopt;
      if (sum)
        result.sums[tax] = *sum;
      else
        ++result.unreadableAmounts;
    }
  }
  shown.finish();
  // This gives back the room reserved for every record when only some were kept.
  result.dates.shrink_to_fit();
  if (result.unreadableAmounts > 0)
    ProgramLog::Line(QStringLiteral("%1 holds %2 tax amount(s) that could not be read; they are left out of the "
                                    "totals.")
                         .arg(kTaxRecordsFile)
                         .arg(result.unreadableAmounts));
  return result;
}

QString Cell(const char* record, const QDate& date, int col) {
  switch (col) {
    case 0:
      return RecordBytes::GetText(record + kTaxName, 20).trimmed();
    case 1:
      return RecordBytes::GetText(record + kReference, 30).trimmed();
    case 2:
      return RegionalText::FormatShortDate(date);
    case 3: {
      // The shown amount uses the full currency reading only; unreadable text appears as stored.
      const QString stored = RecordBytes::GetText(record + kAmount, 10).trimmed();
      const std::optional<Money> amount = Money::Parse(stored);
      return amount ? amount->toCurrencyText() : stored;
    }
    default:
      return {};
  }
}

}  // namespace TaxJournal
