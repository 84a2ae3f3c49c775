// Times reloading the items window's inventoried grid (LoadSalesItems) with
// "Price" chosen as the sort field: the file read, the records decoded, the
// rows chosen and ordered, their cell texts built, the categories gathered
// and the grid filled. Beside it, a floor measured in the same run: reading
// the file and building the same cell strings with no grid. Prints where the
// time goes: each step timed on its own (best of the rounds), "grid" the rest
// of the reload (emptying and filling the grid, the category combo), shown as
// 0 when the machine's noise makes the steps add up to more than the whole.
// Ends with "items_grid_vs_floor <ratio>".
//
//   bench_items_grid [items] [categories]   (default 20000 400)

#include "core/files/AppFolder.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/ItemsGrid.h"
#include "masterdata/frmServices.h"
#include "platform/Forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void WriteItems(const QString& folder, int items, int categories) {
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(items) * 104);
  for (int i = 0; i < items; ++i) {
    InventoriedItemRecord r;
    r.Description = QStringLiteral("Item %1 of the catalogue").arg((i * 7919) % items);
    r.Category = QStringLiteral("Category %1").arg((i * 31) % categories);
    r.UnitCost = Money::FromCents(50 + (i * 13) % 50000);
    r.SellPrice = Money::FromCents(100 + (i * 37) % 100000);
    r.OnHand = static_cast<qint16>(i % 500);
    r.DiscountPrice = Money::FromCents(90 + (i * 29) % 90000);
    r.DiscountQty = i % 50;
    r.ReorderQty = static_cast<qint16>(i % 40);
    r.ReorderAt = static_cast<qint16>(i % 20);
    bytes += ItemFiles::InventoriedLayout().encode(r);
  }
  QFile f(folder + QStringLiteral("/OMInventoriedItems.txt"));
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::fprintf(stderr, "cannot write the items\n");
}

// Reading the file and building the cells a row shows, with no grid.
qsizetype Floor() {
  qsizetype cells = 0;
  std::vector<QString> strings;
  const auto items = ItemFiles::ReadInventoriedItems().value();
  strings.reserve(items.size() * 10);
  for (size_t i = 0; i < items.size(); ++i) {
    const InventoriedItemRecord& item = items[i];
    strings.push_back(item.Description.trimmed());
    strings.push_back(item.Category.trimmed());
    strings.push_back(item.UnitCost.toCurrencyText());
    strings.push_back(item.SellPrice.toCurrencyText());
    strings.push_back(QString::number(item.OnHand));
    strings.push_back(item.DiscountPrice.toCurrencyText());
    strings.push_back(QString::number(item.DiscountQty));
    strings.push_back(QString::number(item.ReorderQty));
    strings.push_back(QString::number(item.ReorderAt));
    strings.push_back(QString::number(i + 1));
  }
  for (const QString& s : strings) cells += s.size() > 0;
  return cells;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int items = argc > 1 ? std::atoi(argv[1]) : 20000;
  const int categories = argc > 2 ? std::atoi(argv[2]) : 400;
  QTemporaryDir dir;
  AppFolder::Set(dir.path());
  WriteItems(dir.path(), items, categories);

  frmServices& w = Forms::Get<frmServices>();
  w.lstSortBy->setCurrentRow(3);  // "Price"
  w.SortBySelection = true;
  double floor = 1e18, grid = 1e18, read = 1e18, decoded = 1e18, order = 1e18, texts = 1e18;
  qsizetype sink = 0;
  for (int round = 0; round < 7; ++round) {
    QElapsedTimer t;
    t.start();
    sink += Floor();
    floor = std::min(floor, t.nsecsElapsed() / 1e6);
    t.restart();
    w.LoadSalesItems();
    grid = std::min(grid, t.nsecsElapsed() / 1e6);

    // The steps of the reload, one by one.
    t.restart();
    sink += ItemFiles::ReadWholeRecords(ItemFiles::kInventoriedFile, ItemFiles::InventoriedLayout().length())->size();
    read = std::min(read, t.nsecsElapsed() / 1e6);
    t.restart();
    const auto records = ItemFiles::ReadInventoriedItems().value();
    decoded = std::min(decoded, t.nsecsElapsed() / 1e6);
    t.restart();
    const ItemsGrid::Selection shown = ItemsGrid::Select(records, std::nullopt, 3);
    order = std::min(order, t.nsecsElapsed() / 1e6);
    t.restart();
    sink += static_cast<qsizetype>(ItemsGrid::Texts(records, shown.rows).size());
    texts = std::min(texts, t.nsecsElapsed() / 1e6);
  }
  if (sink == 0) std::fprintf(stderr, "nothing was built\n");
  const double decode = decoded - read;
  std::printf("items %d in %d categories: LoadSalesItems %.1f ms (read %.1f, decode %.1f, order %.1f, texts %.1f, "
              "grid %.1f), floor %.1f ms\n",
              items, categories, grid, read, decode, order, texts, std::max(grid - decoded - order - texts, 0.0), floor);
  std::printf("items_grid_vs_floor %.2f\n", grid / floor);
  return 0;
}
