#include "scheduling/DeliveryCounter.h"

#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "platform/Clock.h"
#include "platform/MessageService.h"
#include "scheduling/DeliverySlipRoutines.h"

using namespace BasicDiskRoutines;

namespace {

const QString kCounterFile = QStringLiteral("/ODDeliveryNo.txt");

// The first free number of a range, or why there is none: every number is
// in use, or the file of one (`unknown`) could not be looked at. A number
// whose file cannot be looked at is never taken for a free one, and the
// search stops there rather than walk on over a folder it cannot see.
// `taken` is in use though it has no file yet: a slip about to be stored.
struct Search {
  std::optional<qint32> free;
  std::optional<qint32> unknown;
};

Search FirstFreeIn(qint32 from, qint32 last, std::optional<qint32> taken) {
  if (from > last) return {};
  for (qint32 n = from;; ++n) {
    const Presence p = n == taken ? Presence::File
                                  : LookUp(DeliverySlipRoutines::DeliveryFileName(QString::number(n)));
    if (p == Presence::Unknown) return {std::nullopt, n};
    if (p == Presence::Missing) return {n, std::nullopt};
    if (n == last) return {};
  }
}

Search FirstFree(qint32 from, qint32 first, qint32 last, std::optional<qint32> taken = std::nullopt) {
  if (from < 1) from = 1;
  const Search search = FirstFreeIn(from, last, taken);
  if (search.free || search.unknown) return search;
  // Past the top of the range: the lowest free number from the year's first on.
  if (first < from) return FirstFreeIn(std::max<qint32>(first, 1), from - 1, taken);
  return {};
}

// The number the counter file holds: 0 when there is no file or it holds no
// number above 0; nullopt, after telling the operator, when it cannot be
// looked at or read now, which is never taken for a missing file.
std::optional<qint32> StoredNumber() {
  const Presence presence = LookUp(kCounterFile);
  if (presence == Presence::Missing) return 0;
  if (presence == Presence::File) {
    const std::optional<QString> path = AppFolder::Resolve(kCounterFile);
    const CheckedFiles::WholeFile read =
        path ? CheckedFiles::ReadWholeFile(*path, TextLimits::kSettingsFile) : CheckedFiles::WholeFile{};
    if (read.tooLarge) return 0;  // no counter the program wrote
    if (read.bytes) {
      TextReader in(*read.bytes);
      qint32 n = 0;
      in.input(n);
      return std::max<qint32>(n, 0);
    }
  }
  MsgBox(QStringLiteral("The slip counter ODDeliveryNo.txt cannot be read now: no slip number is given out until it "
                        "can be read."),
         MsgButtons::Ok, QString(), MsgIcon::Critical);
  return std::nullopt;
}

// Moves NextSlipNo to a free number from n on, never below the number the
// counter file holds, and writes the counter; refuses, with a message, when
// no number is free, one cannot be looked at, or the counter cannot be written.
bool ProposeFrom(qint32 n, qint32 stored, std::optional<qint32> taken = std::nullopt) {
  const qint32 first = DeliveryCounter::DefaultSlipNo();
  n = std::max(n, stored);
  const Search search = FirstFree(n, first, std::numeric_limits<qint32>::max(), taken);
  if (search.unknown) {
    MsgBox(QStringLiteral("No slip number can be given out now: the delivery file %1.txt cannot be looked at, so "
                          "whether that number is in use is not known.")
               .arg(*search.unknown),
           MsgButtons::Ok, QString(), MsgIcon::Critical);
    return false;
  }
  if (!search.free) {
    MsgBox(QStringLiteral("No slip number is free: every number from %1 to %2 has a delivery file.")
               .arg(std::min(first, n))
               .arg(std::numeric_limits<qint32>::max()),
           MsgButtons::Ok, QString(), MsgIcon::Critical);
    return false;
  }
  DeliveryCounter::NextSlipNo = *search.free;
  if (DeliveryCounter::SaveDeliveryCounter(*search.free)) return true;
  MsgBox(QStringLiteral("The slip counter ODDeliveryNo.txt could not be written now: no slip number is given out until "
                        "it can be written."),
         MsgButtons::Ok, QString(), MsgIcon::Critical);
  return false;
}

}  // namespace

namespace DeliveryCounter {

qint32 DefaultSlipNo() { return Clock::Today().year() * 10000 + 1; }

std::optional<qint32> FreeSlipNo(qint32 from, qint32 first, qint32 last) {
  return FirstFree(from, first, last).free;
}

bool LoadDeliveryNo() {
  const std::optional<qint32> stored = StoredNumber();
  if (!stored) return false;
  return ProposeFrom(*stored > 0 ? *stored : DefaultSlipNo(), *stored);
}

bool UpdateDeliveryCounter(const QString& storing) {
  const std::optional<qint32> stored = StoredNumber();
  if (!stored) return false;
  // A slip number written otherwise than the counter writes it ("007") names
  // a file no counted number names.
  bool number = false;
  const qint32 value = storing.toInt(&number);
  const std::optional<qint32> taken =
      number && QString::number(value) == storing ? std::optional<qint32>(value) : std::nullopt;
  // At the top of the range the search wraps to the year's first number.
  const qint32 n = NextSlipNo < std::numeric_limits<qint32>::max() ? NextSlipNo + 1 : DefaultSlipNo();
  return ProposeFrom(n, *stored, taken);
}

bool SaveDeliveryCounter(qint32 number) {
  return RewriteTextFile(
      kCounterFile, [number](TextWriter& out) { out.writeLine({qint64(number)}); }, BackupCopy::Remove);
}

}  // namespace DeliveryCounter
