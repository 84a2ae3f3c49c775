/*
 * Runs the item sales report window: a tickable list of inventoried item names, a date range with
 * presets, a detail grid of sold-item records and a grid of units sold per item. Load Grid, which
 * ReportWindow's LoadGrid also triggers, reads the sold-items journal for the stored range and the
 * ticked names into a shared Sales object. The detail grid draws its cells from that object
 * through a callback, and the totals grid copies its totals. Print walks both grids, repeating
 * headings on each new page. Print is enabled only after a load that has rows from a fully read
 * journal, and is disabled again by a clear or a finished print. The delete menu purges the picker
 * range, then reloads or returns to the menu.
 */
#include "reports/frmSalesReport.h"

#include "core/entry/ProgramUniqueRoutines.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/RecordCodec.h"
#include "core/hub/MainMenu.h"
#include "core/printing/PrintCells.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "masterdata/ItemLists.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/PrintCanvas.h"
#include "reports/ReportPrinting.h"
#include "scheduling/PostingRecords.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// One label per entry, shown in this order inside the Instructions frame.
const char* const kInstructions[13] = {
    "Tick each Item in the upper left window", "you wish to include in the Report",
    "Select a Starting and Ending Date",        "Click Load Grid",
    "You can Select a PreSet (LM, MTD, YTD)",  "The Grid will load automitically",
    "The lower left grid displays the Total Count", "of Selected products by date range",
    "The window on the right will show sales", "of each selected product by invoice",
    "for the date range selected",             "Click Print Report to print a Report of",
    "all selected products by date range",
};

// A small crate for the window's corner.
QPixmap CratePicture() {
  // The crate is painted in code on a transparent 48 by 48 pixmap: a filled box with a line across
  // it.
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(110, 70, 30), 2));
  p.setBrush(QColor(210, 160, 100));
  p.drawRect(6, 14, 36, 28);
  // The box runs from y 14 to y 42, so the line at 28 crosses its middle like a lid band.
  p.drawLine(6, 28, 42, 28);
  return pixmap;
}

}  // namespace

frmSalesReport::frmSalesReport() : ReportWindow(QStringLiteral("frmSalesReport"), QStringLiteral("OmbrelDelivery")) {
  // Restored at load, never saved.
  SetLayoutSaving(false);
}

void frmSalesReport::Form_Load() {
  // Creates DTPicker1 and the preset buttons cmdIncome that the range layout below places, so it
  // has to run before that layout.
  MakeRangeControls(this, QStringLiteral("Generates a Report for all time"), false);
  lstSalesItems = new QListWidget(this);
  lstSalesItems->setObjectName(QStringLiteral("lstSalesItems"));

  // The index of each caption is the case that cmdSales_Click runs for that button.
  const char* const captions[6] = {"&Menu", "Select All", "Reset All", "Load &Grid", "Print Report", "&Close Window"};
  for (int i = 0; i < 6; ++i) {
    cmdSales[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
    cmdSales[i]->setObjectName(QStringLiteral("cmdSales_%1").arg(i));
    // i is captured by value, so each button passes its own index.
    connect(cmdSales[i], &QPushButton::clicked, this, [this, i] { cmdSales_Click(i); });
  }
  cmdSales[5]->setToolTip(QStringLiteral("Starts the Invoice Creation process for this Customer"));
  // Print starts disabled; only LoadSoldItems enables it.
  cmdSales[4]->setEnabled(false);

  fgSalesItems = new DataGrid(this);
  fgSalesItems->setObjectName(QStringLiteral("fgSalesItems"));
  fgSalesItems->FormatString(
      QStringLiteral("<Description                         |^Date          |^Invoice Number|^Units Sold"));
  // A heading row and one empty row until a load supplies the rows.
  fgSalesItems->setRows(2);
  fgTotals = new DataGrid(this);
  fgTotals->setObjectName(QStringLiteral("fgTotals"));
  fgTotals->FormatString(QStringLiteral("Product Description                        |^Sold       "));
  fgTotals->setRows(2);

  fraInstructions = new QGroupBox(QStringLiteral("Instructions"), this);
  auto* instructions = new QVBoxLayout(fraInstructions);
  for (const char* line : kInstructions) instructions->addWidget(new QLabel(QString::fromLatin1(line), fraInstructions));
  // Button 5 moves into the frame, so it hides and shows with the instructions and is left out of
  // the button grid at 191.
  cmdSales[5]->setParent(fraInstructions);
  instructions->addWidget(cmdSales[5]);
  // The frame stays hidden until the menu toggles it.
  fraInstructions->hide();

  Image2 = new QLabel(this);
  Image2->setPixmap(CratePicture());
  Image2->setFocusPolicy(Qt::NoFocus);

  auto* menuBar = new QMenuBar(this);
  mnuDelete = menuBar->addAction(QStringLiteral("Delete Records"));
  mnuInstructions = menuBar->addAction(QStringLiteral("Toggle Instructions"));
  connect(mnuDelete, &QAction::triggered, this, [this] { mnuDelete_Click(); });
  connect(mnuInstructions, &QAction::triggered, this, [this] { mnuInstructions_Click(); });

  // The list at the upper left, the totals at the lower left, the details on the right.
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("Select the products to include in the Report"), this));
  left->addWidget(lstSalesItems, 1);
  left->addWidget(new QLabel(QStringLiteral("Total Sales for Selected Products"), this));
  left->addWidget(fgTotals, 1);

  auto* range = new QGridLayout;
  range->addWidget(new QLabel(QStringLiteral("Select a date Range for the Report"), this), 0, 0, 1, 4);
  range->addWidget(new QLabel(QStringLiteral("Starting "), this), 1, 0);
  range->addWidget(DTPicker1[0], 1, 1);
  range->addWidget(new QLabel(QStringLiteral("Ending"), this), 1, 2);
  range->addWidget(DTPicker1[1], 1, 3);
  range->addWidget(new QLabel(QStringLiteral("Pre-sets"), this), 2, 0, 1, 4);
  auto* presets = new QHBoxLayout;
  for (QPushButton* b : cmdIncome) presets->addWidget(b);
  range->addLayout(presets, 3, 0, 1, 4);

  auto* buttons = new QGridLayout;
  // count() grows with each add, so the buttons fill three to a row: Load (0,0), Print (0,1),
  // Select All (0,2), Reset (1,0), Menu (1,1).
  for (int i : {3, 4, 1, 2, 0}) buttons->addWidget(cmdSales[i], buttons->count() / 3, buttons->count() % 3);

  auto* top = new QHBoxLayout;
  top->addLayout(range, 3);
  top->addWidget(Image2, 0, Qt::AlignTop);
  auto* right = new QVBoxLayout;
  right->addLayout(top);
  right->addLayout(buttons);
  right->addWidget(new QLabel(QStringLiteral("Sales for Selected Products by Invoice"), this));
  right->addWidget(fgSalesItems, 1);
  right->addWidget(fraInstructions);

  auto* main = new QHBoxLayout(this);
  main->setMenuBar(menuBar);
  main->addLayout(left, 2);
  main->addLayout(right, 3);
  resize(1000, 640);

  // The item files hand the names over now and after every refill.
  RegisterItemListTaker(this, [this](const ItemLists& lists) { FillSalesItems(lists.inventoriedNames); });
}

// Every name is trimmed before the case-insensitive sort, and any earlier ticks are lost because
// the list is rebuilt.
void frmSalesReport::FillSalesItems(const QStringList& names) {
  lstSalesItems->clear();
  QStringList trimmed;
  trimmed.reserve(names.size());
  for (const QString& n : names) trimmed.append(n.trimmed());
  for (const QString& name : SortedWithoutRegardToCase(trimmed)) {
    auto* item = new QListWidgetItem(name, lstSalesItems);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

// The names come back in list order, which is the sorted order; the list is empty when nothing is
// ticked.
QStringList frmSalesReport::TickedItems() const {
  QStringList ticked;
  for (int i = 0; i < lstSalesItems->count(); ++i)
    if (lstSalesItems->item(i)->checkState() == Qt::Checked) ticked.append(lstSalesItems->item(i)->text());
  return ticked;
}

void frmSalesReport::Form_Activate() {
  // The title is rebuilt on every activation, so a changed business name shows the next time the
  // window is activated.
  setWindowTitle(QStringLiteral("Item Sales Report for ") + LiveSettings().BusinessName);
  ReportWindow::Form_Activate();  // default range and the grid load
}

void frmSalesReport::cmdSales_Click(int index) {
  switch (index) {
    case 0:
      MainMenu::ReturnFrom(*this);
      break;
    case 1:
      for (int i = 0; i < lstSalesItems->count(); ++i) lstSalesItems->item(i)->setCheckState(Qt::Checked);
      break;
    case 2:
      for (int i = 0; i < lstSalesItems->count(); ++i) lstSalesItems->item(i)->setCheckState(Qt::Unchecked);
      // Unticking everything also empties both grids and disables Print.
      ClearItemSalesGrids();
      break;
    case 3:
      // With nothing ticked the grids keep what they show. This also holds for the load that
      // activation triggers through LoadGrid.
      if (TickedItems().isEmpty()) return;
      LoadSoldItems();
      // The totals are read from sales_, so they must follow the load.
      ComputeItemTotals();
      break;
    case 4: {
      const QString title = PrinterRoutines::TitleOn(QStringLiteral("Item Sales Report"), Clock::Today());
      // Only a Printed outcome disables Print; any other outcome leaves it enabled, so the user
      // can try again.
      if (PrinterRoutines::RunPrintJob(title, false, [this](PrintCanvas&) {
            PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), LiveSettings().ckColor);
            PrintItemSalesHeader();
            PrintItemSalesBody();
          }) == PrinterRoutines::PrintOutcome::Printed)
        cmdSales[4]->setEnabled(false);
      break;
    }
    case 5:
      fraInstructions->hide();
      break;
    default:
      break;
  }
}

// Shows the frame when it is hidden and hides it when it is shown.
void frmSalesReport::mnuInstructions_Click() { fraInstructions->setVisible(fraInstructions->isHidden()); }

void frmSalesReport::ClearItemSalesGrids() {
  // Drops this window's hold on the last Sales, so ComputeItemTotals finds no totals until the
  // next load.
  sales_.reset();
  // Emptied grids print nothing until a load fills them again.
  cmdSales[4]->setEnabled(false);
  for (DataGrid* g : {fgSalesItems, fgTotals}) {
    ProgramUniqueRoutines::ClearGrid(*g);
    // The current row goes back to the first data row.
    g->setRow(1);
  }
}

void frmSalesReport::LoadSoldItems() {
  // Clearing first means a load that finds nothing leaves nothing from the previous load.
  ClearItemSalesGrids();
  // The range is stored before the journal is read, because Load takes StoredStart and StoredEnd.
  StoreRange();
  auto sales = std::make_shared<const SoldItemsJournal::Sales>(
      SoldItemsJournal::Load(StoredStart(), StoredEnd(), TickedItems()));
  sales_ = sales;
  // An unreadable journal is reported, but whatever was read is still shown.
  if (sales->unreadable) TellUnreadable(PostingRecords::kSoldItemsFile);
  // The shown records and one empty row after them.
  const int rows = static_cast<int>(std::min<qint64>(sales->count, INT_MAX - 2));
  // The lambda holds its own copy of the shared pointer. With 5 records, rows 1 to 5 show records
  // 0 to 4, and row 6 is empty because 5 is not less than 5.
  fgSalesItems->SetRowSource(rows + 1, [sales](int row, int col) {
    return row - 1 < sales->count ? SoldItemsJournal::Cell(sales->record(row - 1), col) : QString();
  });
  // Only a journal read whole is printed: part of it would pass for the whole report.
  if (rows > 0 && !sales->unreadable) cmdSales[4]->setEnabled(true);
  // The printout's range line uses these dates, not the stored range.
  loadedStart_ = PickerStart();
  loadedEnd_ = PickerEnd();
}

void frmSalesReport::ComputeItemTotals() {
  // The conditional yields a vector value, so totals is a copy that the const reference keeps
  // alive; it is empty when nothing is loaded.
  const auto& totals = sales_ ? sales_->totals : std::vector<SoldItemsJournal::Total>();
  fgTotals->setRedraw(false);
  // One row per item after the heading row; with no totals only the heading row remains.
  fgTotals->setRows(static_cast<int>(totals.size()) + 1);
  for (size_t j = 0; j < totals.size(); ++j) {
    fgTotals->setTextMatrix(static_cast<int>(j) + 1, 0, totals[j].name);
    fgTotals->setTextMatrix(static_cast<int>(j) + 1, 1, QString::number(totals[j].units));
  }
  // Redraw stays off while the cells are written and comes back on once, after the last one.
  fgTotals->setRedraw(true);
  fgTotals->setCol(0);
  fgTotals->setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
}

void frmSalesReport::mnuDelete_Click() {
  RangePurge purge;
  purge.existenceGate = false;
  purge.journal = PostingRecords::kSoldItemsFile;
  purge.recordLength = PostingRecords::kSoldItemLength;
  // A record's date is read at a fixed offset inside the record.
  purge.dateOf = [](const char* record) { return RecordBytes::GetDate(record + PostingRecords::kSoldItemDateOffset); };
  purge.firstQuestion = QStringLiteral("This will delete ALL Sales Item Records dated\r\n") +
                       RegionalText::FormatShortDate(PickerStart()) + QStringLiteral(" through ") +
                       RegionalText::FormatShortDate(PickerEnd()) + QStringLiteral("\r\nClick Yess to Delete");
  purge.firstTitle = QStringLiteral("Delete Sales Records");
  // Nothing more happens when PurgeRange reports false.
  if (!PurgeRange(purge)) return;
  // Nothing kept: no journal at all, and back to the menu. Should the empty
  // journal and its copy not go, they stay together and the window shows them.
  if (BasicDiskRoutines::GetRecordCount(purge.journal, purge.recordLength) == 0 &&
      BasicDiskRoutines::DeleteFileAndBackupTogether(purge.journal)) {
    cmdSales_Click(0);
    return;
  }
  // Activating again restores the default range and reloads the grids from what the purge left.
  Form_Activate();
}

// Worked example: if the letterhead ends at 1.6 in, the headings stand at 2 in and the rows start
// at 2.5 in; if it ends at 2.3 in, the headings stand at 2.3 in and the rows at 2.8 in.
void frmSalesReport::PrintItemSalesHeader() {
  const double headingsY = PrintItemSalesPageTop();
  PrintItemSalesColumnHeadings(headingsY);
  // The rows start half an inch below where the headings began.
  PrinterRoutines::SetPrintPosition(1, 0);
  Printer().CurrentY = headingsY + PrintCells::Inches(0.5f);
}

double frmSalesReport::PrintItemSalesPageTop() {
  using namespace PrinterRoutines;
  PrintCanvas& p = Printer();
  p.PrintLine();
  SetPrintFont(14, true, false);
  ReportPrinting::PrintCentred(QStringLiteral("Item Sales Report"));
  SetPrintFont(10, false, false);
  SetPrintPosition(7, 0.75f);
  p.PrintLine(RegionalText::FormatShortDate(Clock::Today()));
  OMPrint::PrintBusinessHeader(1, 0.5f, 12, PrintCells::Inches(7));  // the date stands beside it
  p.PrintLine();
  SetPrintFont(12, true, false);
  ReportPrinting::PrintCentred(QStringLiteral("Report Date Range: ") + RegionalText::FormatShortDate(loadedStart_) +
                               QStringLiteral(" to ") + RegionalText::FormatShortDate(loadedEnd_));
  // The range line follows the letterhead: when a long letterhead brings it
  // down past the headings' 2 in, the headings and the rows come down under it.
  return std::max(p.CurrentY, PrintCells::Inches(2));
}

// The heading positions at 1, 3 and 4.5 in line up with the body's cells, and Units Sold is
// right-aligned at 9360, the same edge as the figures below it.
void frmSalesReport::PrintItemSalesColumnHeadings(double y) {
  using namespace PrinterRoutines;
  PrintCanvas& p = Printer();
  SetPrintFont(12, true, false);
  SetPrintPosition(1, 0);
  p.CurrentY = y;
  p.PrintLine(QStringLiteral("Item Sales by Invoice"));
  SetPrintFont(10, true, false);
  p.PrintLine();
  SetPrintPosition(1, 0);
  p.Print(QStringLiteral("Inventoried Item Name"));
  SetPrintPosition(3, 0);
  p.Print(QStringLiteral("Invoice Date"));
  SetPrintPosition(4.5f, 0);
  p.Print(QStringLiteral("Invoice No."));
  ReportPrinting::PrintRightAligned(QStringLiteral("Units Sold"), 9360, true);
  // The font returns to regular 10 pt so the rows do not print bold.
  SetPrintFont(10, false, false);
}

// The title, a blank line in the same font, and the bold heading are what the room check in
// PrintItemSalesBody measures.
void frmSalesReport::PrintItemTotalsHeadings() {
  using namespace PrinterRoutines;
  PrintCanvas& p = Printer();
  SetPrintFont(12, true, false);
  SetPrintPosition(1, 0);
  p.PrintLine(QStringLiteral("Total Items Sold (This Date Range)"));
  p.PrintLine();
  SetPrintFont(10, true, false);
  SetPrintPosition(1, 0);
  p.PrintLine(QStringLiteral("Item Name"));
  SetPrintFont(10, false, false);
}

void frmSalesReport::PrintItemSalesBody() {
  using namespace PrinterRoutines;
  using PrintCells::Cell;
  using PrintCells::Inches;
  PrintCanvas& p = Printer();
  // The item name ends before the invoice date.
  for (int r = 1; r < fgSalesItems->Rows(); ++r) {
    // Before each row, the date cell's text decides whether the page is full.
    if (ReportPrinting::NeedsNewPage(fgSalesItems->TextMatrix(r, 1))) {
      // An empty row at the foot of a page is left out: a page of the sales
      // list's headings over nothing would follow.
      bool empty = true;
      // A row counts as empty only when all four cells are empty, as in the trailing row that
      // LoadSoldItems adds.
      for (int c = 0; c < 4; ++c) empty = empty && fgSalesItems->TextMatrix(r, c).isEmpty();
      if (empty) continue;
      // The new page repeats the page top and the sales headings.
      NewItemSalesPage(ItemSalesList::Sales);
    }
    PrintCells::PrintRow({Cell::Text(Inches(1), fgSalesItems->TextMatrix(r, 0)),
                          Cell::Whole(Inches(3), fgSalesItems->TextMatrix(r, 1)),
                          Cell::Whole(Inches(4.5f), fgSalesItems->TextMatrix(r, 2)),
                          Cell::Figure(9360, fgSalesItems->TextMatrix(r, 3))},
                         p.ScaleWidth());
  }
  // The totals list's name and heading stay together with its first row;
  // when they do not fit, the list begins the next page.
  const double regular = p.TextHeight(QString());
  SetPrintFont(12, true, false);
  const double big = p.TextHeight(QString());
  SetPrintFont(10, true, false);
  const double bold = p.TextHeight(QString());
  SetPrintFont(10, false, false);
  // With no totals rows the first row adds no height.
  const double firstRow = fgTotals->Rows() > 1 ? p.TextHeight(fgTotals->TextMatrix(1, 1)) : 0;
  // The sum covers, in order, the blank line at 426, the three heading lines that
  // PrintItemTotalsHeadings prints, and the first row.
  if (RoomFor(regular + big + big + bold + firstRow)) {
    p.PrintLine();
    PrintItemTotalsHeadings();
  } else {
    // The new page carries the page top and the totals headings, so no blank line is added here.
    NewItemSalesPage(ItemSalesList::Totals);
  }
  for (int r = 1; r < fgTotals->Rows(); ++r) {
    // Later totals rows break to a page that repeats the totals headings, not the sales headings.
    if (ReportPrinting::NeedsNewPage(fgTotals->TextMatrix(r, 1))) NewItemSalesPage(ItemSalesList::Totals);
    PrintCells::PrintRow({Cell::Text(Inches(1), fgTotals->TextMatrix(r, 0)), Cell::Figure(9360, fgTotals->TextMatrix(r, 1))},
                         p.ScaleWidth());
  }
}

// A page that goes on with a list names it and repeats its headings.
void frmSalesReport::NewItemSalesPage(ItemSalesList list) {
  // A totals page puts its headings at the page top's y with no half-inch gap, and its rows follow
  // the heading lines directly.
  Printer().NewPage();
  if (list == ItemSalesList::Sales) {
    PrintItemSalesHeader();
    return;
  }
  const double headingsY = PrintItemSalesPageTop();
  PrinterRoutines::SetPrintPosition(1, 0);
  Printer().CurrentY = headingsY;
  PrintItemTotalsHeadings();
}
