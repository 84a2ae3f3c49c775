/*
 * Runs the tax collection report window: a date range with presets, a choice of the first tax, the
 * second tax or both, a grid of tax records and up to two totals. Form_Activate relabels the
 * choices from the settings before ReportWindow's activation loads the grid. LoadTaxGrid then
 * reads the tax journal for the picker range into a shared Taxes object that the grid draws its
 * cells from, and copies its sums into sums_ and the total boxes. Printing needs MayPrint to
 * agree; it then writes a header on each page, the rows, and the total lines together on one page.
 * Delete purges the range and activates the window again to reload.
 */
#include "reports/frmTaxForm.h"

#include "core/entry/FlexGrid.h"
#include "core/entry/ProgramUniqueRoutines.h"
#include "core/hub/MainMenu.h"
#include "core/printing/PrintCells.h"
#include "core/printing/PrinterRoutines.h"
#include "core/settings/SetupSettings.h"
#include "core/values/RegionalText.h"
#include "platform/Clock.h"
#include "platform/DataGrid.h"
#include "platform/DatePicker.h"
#include "platform/PrintCanvas.h"
#include "reports/ReportPrinting.h"
#include "scheduling/PostingRecords.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The one title is used for the first page's header and for every page break.
const QString kTitle = QStringLiteral("Tax Collection Report");

struct ButtonText {
  const char* caption;
  const char* tip;
};
// The index of each entry is the case that cmdTax_Click runs for that button.
const ButtonText kTaxButtons[4] = {
    {"&Menu", "Return to Main menu"},
    {"&Load Grid", "Load Taxes to grid"},
    {"&Print Report", "Print Tax Report"},
    {"&Delete Records for this Range", "Delete Tax Records by date range"},
};

// A small coin stack for the window's corner.
QPixmap CoinsPicture() {
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(120, 90, 20), 2));
  p.setBrush(QColor(230, 190, 70));
  // Four ellipses, each 7 px higher than the last, sit at y 30, 23, 16 and 9 to form a stack.
  for (int i = 0; i < 4; ++i) p.drawEllipse(8, 30 - i * 7, 32, 12);
  return pixmap;
}

}  // namespace

frmTaxForm::frmTaxForm() : ReportWindow(QStringLiteral("frmTaxForm"), QStringLiteral("OmbrelReports")) {}

void frmTaxForm::Form_Load() {
  setWindowTitle(QStringLiteral("Tax Report"));
  MakeRangeControls(this, QStringLiteral("Generates a Report for all time"), true);
  Label1[0] = new QLabel(QStringLiteral("Starting Date"), this);
  Label1[1] = new QLabel(QStringLiteral("Ending Date"), this);
  for (int i = 0; i < 4; ++i) {
    cmdTax[i] = new QPushButton(QString::fromLatin1(kTaxButtons[i].caption), this);
    cmdTax[i]->setObjectName(QStringLiteral("cmdTax_%1").arg(i));
    cmdTax[i]->setToolTip(QString::fromLatin1(kTaxButtons[i].tip));
    connect(cmdTax[i], &QPushButton::clicked, this, [this, i] { cmdTax_Click(i); });
  }
  const char* const options[3] = {"Tax1", "2nd Tax", "Both"};
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    optTax[i] = new QRadioButton(QString::fromLatin1(options[i]), this);
    optTax[i]->setObjectName(QStringLiteral("optTax_%1").arg(i));
    group->addButton(optTax[i], i);
  }
  // Both taxes are selected by default.
  optTax[2]->setChecked(true);
  for (int i = 0; i < 2; ++i) {
    // Each total box starts as zero money text, and ClearTaxGrid resets it to the same text.
    txtTotal[i] = new QLineEdit(Money().toCurrencyText(), this);
    txtTotal[i]->setObjectName(QStringLiteral("txtTotal_%1").arg(i));
    txtTotal[i]->setToolTip(QStringLiteral("Displays the Total Amount of tax collected for this date range"));
    txtTotal[i]->setAlignment(Qt::AlignRight);
    txtTotal[i]->setReadOnly(true);
    // Labels 2 and 3 belong to the totals; Form_Activate gives them the tax headings.
    Label1[i + 2] = new QLabel(QStringLiteral("Total This Period"), this);
  }
  fgTax = new DataGrid(this);
  fgTax->setObjectName(QStringLiteral("fgTax"));
  fgTax->FormatString(QStringLiteral(
      "<Tax                        |<Reference  (Invoice No) |^Date                 |>Amount Collected"));
  fgTax->setRows(2);
  Image1 = new QLabel(this);
  Image1->setPixmap(CoinsPicture());
  Image1->setFocusPolicy(Qt::NoFocus);

  auto* range = new QGridLayout;
  range->addWidget(new QLabel(QStringLiteral("Report Date Range"), this), 0, 0, 1, 4);
  range->addWidget(Label1[0], 1, 0);
  range->addWidget(DTPicker1[0], 1, 1);
  range->addWidget(Label1[1], 1, 2);
  range->addWidget(DTPicker1[1], 1, 3);
  range->addWidget(new QLabel(QStringLiteral("Pre-sets"), this), 2, 0, 1, 4);
  auto* presets = new QHBoxLayout;
  for (QPushButton* b : cmdIncome) presets->addWidget(b);
  range->addLayout(presets, 3, 0, 1, 4);
  auto* rangeColumn = new QVBoxLayout;
  rangeColumn->addLayout(range);
  rangeColumn->addStretch();

  auto* selection = new QVBoxLayout;
  selection->addWidget(new QLabel(QStringLiteral("Tax Selection"), this));
  for (QRadioButton* o : optTax) selection->addWidget(o);
  selection->addStretch();

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(Image1, 0, Qt::AlignHCenter);
  // Under the picture the buttons run Load, Print, Delete, then Menu.
  for (int i : {1, 2, 3, 0}) buttons->addWidget(cmdTax[i]);
  buttons->addStretch();

  auto* top = new QHBoxLayout;
  top->addLayout(rangeColumn, 3);
  top->addLayout(selection, 2);
  top->addLayout(buttons, 2);

  auto* totals = new QGridLayout;
  for (int i = 0; i < 2; ++i) {
    totals->addWidget(Label1[i + 2], 0, i, Qt::AlignRight);
    totals->addWidget(txtTotal[i], 1, i);
  }
  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addWidget(fgTax, 1);
  main->addLayout(totals);
  resize(820, 600);
  // The hook made here is undone in Form_Unload and by the Menu button.
  FlexGrid::HookGrid(this, fgTax);
}

void frmTaxForm::Form_Activate() {
  const SetupSettings& s = LiveSettings();
  // The option texts must be set before the load, because LoadTaxGrid passes them and the checked
  // option's text to TaxJournal::Load.
  optTax[0]->setText(s.cboTaxHeading1);
  Label1[2]->setText(s.cboTaxHeading1 + QStringLiteral(" Collected"));
  // The second tax counts only when ckApply2ndTax is exactly 1. Otherwise its option is disabled,
  // its total is hidden, and its option and label keep their old text.
  const bool second = s.ckApply2ndTax == 1;
  optTax[1]->setEnabled(second);
  Label1[3]->setVisible(second);
  txtTotal[1]->setVisible(second);
  if (second) {
    optTax[1]->setText(s.cboTaxHeading2);
    Label1[3]->setText(s.cboTaxHeading2 + QStringLiteral(" Collected"));
  }
  ReportWindow::Form_Activate();  // default range and the grid load
}

void frmTaxForm::Form_Unload() { FlexGrid::UnhookGrid(); }

void frmTaxForm::cmdTax_Click(int index) {
  switch (index) {
    case 0:
      // The grid is unhooked before the window leaves for the menu and is unloaded.
      FlexGrid::UnhookGrid();
      MainMenu::ReturnFrom(*this);
      Forms::Unload(*this);
      break;
    case 1:
      RunLoadGrid();
      break;
    case 2:
      PrintTaxReport();
      break;
    case 3: {
      RangePurge purge;
      purge.journal = PostingRecords::kTaxRecordsFile;
      purge.recordLength = PostingRecords::kTaxLength;
      // The reader sits in a shared_ptr, so every copy of dateOf uses one and the same DateReader.
      purge.dateOf = [reader = std::make_shared<TaxJournal::DateReader>()](const char* record) {
        return (*reader)(record);
      };
      purge.firstQuestion = QStringLiteral("This will delete all Tax Records \r\nfrom ") +
                           RegionalText::FormatShortDate(PickerStart()) + QStringLiteral("to ") +
                           RegionalText::FormatShortDate(PickerEnd());
      purge.firstTitle = QStringLiteral("Delete Tax Records");
      // After a purge, activating again reloads the grid from what remains.
      if (PurgeRange(purge)) Form_Activate();
      break;
    }
    default:
      break;
  }
}

void frmTaxForm::ClearTaxGrid() {
  ProgramUniqueRoutines::ClearGrid(*fgTax);
  for (int i = 0; i < 2; ++i) {
    // Both the shown totals and sums_ return to zero, so a load that finds nothing leaves zero
    // totals.
    txtTotal[i]->setText(Money().toCurrencyText());
    sums_[i] = Money();
  }
}

void frmTaxForm::LoadTaxGrid() {
  ClearTaxGrid();
  QString selection;
  // The selection is the checked option's text: "Both" or one of the tax headings that
  // Form_Activate set.
  for (QRadioButton* o : optTax)
    if (o->isChecked()) {
      selection = o->text();
      break;
    }
  auto taxes = std::make_shared<const TaxJournal::Taxes>(
      TaxJournal::Load(PickerStart(), PickerEnd(), selection, optTax[0]->text(), optTax[1]->text()));
  if (taxes->unreadable) TellUnreadable(PostingRecords::kTaxRecordsFile);
  NoteJournalRead(!taxes->unreadable);
  fgTax->setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
  fgTax->setColAlignment(2, Qt::AlignHCenter | Qt::AlignVCenter);
  // The count is clamped so it fits in int; grid rows 1 to count show records and dates 0 to count
  // - 1.
  const int rows = static_cast<int>(std::min<qint64>(taxes->count, INT_MAX - 1));
  fgTax->SetRowSource(rows, [taxes](int row, int col) {
    return TaxJournal::Cell(taxes->record(row - 1), taxes->dates[static_cast<size_t>(row - 1)], col);
  });
  for (int i = 0; i < 2; ++i) {
    sums_[i] = taxes->sums[i];
    // A sum is shown only when it is above zero; otherwise the box keeps the zero text set by
    // ClearTaxGrid.
    if (sums_[i] > Money()) txtTotal[i]->setText(sums_[i].toCurrencyText());
  }
  // The printout's range line uses these dates.
  loadedStart_ = PickerStart();
  loadedEnd_ = PickerEnd();
}

void frmTaxForm::PrintTaxReport() {
  // When MayPrint refuses, no print job is started.
  if (!MayPrint(PostingRecords::kTaxRecordsFile, QStringLiteral("Tax Collection Report"))) return;
  const QString title = PrinterRoutines::TitleOn(QStringLiteral("Tax Collection Report"), Clock::Today());
  PrinterRoutines::RunPrintJob(title, false, [this](PrintCanvas&) {
    PrinterRoutines::SetupPrinter(QStringLiteral("Portrait"), LiveSettings().ckColor);
    PrintTaxReportHeader(kTitle);
    PrintTaxReportBody(kTitle);
  });
}

void frmTaxForm::PrintTaxReportHeader(const QString& title) {
  // The column headings stand at 1, 2.5, 3.5 and 6.5 inches, which match the x positions of the
  // body cells.
  ReportPrinting::PrintPageHeader(title, loadedStart_, loadedEnd_, 0.75f, 0.5f,
                                  {{1.0f, QStringLiteral("Tax")},
                                   {2.5f, QStringLiteral("Date")},
                                   {3.5f, QStringLiteral("Reference")},
                                   {6.5f, QStringLiteral("Amount Collected")}});
}

void frmTaxForm::PrintTaxReportBody(const QString& title) {
  using namespace PrinterRoutines;
  using PrintCells::Cell;
  using PrintCells::Inches;
  PrintCanvas& p = Printer();
  SetPrintFont(10, false, false);
  // The grid keeps the reference in column 1 and the date in column 2, but the printout puts the
  // date first, at 2.5 in.
  for (int r = 1; r < fgTax->Rows(); ++r) {
    if (ReportPrinting::NeedsNewPage(fgTax->TextMatrix(r, 1))) {
      NewTaxReportPage(title);
      SetPrintFont(10, false, false);  // the rows stay regular after the bold headings
    }
    // The tax's name ends before the date; the date and reference are whole.
    PrintCells::PrintRow({Cell::Text(Inches(1), fgTax->TextMatrix(r, 0)), Cell::Whole(Inches(2.5f), fgTax->TextMatrix(r, 2)),
                          Cell::Whole(Inches(3.5f), fgTax->TextMatrix(r, 1)),
                          Cell::Figure(10800, fgTax->TextMatrix(r, 3), Inches(6.5f))},
                         p.ScaleWidth());
  }
  SetPrintFont(10, true, false);
  // The second total line prints only when its sum is above zero, not whenever the second tax is
  // enabled.
  const bool second = sums_[1] > Money();
  // The total lines stay on the page: when they would not fit, they begin a new one.
  const double line = p.TextHeight(QStringLiteral("Total"));
  // The room needed is a blank line plus one total line, or plus two when the second total prints:
  // 3 lines or 2.
  if (!RoomFor((second ? 3 : 2) * line)) {
    NewTaxReportPage(title);
    SetPrintFont(10, true, false);
  }
  p.PrintLine();
  // A long tax name ends the label before its total.
  const auto totalLine = [&](int tax) {
    // The figure printed is the total box's text, so the printout matches what the window shows.
    PrintCells::PrintRow({Cell::Text(Inches(3.5f), QStringLiteral("Total ") + optTax[tax]->text() + QStringLiteral(" Collected ")),
                          Cell::Figure(9000, txtTotal[tax]->text())},
                         p.ScaleWidth());
  };
  totalLine(0);
  if (second) totalLine(1);
}

void frmTaxForm::NewTaxReportPage(const QString& title) {
  Printer().NewPage();
  PrintTaxReportHeader(title);
  // Sets where the rows resume below the repeated header.
  PrinterRoutines::SetPrintPosition(1, 2.5f);
}
