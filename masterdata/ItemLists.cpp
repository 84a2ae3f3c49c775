/*
 * Keeps one shared ItemLists snapshot and a registry of takers. Each Load function clears its own
 * half, refills it from the raw record bytes, sets that half's unread flag and then hands the
 * whole snapshot to every taker. Registering a taker also passes the snapshot, so a window gets
 * the lists as they stand now. SortedWithoutRegardToCase stands apart and uses neither.
 */
#include "masterdata/ItemLists.h"

#include "core/files/RecordCodec.h"
#include "masterdata/ItemFiles.h"
#include "platform/TakerRegistry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A function-local static, made on first use; the loads, CurrentItemLists and registration all
// share this one object.
ItemLists& Snapshot() {
  static ItemLists lists;
  return lists;
}

TakerRegistry<ItemLists>& Takers() {
  static TakerRegistry<ItemLists> takers;
  return takers;
}

void HandOut() { Takers().handOut(Snapshot()); }

// The trimmed name at the start of an item record (both kinds begin with it).
QString NameOf(const char* record) { return RecordBytes::GetText(record, ItemFiles::kDescriptionWidth).trimmed(); }

}  // namespace

void LoadInventoriedItems() {
  ItemLists& lists = Snapshot();
  lists.inventoriedNames.clear();
  lists.sellPrices.clear();
  lists.priceTexts.clear();
  // Only the name and the price are decoded: the refill runs at every
  // activation of the delivery window.
  const int length = ItemFiles::InventoriedLayout().length();
  const std::optional<QByteArray> bytes = ItemFiles::ReadWholeRecords(ItemFiles::kInventoriedFile, length);
  // A failed read leaves the three lists just cleared, so an unreadable file shows as an empty
  // half with the flag set, never as stale names.
  lists.inventoriedUnread = !bytes;
  if (bytes) {
    // The bytes hold whole records only, so this divides evenly: 312 bytes at 104 a record give 3
    // items.
    const qsizetype count = bytes->size() / length;
    lists.inventoriedNames.reserve(count);
    lists.sellPrices.reserve(static_cast<size_t>(count));
    lists.priceTexts.reserve(count);
    // The price's offset comes from the layout, so reading only two fields still follows the
    // record's real shape.
    const int priceAt = ItemFiles::InventoriedLayout().offsetOf(&InventoriedItemRecord::SellPrice);
    for (qsizetype i = 0; i < count; ++i) {
      const char* record = bytes->constData() + i * length;
      const Money price = RecordBytes::GetCurrency(record + priceAt);
      lists.inventoriedNames.append(NameOf(record));
      lists.sellPrices.push_back(price);
      lists.priceTexts.append(price.toCurrencyText());
    }
  }
  // Runs after a failed read too, so takers see the emptied half together with its unread flag.
  HandOut();
}

void LoadNonInventoriedItems() {
  ItemLists& lists = Snapshot();
  lists.nonInventoriedNames.clear();
  const int length = ItemFiles::NonInventoriedLayout().length();
  const std::optional<QByteArray> bytes = ItemFiles::ReadWholeRecords(ItemFiles::kNonInventoriedFile, length);
  lists.nonInventoriedUnread = !bytes;
  if (bytes) {
    const qsizetype count = bytes->size() / length;
    lists.nonInventoriedNames.reserve(count);
    for (qsizetype i = 0; i < count; ++i) lists.nonInventoriedNames.append(NameOf(bytes->constData() + i * length));
  }
  HandOut();
}

QStringList SortedWithoutRegardToCase(const QStringList& names) {
  // Each name folded once into a key whose bytes compare as the folded names
  // do (UTF-8 keeps the order of the characters); plain letters fold without
  // the character tables.
  const size_t n = static_cast<size_t>(names.size());
  std::vector<std::string> keys(n);
  std::vector<int> order(n);
  for (size_t i = 0; i < n; ++i) {
    const QString& name = names[static_cast<qsizetype>(i)];
    std::string& key = keys[i];
    key.resize(static_cast<size_t>(name.size()));
    bool ascii = true;
    for (qsizetype c = 0; c < name.size() && ascii; ++c) {
      const char16_t u = name[c].unicode();
      ascii = u < 0x80;
      // Plain ASCII capitals are shifted to lower case byte for byte: "Bolt" gives the key "bolt",
      // which sorts after "apple".
      key[static_cast<size_t>(c)] = static_cast<char>(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
    }
    // One non-ASCII character makes the whole name fold through Qt's case folding instead, encoded
    // as UTF-8.
    if (!ascii) key = name.toCaseFolded().toStdString();
    order[i] = static_cast<int>(i);
  }
  // The indexes are sorted, not the names, and the sort is stable: "Nut" and "nut" both have the
  // key "nut" and keep their given order.
  std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
    return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
  });
  QStringList sorted;
  sorted.reserve(names.size());
  for (const int i : order) sorted.append(names[i]);
  return sorted;
}

const ItemLists& CurrentItemLists() { return Snapshot(); }

void RegisterItemListTaker(QObject* window, ItemListTaker taker) { Takers().add(window, std::move(taker), Snapshot()); }

void UnregisterItemListTakers(QObject* window) { Takers().remove(window); }
