/*
 * Turns a column's cell texts into sort ranks. Texts that read as numbers come before other text
 * and sort by value, and the rest sort without regard to case. Texts that compare equal share a
 * rank, and ranks have no gaps. Numbers are read by the reader installed with SetNumberReader, or
 * else by the locale, and each distinct text is read only once.
 */
#include "platform/GridOrder.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace GridOrder {

namespace {

NumberReader& InstalledReader() {
  static NumberReader reader;
  return reader;
}

// The locale's plain numbers and currency texts: "12", "1,250.5", "$1,250.00",
// "-$5.00", "($5.00)".
std::optional<double> LocaleNumber(const QString& text) {
  const QLocale locale;
  QString t = text.trimmed();
  bool negative = false;
  // Brackets mark a negative amount: "($5.00)" goes on as "$5.00".
  if (t.size() > 2 && t.startsWith(u'(') && t.endsWith(u')')) {
    negative = true;
    t = t.mid(1, t.size() - 2).trimmed();
  }
  if (t.startsWith(locale.negativeSign())) {
    // A minus sign inside the brackets flips the sign back, so "(-5)" reads as 5.
    negative = !negative;
    t = t.mid(locale.negativeSign().size()).trimmed();
  }
  const QString symbol = locale.currencySymbol();
  if (!symbol.isEmpty()) {
    if (t.startsWith(symbol)) t = t.mid(symbol.size()).trimmed();
    else if (t.endsWith(symbol)) t.chop(symbol.size());
    t = t.trimmed();
  }
  // A sign left after the currency symbol is refused: "$-5" is text, not a number.
  if (t.isEmpty() || t.startsWith(locale.negativeSign()) || t.startsWith(locale.positiveSign())) return std::nullopt;
  bool ok = false;
  const double value = locale.toDouble(t, &ok);
  if (!ok) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

void SetNumberReader(NumberReader reader) { InstalledReader() = std::move(reader); }

std::optional<double> ReadNumber(const QString& text) {
  if (InstalledReader()) return InstalledReader()(text);
  return LocaleNumber(text);
}

std::vector<int> GenericRanks(const std::vector<QString>& texts) {
  // The distinct texts, each with the rows that hold it.
  QHash<QString, int> seen;
  std::vector<const QString*> distinct;
  std::vector<int> ofText(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    const auto it = seen.constFind(texts[i]);
    if (it != seen.constEnd()) {
      ofText[i] = *it;
    } else {
      ofText[i] = static_cast<int>(distinct.size());
      seen.insert(texts[i], ofText[i]);
      distinct.push_back(&texts[i]);
    }
  }
  std::vector<std::optional<double>> numbers(distinct.size());
  for (size_t d = 0; d < distinct.size(); ++d) numbers[d] = ReadNumber(*distinct[d]);
  // Compares distinct texts by their index, so each comparison reuses the numbers read above.
  const auto before = [&](int a, int b) {
    const auto& x = numbers[a];
    const auto& y = numbers[b];
    if (x && y) return *x < *y;
    if (x || y) return x.has_value();  // numbers before text
    return QString::compare(*distinct[a], *distinct[b], Qt::CaseInsensitive) < 0;
  };
  std::vector<int> order(distinct.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), before);
  // Neighbours in that order are equal or the first comes before.
  std::vector<int> rankOf(distinct.size());
  int rank = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    // The rank grows only when a text is strictly before the one after it. For rows "b", "a", "B",
    // the sorted order is a, b, B, so the rows get ranks 1, 0, 1.
    if (k > 0 && before(order[k - 1], order[k])) ++rank;
    rankOf[order[k]] = rank;
  }
  std::vector<int> ranks(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) ranks[i] = rankOf[ofText[i]];
  return ranks;
}

}  // namespace GridOrder
