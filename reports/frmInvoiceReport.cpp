/*
 * Runs the invoice report window on top of ReportWindow, which supplies the date pickers, the
 * presets, the default range on activation and the range purge. LoadSalesGrid reads the invoices
 * of the picked range, for all accounts or the one selected, and keeps the result in shared_ptr
 * shown_. The grid makes each cell's text from those record bytes only when it asks for it, and
 * the four total labels show the sums. A change of filter or preset clears the grid until the next
 * load. Printing draws from the grid's text and the total labels. It uses the range of the last
 * load and refuses when that load did not read the journal whole.
 */
#include "reports/frmInvoiceReport.h"

#include "core/entry/FlexGrid.h"
#include "core/entry/ProgramUniqueRoutines.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/RecordCodec.h"
#include "core/hub/MainMenu.h"
#include "core/printing/PrintCells.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/LayoutStore.h"
#include "platform/MessageService.h"
#include "platform/PrintCanvas.h"
#include "reports/ReportPrinting.h"
#include "scheduling/PostingRecords.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using PostingRecords::kSalesJournalFile;
using PostingRecords::kSalesJournalLength;

// An "&" in a caption marks the button's Alt letter.
struct ButtonText {
  const char* caption;
  const char* tip;
};
// Indexed as cmdSales_Click dispatches: 0 menu, 1 load, 2 delete by range, 3 print, 4 delete all.
const ButtonText kSalesButtons[5] = {
    {"&Menu", "Returns to Main Menu"},
    {"&Load Grid", "Loads the Grid with Invoice Data"},
    {"&Delete Records     (by Date Range)", "Deletes ALL Invoice Records"},
    {"&Print Report", "Prints an Invoice Report"},
    {"Delete &ALL Records", "Deletes ALL Invoice Records"},
};

const QString kTitle = QStringLiteral("General Sales Report");

// A small ledger drawing for the window's corner.
QPixmap LedgerPicture() {
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(40, 60, 120), 2));
  p.setBrush(QColor(245, 240, 220));
  p.drawRect(6, 4, 36, 40);
  for (int y = 12; y < 40; y += 6) p.drawLine(11, y, 37, y);
  return pixmap;
}

}  // namespace

frmInvoiceReport::frmInvoiceReport() : ReportWindow(QStringLiteral("frmInvoiceReport"), QStringLiteral("OmbrelInvoicer")) {}

void frmInvoiceReport::Form_Load() {
  setWindowTitle(QStringLiteral("Invoice Report"));
  // True because "&Load Grid" takes Alt+L here, so last month's preset offers no Alt letter.
  MakeRangeControls(this, QStringLiteral("Generates a Report for Current Year"), true);

  Label1[0] = new QLabel(QStringLiteral("Start Date"), this);
  Label1[1] = new QLabel(QStringLiteral("End Date"), this);
  const char* const totalLabels[4] = {"Sub-Total", "Discounts Offered", "Tax", "Total"};
  for (int i = 0; i < 4; ++i) {
    Label1[i + 2] = new QLabel(QString::fromLatin1(totalLabels[i]), this);
    // Each total label starts as a zero amount in currency text, the same text ShowSalesTotals
    // writes after a clear.
    lblTotal[i] = new QLabel(Money().toCurrencyText(), this);
    lblTotal[i]->setObjectName(QStringLiteral("lblTotal_%1").arg(i));
    lblTotal[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal[i]->setMinimumWidth(110);
    lblTotal[i]->setFrameShape(QFrame::Panel);
    lblTotal[i]->setFrameShadow(QFrame::Sunken);
  }
  for (int i = 0; i < 5; ++i) {
    cmdSales[i] = new QPushButton(QString::fromLatin1(kSalesButtons[i].caption), this);
    cmdSales[i]->setObjectName(QStringLiteral("cmdSales_%1").arg(i));
    cmdSales[i]->setToolTip(QString::fromLatin1(kSalesButtons[i].tip));
    connect(cmdSales[i], &QPushButton::clicked, this, [this, i] { cmdSales_Click(i); });
  }
  optAcct[0] = new QRadioButton(QStringLiteral("Display All Accounts"), this);
  optAcct[0]->setToolTip(QStringLiteral("Search for All Accounts"));
  optAcct[1] = new QRadioButton(QStringLiteral("Display Single Account"), this);
  optAcct[1]->setToolTip(QStringLiteral("Search for a Single Account"));
  // The group lets the two options exclude each other; each button's id is its index.
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    optAcct[i]->setObjectName(QStringLiteral("optAcct_%1").arg(i));
    group->addButton(optAcct[i], i);
    connect(optAcct[i], &QRadioButton::clicked, this, [this, i] { optAcct_Click(i); });
  }
  // All Accounts is the starting choice, so the account list starts disabled to match.
  optAcct[0]->setChecked(true);
  lstAccounts = new QListWidget(this);
  lstAccounts->setObjectName(QStringLiteral("lstAccounts"));
  lstAccounts->setEnabled(false);
  connect(lstAccounts, &QListWidget::itemClicked, this, [this] { lstAccounts_Click(); });
  // A row of -1, as when the list is emptied, or a change made while the list lacks focus, does
  // not clear the grid.
  connect(lstAccounts, &QListWidget::currentRowChanged, this, [this](int row) {
    // Keyboard moves in the list act as clicks do.
    if (row >= 0 && lstAccounts->hasFocus()) lstAccounts_Click();
  });

  fgSales = new DataGrid(this);
  fgSales->setObjectName(QStringLiteral("fgSales"));
  fgSales->FormatString(QStringLiteral(
      "^Invoice No          |^Invoice Date|^Account No      |<Account Name                               |^Sub-total   "
      "|^Discount  |^Tax        |^Grand Total "));
  // Columns 4 to 7 hold the amounts and stand right-aligned.
  for (int c = 4; c < 8; ++c) fgSales->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  // Row 0 holds the headings, as the row - 1 in LoadSalesGrid shows, so two rows give the headings
  // and one empty line.
  fgSales->setRows(2);

  Image1 = new QLabel(this);
  Image1->setPixmap(LedgerPicture());
  Image1->setFocusPolicy(Qt::NoFocus);

  // Layout: range and filter on the left, the buttons on the right, the grid
  // and the totals below.
  auto* range = new QGridLayout;
  range->addWidget(new QLabel(QStringLiteral("Report Date Range"), this), 0, 0, 1, 4);
  range->addWidget(Label1[0], 1, 0);
  range->addWidget(DTPicker1[0], 1, 1);
  range->addWidget(Label1[1], 1, 2);
  range->addWidget(DTPicker1[1], 1, 3);
  auto* presets = new QHBoxLayout;
  for (QPushButton* b : cmdIncome) presets->addWidget(b);
  range->addLayout(presets, 2, 0, 1, 4);

  auto* filter = new QVBoxLayout;
  filter->addWidget(new QLabel(QStringLiteral("Account Filter"), this));
  filter->addWidget(optAcct[0]);
  filter->addWidget(optAcct[1]);
  filter->addWidget(lstAccounts);
  filter->addStretch();
  lstAccounts->setMaximumHeight(90);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(Image1, 0, Qt::AlignHCenter);
  // The buttons stack as Load, Print, Delete by range, Delete all, Menu, apart from their index
  // order.
  for (int i : {1, 3, 2, 4, 0}) buttons->addWidget(cmdSales[i]);
  buttons->addStretch();

  auto* rangeColumn = new QVBoxLayout;
  rangeColumn->addLayout(range);
  rangeColumn->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(rangeColumn, 3);
  top->addLayout(filter, 2);
  top->addLayout(buttons, 1);

  auto* totals = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    totals->addWidget(Label1[i + 2], 0, i, Qt::AlignRight);
    totals->addWidget(lblTotal[i], 1, i);
  }

  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addWidget(fgSales, 1);
  main->addLayout(totals);

  setTabOrder(DTPicker1[0], DTPicker1[1]);
  resize(980, 620);
  // The hook is released in Form_Unload and in closeEvent.
  FlexGrid::HookGrid(this, fgSales);
}

void frmInvoiceReport::Form_Activate() {
  // The account list is refreshed only after this first load, so that load filters with the
  // entries the list already held.
  ReportWindow::Form_Activate();  // default range and the grid load
  cmdSales[3]->setFocus();
  LoadAccountList();
}

void frmInvoiceReport::Form_Unload() { FlexGrid::UnhookGrid(); }

void frmInvoiceReport::closeEvent(QCloseEvent* event) {
  // A window that is not visible saves no layout and leaves the grid hook alone.
  if (isVisible()) {
    FlexGrid::UnhookGrid();
    LayoutStore::Save(this, layoutGroup());
  }
  Form::closeEvent(event);
}

void frmInvoiceReport::cmdSales_Click(int index) {
  switch (index) {
    case 0:
      MainMenu::ReturnFrom(*this);
      break;
    case 1:
      // RunLoadGrid counts the load for GridLoads and runs LoadGrid.
      RunLoadGrid();
      cmdSales[3]->setFocus();
      break;
    case 2: {
      RangePurge purge;
      purge.journal = kSalesJournalFile;
      purge.recordLength = kSalesJournalLength;
      // Each record's sale date is read at the journal's date offset, so the purge can test it
      // against the range.
      purge.dateOf = [](const char* record) {
        return RecordBytes::GetDate(record + PostingRecords::kSalesJournalDateOffset);
      };
      purge.firstQuestion = QStringLiteral("This will delete all Sales Records \r\nfrom ") +
                           RegionalText::FormatShortDate(DTPicker1[0]->Value()) + QStringLiteral("to ") +
                           RegionalText::FormatShortDate(DTPicker1[1]->Value());
      purge.firstTitle = QStringLiteral("Delete Sales Records");
      // A purge that went ahead runs the activation again: the default range is set, the grid
      // reloads and the account list refreshes.
      if (PurgeRange(purge)) Form_Activate();
      break;
    }
    case 3:
      PrintSalesReport();
      break;
    case 4:
      if (AskBeforeDeleting(QStringLiteral("This will delete all Sales Records "), MsgButtons::YesNo,
                            QStringLiteral("Delete ALL Sales Records")) == MsgAnswer::No)
        return;
      // The journal and its copy go together or not at all.
      if (!BasicDiskRoutines::DeleteFileAndBackupTogether(kSalesJournalFile)) {
        TellNothingDeleted(QStringLiteral("Delete ALL Sales Records"));
        return;
      }
      // With the whole journal deleted there is nothing left to show, so the window returns to the
      // main menu.
      MainMenu::ReturnFrom(*this);
      break;
    default:
      break;
  }
}

void frmInvoiceReport::ClearSalesGrid() {
  // The grid's rows are let go before the grid is cleared, then the totals show zero.
  shown_.reset();
  ProgramUniqueRoutines::ClearGrid(*fgSales);
  ClearSalesTotals();
  ShowSalesTotals();
}

void frmInvoiceReport::BeforePreset() {
  ClearSalesGrid();
  // One row leaves only the headings; the preset's own grid load follows.
  fgSales->setRows(1);
}

void frmInvoiceReport::optAcct_Click(int index) {
  ClearSalesGrid();
  if (index == 0) {
    lstAccounts->setEnabled(false);
  } else {
    lstAccounts->setEnabled(true);
    // Picking the first account with signals blocked keeps the currentRowChanged handler quiet.
    // The click below then runs once.
    if (lstAccounts->count() > 0) {
      {
        const QSignalBlocker block(lstAccounts);
        lstAccounts->setCurrentRow(0);
      }
      lstAccounts_Click();  // a selection made by code acts as a click
    }
  }
}

void frmInvoiceReport::lstAccounts_Click() { ClearSalesGrid(); }

void frmInvoiceReport::ClearSalesTotals() {
  for (Money& m : sums_) m = Money();
}

// Called once per load, right after ClearSalesTotals, so the sums are those of the current
// invoices only.
void frmInvoiceReport::AddSalesTotals(const InvoiceJournal::Invoices& invoices) {
  sums_[0] += invoices.subTotal;
  sums_[1] += invoices.discount;
  sums_[2] += invoices.tax;
  sums_[3] += invoices.total;
}

void frmInvoiceReport::ShowSalesTotals() {
  for (int i = 0; i < 4; ++i) lblTotal[i]->setText(sums_[i].toCurrencyText());
}

void frmInvoiceReport::LoadSalesGrid() {
  const bool all = optAcct[0]->isChecked();
  const QListWidgetItem* selected = lstAccounts->currentItem();
  // An account is passed only under Single Account with a selected entry; otherwise the account is
  // a null string.
  const QString account = !all && selected && selected->isSelected() ? selected->text() : QString();
  // The grid lets go of the rows it held before the new ones are read.
  shown_.reset();
  ProgramUniqueRoutines::ClearGrid(*fgSales);
  ClearSalesTotals();
  // Being const and shared, the loaded invoices stay alive as long as shown_ or the grid's row
  // source holds them.
  auto invoices = std::make_shared<const InvoiceJournal::Invoices>(
      InvoiceJournal::Load(DTPicker1[0]->Value(), DTPicker1[1]->Value(), all, account));

  // A partial read is reported and noted, and MayPrint later refuses to print it.
  if (invoices->unreadable) TellUnreadable(kSalesJournalFile);
  NoteJournalRead(!invoices->unreadable);
  AddSalesTotals(*invoices);
  // The shown rows are handed to the grid at once; a cell's text is made when
  // it is asked for.
  shown_ = invoices;
  // The count is capped one below INT_MAX, which leaves room for the heading row that row - 1
  // skips.
  const int rows = static_cast<int>(std::min<qint64>(invoices->count, INT_MAX - 1));
  fgSales->SetRowSource(rows, [invoices](int row, int col) {
    return InvoiceJournal::Cell(invoices->record(row - 1), col);
  });
  ShowSalesTotals();
  // The loaded range is kept for the printed heading, so later picker changes without a reload do
  // not relabel the report.
  loadedStart_ = DTPicker1[0]->Value();
  loadedEnd_ = DTPicker1[1]->Value();
}

void frmInvoiceReport::LoadAccountList() {
  const InvoiceJournal::AccountList list = InvoiceJournal::ReadAccountNumbers();
  if (list.unreadable)
    MsgBox(QStringLiteral("CustomerData.txt could not be read; the account list is not brought up to date."),
           MsgButtons::Ok, windowTitle());
  // Without the customer file the entries stay as they were, and so does the grid.
  if (!list.present) return;  // the list keeps its entries
  // The same entries again: refilling would end where the list stands.
  if (list.accounts == listed_) return;
  listed_ = list.accounts;
  const QListWidgetItem* selected = lstAccounts->currentItem();
  const QString before = selected && selected->isSelected() ? selected->text() : QString();
  // Refilling with signals blocked keeps the row-change handler from clearing the grid.
  const QSignalBlocker block(lstAccounts);
  lstAccounts->clear();
  lstAccounts->addItems(list.accounts);
  // The entry selected before is selected again when it is still listed.
  if (!before.isNull()) {
    const auto found = list.accounts.indexOf(before);
    if (found >= 0) lstAccounts->setCurrentRow(static_cast<int>(found));
  }
  // With no current row nothing stays selected, so LoadSalesGrid passes no account.
  if (lstAccounts->currentRow() < 0) lstAccounts->clearSelection();
}

void frmInvoiceReport::PrintSalesReport() {
  // A grid from a partial read is not printed; MayPrint has told the operator why.
  if (!MayPrint(kSalesJournalFile, QStringLiteral("Invoice Report"))) return;
  const QString title = PrinterRoutines::TitleOn(QStringLiteral("Invoice Report"), Clock::Today());
  // Inside the job, the printer is set to portrait with the colour setting, then the header and
  // body follow.
  PrinterRoutines::RunPrintJob(title, false, [this](PrintCanvas&) {
    PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), LiveSettings().ckColor);
    PrintSalesReportHeader(kTitle);
    PrintSalesReportBody(kTitle);
  });
}

void frmInvoiceReport::PrintSalesReportHeader(const QString& title) {
  // The heading shows the range of the last load, and the pairs place each column heading at its
  // inch position.
  ReportPrinting::PrintPageHeader(title, loadedStart_, loadedEnd_, 0.75f, 0.4f,
                                  {{0.5f, QStringLiteral("Invoice")},
                                   {1.25f, QStringLiteral("Account No")},
                                   {2.4f, QStringLiteral("Account Name")},
                                   {4.1f, QStringLiteral("SubTotal")},
                                   {5.2f, QStringLiteral("Discount")},
                                   {6.4f, QStringLiteral("Tax")},
                                   {7.35f, QStringLiteral("Total")}});
}

void frmInvoiceReport::PrintSalesReportBody(const QString& title) {
  using namespace PrinterRoutines;
  using ReportPrinting::PrintRightAligned;
  PrintCanvas& p = Printer();
  SetPrintFont(10, false, false);
  // Row 0 holds the headings, so printing starts at row 1 and runs to the grid's last row.
  for (int r = 1; r < fgSales->Rows(); ++r) {
    if (ReportPrinting::NeedsNewPage(fgSales->TextMatrix(r, 1))) {
      NewSalesReportPage(title);
      // A new page prints bold headings, so the row font is set back to regular.
      SetPrintFont(10, false, false);  // the rows stay regular after the bold headings
    }
    // The account number and name end before the next column; the amounts
    // stand right-aligned under their headings.
    using PrintCells::Cell;
    using PrintCells::Inches;
    // Each amount column ends at the same right edge that the matching total below uses for Grand
    // Total (11088).
    PrintCells::PrintRow({Cell::Whole(Inches(0.5f), fgSales->TextMatrix(r, 0)),
                          Cell::Text(Inches(1.25f), fgSales->TextMatrix(r, 2)),
                          Cell::Text(Inches(2.4f), fgSales->TextMatrix(r, 3)),
                          Cell::Figure(6768, fgSales->TextMatrix(r, 4), Inches(4.1f)),
                          Cell::Figure(8352, fgSales->TextMatrix(r, 5), Inches(5.2f)),
                          Cell::Figure(9648, fgSales->TextMatrix(r, 6), Inches(6.4f)),
                          Cell::Figure(11088, fgSales->TextMatrix(r, 7), Inches(7.35f))},
                         p.ScaleWidth());
  }

  SetPrintFont(10, true, false);
  // The totals stay together on a page: when they would not fit below the
  // last row, they begin a new page.
  const double line = p.TextHeight(QStringLiteral("Sales Total"));
  // When the space left on the page is too small for the totals block, it starts on a fresh page
  // with its heading.
  if (!RoomFor(6 * line + 100)) {
    NewSalesReportPage(title);
    SetPrintFont(10, true, false);
  }
  p.PrintLine();
  ReportPrinting::PrintRule();
  p.PrintLine();
  const char* const labels[4] = {"Goods Sub Total", "Discounts Offered", "Tax Collected", "Sales Total"};
  for (int i = 0; i < 4; ++i) {
    SetPrintPosition(4.5f, 0);
    p.Print(QString::fromLatin1(labels[i]));
    // The totals are printed from the labels' text, so they match the sums on screen.
    PrintRightAligned(lblTotal[i]->text(), 11088, true);
  }
  // The font is left regular for whatever prints next.
  SetPrintFont(10, false, false);
}

// Starts a page, prints its heading, then sets the print position for the rows that follow.
void frmInvoiceReport::NewSalesReportPage(const QString& title) {
  Printer().NewPage();
  PrintSalesReportHeader(title);
  PrinterRoutines::SetPrintPosition(1, 2.5f);
}
