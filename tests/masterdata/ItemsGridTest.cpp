#include "masterdata/ItemsGrid.h"
#include "platform/DataGrid.h"
#include "platform/GridOrder.h"
#include "tests/support/ProgramTest.h"

namespace {

using ItemsGridTest = ProgramTest;

InventoriedItemRecord Item(const QString& name, const QString& category, qint64 costCents, qint64 priceCents,
                           qint16 onHand) {
  InventoriedItemRecord r;
  r.Description = name;
  r.Category = category;
  r.UnitCost = Money::FromCents(costCents);
  r.SellPrice = Money::FromCents(priceCents);
  r.OnHand = onHand;
  r.DiscountPrice = Money::FromCents(priceCents * 9 / 10);
  r.DiscountQty = onHand * 2;
  r.ReorderQty = 4;
  r.ReorderAt = 1;
  return r;
}

// Equal prices and stocks, categories that differ only in case or by blanks,
// categories and names that read as numbers, a blank category, a negative price.
const std::vector<InventoriedItemRecord>& Items() {
  static const std::vector<InventoriedItemRecord> items = {
      Item("Bolt", "Tools", 200, 1000, 5),        // 1
      Item("anvil", "tools", 300, 1000, 5),       // 2
      Item("Axe", "Tools", 100, 950, -2),         // 3
      Item("Nail", "12", 5, 10, 500),             // 4
      Item("Glue", "9.5", 400, 10000, 0),         // 5
      Item("Tape", "", 50, 1000, 5),              // 6
      Item(" Saw", " Tools", 600, 2500, 1),       // 7
      Item("10 mm drill", "Drills", 100, -500, 3),  // 8
      Item("2", "Drills", 100, 1000, 3),          // 9
      Item("Pliers", "Tools", 200, 1000, 7),      // 10
  };
  return items;
}

QStringList Column(const std::vector<QString>& cells, int col) {
  QStringList out;
  for (size_t i = col; i < cells.size(); i += ItemsGrid::kColumns) out << cells[i];
  return out;
}

// The rows as the grid itself orders them: every kept record in record order
// with its amounts as plain numbers, sorted by category, then by the chosen
// column (by value for the amounts and the stock), then the amounts shown in
// the currency format.
std::vector<QString> SortedByTheGrid(const std::vector<InventoriedItemRecord>& items,
                                     const std::optional<QString>& category, int sortColumn) {
  DataGrid g;
  g.setCols(ItemsGrid::kColumns);
  g.setRows(1);
  for (size_t i = 0; i < items.size(); ++i) {
    const InventoriedItemRecord& item = items[i];
    if (category && item.Category.trimmed() != *category) continue;
    g.AddItem({item.Description.trimmed(), item.Category.trimmed(), item.UnitCost.toPlainText(),
               item.SellPrice.toPlainText(), QString::number(item.OnHand), item.DiscountPrice.toCurrencyText(),
               QString::number(item.DiscountQty), QString::number(item.ReorderQty), QString::number(item.ReorderAt),
               QString::number(i + 1)});
  }
  g.Sort(1, DataGrid::SortKind::GenericAscending);
  if (sortColumn >= 0)
    g.Sort(sortColumn, sortColumn >= 2 ? DataGrid::SortKind::NumberAscending : DataGrid::SortKind::GenericAscending);
  std::vector<QString> cells;
  for (int r = 1; r < g.Rows(); ++r)
    for (int c = 0; c < ItemsGrid::kColumns; ++c)
      cells.push_back(c == 2 || c == 3 ? Money::ParsePlain(g.TextMatrix(r, c))->toCurrencyText() : g.TextMatrix(r, c));
  return cells;
}

std::vector<QString> Shown(const std::vector<InventoriedItemRecord>& items, const std::optional<QString>& category,
                           int sortColumn) {
  return ItemsGrid::Texts(items, ItemsGrid::Select(items, category, sortColumn).rows);
}
std::vector<QString> Shown(const std::optional<QString>& category, int sortColumn) {
  return Shown(Items(), category, sortColumn);
}

// Many items with many ties: a few names, categories and amounts repeated in
// an irregular pattern.
std::vector<InventoriedItemRecord> ManyItems() {
  const QStringList names = {"Bolt", "bolt", "7", "7.0", "", "Axe", "$3.00", "Saw"};
  const QStringList categories = {"Tools", "tools", "TOOLS", " 7", "7.0", "-3", "", "($2.00)", "Garden"};
  std::vector<InventoriedItemRecord> items;
  for (int i = 0; i < 2000; ++i)
    items.push_back(Item(names[(i * 7) % names.size()], categories[(i * 5 + i / 9) % categories.size()],
                         (i * 37) % 11 - 3, (i * 13) % 17 * 25, static_cast<qint16>((i * 11) % 7 - 2)));
  return items;
}

TEST_F(ItemsGridTest, RowsAreOrderedByCategoryThenByTheChosenField) {
  // By price: equal prices stay in category order (numbers first, then the
  // blank category, then text regardless of case), then in record order.
  const auto byPrice = Shown(std::nullopt, 3);
  EXPECT_EQ(Column(byPrice, 0), (QStringList{"10 mm drill", "Nail", "Axe", "Tape", "2", "Bolt", "anvil", "Pliers",
                                             "Saw", "Glue"}));
  EXPECT_EQ(Column(byPrice, 3), (QStringList{"($5.00)", "$0.10", "$9.50", "$10.00", "$10.00", "$10.00", "$10.00",
                                             "$10.00", "$25.00", "$100.00"}));
  // Each row names its own record.
  EXPECT_EQ(Column(byPrice, 9), (QStringList{"8", "4", "3", "6", "9", "1", "2", "10", "7", "5"}));
  // By category alone.
  EXPECT_EQ(Column(Shown(std::nullopt, -1), 0),
            (QStringList{"Glue", "Nail", "Tape", "10 mm drill", "2", "Bolt", "anvil", "Axe", "Saw", "Pliers"}));
  // By name: a name that reads as a number comes first.
  EXPECT_EQ(Column(Shown(std::nullopt, 0), 0),
            (QStringList{"2", "10 mm drill", "anvil", "Axe", "Bolt", "Glue", "Nail", "Pliers", "Saw", "Tape"}));
  // By stock, equal stocks in category order.
  EXPECT_EQ(Column(Shown(std::nullopt, 4), 9), (QStringList{"3", "5", "7", "8", "9", "6", "1", "2", "10", "4"}));
  // A filtered grid: the category exactly, blanks around it aside.
  EXPECT_EQ(Column(Shown(QStringLiteral("Tools"), 2), 0), (QStringList{"Axe", "Bolt", "Pliers", "Saw"}));
  EXPECT_TRUE(Shown(QStringLiteral("Hammers"), 3).empty());
}

TEST_F(ItemsGridTest, EveryCellIsAsTheGridSortingItsOwnRowsShowsIt) {
  const std::vector<InventoriedItemRecord> many = ManyItems();
  for (const bool programReader : {true, false}) {
    if (!programReader) GridOrder::SetNumberReader({});
    for (const auto* items : {&Items(), &many})
      for (const std::optional<QString>& category :
           {std::optional<QString>(), std::optional<QString>(QStringLiteral("Tools")),
            std::optional<QString>(QStringLiteral("tools")), std::optional<QString>(QString())})
        for (int sortColumn = -1; sortColumn <= 4; ++sortColumn)
          EXPECT_EQ(Shown(*items, category, sortColumn), SortedByTheGrid(*items, category, sortColumn))
              << programReader << " " << items->size() << " "
              << category.value_or(QStringLiteral("(all)")).toStdString() << " " << sortColumn;
  }
}

TEST_F(ItemsGridTest, CategoriesOfTheRowsShownInRecordOrder) {
  EXPECT_EQ(ItemsGrid::Select(Items(), std::nullopt, 3).categories,
            (std::vector<QString>{"Tools", "tools", "12", "9.5", "", "Drills"}));
  EXPECT_EQ(ItemsGrid::Select(Items(), QStringLiteral("Drills"), 3).categories, (std::vector<QString>{"Drills"}));
}

TEST_F(ItemsGridTest, GenericPlacesHoldNumbersFirstAndTextWithoutCase) {
  struct Case {
    std::vector<QString> texts;
    std::vector<int> ranks;
  };
  const Case cases[] = {
      {{"10", "9.5", "$1,250.00", "-$5.00", "10"}, {2, 1, 3, 0, 2}},
      {{"b", "B", "a", "2", "2.0"}, {2, 2, 1, 0, 0}},
      {{"", "x", "0", "X"}, {1, 2, 0, 2}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(GridOrder::GenericRanks(c.texts), c.ranks) << c.texts.size();
}

}  // namespace
