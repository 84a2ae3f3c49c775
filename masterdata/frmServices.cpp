/*
 * Keeps two item lists, inventoried and non-inventoried, each read into its own grid with entry
 * boxes below it, plus five tally-sheet locations, and shows one of the three frames at a time.
 * Form_Load builds the widgets and reads the files, and Form_Activate re-reads any of them that
 * could not be read before. An entry is opened by Add New or Modify, which set entryOpen_,
 * EditMode and editRecord_. Save checks the boxes, writes them into a grid row, turns that row
 * into a record for ItemFiles and reloads the grid from the file. itemsUnread_ and
 * locationsUnread_ keep an unread file from being printed or saved over.
 */
#include "masterdata/frmServices.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/entry/FlexGrid.h"
#include "core/entry/ProgramUniqueRoutines.h"
#include "core/entry/VerifyDataRoutines.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/hub/MainMenu.h"
#include "core/values/Money.h"
#include "core/values/RegionalText.h"
#include "masterdata/InventoryReport.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/ItemLists.h"
#include "masterdata/ItemsGrid.h"
#include "platform/DataGrid.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Column indexes of fgItems, in heading order. Every column from kCost on holds a number. kRecNo
// holds the item's record number in the file, which is not its grid row once the grid is sorted.
enum ItemColumn { kDescription, kCategory, kCost, kPrice, kOnHand, kDiscPrice, kDiscQty, kReorder, kWhenAt, kRecNo };
// Column indexes of fgNonItem. LoadNonInventoriedGrid fills kNonRecNo with the file order before
// it sorts, so each row keeps its record number.
enum NonItemColumn { kNonDescription, kNonOnHand, kNonReorder, kNonWhenAt, kNonRecNo };

// The currency text of a default Money. BoxWatcher blanks a box holding exactly this on the first
// key, Clear Prices sets it, and an empty optional amount takes it.
QString CurrencyZero() { return Money().toCurrencyText(); }

// The grid row that shows record n, or 0 when none does.
int RowOfRecord(const DataGrid& grid, int column, int n) {
  // Scans from row 1 because row 0 holds the headings, and returns the first match. A cell that is
  // not a number reads as 0. Example: with Rec # cells 3, 1, 2 in rows 1 to 3, n = 2 returns row
  // 3.
  for (int r = 1; r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, column).toInt() == n) return r;
  return 0;
}

// The file's name as the operator sees it in the data folder.
QString FileName(const QString& name) { return name.mid(1); }

// Why nothing of an item file is written until the next start.
QString WaitsForNextStart(const QString& file) {
  // Shown when a save outcome is Held, or when a delete fails while HeldUntilNextStart reports the
  // file held.
  return QStringLiteral("A change of the Item File %1 waits for the next start of the program: start the program "
                        "again, then try again")
      .arg(FileName(file));
}

// A save of an item that did not happen, told as what stopped it.
void ItemNotSaved(const QWidget& window, const QString& name, ItemFiles::ItemSave outcome, const QString& file) {
  using ItemFiles::ItemSave;
  // Starts from a general sentence. Unreadable replaces it entirely, AtNextStart and Held add a
  // second line, and any other outcome shows it alone.
  QString text = QStringLiteral("The Item ") + name + QStringLiteral(" could not be saved");
  if (outcome == ItemSave::Unreadable)
    text = QStringLiteral("The Item File %1 cannot be read now, so the Item %2 was not saved").arg(FileName(file), name);
  else if (outcome == ItemSave::AtNextStart)
    text += u'\n' + QStringLiteral("Its old record is put back at the next start of the program");
  else if (outcome == ItemSave::Held)
    text += u'\n' + WaitsForNextStart(file);
  MsgBox(text, MsgButtons::Ok, window.windowTitle());
}

// An item file that could not be read for its grid: the grid shows no item
// and no record number of it, so nothing is written from it.
void ItemsNotShown(const QWidget& window, const QString& file) {
  // The grid is then empty, and itemsUnread_ makes the next activation read the file again.
  MsgBox(QStringLiteral("The Item File %1 could not be read, so its items are not shown: close this window and open "
                        "it again later")
             .arg(FileName(file)),
         MsgButtons::Ok, window.windowTitle());
}

// Only Presence::Missing counts as missing. Every other answer from LookUp lets the caller read
// the file, so a read failure is reported rather than taken as an empty list.
bool Missing(const QString& file) {
  return BasicDiskRoutines::LookUp(file) == BasicDiskRoutines::Presence::Missing;
}

// The limits of qint16. WholeNumber shows this when RegionalText::ToInt16 cannot give a value.
const QString kInt16Range = QStringLiteral("Enter a whole number from -32768 to 32767");
// The limits of qint32, used only for the discount quantity.
const QString kInt32Range = QStringLiteral("Enter a whole number from -2147483648 to 2147483647");

// Reacts to the keys and focus changes of the entry boxes as the window's
// handlers do: a box holding exactly its zero is blanked by the first key, and
// leaving a box (the focus moving to another control of this window, not to a
// message box, popup or other window) runs its leave handler.
class BoxWatcher : public QObject {
 public:
  // The box is the watcher's parent, so the watcher is destroyed with the box. zero is the text to
  // blank, and an empty leave means nothing runs on focus out.
  BoxWatcher(QLineEdit* box, QString zero, std::function<void(QLineEdit*)> leave)
      : QObject(box), box_(box), zero_(std::move(zero)), leave_(std::move(leave)) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Only a key that produces text clears the zero, so arrows and Tab leave it. The key still
    // reaches the box, so it replaces the zero: "0" followed by typing 5 gives "5".
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (box_->text() == zero_ && !key->text().isEmpty()) box_->clear();
    } else if (event->type() == QEvent::FocusOut && leave_) {
      // focusWidget names the widget taking the focus. leave runs only when that is some other
      // widget inside the same top-level window.
      const QWidget* next = QApplication::focusWidget();
      if (next && next != box_ && box_->window()->isAncestorOf(next)) leave_(box_);
    }
    // Returning false lets the box handle every event as usual.
    return false;
  }

 private:
  QLineEdit* box_;
  QString zero_;
  std::function<void(QLineEdit*)> leave_;
};

// A price or cost box left by the operator: a number is shown as currency;
// anything else beeps, empties the box and keeps the focus there.
void FormatCurrencyField(QLineEdit* box) {
  // A blank box stays blank here. Amount decides later whether blank is allowed.
  if (box->text().trimmed().isEmpty()) return;
  if (const auto text = VerifyDataRoutines::FormatCurrencyText(box->text())) {
    box->setText(*text);
    return;
  }
  // Text that FormatCurrencyText rejects is dropped, and the focus goes back so the operator
  // retypes it.
  box->clear();
  box->setFocus();
}

// Sets an object name for the new box. Callers may rename it, as the tally boxes are renamed.
QLineEdit* Box(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

// A whole-number box checked before anything is stored: empty takes "0";
// text that is no number becomes "0" and stops the save; a number outside the
// field's range is told and stops it.
template <class T>
std::optional<T> WholeNumber(QLineEdit* box, std::optional<T> (*convert)(QStringView), const QString& range) {
  // The "0" written into an empty box is what saveItem later copies into the grid.
  const QString text = box->text().trimmed();
  if (text.isEmpty()) {
    box->setText(QStringLiteral("0"));
    return T(0);
  }
  // A non-number stops the save without a message: the box shows "0" and gets the focus.
  if (!VerifyDataRoutines::IsNumeric(text)) {
    box->setText(QStringLiteral("0"));
    box->setFocus();
    return std::nullopt;
  }
  // convert decides the range. Example: "40000" passed to ToInt16 gives no value, so kInt16Range
  // is shown, the text stays and the box gets the focus.
  const auto value = convert(text);
  if (!value) {
    MsgBox(range);
    box->setFocus();
  }
  return value;
}

// An amount box checked before anything is stored: empty is refused when
// required (focus there) or else takes the currency zero; text that is no
// amount becomes "0" and stops the save.
bool Amount(QLineEdit* box, bool required) {
  // An empty required amount stops the save with no message, only the focus. An empty optional one
  // becomes the currency zero and passes.
  if (box->text().trimmed().isEmpty()) {
    if (required) {
      box->setFocus();
      return false;
    }
    box->setText(CurrencyZero());
    return true;
  }
  // Only the parse is checked here. The value is reparsed where it is written into the grid.
  if (!Money::Parse(box->text())) {
    box->setText(QStringLiteral("0"));
    box->setFocus();
    return false;
  }
  return true;
}

}  // namespace

frmServices::frmServices() : Form(QStringLiteral("frmServices"), QStringLiteral("OmbrelInventory")) {}

void frmServices::Form_Load() {
  setWindowTitle(QStringLiteral("Inventoried Items"));
  auto* layout = new QVBoxLayout(this);
  menuBar = new QMenuBar(this);
  layout->setMenuBar(menuBar);
  QMenu* mnuItems = menuBar->addMenu(QStringLiteral("Show Items"));
  mnuInventoried = mnuItems->addAction(QStringLiteral("Show Inventoried Items"));
  mnuNonInventoried = mnuItems->addAction(QStringLiteral("Show Non-Inventoried Items"));
  connect(mnuInventoried, &QAction::triggered, this, [this] { mnuInventoried_Click(); });
  connect(mnuNonInventoried, &QAction::triggered, this, [this] { mnuNonInventoried_Click(); });

  fraInventoried = new QGroupBox(this);
  fraInventoried->setObjectName(QStringLiteral("fraInventoried"));
  fraUnInventoried = new QGroupBox(QStringLiteral("Uninventoried (Not Priced) Items"), this);
  fraUnInventoried->setObjectName(QStringLiteral("fraUnInventoried"));
  fraTallySheets = new QGroupBox(QStringLiteral("Print Inventory Tally Sheets"), this);
  fraTallySheets->setObjectName(QStringLiteral("fraTallySheets"));

  // Each pair is a button index and its caption. Indexes 20 to 23 get no button here. A click
  // passes the index to cmdServices_Click.
  const std::pair<int, const char*> captions[] = {
      {0, "Menu"},          {1, "&Print Inventory Report"},  {2, "&Reload or Sort Grid"},
      {3, "Print Inventory Tally Sheets"}, {4, "Print Tally Sheets"}, {5, "Cancel / Hide"},
      {6, "Clear Locations"}, {7, "Save Locations to File"}, {8, "Add New"},
      {9, "Modify"},        {10, "Delete Item"},             {11, "Clear Item"},
      {12, "Modify"},       {13, "Save Item"},               {14, "Cancel Add New or Modify"},
      {15, "Add New"},      {16, "Cancel Add New or Modify"}, {17, "Save Item"},
      {18, "Clear Item"},   {19, "Delete Item"},             {24, "Clear Prices"}};
  for (const auto& [index, caption] : captions) {
    cmdServices[index] = new QPushButton(QLatin1String(caption), this);
    cmdServices[index]->setObjectName(QStringLiteral("cmdServices_%1").arg(index));
    connect(cmdServices[index], &QPushButton::clicked, this, [this, i = index] { cmdServices_Click(i); });
  }
  // Modify, Delete and Save of both frames wait for a row click or an open entry. Nothing in this
  // file enables index 19.
  for (int index : {9, 10, 12, 13, 17, 19}) cmdServices[index]->setEnabled(false);

  // The inventoried frame.
  fgItems = new DataGrid(fraInventoried);
  fgItems->setObjectName(QStringLiteral("fgItems"));
  // Ten columns, matching ItemColumn. Row 0 holds the headings set below.
  fgItems->setCols(10);
  const char* const itemHeadings[10] = {"Description", "Category", "Cost (Unit)", "Price",   "On-Hand",
                                        "Disc Price",  "Disc Qty", "Reorder",     "When At", "Rec #"};
  const int itemWidths[10] = {200, 110, 80, 80, 70, 80, 70, 70, 70, 50};
  for (int c = 0; c < 10; ++c) {
    fgItems->setTextMatrix(0, c, QLatin1String(itemHeadings[c]));
    fgItems->setColWidth(c, itemWidths[c]);
    // Numeric columns, kCost onward, are aligned right.
    if (c >= kCost) fgItems->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  // The click position is ignored; fgItems_Click reads the grid's current Row.
  connect(fgItems, &DataGrid::cellClicked, this, [this](int, int) { fgItems_Click(); });

  txtDescription[1] = Box(fraInventoried, "txtDescription_1");
  cboCategory = new QComboBox(fraInventoried);
  cboCategory->setObjectName(QStringLiteral("cboCategory"));
  cboCategory->setEditable(true);
  // A typed category stays typed text: the list gains it through AddCategory.
  cboCategory->setInsertPolicy(QComboBox::NoInsert);
  txtCost = Box(fraInventoried, "txtCost");
  txtCharge[1] = Box(fraInventoried, "txtCharge_1");
  txtCharge[2] = Box(fraInventoried, "txtCharge_2");
  txtDiscountQty = Box(fraInventoried, "txtDiscountQty");
  txtOnHand = Box(fraInventoried, "txtOnHand");
  txtReorderAmount = Box(fraInventoried, "txtReorderAmount");
  txtReorderAt = Box(fraInventoried, "txtReorderAt");
  // Cost and price boxes blank their currency zero and format themselves when left. The discount
  // quantity gets "0" back when left empty. On-hand and reorder boxes only blank "0".
  for (QLineEdit* box : {txtCost, txtCharge[1], txtCharge[2]})
    new BoxWatcher(box, CurrencyZero(), FormatCurrencyField);
  new BoxWatcher(txtDiscountQty, QStringLiteral("0"), [](QLineEdit* box) {
    if (box->text().isEmpty()) box->setText(QStringLiteral("0"));
  });
  for (QLineEdit* box : {txtOnHand, txtReorderAmount, txtReorderAt}) new BoxWatcher(box, QStringLiteral("0"), {});
  ckClearItem = new QCheckBox(QStringLiteral("Retain Current Category between Items"), fraInventoried);
  ckCategory = new QCheckBox(QStringLiteral("Load only Current Category when re-loading grid"), fraInventoried);
  ckByCategory = new QCheckBox(QStringLiteral("Sort Items in grid by"), fraInventoried);
  ckClearItem->setObjectName(QStringLiteral("ckClearItem"));
  ckCategory->setObjectName(QStringLiteral("ckCategory"));
  ckByCategory->setObjectName(QStringLiteral("ckByCategory"));
  connect(ckCategory, &QCheckBox::clicked, this, [this] { ckCategory_Click(); });
  connect(ckByCategory, &QCheckBox::clicked, this, [this] { ckByCategory_Click(); });
  lstSortBy = new QListWidget(fraInventoried);
  lstSortBy->setObjectName(QStringLiteral("lstSortBy"));
  lstSortBy->setMaximumHeight(100);

  auto* inv = new QGridLayout(fraInventoried);
  inv->addWidget(fgItems, 0, 0, 1, 6);
  int row = 1;
  // row is captured by reference, so each field goes on the current row. Only the explicit row++
  // calls move to the next one.
  auto field = [&](const char* label, QWidget* w, int col) {
    inv->addWidget(new QLabel(QLatin1String(label), fraInventoried), row, col);
    inv->addWidget(w, row, col + 1);
  };
  field("Description", txtDescription[1], 0);
  field("Category", cboCategory, 2);
  inv->addWidget(ckClearItem, row++, 4, 1, 2);
  field("Cost per Unit (what you pay)", txtCost, 0);
  field("Sell Price", txtCharge[1], 2);
  inv->addWidget(cmdServices[24], row++, 4);
  field("Quantity Discount Price", txtCharge[2], 0);
  inv->addWidget(new QLabel(QStringLiteral("Apply Quantity Discount when"), fraInventoried), row, 2);
  inv->addWidget(txtDiscountQty, row, 3);
  inv->addWidget(new QLabel(QStringLiteral("or more Units Sold"), fraInventoried), row++, 4);
  field("Currently On Hand (Units)", txtOnHand, 0);
  field("Reorder (Units)", txtReorderAmount, 2);
  inv->addWidget(new QLabel(QStringLiteral("when On Hand (Units) falls to:"), fraInventoried), row, 4);
  inv->addWidget(txtReorderAt, row++, 5);
  inv->addWidget(new QLabel(QStringLiteral("(Set to 0 to Disable)"), fraInventoried), row++, 5);
  inv->addWidget(ckCategory, row, 0, 1, 2);
  inv->addWidget(ckByCategory, row, 2);
  inv->addWidget(lstSortBy, row++, 3, 2, 1);
  auto* invButtons = new QHBoxLayout;
  // The buttons are moved into the frame and laid out left to right in this order.
  for (int index : {8, 9, 13, 14, 11, 10, 2, 1, 3}) {
    cmdServices[index]->setParent(fraInventoried);
    invButtons->addWidget(cmdServices[index]);
  }
  cmdServices[24]->setParent(fraInventoried);
  inv->addLayout(invButtons, ++row, 0, 1, 6);

  // The non-inventoried frame.
  fgNonItem = new DataGrid(fraUnInventoried);
  fgNonItem->setObjectName(QStringLiteral("fgNonItem"));
  fgNonItem->setCols(5);
  const char* const nonHeadings[5] = {"Description", "On-Hand", "Reorder", "When At", "Rec #"};
  for (int c = 0; c < 5; ++c) {
    fgNonItem->setTextMatrix(0, c, QLatin1String(nonHeadings[c]));
    fgNonItem->setColWidth(c, c == 0 ? 240 : 80);
  }
  connect(fgNonItem, &DataGrid::cellClicked, this, [this](int, int) { fgNonItem_Click(); });
  txtDescription[0] = Box(fraUnInventoried, "txtDescription_0");
  txtOnHandNon = Box(fraUnInventoried, "txtOnHandNon");
  txtReorderAmountNon = Box(fraUnInventoried, "txtReorderAmountNon");
  txtReorderAtNon = Box(fraUnInventoried, "txtReorderAtNon");
  auto* non = new QGridLayout(fraUnInventoried);
  non->addWidget(fgNonItem, 0, 0, 1, 4);
  const std::pair<const char*, QLineEdit*> nonFields[] = {{"Description", txtDescription[0]},
                                                           {"Currently On Hand (Units)", txtOnHandNon},
                                                           {"Reorder (Units)", txtReorderAmountNon},
                                                           {"when On Hand (Units) falls to:", txtReorderAtNon}};
  row = 1;
  for (const auto& [label, box] : nonFields) {
    non->addWidget(new QLabel(QLatin1String(label), fraUnInventoried), row, 0);
    non->addWidget(box, row++, 1);
  }
  auto* nonButtons = new QHBoxLayout;
  for (int index : {15, 12, 17, 16, 18, 19}) {
    cmdServices[index]->setParent(fraUnInventoried);
    nonButtons->addWidget(cmdServices[index]);
  }
  non->addLayout(nonButtons, row, 0, 1, 4);

  // The tally-sheet frame.
  auto* tally = new QGridLayout(fraTallySheets);
  auto* note = new QLabel(
      QStringLiteral("Enter the name of up to five locations where Inventory is located. Tally Sheets will be printed "
                     "with these locations as headings. These can be anything; a warehouse, storage bins or work "
                     "vehicles. You can create additional Tally Sheets by Clearing the Locations and re-entering new "
                     "locations and printing again."),
      fraTallySheets);
  note->setWordWrap(true);
  tally->addWidget(note, 0, 0, 1, 2);
  for (int i = 0; i < 5; ++i) {
    // Every tally box is first named "txtTally" and then renamed with its index.
    txtTally[i] = Box(fraTallySheets, "txtTally");
    txtTally[i]->setObjectName(QStringLiteral("txtTally_%1").arg(i));
    tally->addWidget(new QLabel(QStringLiteral("Search Location #%1").arg(i + 1), fraTallySheets), i + 1, 0);
    tally->addWidget(txtTally[i], i + 1, 1);
  }
  auto* tallyButtons = new QHBoxLayout;
  // Print, Save, Clear and Cancel / Hide of the tally frame, in that order.
  for (int index : {4, 7, 6, 5}) {
    cmdServices[index]->setParent(fraTallySheets);
    tallyButtons->addWidget(cmdServices[index]);
  }
  tally->addLayout(tallyButtons, 6, 0, 1, 2);

  // All three frames share the layout with equal stretch. showFrame hides all but one, so a single
  // frame shows.
  layout->addWidget(fraInventoried, 1);
  layout->addWidget(fraUnInventoried, 1);
  layout->addWidget(fraTallySheets, 1);
  layout->addWidget(cmdServices[0], 0, Qt::AlignRight);
  showFrame(fraInventoried);
  // Tab runs through each entry in the order it is filled in, then to its Save and Cancel.
  QWidget* const inventoriedOrder[] = {cmdServices[8], txtDescription[1], cboCategory,      txtCost,
                                       txtCharge[1],   txtCharge[2],      txtDiscountQty,   txtOnHand,
                                       txtReorderAmount, txtReorderAt,    cmdServices[13],  cmdServices[14]};
  // Each call puts the second widget directly after the first, so chaining adjacent pairs gives
  // the whole sequence.
  for (size_t i = 1; i < std::size(inventoriedOrder); ++i) setTabOrder(inventoriedOrder[i - 1], inventoriedOrder[i]);
  QWidget* const nonOrder[] = {cmdServices[15], txtDescription[0], txtOnHandNon, txtReorderAmountNon,
                               txtReorderAtNon, cmdServices[17],   cmdServices[16]};
  for (size_t i = 1; i < std::size(nonOrder); ++i) setTabOrder(nonOrder[i - 1], nonOrder[i]);
  resize(980, 640);

  // The combo and categories_ are cleared together. AddCategory skips anything already in
  // categories_, so the two must stay in step.
  cboCategory->clear();
  categories_.clear();
  // Cleared first, so if the read fails the boxes stay empty instead of keeping old text.
  ClearLocations();
  LoadLocations();
  FillSortFieldList();
  // Only a file that is really missing means no item; any other answer is read.
  if (!Missing(ItemFiles::kInventoriedFile)) LoadSalesItems();
  else cmdServices[1]->setEnabled(false);  // for the rest of the run
  if (!Missing(ItemFiles::kNonInventoriedFile)) LoadNonInventoriedGrid();
  // Tells the Form_Activate that follows this load to skip re-reading what was just read.
  justLoaded_ = true;
}

void frmServices::Form_Activate() {
  // What could not be read when the window was last opened is read again.
  if (!justLoaded_) {
    // Index 0 is the inventoried file and index 1 the non-inventoried one.
    if (itemsUnread_[0]) LoadSalesItems();
    if (itemsUnread_[1]) LoadNonInventoriedGrid();
    if (locationsUnread_) {
      ClearLocations();
      LoadLocations();
    }
  }
  justLoaded_ = false;
  // fgItems is hooked to FlexGrid while the window is active. Form_Deactivate and Form_Unload
  // unhook it.
  FlexGrid::HookGrid(this, fgItems);
  // Reset on every activation whatever the boxes show, so the next load orders by category only
  // until a box is clicked again.
  SortBySelection = false;
  // Any open entry in either frame is closed: its boxes are disabled but keep their text, and Save
  // does nothing until Add New or Modify reopens it.
  for (int kind : {0, 1}) {
    DisableItemEntry(kind);
    entryOpen_[kind] = false;
  }
  fgItems->setEnabled(true);
  fgNonItem->setEnabled(true);
  // The operator starts at "Add New" of the frame shown.
  if (fraUnInventoried->isVisible()) cmdServices[15]->setFocus();
  else if (fraInventoried->isVisible()) cmdServices[8]->setFocus();
}

void frmServices::Form_Deactivate() { FlexGrid::UnhookGrid(); }

void frmServices::Form_Unload() { FlexGrid::UnhookGrid(); }

// Exactly the given frame is shown. A frame that is not one of the three leaves all of them
// hidden.
void frmServices::showFrame(QGroupBox* frame) {
  for (QGroupBox* f : {fraInventoried, fraUnInventoried, fraTallySheets}) f->setVisible(f == frame);
}

void frmServices::mnuInventoried_Click() { showFrame(fraInventoried); }

void frmServices::mnuNonInventoried_Click() { showFrame(fraUnInventoried); }

// Ticks or unticks a category box as a click would, its handler running when it changes.
void frmServices::setBox(QCheckBox* box, bool ticked) {
  // A box already in the wanted state is left alone, so its handler does not run a second time.
  if (box->isChecked() == ticked) return;
  box->setChecked(ticked);
  // setChecked does not emit clicked, so the matching handler is called here by hand.
  if (box == ckByCategory) ckByCategory_Click();
  else if (box == ckCategory) ckCategory_Click();
}

void frmServices::ckByCategory_Click() {
  // Ticking only turns sorting on. Unticking leaves SortBySelection as it is.
  if (ckByCategory->isChecked()) SortBySelection = true;
}

// Follows the box both ways, so unticking it also stops a sort that ckByCategory turned on.
void frmServices::ckCategory_Click() { SortBySelection = ckCategory->isChecked(); }

void frmServices::ClearLocations() {
  for (QLineEdit* box : txtTally) box->clear();
}

void frmServices::LoadLocations() {
  // value(i) gives an empty string past the end of the list, so fewer than five locations leave
  // the remaining boxes empty. Entries after the fifth are not shown.
  const std::optional<QStringList> locations = ItemFiles::ReadLocations();
  // Locations that cannot be read now are shown empty and never saved over
  // the file: those the operator did not see would be lost.
  locationsUnread_ = !locations;
  if (locations)
    for (int i = 0; i < 5; ++i) txtTally[i]->setText(locations->value(i));
}

void frmServices::FillSortFieldList() {
  lstSortBy->clear();
  // Listed in ItemColumn order, so the current row doubles as a column index. Example: "Price" is
  // row 3, which is kPrice.
  lstSortBy->addItems({QStringLiteral("Description"), QStringLiteral("Category"), QStringLiteral("Cost"),
                       QStringLiteral("Price"), QStringLiteral("On-Hand")});
  lstSortBy->setCurrentRow(0);
}

void frmServices::AddCategory(const QString& category) {
  // Empty text is never added, and duplicates are judged by categories_.
  if (category.isEmpty() || categories_.contains(category)) return;
  categories_.insert(category);
  // The combo keeps its entries in alphabetical order, case aside.
  int lo = 0, hi = cboCategory->count();
  // Binary search for the first entry that sorts after the new one, ignoring case. Example: with
  // "Bolts" and "Tools", "nails" goes in at index 1.
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (QString::compare(cboCategory->itemText(mid), category, Qt::CaseInsensitive) <= 0) lo = mid + 1;
    else hi = mid;
  }
  // Inserting can change the combo's current entry. With signals blocked and the edit text put
  // back, what the operator typed stays in the box.
  const QSignalBlocker block(cboCategory);
  const QString shown = cboCategory->currentText();
  cboCategory->insertItem(lo, category);
  cboCategory->setEditText(shown);
}

void frmServices::LoadSalesItems() {
  ProgramUniqueRoutines::ClearGrid(*fgItems);
  // Modify is enabled even for an empty grid, because modifyItem refuses a row below 1.
  cmdServices[9]->setEnabled(true);
  const std::optional<std::vector<InventoriedItemRecord>> read = ItemFiles::ReadInventoriedItems();
  // An unread file leaves the grid empty. The flag makes Form_Activate read it again and makes
  // printInventory refuse to print.
  itemsUnread_[0] = !read;
  if (!read) ItemsNotShown(*this, ItemFiles::kInventoriedFile);
  const std::vector<InventoriedItemRecord> items = read ? *read : std::vector<InventoriedItemRecord>();
  const bool filtered = ckCategory->isChecked();
  // Add New is available only while every category is loaded.
  cmdServices[8]->setEnabled(!filtered);
  // Ordered by category, then by the chosen field when one is set; amounts
  // by value. The rows are worked out first and the grid filled once.
  const int sortColumn = SortBySelection ? std::max(lstSortBy->currentRow(), 0) : -1;
  const ItemsGrid::Selection shown =
      ItemsGrid::Select(items, filtered ? std::optional(cboCategory->currentText()) : std::nullopt, sortColumn);
  for (const QString& category : shown.categories) AddCategory(category);
  // Texts returns the cells row by row, ItemsGrid::kColumns to a row. Grid row 2, column 3
  // therefore reads index kColumns + 3.
  const std::vector<QString> cells = ItemsGrid::Texts(items, shown.rows);
  const int rows = static_cast<int>(shown.rows.size());
  // Drawing is held off while every cell is set, then turned back on once.
  fgItems->setRedraw(false);
  fgItems->setRows(rows + 1);
  for (int r = 1; r <= rows; ++r)
    for (int c = 0; c < ItemsGrid::kColumns; ++c)
      fgItems->setTextMatrix(r, c, cells[static_cast<size_t>(r - 1) * ItemsGrid::kColumns + c]);
  fgItems->setEnabled(true);
  fgItems->setRedraw(true);
}

void frmServices::LoadNonInventoriedGrid() {
  ProgramUniqueRoutines::ClearGrid(*fgNonItem);
  cmdServices[12]->setEnabled(true);
  const std::optional<std::vector<NonInventoriedItemRecord>> read = ItemFiles::ReadNonInventoriedItems();
  itemsUnread_[1] = !read;
  if (!read) ItemsNotShown(*this, ItemFiles::kNonInventoriedFile);
  const std::vector<NonInventoriedItemRecord> items = read ? *read : std::vector<NonInventoriedItemRecord>();
  fgNonItem->setRedraw(false);
  fgNonItem->setRows(static_cast<int>(items.size()) + 1);
  for (size_t i = 0; i < items.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    fgNonItem->setTextMatrix(r, kNonDescription, items[i].Description.trimmed());
    fgNonItem->setTextMatrix(r, kNonOnHand, QString::number(items[i].OnHand));
    fgNonItem->setTextMatrix(r, kNonReorder, QString::number(items[i].ReorderQty));
    fgNonItem->setTextMatrix(r, kNonWhenAt, QString::number(items[i].ReorderAt));
    // The record number is the file position, set before the sort below reorders the rows.
    // Example: with on-hand 5 then 2 in the file, the row for record 2 comes first.
    fgNonItem->setTextMatrix(r, kNonRecNo, QString::number(r));
  }
  fgNonItem->setEnabled(true);
  fgNonItem->Sort(kNonOnHand, DataGrid::SortKind::GenericAscending);
  fgNonItem->setRedraw(true);
}

ItemFiles::ItemSave frmServices::WriteInventoriedRecord(int recordNo, int row) {
  // Empty numeric cells become "0" in the grid itself before they are read.
  for (int c = kCost; c <= kWhenAt; ++c)
    if (fgItems->TextMatrix(row, c).trimmed().isEmpty()) fgItems->setTextMatrix(row, c, QStringLiteral("0"));
  InventoriedItemRecord item;
  item.Description = fgItems->TextMatrix(row, kDescription);
  item.Category = fgItems->TextMatrix(row, kCategory);
  // A cell that does not parse is stored as zero, since the boxes were checked before they were
  // copied into the grid.
  item.UnitCost = Money::Parse(fgItems->TextMatrix(row, kCost)).value_or(Money());
  item.SellPrice = Money::Parse(fgItems->TextMatrix(row, kPrice)).value_or(Money());
  item.DiscountPrice = Money::Parse(fgItems->TextMatrix(row, kDiscPrice)).value_or(Money());
  item.OnHand = RegionalText::ToInt16(fgItems->TextMatrix(row, kOnHand)).value_or(0);
  item.ReorderQty = RegionalText::ToInt16(fgItems->TextMatrix(row, kReorder)).value_or(0);
  item.ReorderAt = RegionalText::ToInt16(fgItems->TextMatrix(row, kWhenAt)).value_or(0);
  item.DiscountQty = RegionalText::ToInt32(fgItems->TextMatrix(row, kDiscQty)).value_or(0);
  // Record number 0 appends a new record. Any other number overwrites that record.
  const ItemFiles::ItemSave outcome =
      recordNo == 0 ? ItemFiles::AddInventoriedRecord(item) : ItemFiles::WriteInventoriedRecord(recordNo, item);
  // Unticking ckCategory runs its handler, which clears SortBySelection, so the reload shows every
  // category in category order.
  setBox(ckByCategory, false);
  setBox(ckCategory, false);
  // The grid is read back from the file whether or not the write succeeded, so the row written
  // above no longer matters to the caller.
  LoadSalesItems();
  return outcome;
}

ItemFiles::ItemSave frmServices::WriteNonInventoriedRecord(int recordNo, int row) {
  NonInventoriedItemRecord item;
  item.Description = fgNonItem->TextMatrix(row, kNonDescription);
  item.OnHand = RegionalText::ToInt16(fgNonItem->TextMatrix(row, kNonOnHand)).value_or(0);
  item.ReorderQty = RegionalText::ToInt16(fgNonItem->TextMatrix(row, kNonReorder)).value_or(0);
  item.ReorderAt = RegionalText::ToInt16(fgNonItem->TextMatrix(row, kNonWhenAt)).value_or(0);
  // A zero recordNo appends, as for inventoried items. The grid is reloaded from the file in
  // either case.
  const ItemFiles::ItemSave outcome =
      recordNo == 0 ? ItemFiles::AddNonInventoriedRecord(item) : ItemFiles::WriteNonInventoriedRecord(recordNo, item);
  LoadNonInventoriedGrid();
  return outcome;
}

bool frmServices::DeleteInventoriedRecord(int recordNo) { return ItemFiles::DeleteInventoriedRecord(recordNo); }

void frmServices::SortItemsGrid() {
  // Sorts the rows already shown, without reading the file. Unticking the box afterwards leaves
  // SortBySelection as it is.
  fgItems->Sort(std::max(lstSortBy->currentRow(), 0), DataGrid::SortKind::GenericAscending);
  setBox(ckByCategory, false);
}

void frmServices::EnableItemEntry(int kind) {
  // Kind 0 is the inventoried entry, and any other kind the non-inventoried one. Only these
  // widgets change; the other boxes keep their state.
  if (kind == 0) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdServices[13], txtCharge[1], txtCharge[2], txtDescription[1]})
      w->setEnabled(true);
  } else {
    cmdServices[17]->setEnabled(true);
    txtDescription[0]->setEnabled(true);
  }
}

void frmServices::DisableItemEntry(int kind) {
  if (kind == 0) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdServices[13], txtCharge[1], txtCharge[2], txtDescription[1]})
      w->setEnabled(false);
  } else {
    cmdServices[17]->setEnabled(false);
    txtDescription[0]->setEnabled(false);
  }
}

void frmServices::ClearItemEntry(int kind) {
  if (kind == 0) {
    txtCharge[1]->clear();
    txtDescription[1]->clear();
    // With "Retain Current Category" ticked, the category stays for the next item.
    if (!ckClearItem->isChecked()) cboCategory->setEditText(QString());
    for (QLineEdit* box : {txtCharge[2], txtOnHand, txtCost, txtDiscountQty, txtReorderAmount, txtReorderAt})
      box->clear();
  } else {
    for (QLineEdit* box : {txtDescription[0], txtOnHandNon, txtReorderAmountNon, txtReorderAtNon}) box->clear();
  }
}

void frmServices::fgItems_Click() {
  // Ignored while an entry is open or when the heading row is current.
  if (entryOpen_[0] || fgItems->Row() < 1) return;
  cmdServices[10]->setEnabled(true);
  cmdServices[9]->setEnabled(true);
}

void frmServices::fgNonItem_Click() {
  // Only Modify is enabled for this grid.
  if (entryOpen_[1] || fgNonItem->Row() < 1) return;
  cmdServices[12]->setEnabled(true);
}

void frmServices::addNew(int kind) {
  // EditMode false makes the save append a row and a record. The grid stays disabled until Save or
  // Cancel.
  EditMode[kind] = false;
  entryOpen_[kind] = true;
  EnableItemEntry(kind);
  ClearItemEntry(kind);
  // An entry belongs to its frame until it is saved or cancelled.
  (kind == 0 ? fgItems : fgNonItem)->setEnabled(false);
  // txtDescription[1] belongs to the inventoried frame (kind 0) and txtDescription[0] to the
  // non-inventoried one.
  txtDescription[kind == 0 ? 1 : 0]->setFocus();
}

void frmServices::modifyItem() {
  const int r = fgItems->Row();
  if (r < 1 || entryOpen_[0]) return;
  EnableItemEntry(0);
  EditMode[0] = true;
  entryOpen_[0] = true;
  // Keeps the record number, not the row, because the grid can be re-sorted before the save.
  editRecord_[0] = fgItems->TextMatrix(r, kRecNo).toInt();
  txtDescription[1]->setText(fgItems->TextMatrix(r, kDescription));
  // With "Retain Current Category" ticked, the category already in the combo is kept instead of
  // the row's.
  if (!ckClearItem->isChecked()) cboCategory->setEditText(fgItems->TextMatrix(r, kCategory));
  txtCost->setText(fgItems->TextMatrix(r, kCost));
  txtCharge[1]->setText(fgItems->TextMatrix(r, kPrice));
  txtOnHand->setText(fgItems->TextMatrix(r, kOnHand));
  txtCharge[2]->setText(fgItems->TextMatrix(r, kDiscPrice));
  txtDiscountQty->setText(fgItems->TextMatrix(r, kDiscQty));
  txtReorderAmount->setText(fgItems->TextMatrix(r, kReorder));
  txtReorderAt->setText(fgItems->TextMatrix(r, kWhenAt));
  fgItems->setEnabled(false);
  txtDescription[1]->setFocus();
}

void frmServices::modifyNonItem() {
  const int r = fgNonItem->Row();
  if (r < 1 || entryOpen_[1]) return;
  EnableItemEntry(1);
  EditMode[1] = true;
  entryOpen_[1] = true;
  // As in modifyItem, the record number is kept so that saveNonItem can find the row again. The
  // focus is left where it was.
  editRecord_[1] = fgNonItem->TextMatrix(r, kNonRecNo).toInt();
  txtDescription[0]->setText(fgNonItem->TextMatrix(r, kNonDescription));
  txtOnHandNon->setText(fgNonItem->TextMatrix(r, kNonOnHand));
  txtReorderAmountNon->setText(fgNonItem->TextMatrix(r, kNonReorder));
  txtReorderAtNon->setText(fgNonItem->TextMatrix(r, kNonWhenAt));
  fgNonItem->setEnabled(false);
}

void frmServices::saveItem() {
  if (!entryOpen_[0]) return;
  // Runs before any check, so a typed category joins the list even when the save stops below.
  AddCategory(cboCategory->currentText());
  const QString name = txtDescription[1]->text().trimmed();
  if (name.isEmpty()) {
    txtDescription[1]->setFocus();
    return;
  }
  // Checked in this order: price, discount price, on hand, cost, reorder quantity, reorder point,
  // discount quantity. The first failure stops and leaves later boxes unchecked.
  if (!Amount(txtCharge[1], true) || !Amount(txtCharge[2], true)) return;
  const auto onHand = WholeNumber<qint16>(txtOnHand, RegionalText::ToInt16, kInt16Range);
  if (!onHand) return;
  if (!Amount(txtCost, false)) return;
  if (!WholeNumber<qint16>(txtReorderAmount, RegionalText::ToInt16, kInt16Range) ||
      !WholeNumber<qint16>(txtReorderAt, RegionalText::ToInt16, kInt16Range) ||
      !WholeNumber<qint32>(txtDiscountQty, RegionalText::ToInt32, kInt32Range))
    return;

  int row = 0;
  int recordNo = 0;  // a new item goes at the file's own end
  if (!EditMode[0]) {
    // An empty row is appended. Its Rec # cell stays empty, and recordNo 0 tells
    // WriteInventoriedRecord to append.
    fgItems->AddItem({});
    row = fgItems->Rows() - 1;
    fgItems->setRow(row);
  } else {
    recordNo = editRecord_[0];
    // The row that shows the record is looked up again, since a sort may have moved it. If it is
    // gone, the save stops with the entry still open.
    row = RowOfRecord(*fgItems, kRecNo, recordNo);
    if (row < 1) return;
    fgItems->setRow(row);
  }
  fgItems->setEnabled(true);
  fgItems->setTextMatrix(row, kDescription, name);
  fgItems->setTextMatrix(row, kCategory, cboCategory->currentText());
  // Cost and the whole-number boxes are copied as the checks left them, while both prices are
  // reparsed and rewritten as currency text.
  fgItems->setTextMatrix(row, kCost, txtCost->text());
  fgItems->setTextMatrix(row, kPrice, Money::Parse(txtCharge[1]->text()).value_or(Money()).toCurrencyText());
  fgItems->setTextMatrix(row, kOnHand, QString::number(*onHand));
  fgItems->setTextMatrix(row, kDiscPrice, Money::Parse(txtCharge[2]->text()).value_or(Money()).toCurrencyText());
  fgItems->setTextMatrix(row, kDiscQty, txtDiscountQty->text());
  fgItems->setTextMatrix(row, kReorder, txtReorderAmount->text());
  fgItems->setTextMatrix(row, kWhenAt, txtReorderAt->text());
  if (const ItemFiles::ItemSave outcome = WriteInventoriedRecord(recordNo, row); outcome != ItemFiles::ItemSave::Saved) {
    // The grid shows the file again; the entry stays as typed, to be saved
    // again or cancelled.
    ItemNotSaved(*this, name, outcome, ItemFiles::kInventoriedFile);
    fgItems->setEnabled(false);
    txtDescription[1]->setFocus();
    return;
  }
  entryOpen_[0] = false;
  ClearItemEntry(0);
  DisableItemEntry(0);
  LoadSalesItems();
}

void frmServices::saveNonItem() {
  if (!entryOpen_[1]) return;
  const QString name = txtDescription[0]->text().trimmed();
  if (name.isEmpty()) {
    txtDescription[0]->setFocus();
    return;
  }
  const auto onHand = WholeNumber<qint16>(txtOnHandNon, RegionalText::ToInt16, kInt16Range);
  // Stops at the first failing box: on hand, then reorder quantity, then reorder point.
  if (!onHand || !WholeNumber<qint16>(txtReorderAmountNon, RegionalText::ToInt16, kInt16Range) ||
      !WholeNumber<qint16>(txtReorderAtNon, RegionalText::ToInt16, kInt16Range))
    return;
  int row = 0;
  int recordNo = 0;  // a new item goes at the file's own end
  if (!EditMode[1]) {
    fgNonItem->AddItem({});
    row = fgNonItem->Rows() - 1;
    fgNonItem->setRow(row);
  } else {
    recordNo = editRecord_[1];
    // As in saveItem, a record whose row can no longer be found stops the save with the entry
    // open.
    row = RowOfRecord(*fgNonItem, kNonRecNo, recordNo);
    if (row < 1) return;
    fgNonItem->setRow(row);
  }
  fgNonItem->setEnabled(true);
  fgNonItem->setTextMatrix(row, kNonDescription, name);
  fgNonItem->setTextMatrix(row, kNonOnHand, QString::number(*onHand));
  fgNonItem->setTextMatrix(row, kNonReorder, txtReorderAmountNon->text());
  fgNonItem->setTextMatrix(row, kNonWhenAt, txtReorderAtNon->text());
  if (const ItemFiles::ItemSave outcome = WriteNonInventoriedRecord(recordNo, row); outcome != ItemFiles::ItemSave::Saved) {
    ItemNotSaved(*this, name, outcome, ItemFiles::kNonInventoriedFile);
    fgNonItem->setEnabled(false);
    txtDescription[0]->setFocus();
    return;
  }
  entryOpen_[1] = false;
  ClearItemEntry(1);
  DisableItemEntry(1);
}

void frmServices::deleteItem() {
  const int r = fgItems->Row();
  if (r < 1 || entryOpen_[0]) return;
  if (AskBeforeDeleting(QStringLiteral("This will DELETE the Selected Sales Item"), MsgButtons::YesNo,
                        QStringLiteral("Delete Sales Item")) == MsgAnswer::No)
    return;
  // Taken from the Rec # column, which can differ from the row after a sort.
  const int recordNo = fgItems->TextMatrix(r, kRecNo).toInt();
  // The count decides whether the whole file and its copy go: one that
  // cannot be taken is never taken for some other count.
  const std::optional<int> count = ItemFiles::InventoriedRecordCount();
  if (!count) {
    MsgBox(QStringLiteral("The Item File %1 cannot be read now, so the Sales Item %2 was not deleted")
               .arg(FileName(ItemFiles::kInventoriedFile), fgItems->TextMatrix(r, kDescription)),
           MsgButtons::Ok, QStringLiteral("Delete Sales Item"));
    cmdServices[10]->setEnabled(false);
    return;
  }
  // When the file holds exactly one record and it is record 1, the whole file and its backup are
  // deleted instead of the record.
  const bool only = *count == 1 && recordNo == 1;
  const bool deleted =
      only ? BasicDiskRoutines::DeleteFileAndBackup(ItemFiles::kInventoriedFile) : DeleteInventoriedRecord(recordNo);
  if (!deleted) {
    // Nothing moved in the file, so every row still names its own record.
    MsgBox(QStringLiteral("The Sales Item ") + fgItems->TextMatrix(r, kDescription) +
               QStringLiteral(" could not be deleted") + u'\n' +
               (BasicDiskRoutines::HeldUntilNextStart(ItemFiles::kInventoriedFile)
                    ? WaitsForNextStart(ItemFiles::kInventoriedFile)
                    : QStringLiteral("Your Item File is unchanged")),
           MsgButtons::Ok, QStringLiteral("Delete Sales Item"));
    cmdServices[10]->setEnabled(false);
    return;
  }
  // On success the grid is changed in place, not reread. When the only record was deleted, only
  // the heading row remains.
  if (only) {
    fgItems->setRows(1);
    fgItems->setRow(0);
  } else {
    fgItems->RemoveItem(r);
    // Each row names its own record again.
    for (int row = 1; row < fgItems->Rows(); ++row) {
      const int n = fgItems->TextMatrix(row, kRecNo).toInt();
      if (n > recordNo) fgItems->setTextMatrix(row, kRecNo, QString::number(n - 1));
    }
  }
  // Delete needs another row click after every attempt, successful or not.
  cmdServices[10]->setEnabled(false);
}

void frmServices::cancelEntry(int kind) {
  // EditMode is left as it is; the next Add New or Modify sets it.
  DisableItemEntry(kind);
  ClearItemEntry(kind);
  entryOpen_[kind] = false;
  (kind == 0 ? fgItems : fgNonItem)->setEnabled(true);
}

void frmServices::printInventory(const QString& title) {
  // A list the window could not read is never printed as an empty one.
  const QString notPrinted =
      QStringLiteral("The %1 is not printed: close this window and open it again later.").arg(title);
  if (itemsUnread_[0]) {
    ApplicationRoutines::TellCannotRead(QStringLiteral("The Item File ") + FileName(ItemFiles::kInventoriedFile),
                                        notPrinted, windowTitle());
    return;
  }
  if (title == InventoryReport::kTallyTitle && locationsUnread_) {
    ApplicationRoutines::TellCannotRead(QStringLiteral("The Locations file ") + FileName(ItemFiles::kLocationsFile),
                                        notPrinted, windowTitle());
    return;
  }
  InventoryReport::Rows rows;
  // The rows are copied from the grid as shown, with its current filter and order, one column per
  // heading.
  rows.reserve(static_cast<size_t>(fgItems->Rows() - 1));
  for (int r = 1; r < fgItems->Rows(); ++r) {
    QStringList cells;
    for (int c = 0; c < 10; ++c) cells << fgItems->TextMatrix(r, c);
    rows.push_back(cells);
  }
  QStringList locations;
  // The locations are taken from the boxes as typed, saved or not.
  for (QLineEdit* box : txtTally) locations << box->text();
  InventoryReport::PrintInventory(title, rows, locations);
}

void frmServices::cmdServices_Click(int index) {
  switch (index) {
    case 0:
      // Both item loads run before the window returns to the main menu.
      LoadInventoriedItems();
      LoadNonInventoriedItems();
      MainMenu::ReturnFrom(*this);
      break;
    case 1:
      printInventory(InventoryReport::kReportTitle);
      break;
    case 2:
      // Ignored while an inventoried entry is open. With "Sort Items in grid by" ticked, the rows
      // are sorted in place instead of reloaded.
      if (entryOpen_[0]) return;
      if (ckByCategory->isChecked()) {
        SortItemsGrid();
        return;
      }
      // A reload limited to a category needs one in the combo.
      if (ckCategory->isChecked() && cboCategory->currentText().isEmpty()) {
        MsgBox(QStringLiteral("Select a Category"));
        cboCategory->setFocus();
        return;
      }
      // When the file is missing, the grid is left as it is.
      if (!Missing(ItemFiles::kInventoriedFile)) LoadSalesItems();
      break;
    case 3:
      showFrame(fraTallySheets);
      txtTally[0]->setFocus();
      break;
    case 4:
      printInventory(InventoryReport::kTallyTitle);
      break;
    case 5:
      showFrame(fraInventoried);
      break;
    case 6:
      ClearLocations();
      break;
    case 7: {
      // Locations the window could not read are never written over the file.
      if (locationsUnread_) {
        MsgBox(QStringLiteral("The Locations could not be read from %1, so they were not Saved to File: close this "
                              "window and open it again later")
                   .arg(FileName(ItemFiles::kLocationsFile)),
               MsgButtons::Ok, windowTitle());
        break;
      }
      QStringList locations;
      for (QLineEdit* box : txtTally) locations << box->text();
      if (!ItemFiles::WriteLocations(locations))
        MsgBox(QStringLiteral("The Locations could not be Saved to File"), MsgButtons::Ok, windowTitle());
      break;
    }
    case 8:
      addNew(0);
      break;
    case 9:
      modifyItem();
      break;
    case 10:
      deleteItem();
      break;
    case 11:
      ClearItemEntry(0);
      break;
    case 12:
      modifyNonItem();
      break;
    case 13:
      saveItem();
      break;
    case 14:
      cancelEntry(0);
      break;
    case 15:
      addNew(1);
      break;
    case 16:
      cancelEntry(1);
      break;
    case 17:
      saveNonItem();
      break;
    case 18:
      ClearItemEntry(1);
      break;
    case 24:
      // The zero is set, not blanked, so BoxWatcher clears it at the first key typed.
      txtCharge[1]->setText(CurrencyZero());
      txtCharge[2]->setText(CurrencyZero());
      break;
    default:
      break;  // 19: non-inventoried items cannot be deleted
  }
}
