/*
 * Lets the operator create, modify and delete vehicles, each with a name, a load capacity and its
 * Load By unit, and either one product or leave to carry several. The grid is the working copy:
 * Save Vehicle Data writes an entry into a grid row, and the grid goes to the vehicles file only
 * on Menu or on a delete, after which the file is read back into the grid and the vehicle names
 * are handed out again. Units sit in an editable combo kept in alphabetical order, filled from the
 * units file or the defaults, plus every unit a loaded vehicle uses. entryRow_ and EditMode tie an
 * open entry to its grid row, while listUnread_ and unitsUnread_ keep files that could not be read
 * from being written over.
 */
#include "masterdata/frmVehicle.h"

#include "core/entry/ApplicationRoutines.h"
#include "core/entry/FlexGrid.h"
#include "core/entry/VerifyDataRoutines.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/hub/MainMenu.h"
#include "masterdata/ItemLists.h"
#include "masterdata/VehicleFiles.h"
#include "masterdata/VehicleLists.h"
#include "platform/DataGrid.h"
#include "platform/KeyFilter.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// The most vehicles the window keeps.
constexpr int kMaxVehicles = 255;
// The width the product's name is stored in.
constexpr int kProductWidth = 25;

// Grid column indices. Row 0 is the heading row, so vehicle rows run from 1 to Rows() - 1.
enum Column { kName = 0, kCapacity = 1, kUnits = 2, kMixed = 3, kProduct = 4 };

// The Mixed column holds one of these texts. A save reads a vehicle as mixed only when its cell
// equals kTrue exactly.
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
// Stored as the product of a vehicle that allows multiple products.
const QString kNotApplicable = QStringLiteral("N/A");

}  // namespace

frmVehicle::frmVehicle() : Form(QStringLiteral("frmVehicle"), QStringLiteral("OmbrelDelivery")) {}

void frmVehicle::Form_Load() {
  setWindowTitle(QStringLiteral("Vehicle Creation Screen"));
  auto* layout = new QVBoxLayout(this);
  menuBar = new QMenuBar(this);
  layout->setMenuBar(menuBar);
  mnuInstructions = menuBar->addAction(QStringLiteral("Toggle Instructions"));
  connect(mnuInstructions, &QAction::triggered, this, [this] { mnuInstructions_Click(); });

  // Only these indices get buttons, and cmdServices_Click acts on the same ones.
  const std::pair<int, const char*> captions[] = {
      {0, "&Menu"},        {1, "Clear Capacity"},          {2, "Close Window"},      {8, "Add New"},
      {9, "Modify Vehicle Specs"}, {10, "Delete Vehicle"}, {11, "Clear Description"}, {13, "Save Vehicle Data"},
      {14, "Cancel Add New or Modify"}};
  for (const auto& [index, caption] : captions) {
    cmdServices[index] = new QPushButton(QLatin1String(caption), this);
    cmdServices[index]->setObjectName(QStringLiteral("cmdServices_%1").arg(index));
    connect(cmdServices[index], &QPushButton::clicked, this, [this, i = index] { cmdServices_Click(i); });
  }
  // Modify is reached by clicking a grid row, which calls cmdServices_Click(9) directly, so its
  // button stays hidden. Delete waits for a row to be picked, and Save waits for an entry to be
  // opened by EnableEntry.
  cmdServices[9]->setEnabled(false);
  cmdServices[9]->hide();
  cmdServices[10]->setEnabled(false);
  cmdServices[13]->setEnabled(false);

  fgItems = new DataGrid(this);
  fgItems->setObjectName(QStringLiteral("fgItems"));
  fgItems->setCols(5);
  const char* const headings[5] = {"Vehicle Description", "Capacity", "Load By", "Multiple Items", "Product"};
  const int widths[5] = {220, 90, 110, 100, 200};
  for (int c = 0; c < 5; ++c) {
    fgItems->setTextMatrix(0, c, QLatin1String(headings[c]));
    fgItems->setColWidth(c, widths[c]);
    // Name and product are left-aligned text; the short fields are centred.
    fgItems->setColAlignment(c, (c == kName || c == kProduct ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
  }
  fgItems->setRows(1);
  // A click on any cell opens that row's vehicle for modification at once.
  connect(fgItems, &DataGrid::cellClicked, this, [this](int, int) { fgItems_Click(); });

  txtDescription = new QLineEdit(this);
  txtDescription->setObjectName(QStringLiteral("txtDescription"));
  txtDescription->setMaxLength(60);
  txtCapacity = new QLineEdit(this);
  txtCapacity->setObjectName(QStringLiteral("txtCapacity"));
  txtCapacity->setMaxLength(30);
  // Each key typed into the capacity passes through ValidateNumericKey.
  InstallKeyFilter(txtCapacity, VerifyDataRoutines::ValidateNumericKey);
  cboCapacity = new QComboBox(this);
  cboCapacity->setObjectName(QStringLiteral("cboCapacity"));
  cboCapacity->setEditable(true);
  // A typed unit stays typed text: the list gains it only when a vehicle that
  // uses it is loaded back from the file.
  cboCapacity->setInsertPolicy(QComboBox::NoInsert);
  cboCapacity->lineEdit()->setMaxLength(20);
  InstallKeyFilter(cboCapacity->lineEdit(), [](int code, const QString&) { return VerifyDataRoutines::ValidateQuoteKey(code); });
  ckMixed = new QCheckBox(QStringLiteral("Allow Multiple  Products"), this);
  ckMixed->setObjectName(QStringLiteral("ckMixed"));
  // clicked fires only for the operator's clicks. Changes made in code go through setMixed, which
  // runs the handler itself.
  connect(ckMixed, &QCheckBox::clicked, this, [this] { ckMixed_Click(); });
  cboProducts = new QComboBox(this);
  cboProducts->setObjectName(QStringLiteral("cboProducts"));
  // Filled whole at each refill of the item lists: one list model, replaced in one step.
  cboProducts->setModel(new QStringListModel(cboProducts));

  Label1[0] = new QLabel(QStringLiteral("Enter a vehicle a name"), this);
  Label1[1] = new QLabel(QStringLiteral("Load Capacity by:"), this);
  Label1[2] = new QLabel(QStringLiteral("Select Capacity Units such as Cartons"), this);
  Label1[3] = new QLabel(QStringLiteral("Select Single Product"), this);
  for (int i = 0; i < 4; ++i) Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));

  auto* heading = new QLabel(QStringLiteral("The Grid is populated with your VEHICLE DESCRIPTIONS"), this);
  layout->addWidget(heading);
  layout->addWidget(fgItems, 1);

  auto* entry = new QGridLayout;
  int row = 0;
  entry->addWidget(Label1[0], row, 0);
  entry->addWidget(txtDescription, row, 1, 1, 2);
  entry->addWidget(cmdServices[11], row++, 3);
  entry->addWidget(Label1[1], row, 0);
  entry->addWidget(txtCapacity, row, 1);
  entry->addWidget(cboCapacity, row, 2);
  entry->addWidget(cmdServices[1], row++, 3);
  entry->addWidget(Label1[2], row, 1, 1, 2);
  entry->addWidget(new QLabel(QStringLiteral("Create your own Load By Unit"), this), row++, 3);
  entry->addWidget(new QLabel(QStringLiteral("A vehicle can carry a single Product"), this), row, 0, 1, 2);
  entry->addWidget(Label1[3], row, 2);
  entry->addWidget(cboProducts, row++, 3);
  entry->addWidget(new QLabel(QStringLiteral("or Multiple Products"), this), row, 0, 1, 2);
  entry->addWidget(ckMixed, row, 2);
  entry->addWidget(new QLabel(QStringLiteral("Tick to Allow Multiple Products to load"), this), row++, 3);
  entry->addWidget(new QLabel(QStringLiteral("(This does not mean multiples of the"), this), row, 2);
  entry->addWidget(new QLabel(QStringLiteral("same item)"), this), row++, 3);
  layout->addLayout(entry);

  auto* buttons = new QHBoxLayout;
  for (int index : {8, 9, 13, 14, 10, 0}) buttons->addWidget(cmdServices[index]);
  layout->addLayout(buttons);

  fraInstructions = new QGroupBox(QStringLiteral("Creating Vehicles"), this);
  fraInstructions->setObjectName(QStringLiteral("fraInstructions"));
  auto* notes = new QVBoxLayout(fraInstructions);
  for (const char* line : {"ADD A NEW VEHICLE", "Click on Add New, enter Data then click Save Vehicle Data",
                           "MODIFY A VEHICLE", "Click on a vehicle in the Grid to Select it"})
    notes->addWidget(new QLabel(QLatin1String(line), fraInstructions));
  // Close Window lives inside the instructions frame and only hides it.
  cmdServices[2]->setParent(fraInstructions);
  notes->addWidget(cmdServices[2]);
  layout->addWidget(fraInstructions);
  fraInstructions->hide();
  // Tab runs through the entry in the order it is filled in, then the buttons that act on it.
  QWidget* const tabOrder[] = {txtDescription, txtCapacity,     cboCapacity,     ckMixed,         cboProducts,
                               cmdServices[13], cmdServices[14], cmdServices[8], cmdServices[10], cmdServices[0],
                               fgItems};
  // Each widget is chained to the one before it, giving the order listed.
  for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
  resize(820, 560);

  // The products combo takes the inventoried item names, in file order.
  RegisterItemListTaker(this, [this](const ItemLists& lists) {
    // The model is replaced with its signals blocked, so the refill raises no selection change.
    const QSignalBlocker block(cboProducts);
    static_cast<QStringListModel*>(cboProducts->model())->setStringList(lists.inventoriedNames);
    // No product is shown as chosen after a refill. An open single-product entry must have its
    // product picked again before it can be saved.
    cboProducts->setCurrentIndex(-1);
  });

  // Units load first: LoadCapacityUnits clears the combo, and LoadVehicles then adds each unit the
  // vehicles use. In the other order those units would be cleared away.
  LoadCapacityUnits();
  fgItems->setRows(1);
  // Only a file that is really missing means no vehicle; any other answer is read.
  if (BasicDiskRoutines::LookUp(VehicleFiles::kVehiclesFile) != BasicDiskRoutines::Presence::Missing) LoadVehicles();
}

// Runs at each activation while the file is missing, opening Add New so the first vehicle can be
// entered straight away.
void frmVehicle::Form_Activate() {
  // Only a file that is really missing asks for the first vehicle.
  if (BasicDiskRoutines::LookUp(VehicleFiles::kVehiclesFile) == BasicDiskRoutines::Presence::Missing)
    cmdServices_Click(8);
}

void frmVehicle::Form_Deactivate() { FlexGrid::UnhookGrid(); }

// Removes the taker registered in Form_Load, whose lambda uses this window's combo.
void frmVehicle::Form_Unload() { UnregisterItemListTakers(this); }

void frmVehicle::LoadCapacityUnits() {
  cboCapacity->clear();
  const VehicleFiles::CapacityUnits read = VehicleFiles::ReadCapacityUnits();
  // Units that cannot be read now are offered as the defaults and never saved
  // over the file: the business's own units would be lost.
  unitsUnread_ = read.unreadable;
  if (unitsUnread_)
    ApplicationRoutines::TellCannotRead(QStringLiteral("Capacity.txt"),
                                        QStringLiteral("The Load By Units offered are the usual ones, and the file is "
                                                       "not saved over until it can be read."),
                                        windowTitle());
  // When the read gives no unit list, the defaults are used. Every unit goes through insertUnit,
  // so the combo ends up alphabetical whatever order the file holds.
  for (const QString& unit : read.units ? *read.units : VehicleFiles::DefaultCapacityUnits()) insertUnit(unit);
  // The box starts with no unit chosen.
  cboCapacity->setCurrentIndex(-1);
}

// The units combo keeps its entries in alphabetical order, case aside.
void frmVehicle::insertUnit(const QString& unit) {
  // If no entry sorts after the new unit, it goes at the end.
  int at = cboCapacity->count();
  for (int i = 0; i < cboCapacity->count(); ++i) {
    // The first entry greater than the unit, case aside, takes its place, so equal entries keep
    // theirs ahead. Example: with "Boxes" and "Pallets", "cartons" compares greater than "Boxes"
    // and less than "Pallets", so at = 1.
    if (QString::compare(cboCapacity->itemText(i), unit, Qt::CaseInsensitive) > 0) {
      at = i;
      break;
    }
  }
  const QSignalBlocker block(cboCapacity);
  const QString typed = cboCapacity->currentText();
  const int current = cboCapacity->currentIndex();
  // Inserting into an empty QComboBox makes the new item current. An item inserted before the
  // current one shifts the index but keeps the same item shown.
  cboCapacity->insertItem(at, unit);
  // Inserting does not change what the box shows.
  if (current < 0) {
    cboCapacity->setCurrentIndex(-1);
    cboCapacity->setEditText(typed);
  }
}

// The match is exact and case-sensitive, so "Cartons" and "cartons" are both kept.
void frmVehicle::AddCapacityUnit(const QString& unit) {
  for (int i = 0; i < cboCapacity->count(); ++i)
    if (cboCapacity->itemText(i) == unit) return;
  insertUnit(unit);
}

void frmVehicle::LoadVehicles() {
  // Modify is enabled as soon as vehicles are loaded, even when the list read back is empty.
  cmdServices[9]->setEnabled(true);
  const std::optional<std::vector<VehicleRecord>> read = VehicleFiles::ReadVehicles();
  // A list that cannot be read now is shown empty and never saved over the
  // file: the vehicles it holds would be lost.
  listUnread_ = !read;
  if (listUnread_)
    MsgBox(QStringLiteral("The Vehicle List could not be read. It cannot be changed until it can be read: close "
                          "this window and open it again later."),
           MsgButtons::Ok, windowTitle());
  // A failed read shows an empty grid, and listUnread_ then blocks every save over the file.
  const std::vector<VehicleRecord> vehicles = read.value_or(std::vector<VehicleRecord>{});
  const int count = static_cast<int>(vehicles.size());
  QStringList names;
  names.reserve(count);
  fgItems->setRedraw(false);
  // One row for each vehicle under the heading row.
  fgItems->setRows(count + 1);
  for (int i = 0; i < count; ++i) {
    const VehicleRecord& v = vehicles[static_cast<size_t>(i)];
    const int r = i + 1;
    fgItems->setTextMatrix(r, kName, v.Name.trimmed());
    fgItems->setTextMatrix(r, kCapacity, v.Capacity.trimmed());
    fgItems->setTextMatrix(r, kMixed, v.Mixed ? kTrue : kFalse);
    fgItems->setTextMatrix(r, kUnits, v.CapacityUnits.trimmed());
    fgItems->setTextMatrix(r, kProduct, v.Product.trimmed());
    names.append(v.Name.trimmed());
    // Each vehicle's unit joins the combo, including units that were typed in and never saved to
    // the units file.
    AddCapacityUnit(v.CapacityUnits.trimmed());
  }
  // The names go out in file order; the grid is sorted after this.
  HandOutVehicleList(names);
  // Grid rows follow name order, not file order, and the next save writes them in this order.
  fgItems->Sort(kName, DataGrid::SortKind::GenericAscending);
  fgItems->setRedraw(true);
  if (count > 0) fgItems->setRow(1);
  // Any open entry is closed, but its fields are not cleared here.
  EnableEntry(false);
}

// The list is written first, and its reload adds every unit the vehicles use to the combo. The
// units file written next therefore includes typed units. The units are written only if the list
// was.
bool frmVehicle::SaveVehicles(int without) { return SaveVehicleList(without) && SaveCapacityUnits(); }

// Writes every grid row except row `without`. Because data rows start at 1, `without` = 0 skips
// nothing.
bool frmVehicle::SaveVehicleList(int without) {
  if (listUnread_) {
    MsgBox(QStringLiteral("The Vehicle List could not be read when this window was opened, so it is not saved over "
                          "the file. Close this window and open it again."),
           MsgButtons::Ok, windowTitle());
    return false;
  }
  std::vector<VehicleRecord> vehicles;
  // With only the heading row, Rows() - 1 is 0, and the max keeps a negative count out of reserve.
  vehicles.reserve(static_cast<size_t>(std::max(fgItems->Rows() - 1, 0)));
  for (int r = 1; r < fgItems->Rows(); ++r) {
    if (r == without) continue;
    VehicleRecord v;
    // Cells are written as they stand; trimming happens only when the file is read.
    v.Name = fgItems->TextMatrix(r, kName);
    v.Capacity = fgItems->TextMatrix(r, kCapacity);
    v.Mixed = fgItems->TextMatrix(r, kMixed) == kTrue;
    v.CapacityUnits = fgItems->TextMatrix(r, kUnits);
    v.Product = fgItems->TextMatrix(r, kProduct);
    vehicles.push_back(std::move(v));
  }
  // With no vehicle left, the file and its backup are deleted instead of writing an empty list.
  const bool written = vehicles.empty() ? BasicDiskRoutines::DeleteFileAndBackup(VehicleFiles::kVehiclesFile)
                                        : VehicleFiles::WriteVehicles(vehicles);
  if (!written) {
    // The file is as it was: so are the grid and the other windows' lists.
    MsgBox(without ? QStringLiteral("The Selected Vehicle could not be deleted")
                   : QStringLiteral("The Vehicle List could not be saved"),
           MsgButtons::Ok, windowTitle());
    return false;
  }
  // The row leaves the grid only after the file no longer holds it, so a failed delete leaves the
  // grid unchanged.
  if (without > 0) {
    fgItems->RemoveItem(without);
  }
  // Reloading shows the file as written, sorted again, and hands out the new names.
  if (BasicDiskRoutines::LookUp(VehicleFiles::kVehiclesFile) != BasicDiskRoutines::Presence::Missing) {
    LoadVehicles();
  } else {
    // No vehicle is left to offer anywhere.
    HandOutVehicleList({});
  }
  return true;
}

bool frmVehicle::SaveCapacityUnits() {
  // Returns true so that Menu is not held back by the unread units file.
  if (unitsUnread_) return true;  // left as it is, as the operator was told
  QStringList units;
  // The units go out in the combo's alphabetical order. A typed unit that no loaded vehicle uses
  // is not among them.
  for (int i = 0; i < cboCapacity->count(); ++i) units.append(cboCapacity->itemText(i));
  if (!VehicleFiles::WriteCapacityUnits(units)) {
    MsgBox(QStringLiteral("The Load By Units could not be saved"), MsgButtons::Ok, windowTitle());
    return false;
  }
  return true;
}

// The fields are cleared after they are enabled, so an entry always starts empty.
void frmVehicle::SetEditMode(bool flag) {
  EditMode = flag;
  EnableEntry(true);
  ClearEntryFields();
}

// Only the Save button and the fields change. The grid and the other buttons stay as they are.
void frmVehicle::EnableEntry(bool flag) {
  for (QWidget* w : std::initializer_list<QWidget*>{cmdServices[13], ckMixed, txtDescription, cboCapacity, txtCapacity,
                                                    cboProducts})
    w->setEnabled(flag);
}

void frmVehicle::ClearEntryFields() {
  // When the box was ticked, its handler runs and re-enables the product combo while the entry is
  // open.
  setMixed(false);
  txtDescription->clear();
  txtCapacity->clear();
  cboProducts->setCurrentIndex(-1);
  cboCapacity->setCurrentIndex(-1);
  // Setting the index to -1 alone would leave typed text in the editable box.
  cboCapacity->setEditText(QString());
}

// Ticks or unticks "Allow Multiple  Products" as a click would, its handler
// running when the box changes.
void frmVehicle::setMixed(bool ticked) {
  if (ckMixed->isChecked() == ticked) return;
  ckMixed->setChecked(ticked);
  ckMixed_Click();
}

void frmVehicle::ckMixed_Click() {
  // The product combo follows the box only while an entry is open.
  const bool single = !ckMixed->isChecked();
  // Example: box unticked and entry open, so the box is enabled and the combo is too. With the
  // entry closed, the box is disabled and the combo stays disabled.
  cboProducts->setEnabled(single && ckMixed->isEnabled());
  Label1[3]->setEnabled(single);
}

void frmVehicle::mnuInstructions_Click() { fraInstructions->setVisible(!fraInstructions->isVisible()); }

void frmVehicle::fgItems_Click() {
  // Clicks on the heading row are ignored.
  if (fgItems->Row() < 1) return;
  cmdServices[10]->setEnabled(true);
  cmdServices[9]->setEnabled(true);
  cmdServices_Click(9);
}

void frmVehicle::cmdServices_Click(int index) {
  switch (index) {
    case 0:
      // The window is left only once everything in it is written.
      if (!SaveVehicles()) return;
      MainMenu::ReturnFrom(*this);
      break;
    case 1:
      txtCapacity->clear();
      txtCapacity->setFocus();
      break;
    case 2:
      fraInstructions->hide();
      break;
    case 8:
      // Rows minus the heading row counts the vehicles. At 255, Add New is refused.
      if (fgItems->Rows() - 1 >= kMaxVehicles) {
        MsgBox(QStringLiteral("A maximum of 255 Vehicles can be created"));
        return;
      }
      // Row 0 marks an entry as new; the save appends a row for it.
      entryRow_ = 0;
      SetEditMode(false);
      // The fields were just cleared and the box unticked, so a single product is expected.
      cboProducts->setEnabled(true);
      txtDescription->setFocus();
      break;
    case 9:
      modifyVehicle();
      break;
    case 10:
      deleteVehicle();
      break;
    case 11:
      ClearEntryFields();
      break;
    case 13:
      saveVehicleData();
      break;
    case 14:
      EnableEntry(false);
      ClearEntryFields();
      entryRow_ = 0;
      break;
    default:
      break;
  }
}

void frmVehicle::modifyVehicle() {
  const int row = fgItems->Row();
  if (row < 1) return;
  // SetEditMode already enables and clears the fields; entryRow_ is then set to the row being
  // modified.
  SetEditMode(true);
  EnableEntry(true);
  entryRow_ = row;
  txtDescription->setText(fgItems->TextMatrix(row, kName));
  txtCapacity->setText(fgItems->TextMatrix(row, kCapacity));
  setMixed(fgItems->TextMatrix(row, kMixed) == kTrue);
  // The stored unit is shown as typed text even when the combo has no such entry.
  cboCapacity->setEditText(fgItems->TextMatrix(row, kUnits));

  // The stored product, or else the first whose name as stored (cut to the
  // field's width) is the stored one; never a product that merely comes first.
  const QString stored = fgItems->TextMatrix(row, kProduct);
  // Example: a stored name of 25 characters matches an item whose longer name begins with those
  // 25. When nothing matches, found stays -1 and no product is chosen.
  int found = cboProducts->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
  for (int i = 0; found < 0 && i < cboProducts->count(); ++i) {
    QString cut = cboProducts->itemText(i).left(kProductWidth);
    while (cut.endsWith(u' ')) cut.chop(1);
    if (cut == stored) found = i;
  }
  cboProducts->setCurrentIndex(found);
}

// Writes the entry into the grid only. The file changes on Menu or on a delete, and a delete
// writes every row, including this one.
void frmVehicle::saveVehicleData() {
  if (txtDescription->text().trimmed().isEmpty()) {
    txtDescription->setFocus();
    MsgBox(QStringLiteral("Enter a description of the Vehicle"));
    return;
  }
  // A mixed vehicle needs no product, so the product check is skipped.
  if (!ckMixed->isChecked()) {
    if (cboProducts->currentIndex() < 0) {
      MsgBox(QStringLiteral("Select the product that loads to this Vehicle"));
      return;
    }
    // A single-product vehicle keeps no capacity.
    txtCapacity->clear();
    cboCapacity->setCurrentIndex(-1);
    cboCapacity->setEditText(QString());
  }
  fgItems->setEnabled(true);
  int row = entryRow_;
  // A new vehicle is appended as the last row and takes its sorted place only when the grid is
  // next reloaded.
  if (!EditMode) {
    fgItems->AddItem({});
    row = fgItems->Rows() - 1;
    fgItems->setRow(row);
  } else if (row < 1 || row >= fgItems->Rows()) {
    return;  // the entry's row is gone; the entry cannot be written
  }
  fgItems->setTextMatrix(row, kName, txtDescription->text());
  fgItems->setTextMatrix(row, kCapacity, txtCapacity->text());
  // currentText gives the typed unit as well as one chosen from the list.
  fgItems->setTextMatrix(row, kUnits, cboCapacity->currentText());
  if (ckMixed->isChecked()) {
    fgItems->setTextMatrix(row, kMixed, kTrue);
    fgItems->setTextMatrix(row, kProduct, kNotApplicable);
  } else {
    fgItems->setTextMatrix(row, kProduct, cboProducts->currentText());
    fgItems->setTextMatrix(row, kMixed, kFalse);
  }
  ClearEntryFields();
  EnableEntry(false);
  entryRow_ = 0;
}

void frmVehicle::deleteVehicle() {
  const int row = fgItems->Row();
  if (row < 1) return;
  // Answering No leaves both the grid and the file untouched.
  if (AskBeforeDeleting(QStringLiteral("This will DELETE the Selected Vehicle"), MsgButtons::YesNo,
                        QStringLiteral("Delete Sales Item")) == MsgAnswer::No)
    return;
  // Removing the only vehicle deletes the file and its backup directly and resets the grid to its
  // heading row. The units file is not written on this path.
  if (fgItems->Rows() == 2 && row == 1) {
    if (!BasicDiskRoutines::DeleteFileAndBackup(VehicleFiles::kVehiclesFile)) {
      MsgBox(QStringLiteral("The Selected Vehicle could not be deleted"), MsgButtons::Ok, windowTitle());
      return;
    }
    fgItems->setRows(1);
    fgItems->setRow(0);
    HandOutVehicleList({});
  } else {
    // Nothing of the delete happened unless the vehicle left the file; a
    // failure to save the units after it is told and the delete goes on.
    if (!SaveVehicleList(row)) return;
    SaveCapacityUnits();
  }
  // Whatever entry was open belonged to the grid as it stood.
  cmdServices_Click(14);
  // Delete stays disabled until another row is clicked.
  cmdServices[10]->setEnabled(false);
}
