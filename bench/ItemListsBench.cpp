// Times the refill of the item lists, which runs at every activation of the
// delivery window: both item files read, the vehicle window's product combo
// filled and one taker building the delivery window's four lists (sales
// items, prices, the item sales report's sorted items, non-priced items).
// Beside it, a floor measured in the same run: reading both files and
// decoding each name. Prints microseconds per item at each size and ends with
// "item_refill_vs_floor <ratio at the largest size>".
//
//   bench_item_lists [inventoried counts...]   (default 2000 20000; a quarter
//                                               as many non-inventoried)

#include "core/files/AppFolder.h"
#include "core/files/RecordCodec.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/ItemLists.h"
#include "masterdata/frmVehicle.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void WriteFiles(const QString& folder, int inventoried, int nonInventoried) {
  QByteArray inv, non;
  inv.reserve(static_cast<qsizetype>(inventoried) * 104);
  for (int i = 0; i < inventoried; ++i) {
    InventoriedItemRecord r;
    // Names as a catalogue has them: a few words in many combinations.
    static const char* const kinds[] = {"Spring Water", "Propane", "Firewood", "Ice", "Topsoil", "Mulch", "Gravel",
                                        "Heating Oil", "Coffee", "Paper Towels", "Salt", "Sand", "Compost"};
    static const char* const grades[] = {"Premium", "Standard", "Economy", "Organic", "Bulk", "Deluxe", "Select"};
    static const char* const sizes[] = {"5 gal", "20 lb", "1 cord", "bag", "1 yard", "case of 12", "40 lb",
                                        "100 gal", "pallet", "litre", "tonne"};
    r.Description = QStringLiteral("%1 %2 %3 no. %4")
                        .arg(QLatin1String(grades[i % 7]), QLatin1String(kinds[(i / 7) % 13]),
                             QLatin1String(sizes[(i / 91) % 11]))
                        .arg(i);
    r.Category = QStringLiteral("Category %1").arg(i % 40);
    r.SellPrice = Money::FromCents(100 + (i * 37) % 100000);
    inv += ItemFiles::InventoriedLayout().encode(r);
  }
  for (int i = 0; i < nonInventoried; ++i) {
    NonInventoriedItemRecord r;
    r.Description = QStringLiteral("Service charge %1").arg(i);
    non += ItemFiles::NonInventoriedLayout().encode(r);
  }
  QFile a(folder + QStringLiteral("/OMInventoriedItems.txt"));
  QFile b(folder + QStringLiteral("/NonInventoriedItems.txt"));
  if (!a.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly) || a.write(inv) != inv.size() ||
      b.write(non) != non.size())
    std::fprintf(stderr, "cannot write the item files\n");
}

// Reading both files and decoding each name: what any refill must do.
qsizetype Floor(const QString& folder) {
  qsizetype names = 0;
  for (const auto& [file, length] : {std::pair{QStringLiteral("/OMInventoriedItems.txt"), 104},
                                     std::pair{QStringLiteral("/NonInventoriedItems.txt"), 56}}) {
    QFile f(folder + file);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = f.readAll();
    for (qsizetype at = 0; at + length <= bytes.size(); at += length)
      names += RecordBytes::GetText(bytes.constData() + at, ItemFiles::kDescriptionWidth).trimmed().size() > 0;
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {2000, 20000};

  // The delivery window's lists, as its taker will build them.
  QObject deliveryWindow;
  QStringList lstItems, lstPrice, lstSalesItems, cboNonPricedDescription;
  RegisterItemListTaker(&deliveryWindow, [&](const ItemLists& l) {
    lstItems = l.inventoriedNames;
    lstPrice = l.priceTexts;
    lstSalesItems = SortedWithoutRegardToCase(l.inventoriedNames);
    cboNonPricedDescription = l.nonInventoriedNames;
  });

  double ratio = 0;
  for (const int inventoried : sizes) {
    QTemporaryDir dir;
    AppFolder::Set(dir.path());
    const int nonInventoried = inventoried / 4;
    WriteFiles(dir.path(), inventoried, nonInventoried);
    frmVehicle& vehicles = Forms::Get<frmVehicle>();  // its product combo takes the list

    double floor = 1e18, refill = 1e18;
    qsizetype sink = 0;
    for (int round = 0; round < 15; ++round) {
      QElapsedTimer t;
      t.start();
      sink += Floor(dir.path());
      floor = std::min(floor, t.nsecsElapsed() / 1e3);
      t.restart();
      LoadInventoriedItems();
      LoadNonInventoriedItems();
      refill = std::min(refill, t.nsecsElapsed() / 1e3);
    }
    const int items = inventoried + nonInventoried;
    if (vehicles.cboProducts->count() != inventoried || lstItems.size() != inventoried ||
        cboNonPricedDescription.size() != nonInventoried || sink == 0)
      std::fprintf(stderr, "the lists were not filled\n");
    ratio = refill / floor;
    std::printf("items %d (+%d non-inventoried): refill %.3f us/item, floor %.3f us/item, ratio %.2f\n", inventoried,
                nonInventoried, refill / items, floor / items, ratio);
    Forms::UnloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::printf("item_refill_vs_floor %.2f\n", ratio);
  return 0;
}
