#include "masterdata/ItemLists.h"

#include "core/files/BasicDiskRoutines.h"
#include "core/files/RecordCodec.h"
#include "masterdata/ItemFiles.h"
#include "platform/TakerRegistry.h"

namespace {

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
  if (BasicDiskRoutines::FileExists(ItemFiles::kInventoriedFile)) {
    // Only the name and the price are decoded: the refill runs at every
    // activation of the delivery window.
    const int length = ItemFiles::InventoriedLayout().length();
    const QByteArray bytes = ItemFiles::ReadWholeRecords(ItemFiles::kInventoriedFile, length);
    const qsizetype count = bytes.size() / length;
    lists.inventoriedNames.reserve(count);
    lists.sellPrices.reserve(static_cast<size_t>(count));
    lists.priceTexts.reserve(count);
    const int priceAt = ItemFiles::InventoriedLayout().offsetOf(&InventoriedItemRecord::SellPrice);
    for (qsizetype i = 0; i < count; ++i) {
      const char* record = bytes.constData() + i * length;
      const Money price = RecordBytes::GetCurrency(record + priceAt);
      lists.inventoriedNames.append(NameOf(record));
      lists.sellPrices.push_back(price);
      lists.priceTexts.append(price.toCurrencyText());
    }
  }
  HandOut();
}

void LoadNonInventoriedItems() {
  ItemLists& lists = Snapshot();
  lists.nonInventoriedNames.clear();
  if (BasicDiskRoutines::FileExists(ItemFiles::kNonInventoriedFile)) {
    const int length = ItemFiles::NonInventoriedLayout().length();
    const QByteArray bytes = ItemFiles::ReadWholeRecords(ItemFiles::kNonInventoriedFile, length);
    const qsizetype count = bytes.size() / length;
    lists.nonInventoriedNames.reserve(count);
    for (qsizetype i = 0; i < count; ++i) lists.nonInventoriedNames.append(NameOf(bytes.constData() + i * length));
  }
  HandOut();
}

const ItemLists& CurrentItemLists() { return Snapshot(); }

void RegisterItemListTaker(QObject* window, ItemListTaker taker) { Takers().add(window, std::move(taker), Snapshot()); }

void UnregisterItemListTakers(QObject* window) { Takers().remove(window); }
