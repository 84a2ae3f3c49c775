/*
 * Drives the items window (frmServices) the way an operator would, by clicking its numbered
 * buttons, typing into its boxes and pressing keys, then checks the bytes of the item and
 * locations files on disk, the messages shown and what the grids show. Records are built with the
 * layouts of ItemFiles, so a test file is simply the encoded records joined end to end: 104 bytes
 * each for inventoried items and 56 for the others. The fixture checks that every grid row names
 * its own record through the row's record-number column. FileFaults makes chosen writes, looks or
 * reads fail, so the failure paths can be driven and their messages and files checked.
 */
#include "core/files/BasicDiskRoutines.h"
#include "core/files/FileFaults.h"
#include "core/files/RecordChange.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/frmServices.h"
#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "tests/masterdata/ListsTest.h"
#include "tests/support/GridKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Only the name, category and sell price are set; every other field keeps its default. Joining n
// of these gives an n×104-byte file, which is how the sizes asserted below are reached, such as
// 832 for eight records.
QByteArray Item(const QString& name, const QString& category = {}, qint64 priceCents = 0) {
  InventoriedItemRecord r;
  r.Description = name;
  r.Category = category;
  r.SellPrice = Money::FromCents(priceCents);
  return ItemFiles::InventoriedLayout().encode(r);
}

// Builds an encoded non-inventoried record with only its name and stock set; one of these is the
// 56 bytes checked after a non-inventoried save.
QByteArray NonItem(const QString& name, qint16 onHand = 0) {
  NonInventoriedItemRecord r;
  r.Description = name;
  r.OnHand = onHand;
  return ItemFiles::NonInventoriedLayout().encode(r);
}

// The names of a file's records, in record order, for a failure's message.
std::string Names(const QByteArray& file, int recordLength) {
  // Steps one record at a time and takes the first 50 bytes as the name, the width of the name
  // field checked in the append test. A short record at the end gives whatever bytes remain.
  QStringList names;
  for (qsizetype at = 0; at < file.size(); at += recordLength) names << QString::fromLatin1(file.mid(at, 50)).trimmed();
  return names.join(QStringLiteral(", ")).toStdString();
}

// Starts at row 1 because row 0 is the header: an empty grid has Rows() == 1, as the delete tests
// assert.
QStringList Column(const DataGrid* g, int col) {
  QStringList out;
  for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
  return out;
}

// Fixture for the window tests; the test bodies take files, scripted message answers and the
// prompt record from ListsTest.
class ItemsWindowTest : public ListsTest {
 protected:
  // Fault injection is switched off before the base teardown runs, so a test that stops early on a
  // failed ASSERT never leaves a failure armed for the cleanup that follows.
  void TearDown() override {
    FileFaults::Off();
    ListsTest::TearDown();
  }
  // Every row of both grids names its own record: the row's record number
  // holds the row's name in the file, and each record has its one row.
  static void ExpectGridsShowTheFiles(const frmServices& w) {
    // Reads both files afresh rather than trusting the window, so a grid that kept stale rows
    // after a failed write does not pass.
    QStringList items, others;
    const auto inventoried = ItemFiles::ReadInventoriedItems();
    const auto nonInventoried = ItemFiles::ReadNonInventoriedItems();
    // Either read failing stops the check here; it would otherwise compare against no names at
    // all.
    ASSERT_TRUE(inventoried && nonInventoried);
    for (const auto& r : *inventoried) items << r.Description.trimmed();
    for (const auto& r : *nonInventoried) others << r.Description.trimmed();
    // Column 9 of the item grid and column 4 of the other grid hold each row's 1-based record
    // number.
    ExpectRowsName(w.fgItems, 9, items);
    ExpectRowsName(w.fgNonItem, 4, others);
  }
  static void ExpectRowsName(const DataGrid* grid, int recNoColumn, const QStringList& names) {
    // The count is checked first: rows equal to records, together with each row naming its record,
    // means each record has exactly one row. Being a helper, a failed ASSERT returns from here
    // only; the calling test goes on. Example: a row reading "C" with record number 2 passes only
    // if the second record's trimmed name is "C".
    ASSERT_EQ(grid->Rows() - 1, names.size());
    for (int r = 1; r < grid->Rows(); ++r) {
      const int n = grid->TextMatrix(r, recNoColumn).toInt();
      ASSERT_TRUE(n >= 1 && n <= names.size()) << "row " << r;
      EXPECT_EQ(grid->TextMatrix(r, 0), names[n - 1]) << "row " << r;
    }
  }
  // Returns the window object that Forms holds and shows it, so later calls act on that same
  // object until it is unloaded.
  frmServices& shown() {
    frmServices& w = Forms::Get<frmServices>();
    Forms::ShowForm(w);
    return w;
  }
  // A new item entered with both prices; the other boxes as given.
  void enter(frmServices& w, const QString& name, const QString& price = QStringLiteral("1")) {
    w.cmdServices[8]->click();
    w.txtDescription[1]->setText(name);
    w.txtCharge[1]->setText(price);
    w.txtCharge[2]->setText(QStringLiteral("0"));
  }
  // Linear search of column 0 from the first data row; gives -1 when no row has the name, so
  // callers assert a positive row before relying on it.
  int rowOf(const frmServices& w, const QString& name) {
    for (int r = 1; r < w.fgItems->Rows(); ++r)
      if (w.fgItems->TextMatrix(r, 0) == name) return r;
    return -1;
  }
  // Sets the current row and calls the click handler directly, standing in for a mouse click on
  // that row.
  void click(frmServices& w, int row) {
    w.fgItems->setRow(row);
    w.fgItems_Click();
  }
  // 1-based record numbers: records(2, 1) is bytes 104 to 207 of the file, the second record.
  QByteArray records(int from, int count) { return readFile("/OMInventoriedItems.txt").mid((from - 1) * 104, count * 104); }
};

// Saving with only one price writes nothing; Clear Prices (button 24) then fills both price boxes
// with zero, and the save goes through.
TEST_F(ItemsWindowTest, BothPricesAreRequiredAndClearPricesStoresZeros) {
  frmServices& w = shown();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Inventoried Items"));
  // A fresh window over an absent file has nothing to print, so the report button starts disabled.
  EXPECT_FALSE(w.cmdServices[1]->isEnabled());  // no item file at load
  w.cmdServices[8]->click();
  w.txtDescription[1]->setText(QStringLiteral("Widget"));
  w.txtCharge[1]->setText(QStringLiteral("12.5"));
  // The second price is still empty, so the save is refused and no file is created.
  w.cmdServices[13]->click();
  EXPECT_FALSE(exists("/OMInventoriedItems.txt"));
  // Focus goes to the missing price box; a window that is not active has no focus widget at all,
  // which is also accepted.
  EXPECT_TRUE(w.txtCharge[2]->hasFocus() || QApplication::focusWidget() == nullptr);
  w.cmdServices[24]->click();
  EXPECT_EQ(w.txtCharge[1]->text(), QStringLiteral("$0.00"));
  // The single record written must hold zeros in the eight bytes at 78 and at 88, where the test
  // expects the two prices to be stored.
  w.cmdServices[13]->click();
  const QByteArray b = readFile("/OMInventoriedItems.txt");
  ASSERT_EQ(b.size(), 104);
  EXPECT_EQ(b.mid(78, 8), QByteArray(8, '\0'));
  EXPECT_EQ(b.mid(88, 8), QByteArray(8, '\0'));
  // After a successful save the entry is over, so Save is disabled again.
  EXPECT_FALSE(w.cmdServices[13]->isEnabled());
}

// The stock box takes a decimal and rounds it half to even; text that is no number, or a number
// outside the qint16 range, stores nothing.
TEST_F(ItemsWindowTest, OnHandIsRoundedHalfToEvenAndRefusedWhenNoNumberOrOutOfRange) {
  frmServices& w = shown();
  struct Case {
    const char* typed;
    int stored;  // -1: nothing stored
    const char* boxAfter;
    bool message;
  };
  // 12.6 gives 13, and 12.5 gives 12 because it rounds to the even neighbour. "abc" is refused
  // silently and the box shows 0. 40000 is above 32767, so a message appears and the typed text
  // stays in the box.
  const Case cases[] = {{"12.6", 13, "", false}, {"12.5", 12, "", false}, {"abc", -1, "0", false}, {"40000", -1, "40000", true}};
  // count rises only when a record is stored, so it is both the expected record count and the
  // number in the next item's name.
  int count = 0;
  for (const Case& c : cases) {
    enter(w, QStringLiteral("Item %1").arg(count));
    w.txtOnHand->setText(QLatin1String(c.typed));
    // The out-of-range message needs an Ok answer scripted before Save is clicked.
    if (c.message) messages.expect(MsgAnswer::Ok);
    w.cmdServices[13]->click();
    if (c.stored >= 0) {
      ++count;
      const auto items = ItemFiles::ReadInventoriedItems().value();
      ASSERT_EQ(static_cast<int>(items.size()), count) << c.typed;
      EXPECT_EQ(items.back().OnHand, c.stored) << c.typed;
    } else {
      EXPECT_EQ(ItemFiles::InventoriedRecordCount(), count) << c.typed;
      EXPECT_EQ(w.txtOnHand->text(), QLatin1String(c.boxAfter)) << c.typed;
      // Button 14 cancels the refused entry so that the next case begins a new one.
      w.cmdServices[14]->click();
    }
    if (c.message) {
      EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Enter a whole number from -32768 to 32767"));
    }
  }
}

// Seven records are written first so that the new item lands as record 8, starting at 7 × 104 =
// 728 bytes into an 832-byte file.
TEST_F(ItemsWindowTest, ANewItemIsAppendedInTheRecordLayout) {
  QByteArray seven;
  for (int i = 1; i <= 7; ++i) seven += Item(QStringLiteral("Item %1").arg(i));
  writeFile("/OMInventoriedItems.txt", seven);
  frmServices& w = shown();
  w.cmdServices[8]->click();
  w.txtDescription[1]->setText(QStringLiteral("Widget"));
  w.cboCategory->setEditText(QStringLiteral("Tools"));
  w.txtCost->setText(QStringLiteral("7.25"));
  w.txtCharge[1]->setText(QStringLiteral("12.5"));
  w.txtCharge[2]->setText(QStringLiteral("11"));
  w.txtOnHand->setText(QStringLiteral("3"));
  w.txtDiscountQty->setText(QStringLiteral("10"));
  w.txtReorderAmount->setText(QStringLiteral("20"));
  w.txtReorderAt->setText(QStringLiteral("5"));
  w.cmdServices[13]->click();
  const QByteArray b = readFile("/OMInventoriedItems.txt");
  ASSERT_EQ(b.size(), 832);
  EXPECT_EQ(b.mid(7 * 104, 50), QByteArray("Widget").leftJustified(50, ' '));
  EXPECT_EQ(b.mid(7 * 104 + 50, 20), QByteArray("Tools").leftJustified(20, ' '));
  // Everything after the 50-byte name and 20-byte category, from offset 70 on, is compared byte
  // for byte as uppercase hex text.
  EXPECT_EQ(b.mid(7 * 104 + 70).toHex(' ').toUpper(),
            QByteArray("34 1B 01 00 00 00 00 00 48 E8 01 00 00 00 00 00 03 00 B0 AD 01 00 00 00 00 00 0A 00 00 00 14 "
                       "00 05 00"));
  const int r = rowOf(w, QStringLiteral("Widget"));
  ASSERT_GT(r, 0);
  EXPECT_EQ(w.fgItems->TextMatrix(r, 2), QStringLiteral("$7.25"));
  EXPECT_EQ(w.fgItems->TextMatrix(r, 3), QStringLiteral("$12.50"));
  // The new row's record number is 8, its place in the file, not its place in the grid.
  EXPECT_EQ(w.fgItems->TextMatrix(r, 9), QStringLiteral("8"));
}

// With Retain Category ticked, modifying an item puts the combo's category into the entry, so
// saving moves the item into that category without adding a record.
TEST_F(ItemsWindowTest, RetainCategoryMovesAModifiedItemAndATypedCategoryJoinsTheCombo) {
  writeFile("/OMInventoriedItems.txt", Item("Saw", "Tools", 100) + Item("Rake", "Garden", 100));
  frmServices& w = shown();
  w.ckClearItem->setChecked(true);
  w.cboCategory->setEditText(QStringLiteral("Garden"));
  click(w, rowOf(w, QStringLiteral("Saw")));
  w.cmdServices[9]->click();
  EXPECT_EQ(w.cboCategory->currentText(), QStringLiteral("Garden"));
  w.cmdServices[13]->click();
  // Saw was record 1, so its new category shows at index 0, and the count of 2 confirms it was
  // rewritten in place.
  EXPECT_EQ(ItemFiles::ReadInventoriedItems().value()[0].Category, QStringLiteral("Garden"));
  EXPECT_EQ(ItemFiles::InventoriedRecordCount(), 2);

  // A new category with a name of blanks: the category is kept, nothing saved.
  w.ckClearItem->setChecked(false);
  w.cmdServices[8]->click();
  w.txtDescription[1]->setText(QStringLiteral("   "));
  w.cboCategory->setEditText(QStringLiteral("Fuel"));
  w.cmdServices[24]->click();
  w.cmdServices[13]->click();
  EXPECT_NE(w.cboCategory->findText(QStringLiteral("Fuel")), -1);
  EXPECT_EQ(ItemFiles::InventoriedRecordCount(), 2);
  // Focus returns to the name box, or there is none when the window is not active.
  EXPECT_TRUE(w.txtDescription[1]->hasFocus() || QApplication::focusWidget() == nullptr);
}

// Filtering by category needs a category chosen and matches its case exactly: "Tools" keeps Saw
// but not Axe, whose category is "tools".
TEST_F(ItemsWindowTest, TheCategoryFilterIsExactAndAsksForACategory) {
  writeFile("/OMInventoriedItems.txt", Item("Saw", "Tools") + Item("Axe", "tools") + Item("Rake", "Garden"));
  frmServices& w = shown();
  w.ckCategory->click();
  w.cboCategory->setEditText(QString());
  // An empty category is answered by a message, which needs an Ok scripted before Reload (button
  // 2) is clicked.
  messages.expect(MsgAnswer::Ok);
  w.cmdServices[2]->click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Select a Category"));
  w.cboCategory->setEditText(QStringLiteral("Tools"));
  w.cmdServices[2]->click();
  EXPECT_EQ(Column(w.fgItems, 0), QStringList{"Saw"});
  // Adding is disabled while the grid is filtered, and the window records that it is sorted by a
  // selection.
  EXPECT_FALSE(w.cmdServices[8]->isEnabled());
  EXPECT_TRUE(w.SortBySelection);
}

// Deleting a record closes the gap: the later records move up one place, and the rows show the new
// numbers.
TEST_F(ItemsWindowTest, DeletingUnderAFilterTheOnlyItemAndRenumbering) {
  writeFile("/OMInventoriedItems.txt", Item("A", "x") + Item("B", "y") + Item("C", "y") + Item("D", "y"));
  writeFile("/Backup/OMInventoriedItems.txt", Item("A"));
  frmServices& w = shown();
  // Record 2 goes; the row that showed 3 now shows 2, and modifying it writes record 2.
  click(w, rowOf(w, QStringLiteral("B")));
  messages.expect(MsgAnswer::Yes);
  // The answer Yes is scripted first; the default button is No, so the delete goes ahead only on
  // an explicit Yes.
  w.cmdServices[10]->click();
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Delete Sales Item"));
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("This will DELETE the Selected Sales Item"));
  EXPECT_EQ(messages.prompts.back().defaultButton, MsgAnswer::No);
  // Three records of 104 bytes remain, and the backup copy of the item file is removed along with
  // the deletion.
  EXPECT_EQ(readFile("/OMInventoriedItems.txt").size(), 312);
  EXPECT_FALSE(exists("/Backup/OMInventoriedItems.txt"));
  const int c = rowOf(w, QStringLiteral("C"));
  EXPECT_EQ(w.fgItems->TextMatrix(c, 9), QStringLiteral("2"));
  // Delete is disabled again after a deletion until another row is chosen.
  EXPECT_FALSE(w.cmdServices[10]->isEnabled());
  click(w, c);
  w.cmdServices[9]->click();
  w.txtDescription[1]->setText(QStringLiteral("C2"));
  w.cmdServices[13]->click();
  // C moved from record 3 to record 2, so its changed name lands at index 1, and the count stays
  // at 3.
  EXPECT_EQ(ItemFiles::ReadInventoriedItems().value()[1].Description, QStringLiteral("C2"));
  EXPECT_EQ(ItemFiles::InventoriedRecordCount(), 3);

  // Under a filter showing one row, only that record goes.
  w.ckCategory->click();
  w.cboCategory->setEditText(QStringLiteral("x"));
  w.cmdServices[2]->click();
  ASSERT_EQ(w.fgItems->Rows(), 2);
  click(w, 1);
  messages.expect(MsgAnswer::Yes);
  w.cmdServices[10]->click();
  EXPECT_EQ(ItemFiles::InventoriedRecordCount(), 2);

  // The only item: the file and its copy go.
  writeFile("/OMInventoriedItems.txt", Item("Only"));
  writeFile("/Backup/OMInventoriedItems.txt", Item("Only"));
  w.ckCategory->click();
  w.cmdServices[2]->click();
  click(w, 1);
  messages.expect(MsgAnswer::Yes);
  w.cmdServices[10]->click();
  // Deleting the only item removes both the file and its backup rather than leaving an empty file.
  EXPECT_FALSE(exists("/OMInventoriedItems.txt"));
  EXPECT_FALSE(exists("/Backup/OMInventoriedItems.txt"));
  EXPECT_EQ(w.fgItems->Rows(), 1);
}

// While an item is being modified, the inventoried grid, Delete and Reload do nothing; an add in
// the other frame meanwhile neither ends the entry nor lets it write the wrong record.
TEST_F(ItemsWindowTest, AnEntryBelongsToItsFrame) {
  writeFile("/OMInventoriedItems.txt", Item("A", "x", 100) + Item("B", "x", 200));
  frmServices& w = shown();
  click(w, rowOf(w, QStringLiteral("A")));
  w.cmdServices[9]->click();
  w.txtDescription[1]->setText(QStringLiteral("A2"));
  // Meanwhile the grid, Delete and Reload take no clicks.
  EXPECT_FALSE(w.fgItems->isEnabled());
  w.cmdServices[10]->click();
  w.cmdServices[2]->click();
  // No prompt at all proves that neither Delete nor Reload reached its confirmation or check.
  EXPECT_TRUE(messages.prompts.empty());
  // An item added and saved in the other frame.
  w.mnuNonInventoried->trigger();
  EXPECT_TRUE(w.fraUnInventoried->isVisible());
  EXPECT_FALSE(w.fraInventoried->isVisible());
  // Button 15 starts a non-inventoried item and button 17 saves it: one 56-byte record.
  w.cmdServices[15]->click();
  w.txtDescription[0]->setText(QStringLiteral("Fuel"));
  w.txtOnHandNon->setText(QStringLiteral("4"));
  w.cmdServices[17]->click();
  EXPECT_EQ(readFile("/NonInventoriedItems.txt").size(), 56);
  w.mnuInventoried->trigger();
  // Back in the inventoried frame, the open entry is still saved to A's own record, and B is
  // untouched.
  w.cmdServices[13]->click();
  const auto items = ItemFiles::ReadInventoriedItems().value();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Description, QStringLiteral("A2"));
  EXPECT_EQ(items[1].Description, QStringLiteral("B"));
}

// By keys alone, as a new operator tries it: Tab into a grid, perhaps a key
// to another row, Space, Return or Enter on it, then Tab to Delete Item or
// Modify Item and Return. The button acts on the item of the row shown
// highlighted, and that row is in view.
TEST_F(ItemsWindowTest, TheItemButtonsActOnTheRowTheKeysLeftHighlighted) {
  // Three items under one category and three non-inventoried items give every case the same
  // starting files.
  const QStringList names{QStringLiteral("Bread"), QStringLiteral("Milk"), QStringLiteral("Eggs")};
  QByteArray items, others;
  for (const QString& n : names) items += Item(n, QStringLiteral("Food"));
  for (const char* n : {"Fuel", "Bags", "Ice"}) others += NonItem(QLatin1String(n));
  enum { kModify = 9, kDelete = 10, kModifyOther = 12 };
  const struct Case {
    const char* name;
    bool otherFrame;
    std::vector<QKeyCombination> keys;
    int button;
  } cases[] = {
      {"Tab in, Space, Delete Item", false, {QKeyCombination(Qt::Key_Space)}, kDelete},
      {"Tab in, Ctrl+End, Return, Delete Item", false, {Qt::ControlModifier | Qt::Key_End, QKeyCombination(Qt::Key_Return)},
       kDelete},
      {"Tab in, Enter, Modify Item", false, {Qt::KeypadModifier | Qt::Key_Enter}, kModify},
      {"Tab in, Modify Item of the other items", true, {}, kModifyOther},
      {"Tab in, Ctrl+End, Modify Item of the other items", true, {Qt::ControlModifier | Qt::Key_End}, kModifyOther},
  };
  // Each case writes the files again and opens a window that was unloaded at the end of the
  // previous case, so no highlight or focus carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("/OMInventoriedItems.txt", items);
    writeFile("/NonInventoriedItems.txt", others);
    frmServices& w = shown();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    if (c.otherFrame) {
      w.mnuNonInventoried->trigger();
      // Focus is put on a button of the other frame so that tabbing from there reaches that
      // frame's grid.
      w.cmdServices[15]->setFocus();
    }
    DataGrid* grid = c.otherFrame ? w.fgNonItem : w.fgItems;
    ASSERT_TRUE(GridKeys::TabTo(grid));
    GridKeys::Press(c.keys);
    const std::vector<int> lit = GridKeys::HighlightedRows(*grid);
    EXPECT_EQ(lit.size(), 1u) << "rows highlighted";
    // When exactly one row is not lit, row 0, the header, is used, so the checks that follow fail
    // visibly instead of indexing out of range.
    const int litRow = lit.size() == 1 ? lit[0] : 0;
    if (litRow) {
      EXPECT_TRUE(GridKeys::RowInView(*grid, litRow));
    }
    const QString shownItem = grid->TextMatrix(litRow, 0);
    QPushButton* button = w.cmdServices[c.button];
    ASSERT_TRUE(button->isEnabled());
    ASSERT_TRUE(GridKeys::TabTo(button));
    // Only Delete asks a question, so Yes is scripted only for it.
    if (c.button == kDelete) messages.expect(MsgAnswer::Yes);
    QTest::keyClick(button, Qt::Key_Return);
    if (c.button == kDelete) {
      // The expected file is the original with only the highlighted item taken out, with the other
      // records kept in their order.
      QByteArray rest;
      for (const QString& n : names)
        if (n != shownItem) rest += Item(n, QStringLiteral("Food"));
      EXPECT_EQ(readFile("/OMInventoriedItems.txt"), rest);
    } else {
      // Modify fills the name box of its own frame with the highlighted item's name.
      EXPECT_EQ((c.otherFrame ? w.txtDescription[0] : w.txtDescription[1])->text(), shownItem);
    }
    // Unloading and processing deferred deletes destroys the window, so the next Forms::Get builds
    // a fresh one.
    Forms::Unload(w);
    ProcessDeletes();
  }
}

// Sorting by price compares amounts, not text: $9.50, $10.00 and $100.00 come in that order,
// whereas text order would put $9.50 last.
TEST_F(ItemsWindowTest, SortingByPriceOrdersByAmountOnReloadAndInPlace) {
  writeFile("/OMInventoriedItems.txt", Item("Ten", "x", 1000) + Item("Hundred", "x", 10000) + Item("Nine", "x", 950));
  frmServices& w = shown();
  w.lstSortBy->setCurrentRow(3);  // "Price"
  w.ckByCategory->click();
  // Ticking and unticking By Category leaves the Price selection in the list, so Reload sorts by
  // price.
  w.ckByCategory->click();  // unticked again: the sort field stays chosen
  w.cmdServices[2]->click();
  EXPECT_EQ(Column(w.fgItems, 3), (QStringList{"$9.50", "$10.00", "$100.00"}));
  // In place, on the currency texts the grid shows.
  w.lstSortBy->setCurrentRow(0);
  w.ckByCategory->click();
  w.cmdServices[2]->click();
  // Sorting by name after the price sort gives plain alphabetical order: Hundred, Nine, Ten.
  EXPECT_EQ(Column(w.fgItems, 0), (QStringList{"Hundred", "Nine", "Ten"}));
  w.lstSortBy->setCurrentRow(3);
  w.ckByCategory->click();
  w.cmdServices[2]->click();
  // The second price sort works on the currency texts already in the grid and still orders by
  // amount.
  EXPECT_EQ(Column(w.fgItems, 3), (QStringList{"$9.50", "$10.00", "$100.00"}));
  EXPECT_FALSE(w.ckByCategory->isChecked());
}

// A sorted reload keeps each row's record number, and the combo collects each distinct category
// once.
TEST_F(ItemsWindowTest, ASortedReloadKeepsEachRowsRecordAndGathersTheCategories) {
  writeFile("/OMInventoriedItems.txt", Item("Bolt", "Tools", 1000) + Item("anvil", "tools", 1000) +
                                           Item("Axe", "Tools", 950) + Item("Nail", "12", 10) + Item("Tape", "", 1000));
  frmServices& w = shown();
  w.lstSortBy->setCurrentRow(3);  // "Price"
  w.ckByCategory->click();
  w.ckByCategory->click();
  w.cmdServices[2]->click();
  // Equal prices in category order (a number first, then the blank one, then
  // text regardless of case), then in record order.
  EXPECT_EQ(Column(w.fgItems, 0), (QStringList{"Nail", "Axe", "Tape", "Bolt", "anvil"}));
  EXPECT_EQ(Column(w.fgItems, 3), (QStringList{"$0.10", "$9.50", "$10.00", "$10.00", "$10.00"}));
  // The record numbers follow their rows through the sort: Nail was record 4, and Tape, record 5,
  // sits between Axe and the two $10.00 items of "Tools" and "tools".
  EXPECT_EQ(Column(w.fgItems, 9), (QStringList{"4", "3", "5", "1", "2"}));
  // The blank category gives no combo entry, while "Tools" and "tools" differ in case and so both
  // appear.
  EXPECT_EQ(ComboItems(w.cboCategory), (QStringList{"12", "Tools", "tools"}));
  // A row of the sorted grid is written back to its own record.
  click(w, rowOf(w, QStringLiteral("anvil")));
  w.cmdServices[9]->click();
  w.txtOnHand->setText(QStringLiteral("9"));
  w.cmdServices[13]->click();
  const auto items = ItemFiles::ReadInventoriedItems().value();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[1].Description, QStringLiteral("anvil"));
  // The change reaches anvil's own record, index 1, and Bolt at index 0 keeps its stock of 0.
  EXPECT_EQ(items[1].OnHand, 9);
  EXPECT_EQ(items[0].OnHand, 0);
  EXPECT_EQ(w.fgItems->TextMatrix(rowOf(w, QStringLiteral("anvil")), 4), QStringLiteral("9"));
}

// The five location boxes are stored as five lines ending in CRLF, an empty box giving an empty
// line.
TEST_F(ItemsWindowTest, LocationsAreKeptAsWholeLines) {
  frmServices& w = shown();
  w.cmdServices[3]->click();
  EXPECT_TRUE(w.fraTallySheets->isVisible());
  w.txtTally[0]->setText(QStringLiteral("Bin 4, shelf 2"));
  // Button 3 opened the tally frame; button 7 saves the boxes, the first holding text containing a
  // comma, which is kept whole on its line.
  w.cmdServices[7]->click();
  EXPECT_EQ(readFile("/Locations.txt"), QByteArray("Bin 4, shelf 2\r\n\r\n\r\n\r\n\r\n"));
  w.cmdServices[6]->click();
  w.cmdServices[7]->click();
  // After button 6 blanks the boxes, the save writes five empty lines: 5 × 2 = 10 bytes.
  EXPECT_EQ(readFile("/Locations.txt").size(), 10);
  w.cmdServices[5]->click();
  EXPECT_TRUE(w.fraInventoried->isVisible());

  Forms::Unload(w);
  ProcessDeletes();
  // A file of only three lines is read into the first three boxes, and the missing fourth and
  // fifth stay empty.
  writeFile("/Locations.txt", "Bin 4, shelf 2\r\nVan\r\nYard\r\n");
  frmServices& again = Forms::Get<frmServices>();
  EXPECT_EQ(again.txtTally[0]->text(), QStringLiteral("Bin 4, shelf 2"));
  EXPECT_EQ(again.txtTally[2]->text(), QStringLiteral("Yard"));
  EXPECT_TRUE(again.txtTally[3]->text().isEmpty());
  EXPECT_TRUE(again.txtTally[4]->text().isEmpty());
}

// Other windows receive the item names only when the operator leaves through the menu button, and
// a price or stock box showing zero is replaced by the first key typed.
TEST_F(ItemsWindowTest, MenuRefillsTheOtherWindowsListsAndTheBoxesBlankTheirZero) {
  frmServices& w = shown();
  QObject taker;
  QStringList names;
  // The taker copies the inventoried names whenever the lists are sent out; they stay empty until
  // the window hands them over.
  RegisterItemListTaker(&taker, [&](const ItemLists& l) { names = l.inventoriedNames; });
  enter(w, QStringLiteral("Widget"));
  w.cmdServices[13]->click();
  EXPECT_TRUE(names.isEmpty());  // until the operator leaves
  messages.expect(MsgAnswer::Ok);  // the menu asks for a vehicle next
  // Leaving by button 0 sends the lists and hides the window; the Ok answers the message the menu
  // shows next.
  w.cmdServices[0]->click();
  EXPECT_EQ(names, QStringList{"Widget"});
  EXPECT_FALSE(w.isVisible());

  Forms::ShowForm(w);
  w.cmdServices[8]->click();
  w.cmdServices[24]->click();
  // Clear Prices left $0.00 in the box; typing 4 replaces it, giving "4" rather than text appended
  // to the zero.
  QTest::keyClicks(w.txtCharge[1], QStringLiteral("4"));
  EXPECT_EQ(w.txtCharge[1]->text(), QStringLiteral("4"));
  w.txtOnHand->setText(QStringLiteral("0"));
  QTest::keyClicks(w.txtOnHand, QStringLiteral("7"));
  EXPECT_EQ(w.txtOnHand->text(), QStringLiteral("7"));
}

// A delete that cannot rewrite the file leaves the rows and their record
// numbers as the file holds them: a later save of D writes D's own record,
// never C's.
TEST_F(ItemsWindowTest, AFailedDeleteKeepsEveryRowOnItsOwnRecord) {
  const QByteArray start = Item("A") + Item("B") + Item("C") + Item("D");
  writeFile("/OMInventoriedItems.txt", start);
  frmServices& w = shown();
  click(w, rowOf(w, QStringLiteral("B")));
  messages.expect(MsgAnswer::Yes);
  messages.expect(MsgAnswer::Ok);
  // FailOperation(1) makes the first file operation of the delete fail, and Tripped() confirms
  // that it did.
  FileFaults::FailOperation(1);
  w.cmdServices[10]->click();
  ASSERT_TRUE(FileFaults::Tripped());
  FileFaults::Off();
  EXPECT_EQ(messages.prompts.back().text,
            QStringLiteral("The Sales Item B could not be deleted\nYour Item File is unchanged"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Delete Sales Item"));
  EXPECT_EQ(readFile("/OMInventoriedItems.txt"), start);
  EXPECT_EQ(Column(w.fgItems, 0), (QStringList{"A", "B", "C", "D"}));
  EXPECT_EQ(Column(w.fgItems, 9), (QStringList{"1", "2", "3", "4"}));
  // Besides the four names and numbers, the fixture check rereads both files and matches every
  // row.
  ExpectGridsShowTheFiles(w);

  click(w, rowOf(w, QStringLiteral("D")));
  w.cmdServices[9]->click();
  w.txtDescription[1]->setText(QStringLiteral("D changed"));
  w.cmdServices[13]->click();
  // D's change goes to record 4, so only the last record differs from the start.
  EXPECT_EQ(readFile("/OMInventoriedItems.txt"), Item("A") + Item("B") + Item("C") + Item("D changed"));
}

// Every write of the window made to fail in turn: each file stays as it was
// or becomes what was asked, the operator is told exactly what was not saved,
// and the grids show what the files hold.
TEST_F(ItemsWindowTest, EveryFailedWriteIsToldAndTheGridsShowTheFiles) {
  const QByteArray items = Item("A") + Item("B") + Item("C");
  const QByteArray others = NonItem("Fuel", 2) + NonItem("Oil", 5);
  const QByteArray copy = Item("old copy");
  const QByteArray locations = "Van\r\n\r\n\r\n\r\n\r\n";
  enum Op { SaveNew, SaveChanged, DeleteOne, DeleteOnly, SaveNewOther, SaveChangedOther, SaveLocations };
  struct Case {
    Op op;
    int fail;
    const char* message;  // the one message after the confirmation; null: none
    // The expected contents afterwards; "-" means the file must not exist.
    QByteArray file, backup, otherFile, locationsFile;  // "-": no file
    QStringList entry;  // the name still in the entry box; empty: entry ended
  };
  const QByteArray onlyItem = Item("B");
  // DeleteOne rewrites the file without B and then removes the backup, so when only the second
  // step fails the file has lost B, the copy stays, and no message is given. DeleteOnly removes
  // the copy before the file.
  const Case cases[] = {
      {SaveNew, 1, "The Item New could not be saved", items, copy, others, locations, {"New"}},
      {SaveChanged, 1, "The Item B2 could not be saved", items, copy, others, locations, {"B2"}},
      // The rewrite without B, then its copy removed.
      {DeleteOne, 1, "The Sales Item B could not be deleted\nYour Item File is unchanged", items, copy, others,
       locations, {}},
      {DeleteOne, 2, nullptr, Item("A") + Item("C"), copy, others, locations, {}},
      // The only item: its copy, then the file.
      {DeleteOnly, 1, "The Sales Item B could not be deleted\nYour Item File is unchanged", onlyItem, copy, others,
       locations, {}},
      {DeleteOnly, 2, "The Sales Item B could not be deleted\nYour Item File is unchanged", onlyItem, "-", others,
       locations, {}},
      {SaveNewOther, 1, "The Item Gas could not be saved", items, copy, others, locations, {"Gas"}},
      {SaveChangedOther, 1, "The Item Oil2 could not be saved", items, copy, others, locations, {"Oil2"}},
      {SaveLocations, 1, "The Locations could not be Saved to File", items, copy, others, locations, {}},
      {SaveLocations, 2, nullptr, items, copy, others, "Yard\r\n\r\n\r\n\r\n\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "operation " << c.op << ", write " << c.fail);
    // Each case unloads any window left by the previous one so the new window reads that case's
    // files.
    if (Forms::IsLoaded<frmServices>()) Forms::Unload(Forms::Get<frmServices>());
    ProcessDeletes();
    messages.prompts.clear();
    writeFile("/OMInventoriedItems.txt", c.op == DeleteOnly ? onlyItem : items);
    writeFile("/Backup/OMInventoriedItems.txt", copy);
    writeFile("/NonInventoriedItems.txt", others);
    writeFile("/Locations.txt", locations);
    writeFile("/Backup/Locations.txt", locations);
    frmServices& w = shown();
    QLineEdit* entryBox = w.txtDescription[1];
    // For saves the failure message is the first prompt, so its Ok is scripted here; for deletes
    // the Yes to the question must come first, so both are scripted in the switch.
    if (c.message && c.op != DeleteOne && c.op != DeleteOnly) messages.expect(MsgAnswer::Ok);
    FileFaults::FailOperation(c.fail);
    switch (c.op) {
      case SaveNew:
        enter(w, QStringLiteral("New"));
        w.cmdServices[13]->click();
        break;
      case SaveChanged:
        click(w, rowOf(w, QStringLiteral("B")));
        w.cmdServices[9]->click();
        w.txtDescription[1]->setText(QStringLiteral("B2"));
        w.cmdServices[13]->click();
        break;
      case DeleteOne:
      case DeleteOnly:
        click(w, rowOf(w, QStringLiteral("B")));
        messages.expect(MsgAnswer::Yes);
        if (c.message) messages.expect(MsgAnswer::Ok);
        w.cmdServices[10]->click();
        break;
      case SaveNewOther:
        entryBox = w.txtDescription[0];
        w.cmdServices[15]->click();
        w.txtDescription[0]->setText(QStringLiteral("Gas"));
        w.cmdServices[17]->click();
        break;
      case SaveChangedOther:
        entryBox = w.txtDescription[0];
        // Selects Oil's row by setting the current row alone, before Modify Item of the other
        // frame (button 12).
        for (int r = 1; r < w.fgNonItem->Rows(); ++r)
          if (w.fgNonItem->TextMatrix(r, 0) == QStringLiteral("Oil")) w.fgNonItem->setRow(r);
        w.cmdServices[12]->click();
        w.txtDescription[0]->setText(QStringLiteral("Oil2"));
        w.cmdServices[17]->click();
        break;
      case SaveLocations:
        w.txtTally[0]->setText(QStringLiteral("Yard"));
        w.cmdServices[7]->click();
        break;
    }
    EXPECT_TRUE(FileFaults::Tripped());
    FileFaults::Off();

    QStringList told;
    for (const MessagePrompt& p : messages.prompts)
      if (p.text != QStringLiteral("This will DELETE the Selected Sales Item")) told << p.text;
    EXPECT_EQ(told, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
    if (c.message && !messages.prompts.empty()) {
      EXPECT_EQ(messages.prompts.back().title, QLatin1String(c.op == DeleteOne || c.op == DeleteOnly
                                                                 ? "Delete Sales Item"
                                                                 : "Inventoried Items"));
    }
    // A missing file reads as "-", so an absent file and an empty one are not taken for each
    // other.
    const auto file = [&](const char* name) { return exists(QLatin1String(name)) ? readFile(QLatin1String(name)) : "-"; };
    EXPECT_EQ(file("/OMInventoriedItems.txt"), c.file);
    EXPECT_EQ(file("/Backup/OMInventoriedItems.txt"), c.backup);
    EXPECT_EQ(file("/NonInventoriedItems.txt"), c.otherFile);
    EXPECT_EQ(file("/Locations.txt"), c.locationsFile);
    ExpectGridsShowTheFiles(w);
    // An entry that could not be saved stays open as typed, to be saved again or cancelled.
    if (!c.entry.isEmpty()) {
      EXPECT_EQ(entryBox->text(), c.entry.front());
      EXPECT_TRUE(entryBox->isEnabled());
    }
    if (c.op == SaveLocations) {
      EXPECT_EQ(w.txtTally[0]->text(), QStringLiteral("Yard"));
    }
  }
}

// A look at or a read of an item file (or of the locations) that fails at the
// moment is never taken for a file with nothing in it: nothing is written over
// the file or at a record number taken from it, and the operator is told which
// file cannot be read. A new item goes at the file's own end.
TEST_F(ItemsWindowTest, AFileThatCannotBeLookedAtOrReadIsNeverTakenForAnEmptyOne) {
  const QByteArray items = Item("Bread") + Item("Milk") + Item("Eggs");
  const QByteArray others = NonItem("Pallet", 2) + NonItem("Crate", 5);
  const QByteArray locations = "Van\r\nYard\r\nShop\r\n\r\n\r\n";
  enum class Fail { Check, Read };
  enum class Act { Nothing, AddItem, AddOther, DeleteItem, SaveLocations, PrintReport, PrintTally };
  struct Case {
    const char* what;
    Fail fail;
    const char* file;  // the file whose look or read fails once
    bool atLoad;       // the failure comes while the window loads, else at the action
    Act act;
    QByteArray itemsAfter, othersAfter, locationsAfter;
    QStringList told;  // every message, in order
  };
  // When a read fails at load and an item is then added, the item is appended after the three
  // records really in the file; its price of 100 cents comes from the "1" that enter() types.
  const Case cases[] = {
      {"a look while adding an item", Fail::Check, "/OMInventoriedItems.txt", false, Act::AddItem, items, others,
       locations,
       {"The Item File OMInventoriedItems.txt cannot be read now, so the Item Sparkling Water was not saved"}},
      {"a look while adding a non-inventoried item", Fail::Check, "/NonInventoriedItems.txt", false, Act::AddOther,
       items, others, locations,
       {"The Item File NonInventoriedItems.txt cannot be read now, so the Item Sparkling Water was not saved"}},
      {"a look while deleting an item", Fail::Check, "/OMInventoriedItems.txt", false, Act::DeleteItem, items, others,
       locations,
       {"The Item File OMInventoriedItems.txt cannot be read now, so the Sales Item Milk was not deleted"}},
      {"a read of the items at the load", Fail::Read, "/OMInventoriedItems.txt", true, Act::Nothing, items, others,
       locations,
       {"The Item File OMInventoriedItems.txt could not be read, so its items are not shown: close this window and "
        "open it again later"}},
      {"a read of the items at the load, then an item added", Fail::Read, "/OMInventoriedItems.txt", true,
       Act::AddItem, items + Item("Sparkling Water", {}, 100), others, locations,
       {"The Item File OMInventoriedItems.txt could not be read, so its items are not shown: close this window and "
        "open it again later"}},
      {"a read of the non-inventoried items at the load, then one added", Fail::Read, "/NonInventoriedItems.txt",
       true, Act::AddOther, items, others + NonItem("Sparkling Water"), locations,
       {"The Item File NonInventoriedItems.txt could not be read, so its items are not shown: close this window and "
        "open it again later"}},
      {"a read of the locations at the load, then the locations saved", Fail::Read, "/Locations.txt", true,
       Act::SaveLocations, items, others, locations,
       {"The Locations could not be read from Locations.txt, so they were not Saved to File: close this window and "
        "open it again later"}},
      // A list not read is never printed as an empty one: no printer dialog, no printout.
      {"a read of the items at the load, then the inventory report printed", Fail::Read, "/OMInventoriedItems.txt",
       true, Act::PrintReport, items, others, locations,
       {"The Item File OMInventoriedItems.txt could not be read, so its items are not shown: close this window and "
        "open it again later",
        "The Item File OMInventoriedItems.txt cannot be read now. The Inventory Report is not printed: close this "
        "window and open it again later."}},
      {"a read of the items at the load, then the tally sheets printed", Fail::Read, "/OMInventoriedItems.txt", true,
       Act::PrintTally, items, others, locations,
       {"The Item File OMInventoriedItems.txt could not be read, so its items are not shown: close this window and "
        "open it again later",
        "The Item File OMInventoriedItems.txt cannot be read now. The Inventory Tally Sheet is not printed: close "
        "this window and open it again later."}},
      {"a read of the locations at the load, then the tally sheets printed", Fail::Read, "/Locations.txt", true,
       Act::PrintTally, items, others, locations,
       {"The Locations file Locations.txt cannot be read now. The Inventory Tally Sheet is not printed: close this "
        "window and open it again later."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (Forms::IsLoaded<frmServices>()) Forms::Unload(Forms::Get<frmServices>());
    ProcessDeletes();
    messages.prompts.clear();
    writeFile("/OMInventoriedItems.txt", items);
    writeFile("/NonInventoriedItems.txt", others);
    writeFile("/Locations.txt", locations);
    // Arms the chosen failure once, either on the status check or on the read of the named file.
    const auto fail = [&c] {
      if (c.fail == Fail::Check) FileFaults::FailStatusCheck(QLatin1String(c.file));
      else FileFaults::FailRead(QLatin1String(c.file));
    };
    // A failure at load is armed before the window opens and needs an Ok for each message it
    // brings; a failure at the action needs the delete question's Yes and then one Ok.
    if (c.atLoad) {
      fail();
      for (int i = 0; i < c.told.size(); ++i) messages.expect(MsgAnswer::Ok);
    }
    frmServices& w = shown();
    if (!c.atLoad) {
      fail();
      if (c.act == Act::DeleteItem) messages.expect(MsgAnswer::Yes);  // the question
      messages.expect(MsgAnswer::Ok);
    }
    switch (c.act) {
      case Act::Nothing:
        EXPECT_EQ(w.fgItems->Rows(), 1);
        break;
      case Act::AddItem:
        enter(w, QStringLiteral("Sparkling Water"));
        w.cmdServices[13]->click();
        break;
      case Act::AddOther:
        w.cmdServices[15]->click();
        w.txtDescription[0]->setText(QStringLiteral("Sparkling Water"));
        w.cmdServices[17]->click();
        break;
      case Act::DeleteItem:
        click(w, rowOf(w, QStringLiteral("Milk")));
        w.cmdServices[10]->click();
        // The question prompt is dropped so that the remaining prompts are exactly the messages
        // compared below.
        messages.prompts.erase(messages.prompts.begin());  // the question
        break;
      case Act::SaveLocations:
        w.cmdServices[3]->click();
        w.txtTally[0]->setText(QStringLiteral("Depot"));
        w.cmdServices[7]->click();
        break;
      case Act::PrintReport:
        w.cmdServices[1]->click();
        break;
      case Act::PrintTally:
        w.cmdServices[3]->click();
        w.cmdServices[4]->click();
        break;
    }
    // Exactly one injected failure must have been reached, so each case tests the single look or
    // read it names.
    EXPECT_EQ(FileFaults::FailedChecks(), 1);
    FileFaults::Off();
    QStringList told;
    for (const MessagePrompt& p : messages.prompts) told << p.text;
    EXPECT_EQ(told, c.told);
    const QByteArray itemsFile = readFile("/OMInventoriedItems.txt"), othersFile = readFile("/NonInventoriedItems.txt");
    // On a mismatch the failure message lists the names in the file, which is easier to read than
    // raw bytes.
    EXPECT_TRUE(itemsFile == c.itemsAfter) << Names(itemsFile, 104);
    EXPECT_TRUE(othersFile == c.othersAfter) << Names(othersFile, 56);
    EXPECT_EQ(readFile("/Locations.txt"), c.locationsAfter);
    // Every scripted answer must have been used, so no expected message went unshown.
    EXPECT_EQ(messages.pending(), 0);
    // A change shows the files again at once; a look or a printout does not.
    if (c.act != Act::Nothing && c.act != Act::PrintReport && c.act != Act::PrintTally) ExpectGridsShowTheFiles(w);
    // Opened again, the window reads what it could not read before.
    Forms::HideForm(w);
    Forms::ShowForm(w);
    ExpectGridsShowTheFiles(w);
    EXPECT_EQ(w.txtTally[1]->text(), QStringLiteral("Yard"));
    EXPECT_TRUE(messages.prompts.size() == c.told.size());
  }
}

// An item save whose old record could be neither written nor put back (a
// full copy-on-write disk refuses even the old bytes) is left to the next
// start, and the window says so; every later save, add or delete of an item
// of that file says the file waits for the next start and writes nothing.
// After that start the old record is back, and items save again.
TEST_F(ItemsWindowTest, ASaveLeftToTheNextStartIsToldAndSoIsEveryLaterChangeItHolds) {
  const QByteArray items = Item("Bread") + Item("Milk") + Item("Eggs");
  const QString waits = QStringLiteral(
      "A change of the Item File OMInventoriedItems.txt waits for the next start of the program: start the program "
      "again, then try again");
  // Returns the texts of the prompts so far and clears them, so each step compares only its own
  // messages.
  const auto told = [this] {
    QStringList t;
    for (const MessagePrompt& p : messages.prompts) t << p.text;
    messages.prompts.clear();
    return t;
  };
  // Unscripted prompts are let through because the message that comes depends on where the write
  // is cut.
  messages.allowUnscripted(true);
  bool left = false;
  // Cuts the save's write at step k, from 1 up, until one step leaves the file held until the next
  // start; at most 30 steps are tried.
  for (int k = 1; k <= 30 && !left; ++k) {
    SCOPED_TRACE(testing::Message() << "full at step " << k);
    if (Forms::IsLoaded<frmServices>()) Forms::Unload(Forms::Get<frmServices>());
    ProcessDeletes();
    // Settling any interrupted replacement and record change first gives each k the same starting
    // file as the one after it.
    BasicDiskRoutines::FinishInterruptedReplacement();
    RecordChange::FinishInterrupted();
    writeFile("/OMInventoriedItems.txt", items);
    frmServices& w = shown();
    click(w, rowOf(w, QStringLiteral("Milk")));
    w.cmdServices[9]->click();
    w.txtDescription[1]->setText(QStringLiteral("Oat Milk"));
    messages.prompts.clear();
    FileFaults::CutWriteAt(k);
    w.cmdServices[13]->click();
    FileFaults::Off();
    left = BasicDiskRoutines::HeldUntilNextStart(ItemFiles::kInventoriedFile);
    if (!left) continue;
    EXPECT_EQ(told(), QStringList{QStringLiteral("The Item Oat Milk could not be saved\nIts old record is put back at "
                                                 "the next start of the program")});
    // The file as it stands while held; nothing done later may change it.
    const QByteArray waiting = readFile("/OMInventoriedItems.txt");
    // Saved again as it stands.
    w.cmdServices[13]->click();
    EXPECT_EQ(told(), QStringList{QStringLiteral("The Item Oat Milk could not be saved\n") + waits});
    // A new item.
    w.cmdServices[14]->click();
    enter(w, QStringLiteral("Water"));
    w.cmdServices[13]->click();
    EXPECT_EQ(told(), QStringList{QStringLiteral("The Item Water could not be saved\n") + waits});
    w.cmdServices[14]->click();
    // A delete.
    click(w, rowOf(w, QStringLiteral("Eggs")));
    messages.expect(MsgAnswer::Yes);
    w.cmdServices[10]->click();
    const QStringList deleted = told();
    // A delete brings the question and then the refusal, two prompts.
    ASSERT_EQ(deleted.size(), 2);
    EXPECT_EQ(deleted[1], QStringLiteral("The Sales Item Eggs could not be deleted\n") + waits);
    EXPECT_EQ(readFile("/OMInventoriedItems.txt"), waiting);
  }
  ASSERT_TRUE(left);
  Forms::Unload(Forms::Get<frmServices>());
  ProcessDeletes();
  // Finishing the interrupted work as a start of the program would puts the old record back,
  // giving the original three items.
  BasicDiskRoutines::FinishInterruptedReplacement();
  RecordChange::FinishInterrupted();
  EXPECT_EQ(readFile("/OMInventoriedItems.txt"), items);
  frmServices& again = shown();
  click(again, rowOf(again, QStringLiteral("Milk")));
  again.cmdServices[9]->click();
  again.txtDescription[1]->setText(QStringLiteral("Oat Milk"));
  again.cmdServices[13]->click();
  // After that start the save goes through with no message and writes Oat Milk to record 2.
  EXPECT_TRUE(told().isEmpty());
  EXPECT_EQ(ItemFiles::ReadInventoriedItems().value()[1].Description, QStringLiteral("Oat Milk"));
}

}  // namespace
