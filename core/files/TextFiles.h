#pragma once

#include "core/values/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <variant>
#include <initializer_list>

// The two kinds of line of the program's text files, in single-byte text:
// plain lines (a value's text and a line end) and comma-separated lines
// (strings in double quotes, numbers with "." decimals, #TRUE#/#FALSE#,
// #yyyy-mm-dd#). Lines end in CR LF when written; CR LF, LF or CR when read.

// One value of a comma-separated line.
using CsvValue = std::variant<QString, qint64, double, float, bool, QDate, Money>;

namespace CsvText {
// A value as written on a comma-separated line. A double quote inside a
// string is dropped and a line break becomes a blank: the line could not be
// read back whole with either.
QString Format(const CsvValue& value);
QString FormatLine(std::initializer_list<CsvValue> values);
}  // namespace CsvText

// Reads a text file's content line by line or value by value, from one
// position, as the file formats mix both. Nothing read ends the program: a
// value that is missing or of the wrong kind is reported by a false result
// (the variable keeps what it held, so a caller's default stays).
class TextReader {
 public:
  TextReader() = default;
  explicit TextReader(QByteArray content) : data_(std::move(content)) {}

  bool atEnd() const { return pos_ >= data_.size(); }

  // The next whole line without its line end; nullopt at the end of the file.
  std::optional<QString> lineInput();

  // One comma-separated value. Quotes are removed; a quoted value runs to its
  // closing quote (or to the end of its line when that quote is missing), an
  // unquoted one to the next comma or line end, trimmed.
  struct Token {
    QString text;
    bool quoted = false;
  };
  std::optional<Token> input();

  bool input(QString& value);
  bool input(qint16& value);
  bool input(qint32& value);
  bool input(bool& value);
  bool input(double& value);
  bool input(float& value);
  bool input(QDate& value);
  bool input(Money& value);

  // Values that could not be read (missing or of the wrong kind) so far.
  int failures() const { return failures_; }

 protected:
  void setContent(QByteArray content) {
    data_ = std::move(content);
    pos_ = 0;
  }

 private:
  template <class T>
  bool convert(T& value, std::optional<T> (*parse)(const Token&));
  void skipLineEnd();

  QByteArray data_;
  qsizetype pos_ = 0;
  int failures_ = 0;
};

// Writes plain and comma-separated lines. What is written goes to put().
class TextWriter {
 public:
  virtual ~TextWriter() = default;

  // A plain line: the text and CR LF.
  void printLine(const QString& text);
  // Text with no line end.
  void print(const QString& text);
  // A comma-separated line.
  void writeLine(std::initializer_list<CsvValue> values);

 protected:
  virtual void put(const QByteArray& bytes) = 0;
};

// A writer that keeps what is written, for building a file's content in memory.
class TextBuffer : public TextWriter {
 public:
  const QByteArray& bytes() const { return bytes_; }

 protected:
  void put(const QByteArray& b) override { bytes_ += b; }

 private:
  QByteArray bytes_;
};
