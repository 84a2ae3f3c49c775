/*
 * Reads and writes the program's comma-separated text lines as Cp1252 bytes. CsvText formats each
 * value: text in quotes, booleans as #TRUE#/#FALSE#, dates as #ISO# or #NULL#, and numbers
 * plainly. TextWriter ends each line with CR LF. TextReader walks one byte buffer through pos_:
 * input() splits off one value and consumes its separator, and each typed input() parses that
 * value with a parser from the anonymous namespace. A value that is missing or cannot be parsed
 * adds to failures_ rather than stopping the read.
 */
#include "core/files/TextFiles.h"

#include "core/files/Cp1252.h"
#include "core/values/RegionalText.h"

#include <cmath>

namespace {

// A non-finite value is written as "0". With 'g', 1e20 becomes "1e+20", and toUpper makes that
// "1E+20".
QString FormatDouble(double v, int precision) {
  if (!std::isfinite(v)) return QStringLiteral("0");
  QString s = QString::number(v, 'g', precision);
  return s.toUpper();  // exponent as "1E+20"
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::optional<double> ParseDouble(const TextReader::Token& t) {
  bool ok = false;
  const double v = t.text.trimmed().toDouble(&ok);  // "." decimals, as written
  if (ok && std::isfinite(v)) return v;
  return std::nullopt;
}

// The words are matched without regard to case. Any number also counts: "-1" reads as true and "0"
// as false.
std::optional<bool> ParseBoolean(const TextReader::Token& t) {
  const QString s = t.text.trimmed();
  if (s.compare(u"#TRUE#", Qt::CaseInsensitive) == 0 || s.compare(u"True", Qt::CaseInsensitive) == 0) return true;
  if (s.compare(u"#FALSE#", Qt::CaseInsensitive) == 0 || s.compare(u"False", Qt::CaseInsensitive) == 0) return false;
  if (const auto d = ParseDouble(t)) return *d != 0.0;
  return std::nullopt;
}

// #TRUE# gives -1 and #FALSE# gives 0, the values PutBoolean stores, so a boolean written into a
// whole-number field reads back. Other text goes to the regional converter.
template <class Int>
std::optional<Int> ParseWhole(const TextReader::Token& t,
                              std::optional<Int> (*convert)(QStringView)) {
  const QString s = t.text.trimmed();
  if (s.compare(u"#TRUE#", Qt::CaseInsensitive) == 0) return Int(-1);
  if (s.compare(u"#FALSE#", Qt::CaseInsensitive) == 0) return Int(0);
  return convert(s);
}

std::optional<qint16> ParseInt16(const TextReader::Token& t) { return ParseWhole<qint16>(t, RegionalText::ToInt16); }
std::optional<qint32> ParseInt32(const TextReader::Token& t) { return ParseWhole<qint32>(t, RegionalText::ToInt32); }

std::optional<float> ParseSingle(const TextReader::Token& t) {
  if (const auto d = ParseDouble(t)) return static_cast<float>(*d);
  return std::nullopt;
}

// In the #...# form, only the first 10 characters are read as an ISO date, so a time after the
// date is ignored. Text without #s is read by the regional date parser.
std::optional<QDate> ParseDate(const TextReader::Token& t) {
  const QString s = t.text.trimmed();
  if (s.size() >= 2 && s.startsWith(u'#') && s.endsWith(u'#')) {
    const QString inner = s.mid(1, s.size() - 2);
    if (inner.compare(u"NULL", Qt::CaseInsensitive) == 0) return QDate();  // an empty date, as written
    const QDate d = QDate::fromString(inner.left(10), Qt::ISODate);
    if (d.isValid()) return d;
    return std::nullopt;
  }
  const QDate d = RegionalText::ParseDate(s);
  if (d.isValid()) return d;
  return std::nullopt;
}

// The plain form is tried first, and Money::Parse only when it fails.
std::optional<Money> ParseMoney(const TextReader::Token& t) {
  if (auto m = Money::ParsePlain(t.text)) return m;
  return Money::Parse(t.text);
}

// An unquoted #TRUE# or #FALSE# in a text field becomes "True" or "False". Quoted text is kept
// exactly as read.
std::optional<QString> ParseString(const TextReader::Token& t) {
  if (!t.quoted) {
    if (t.text == u"#TRUE#") return QStringLiteral("True");
    if (t.text == u"#FALSE#") return QStringLiteral("False");
  }
  return t.text;
}

}  // namespace

namespace CsvText {

// Quotes are dropped from text because the reader ends a quoted value at the next quote, and no
// escape exists.
QString Format(const CsvValue& value) {
  return std::visit(
      [](const auto& v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, QString>) {
          QString s = v;
          s.remove(u'"');
          s.replace(u'\r', u' ');  // a value never runs past its line
          s.replace(u'\n', u' ');
          return u'"' + s + u'"';
        } else if constexpr (std::is_same_v<T, qint64>) {
          return QString::number(v);
        } else if constexpr (std::is_same_v<T, double>) {
          return FormatDouble(v, 15);
        } else if constexpr (std::is_same_v<T, float>) {
          return FormatDouble(v, 7);
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
        } else if constexpr (std::is_same_v<T, QDate>) {
          return v.isValid() ? u'#' + v.toString(Qt::ISODate) + u'#' : QStringLiteral("#NULL#");
        } else {
          return v.toPlainText();
        }
      },
      value);
}

// Values are joined by commas, with none before the first value or after the last.
QString FormatLine(std::initializer_list<CsvValue> values) {
  QString line;
  bool first = true;
  for (const CsvValue& v : values) {
    if (!first) line += u',';
    first = false;
    line += Format(v);
  }
  return line;
}

}  // namespace CsvText

// Consumes one line end, whether CR, LF or CR LF, so an empty line that follows is not swallowed.
void TextReader::skipLineEnd() {
  if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
  if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
}

// Gives nullopt only at the end of the data. An empty line reads as an empty string.
std::optional<QString> TextReader::lineInput() {
  if (atEnd()) return std::nullopt;
  const qsizetype start = pos_;
  while (pos_ < data_.size() && !IsLineEnd(data_[pos_])) ++pos_;
  const QString line = Cp1252::Decode(data_.constData() + start, pos_ - start);
  skipLineEnd();
  return line;
}

// Reading  "ab"x ,3  gives the quoted value "ab"; the x and the blank are skipped and the comma
// consumed, and the next call gives "3". Two commas in a row give an empty unquoted value.
std::optional<TextReader::Token> TextReader::input() {
  while (pos_ < data_.size() && IsBlank(data_[pos_])) ++pos_;
  if (atEnd()) return std::nullopt;

  Token token;
  if (data_[pos_] == '"') {
    // A value ends at its line's end even when its closing quote is missing:
    // a damaged line costs its own values, never the lines after it.
    const qsizetype start = ++pos_;
    while (pos_ < data_.size() && data_[pos_] != '"' && !IsLineEnd(data_[pos_])) ++pos_;
    token.text = Cp1252::Decode(data_.constData() + start, pos_ - start);
    token.quoted = true;
    if (pos_ < data_.size() && data_[pos_] == '"') ++pos_;  // closing quote
    // Anything between the closing quote and the separator is not part of the value.
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
  } else {
    const qsizetype start = pos_;
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineEnd(data_[pos_])) ++pos_;
    qsizetype end = pos_;
    while (end > start && IsBlank(data_[end - 1])) --end;
    token.text = Cp1252::Decode(data_.constData() + start, end - start);
  }
  if (pos_ < data_.size() && data_[pos_] == ',') {
    ++pos_;
  } else {
    skipLineEnd();
  }
  return token;
}

// The value is consumed even when it fails to parse, so later reads stay in step. The target keeps
// its old value on failure.
template <class T>
bool TextReader::convert(T& value, std::optional<T> (*parse)(const Token&)) {
  const auto token = input();
  if (token) {
    if (const auto v = parse(*token)) {
      value = *v;
      return true;
    }
  }
  ++failures_;
  return false;
}

bool TextReader::input(QString& value) { return convert<QString>(value, ParseString); }
bool TextReader::input(qint16& value) { return convert<qint16>(value, ParseInt16); }
bool TextReader::input(qint32& value) { return convert<qint32>(value, ParseInt32); }
bool TextReader::input(bool& value) { return convert<bool>(value, ParseBoolean); }
bool TextReader::input(double& value) { return convert<double>(value, ParseDouble); }
bool TextReader::input(float& value) { return convert<float>(value, ParseSingle); }
bool TextReader::input(QDate& value) { return convert<QDate>(value, ParseDate); }
bool TextReader::input(Money& value) { return convert<Money>(value, ParseMoney); }

// Every line ends with CR LF, which skipLineEnd reads back as a single line end.
void TextWriter::printLine(const QString& text) { put(Cp1252::Encode(text) + "\r\n"); }

void TextWriter::print(const QString& text) { put(Cp1252::Encode(text)); }

void TextWriter::writeLine(std::initializer_list<CsvValue> values) { printLine(CsvText::FormatLine(values)); }
