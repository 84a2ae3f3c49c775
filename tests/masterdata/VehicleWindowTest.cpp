/*
 * Tests of the vehicle window against its files. Each test writes the items and vehicle files,
 * then gets or shows the frmVehicle window through Forms and drives it by clicking its cmdServices
 * buttons and grid. It then checks four things: the bytes left in /Vehicles.txt, /Capacity.txt and
 * their /Backup copies, the grid rows, the message prompts, and the names handed to the registered
 * vehicle-list taker. Products must be loaded before the window is first got, because the product
 * combo is searched by name. FileFaults arms one failing check, read or file operation at a time,
 * and the fixture always disarms it.
 */
#include "core/files/FileFaults.h"
#include "core/hub/MainMenu.h"
#include "masterdata/ItemFiles.h"
#include "masterdata/ItemLists.h"
#include "masterdata/VehicleFiles.h"
#include "masterdata/VehicleLists.h"
#include "masterdata/frmVehicle.h"
#include "platform/DataGrid.h"
#include "platform/Forms.h"
#include "tests/masterdata/ListsTest.h"
#include "tests/support/GridKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Builds one encoded vehicle record with the same layout the window writes, so records can be
// concatenated into a file or compared with its bytes. A mixed vehicle gets the product "N/A"
// whatever product is passed, as the window stores it.
QByteArray Vehicle(const QString& name, const QString& product = QStringLiteral("Widget"), bool mixed = false,
                   const QString& capacity = {}, const QString& units = {}) {
  VehicleRecord v;
  v.Name = name;
  v.Product = mixed ? QStringLiteral("N/A") : product;
  v.Mixed = mixed;
  v.Capacity = capacity;
  v.CapacityUnits = units;
  return VehicleFiles::Layout().encode(v);
}

// Row 0 is the grid's header and is skipped. With Rows() == 4, the three names of rows 1 to 3 are
// returned.
QStringList GridColumn(const DataGrid* g, int col) {
  QStringList out;
  for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
  return out;
}

class VehicleWindowTest : public ListsTest {
 protected:
  // Disarming faults before the base tear-down keeps a fault left armed by a test that stopped
  // early from failing the next test's file work.
  void TearDown() override {
    FileFaults::Off();
    ListsTest::TearDown();
  }
  void SetUp() override {
    ListsTest::SetUp();
    // Every hand-out of the list replaces vehicles and bumps handOuts, so tests see the last list
    // the takers were given.
    RegisterVehicleListTaker(&listWindow, [this](const QStringList& names) {
      vehicles = names;
      ++handOuts;
    });
  }
  // The items file with the products, loaded into the lists as at start-up.
  void products(const QStringList& names) {
    // One inventoried-item record per name. An empty list writes an empty items file, leaving no
    // product to choose.
    QByteArray bytes;
    for (const QString& n : names) {
      InventoriedItemRecord r;
      r.Description = n;
      bytes += ItemFiles::InventoriedLayout().encode(r);
    }
    writeFile("/OMInventoriedItems.txt", bytes);
    LoadInventoriedItems();
  }
  // Getting a window that is not loaded loads it, and loading reads /Vehicles.txt; the fault tests
  // arm their failure just before this call.
  frmVehicle& window() { return Forms::Get<frmVehicle>(); }
  frmVehicle& shown() {
    frmVehicle& w = window();
    Forms::ShowForm(w);
    return w;
  }
  // Starts an Add New with button 8, fills the entry and stores it with button 13. Storing puts it
  // in the grid only; the file is written later by button 0. The mixed box is clicked only when
  // wanted because each click toggles it. The capacity is typed key by key so the window's key
  // filter applies. An empty product finds index -1 and selects none.
  void enter(const QString& name, const QString& product, bool mixed = false, const QString& capacity = {},
             const QString& units = {}) {
    frmVehicle& w = window();
    w.cmdServices[8]->click();
    w.txtDescription->setText(name);
    if (mixed) w.ckMixed->click();
    QTest::keyClicks(w.txtCapacity, capacity);
    w.cboCapacity->setEditText(units);
    w.cboProducts->setCurrentIndex(w.cboProducts->findText(product));
    w.cmdServices[13]->click();
  }
  QByteArray vehicleBytes() { return readFile("/Vehicles.txt"); }

  QObject listWindow;
  QStringList vehicles;
  int handOuts = 0;
};

TEST_F(VehicleWindowTest, AMixedLoadVehicleIsWrittenInItsRecordWhenTheOperatorLeaves) {
  products({"Widget"});
  frmVehicle& w = shown();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Vehicle Creation Screen"));
  EXPECT_EQ(w.ckMixed->text(), QStringLiteral("Allow Multiple  Products"));
  // No vehicle file: the window starts an Add New by itself.
  EXPECT_TRUE(w.txtDescription->isEnabled());
  EXPECT_TRUE(w.cmdServices[13]->isEnabled());

  enter(QStringLiteral("Van A"), {}, true, QStringLiteral("1200"), QStringLiteral("Cartons"));
  EXPECT_FALSE(w.txtDescription->isEnabled());
  EXPECT_FALSE(exists("/Vehicles.txt"));  // the grid is written when the operator leaves
  w.cmdServices[0]->click();
  const QByteArray b = vehicleBytes();
  // A record is 137 bytes: name 60, capacity 30, mixed flag 2, units 20 and product 25, so 60 + 30
  // + 2 + 20 + 25 = 137.
  ASSERT_EQ(b.size(), 137);
  EXPECT_EQ(b.left(60), QByteArray("Van A").leftJustified(60, ' '));
  EXPECT_EQ(b.mid(60, 30), QByteArray("1200").leftJustified(30, ' '));
  // A mixed vehicle's flag is two 0xFF bytes; a single-product one has two zero bytes.
  EXPECT_EQ(b.mid(90, 2), QByteArray("\xff\xff"));
  EXPECT_EQ(b.mid(92, 20), QByteArray("Cartons").leftJustified(20, ' '));
  EXPECT_EQ(b.mid(112), QByteArray("N/A") + QByteArray(22, ' '));
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(vehicles, QStringList{"Van A"});
}

// A vehicle file that cannot be read when the window loads is never taken
// for no vehicle: the operator is told, and a vehicle added then is not
// saved over the file, which keeps every vehicle. A status check that fails
// is not "no file" either: the file is read and shown.
TEST_F(VehicleWindowTest, AVehicleFileThatCannotBeReadIsNeverSavedOver) {
  products({"Widget"});
  VehicleRecord van;
  van.Name = QStringLiteral("Van A");
  van.Product = QStringLiteral("Widget");
  const QByteArray stored = VehicleFiles::Layout().encode(van);
  writeFile("/Vehicles.txt", stored);

  // Only the status check fails here, once. The window still reads the file and shows its one
  // vehicle, with no prompt.
  FileFaults::FailStatusCheck(QStringLiteral("/Vehicles.txt"), 1);
  frmVehicle* w = &window();
  EXPECT_EQ(FileFaults::FailedChecks(), 1);
  FileFaults::Off();
  EXPECT_TRUE(messages.prompts.empty());
  ASSERT_EQ(w->fgItems->Rows(), 2);
  EXPECT_EQ(w->fgItems->TextMatrix(1, 0), QStringLiteral("Van A"));
  Forms::Unload(*w);

  // Now the read itself fails once: the operator is told, and the window comes up empty.
  FileFaults::FailRead(QStringLiteral("/Vehicles.txt"), 1);
  messages.expect(MsgAnswer::Ok);
  w = &window();
  FileFaults::Off();
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_TRUE(messages.prompts[0].text.startsWith(QStringLiteral("The Vehicle List could not be read.")));
  Forms::ShowForm(*w);
  enter(QStringLiteral("Truck B"), QStringLiteral("Widget"));
  messages.expect(MsgAnswer::Ok);
  // Leaving with the new vehicle must not overwrite the unread file, so the stored bytes stay as
  // they were and a second message explains why.
  w->cmdServices[0]->click();
  EXPECT_EQ(vehicleBytes(), stored);
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_TRUE(messages.prompts[1].text.startsWith(QStringLiteral("The Vehicle List could not be read when")));
}

TEST_F(VehicleWindowTest, ASingleProductVehicleKeepsNoCapacityAndItsBlankUnitIsOfferedNextTime) {
  products({"Widget"});
  frmVehicle& w = shown();
  enter(QStringLiteral("Truck"), QStringLiteral("Widget"), false, QStringLiteral("50"), QStringLiteral("Pallets"));
  w.cmdServices[0]->click();
  const QByteArray b = vehicleBytes();
  ASSERT_EQ(b.size(), 137);
  // For a single-product vehicle, the capacity and units are stored blank even though both were
  // entered.
  EXPECT_EQ(b.mid(60, 30), QByteArray(30, ' '));
  EXPECT_EQ(b.mid(90, 2), QByteArray(2, '\0'));
  EXPECT_EQ(b.mid(92, 20), QByteArray(20, ' '));
  EXPECT_EQ(b.mid(112), QByteArray("Widget").leftJustified(25, ' '));
  // The blank unit is written first to /Capacity.txt and loaded back as the combo's first item.
  EXPECT_EQ(ComboItems(w.cboCapacity).first(), QString());  // the blank unit, loaded back
  EXPECT_TRUE(readFile("/Capacity.txt").startsWith("\"\"\r\n"));
}

TEST_F(VehicleWindowTest, ALongProductNameIsStoredCutAndModifySelectsThatProduct) {
  const QString longName = QStringLiteral("Premium Spring Water 20 Litres");  // 30 characters
  // A product whose name is the stored one but for its cut-off tail comes first.
  products({"Ice", QStringLiteral("Premium Spring Water 20"), longName});
  frmVehicle& w = shown();
  enter(QStringLiteral("Tanker"), longName);
  w.cmdServices[0]->click();
  EXPECT_EQ(vehicleBytes().mid(112), QByteArray("Premium Spring Water 20 L"));
  Forms::ShowForm(w);
  w.fgItems->setRow(1);
  w.fgItems_Click();
  EXPECT_EQ(w.cboProducts->currentText(), longName);
  // Clicking a row starts a Modify, which enables buttons 10 and 9.
  EXPECT_TRUE(w.cmdServices[10]->isEnabled());
  EXPECT_TRUE(w.cmdServices[9]->isEnabled());

  // A product no longer in the list selects none, never the first.
  writeFile("/Vehicles.txt", Vehicle(QStringLiteral("Tanker"), QStringLiteral("Gone")));
  // Reloading from a file whose product is not in the items list; the combo must end with no
  // selection.
  w.LoadVehicles();
  w.fgItems->setRow(1);
  w.fgItems_Click();
  EXPECT_EQ(w.cboProducts->currentIndex(), -1);
}

// By keys: Tab into the grid, perhaps a key to another row or the wheel
// turned, then Space or Return: the vehicle taken into the entry is the one
// of the row shown highlighted, brought into view.
TEST_F(VehicleWindowTest, TheKeysTakeTheVehicleOfTheRowShownHighlighted) {
  products({QStringLiteral("Widget")});
  QByteArray file;
  // Forty vehicles, "Van 00" to "Van 39"; zero-padding makes name order the same as file order,
  // and the grid needs scrolling.
  for (int i = 0; i < 40; ++i) file += Vehicle(QStringLiteral("Van %1").arg(i, 2, 10, QLatin1Char('0')));
  const struct Case {
    const char* name;
    int wheelTo;  // the top row the wheel leaves, 0 for none
    std::vector<QKeyCombination> keys;
  } cases[] = {
      {"Tab in, Space", 0, {QKeyCombination(Qt::Key_Space)}},
      {"Tab in, Ctrl+End, Return", 0, {Qt::ControlModifier | Qt::Key_End, QKeyCombination(Qt::Key_Return)}},
      {"Tab in, the wheel down, Space", 30, {QKeyCombination(Qt::Key_Space)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("/Vehicles.txt", file);
    frmVehicle& w = shown();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(GridKeys::TabTo(w.fgItems));
    // Setting the top row to 30 scrolls the highlighted row out of view; the key press must bring
    // the taken row back into view.
    if (c.wheelTo) w.fgItems->setTopRow(c.wheelTo);
    GridKeys::Press(c.keys);
    const std::vector<int> lit = GridKeys::HighlightedRows(*w.fgItems);
    EXPECT_EQ(lit.size(), 1u) << "rows highlighted";
    // When not exactly one row is lit, row 0 is used so the description check below still runs and
    // reports.
    const int litRow = lit.size() == 1 ? lit[0] : 0;
    if (litRow) {
      EXPECT_TRUE(GridKeys::RowInView(*w.fgItems, litRow));
    }
    EXPECT_EQ(w.txtDescription->text(), w.fgItems->TextMatrix(litRow, 0));
    // Button 14 cancels the entry. Unloading and processing deletes makes the next case build a
    // new window that loads the file again.
    w.cmdServices_Click(14);
    Forms::Unload(w);
    ProcessDeletes();
  }
}

TEST_F(VehicleWindowTest, TheGridIsInNameOrderAndTheTakersInFileOrder) {
  // The trailing 20 bytes are shorter than one 137-byte record and give no row, so the grid shows
  // three vehicles.
  writeFile("/Vehicles.txt", Vehicle("C") + Vehicle("a") + Vehicle("B") + QByteArray(20, 'x'));
  frmVehicle& w = window();
  // The grid sorts without regard to case ("a", "B", "C"), while the takers get the names in the
  // order of the file.
  EXPECT_EQ(GridColumn(w.fgItems, 0), (QStringList{"a", "B", "C"}));
  EXPECT_EQ(vehicles, (QStringList{"C", "a", "B"}));
  // With vehicles on file, the window opens with row 1 current and no entry started.
  EXPECT_EQ(w.fgItems->Row(), 1);
  EXPECT_FALSE(w.txtDescription->isEnabled());
  // A window that registers later is handed the list at once.
  QObject later;
  QStringList got;
  RegisterVehicleListTaker(&later, [&](const QStringList& n) { got = n; });
  EXPECT_EQ(got, (QStringList{"C", "a", "B"}));
}

TEST_F(VehicleWindowTest, DeletingAVehicleRewritesTheFileAndDeletingTheOnlyOneLeavesNone) {
  products({"Widget"});
  writeFile("/Vehicles.txt", Vehicle("A") + Vehicle("B") + Vehicle("C"));
  writeFile("/Backup/Vehicles.txt", Vehicle("A"));
  frmVehicle& w = shown();
  w.fgItems->setRow(2);
  w.fgItems_Click();
  messages.expect(MsgAnswer::No);
  w.cmdServices[10]->click();
  // Answering No leaves all three records in place: 3 × 137 = 411 bytes.
  EXPECT_EQ(vehicleBytes().size(), 411);
  messages.expect(MsgAnswer::Yes);
  w.cmdServices[10]->click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("This will DELETE the Selected Vehicle"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Delete Sales Item"));
  EXPECT_EQ(messages.prompts.back().buttons, MsgButtons::YesNo);
  EXPECT_EQ(messages.prompts.back().defaultButton, MsgAnswer::No);
  EXPECT_EQ(vehicleBytes(), Vehicle("A") + Vehicle("C"));
  // A delete removes the backup copy of the vehicle file.
  EXPECT_FALSE(exists("/Backup/Vehicles.txt"));
  EXPECT_EQ(vehicles, (QStringList{"A", "C"}));
  EXPECT_FALSE(w.cmdServices[10]->isEnabled());
  EXPECT_FALSE(w.txtDescription->isEnabled());  // the entry ended

  writeFile("/Vehicles.txt", Vehicle("Only"));
  writeFile("/Backup/Vehicles.txt", Vehicle("Only"));
  w.LoadVehicles();
  w.fgItems->setRow(1);
  w.fgItems_Click();  // modifying it
  ASSERT_TRUE(w.txtDescription->isEnabled());
  messages.expect(MsgAnswer::Yes);
  w.cmdServices[10]->click();
  // Deleting the last vehicle removes the file and its backup rather than leaving an empty file,
  // and the takers are handed an empty list.
  EXPECT_FALSE(exists("/Vehicles.txt"));
  EXPECT_FALSE(exists("/Backup/Vehicles.txt"));
  EXPECT_TRUE(vehicles.isEmpty());
  EXPECT_EQ(w.fgItems->Rows(), 1);
  EXPECT_FALSE(w.txtDescription->isEnabled());
  EXPECT_FALSE(w.cmdServices[13]->isEnabled());
}

TEST_F(VehicleWindowTest, LeavingWithNoVehiclesWritesTheDefaultUnitsInTheCombosOrderAndNoVehicleFile) {
  products({});
  frmVehicle& w = shown();
  // With no /Capacity.txt, the combo holds the default units in this order, and the same order is
  // written below.
  EXPECT_EQ(ComboItems(w.cboCapacity), (QStringList{"Cartons", "Cubic Meters", "Cubic Yards", "Gallons", "lbs",
                                                    "Linear Feet", "Pallets", "Square Ft", "Units"}));
  messages.expect(MsgAnswer::Ok);  // the menu asks for a vehicle again and opens the window
  // Button 0 with no vehicles prompts for one; the window stays shown and only the units are
  // written, each quoted and ended by CR LF.
  w.cmdServices[0]->click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Create at least One Delivery Vehicle Now"));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(readFile("/Capacity.txt"),
            QByteArray("\"Cartons\"\r\n\"Cubic Meters\"\r\n\"Cubic Yards\"\r\n\"Gallons\"\r\n\"lbs\"\r\n"
                       "\"Linear Feet\"\r\n\"Pallets\"\r\n\"Square Ft\"\r\n\"Units\"\r\n"));
  EXPECT_FALSE(exists("/Vehicles.txt"));
}

TEST_F(VehicleWindowTest, AnEntryIsWrittenToItsOwnRowAndTheCloseBoxWritesNothing) {
  products({"Widget", "Gadget"});
  const QByteArray file = Vehicle("A", "Widget") + Vehicle("B", "Widget");
  writeFile("/Vehicles.txt", file);
  frmVehicle& w = shown();
  w.fgItems->setRow(1);
  w.fgItems_Click();
  w.txtDescription->setText(QStringLiteral("A2"));
  w.cboProducts->setCurrentIndex(1);
  // The Down key moves the current row to B before the store. The entry must still go to A's row,
  // so A becomes A2 with product Gadget.
  QTest::keyClick(w.fgItems, Qt::Key_Down);
  ASSERT_EQ(w.fgItems->Row(), 2);
  w.cmdServices[13]->click();
  EXPECT_EQ(GridColumn(w.fgItems, 0), (QStringList{"A2", "B"}));
  EXPECT_EQ(GridColumn(w.fgItems, 4), (QStringList{"Gadget", "Widget"}));

  // Closing by the close box ends the program, counted in programEnds, and leaves the vehicle file
  // as it was.
  w.close();  // the close box ends the program without writing the grid
  EXPECT_EQ(programEnds, 1);
  EXPECT_EQ(readFile("/Vehicles.txt"), file);
}

TEST_F(VehicleWindowTest, EntriesThatCannotBeSavedAreRefused) {
  products({"Widget"});
  frmVehicle& w = shown();
  // A description of blanks only counts as empty and is refused.
  w.txtDescription->setText(QStringLiteral("   "));
  messages.expect(MsgAnswer::Ok);
  w.cmdServices[13]->click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Enter a description of the Vehicle"));
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("OmbrelDeliveryScheduler"));
  w.txtDescription->setText(QStringLiteral("Van"));
  messages.expect(MsgAnswer::Ok);
  w.cmdServices[13]->click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("Select the product that loads to this Vehicle"));
  // Both refusals leave the grid with only its header row.
  EXPECT_EQ(w.fgItems->Rows(), 1);

  // The 256th vehicle.
  QByteArray many;
  for (int i = 0; i < 255; ++i) many += Vehicle(QStringLiteral("V%1").arg(i));
  writeFile("/Vehicles.txt", many);
  w.LoadVehicles();
  // 255 vehicles plus the header row make 256 rows; starting a 256th add is refused and no entry
  // begins.
  EXPECT_EQ(w.fgItems->Rows(), 256);
  messages.expect(MsgAnswer::Ok);
  w.cmdServices[8]->click();
  EXPECT_EQ(messages.prompts.back().text, QStringLiteral("A maximum of 255 Vehicles can be created"));
  EXPECT_FALSE(w.txtDescription->isEnabled());
}

TEST_F(VehicleWindowTest, TheControlsOfTheEntry) {
  products({"Widget"});
  frmVehicle& w = shown();
  // Multiple products: no single product to pick.
  w.ckMixed->click();
  EXPECT_FALSE(w.cboProducts->isEnabled());
  EXPECT_FALSE(w.Label1[3]->isEnabled());
  w.ckMixed->click();
  EXPECT_TRUE(w.cboProducts->isEnabled());
  EXPECT_TRUE(w.Label1[3]->isEnabled());

  // Amounts only in the capacity; no double quote in a unit, which the combo
  // does not take into its list by itself.
  QTest::keyClicks(w.txtCapacity, QStringLiteral("0a12.5.0"));
  EXPECT_EQ(w.txtCapacity->text(), QStringLiteral("12.50"));
  // The refused double quotes raise a prompt the test does not script, so unscripted prompts are
  // allowed just for this input.
  messages.allowUnscripted(true);
  QTest::keyClicks(w.cboCapacity->lineEdit(), QStringLiteral("Big \"Bins\""));
  QTest::keyClick(w.cboCapacity->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(w.cboCapacity->currentText(), QStringLiteral("Big Bins"));
  // Return does not add the typed unit to the combo, which keeps its nine items.
  EXPECT_EQ(w.cboCapacity->count(), 9);
  EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Invalid Key entry"));
  messages.allowUnscripted(false);
  // Button 1 clears the capacity and button 11 the unit.
  w.cmdServices[1]->click();
  EXPECT_TRUE(w.txtCapacity->text().isEmpty());
  w.cmdServices[11]->click();
  EXPECT_TRUE(w.cboCapacity->currentText().isEmpty());

  EXPECT_FALSE(w.fraInstructions->isVisible());
  // The Instructions menu shows the instructions frame, and button 2 hides it again.
  w.mnuInstructions->trigger();
  EXPECT_TRUE(w.fraInstructions->isVisible());
  w.cmdServices[2]->click();
  EXPECT_FALSE(w.fraInstructions->isVisible());

  // Button 14 ends the entry: the description and product controls are disabled and button 9 is
  // hidden.
  w.cmdServices[14]->click();
  EXPECT_FALSE(w.txtDescription->isEnabled());
  EXPECT_FALSE(w.cboProducts->isEnabled());
  EXPECT_FALSE(w.cmdServices[9]->isVisible());
}

TEST_F(VehicleWindowTest, AMixedVehicleSavedWithATypedUnitGivesThatUnitToTheListOnceWritten) {
  products({});
  frmVehicle& w = shown();
  enter(QStringLiteral("Lorry"), {}, true, QStringLiteral("3"), QStringLiteral("Crates"));
  // A typed unit joins the combo only when button 0 writes the units. It is written in sorted
  // place, before "Cubic Meters".
  EXPECT_EQ(w.cboCapacity->findText(QStringLiteral("Crates")), -1);
  w.cmdServices[0]->click();
  EXPECT_NE(w.cboCapacity->findText(QStringLiteral("Crates")), -1);
  EXPECT_TRUE(readFile("/Capacity.txt").contains("\"Crates\"\r\n\"Cubic Meters\""));
  // The next load reads the units back from the file.
  Forms::Unload(w);
  ProcessDeletes();
  // The reloaded window takes its units from /Capacity.txt, so the written unit is offered again.
  EXPECT_NE(window().cboCapacity->findText(QStringLiteral("Crates")), -1);
}

// Every write of "&Menu" and of a delete made to fail in turn: each file is
// as it was or as the operation meant it, the operator is told what was not
// saved, no row goes unless its vehicle left the file, and the window is left
// only when everything was written.
TEST_F(VehicleWindowTest, EveryFailedWriteIsToldAndNothingThatDependsOnItGoesOn) {
  const QStringList files = {"/Vehicles.txt", "/Backup/Vehicles.txt", "/Capacity.txt", "/Backup/Capacity.txt"};
  const QString notSaved = QStringLiteral("The Vehicle List could not be saved");
  const QString notDeleted = QStringLiteral("The Selected Vehicle could not be deleted");
  const QString unitsNotSaved = QStringLiteral("The Load By Units could not be saved");
  enum Op { Menu, DeleteOne, DeleteOnly };
  struct Case {
    Op op;
    int fail;  // 0: no failure, the intended result
    QString message;
    // One letter per entry of files, in the same order: vehicle file, its backup, units file, its
    // backup.
    const char* state;  // per file: S as at the start, N as intended
    QStringList grid;
    bool left;
  };
  const QStringList abcd{"A", "B", "C", "D"}, abc{"A", "B", "C"}, ac{"A", "C"};
  // Each operation's case with fail 0 must come before its failing cases, because that case
  // records the intended contents they are compared with.
  const Case cases[] = {
      // "&Menu" after adding D: the new vehicle file (made, written, on the
      // disk, put in place), its copy removed, then the units and their copy.
      {Menu, 0, {}, "NNNN", {}, true},
      {Menu, 1, notSaved, "SSSS", abcd, false},
      {Menu, 2, notSaved, "SSSS", abcd, false},
      {Menu, 3, notSaved, "SSSS", abcd, false},
      {Menu, 4, notSaved, "SSSS", abcd, false},
      {Menu, 5, {}, "NSNN", {}, true},
      {Menu, 6, unitsNotSaved, "NNSS", abcd, false},
      {Menu, 7, {}, "NNNS", {}, true},
      {DeleteOne, 0, {}, "NNNN", ac, false},
      {DeleteOne, 1, notDeleted, "SSSS", abc, false},
      {DeleteOne, 2, notDeleted, "SSSS", abc, false},
      {DeleteOne, 3, notDeleted, "SSSS", abc, false},
      {DeleteOne, 4, notDeleted, "SSSS", abc, false},
      {DeleteOne, 5, {}, "NSNN", ac, false},
      {DeleteOne, 6, unitsNotSaved, "NNSS", ac, false},
      {DeleteOne, 7, {}, "NNNS", ac, false},
      // The only vehicle: its copy, then the file.
      {DeleteOnly, 0, {}, "NNSS", {}, false},
      {DeleteOnly, 1, notDeleted, "SSSS", {"B"}, false},
      {DeleteOnly, 2, notDeleted, "SNSS", {"B"}, false},
  };
  // "intended" holds the last fail-0 result per file, with "-" for a file that is absent.
  std::map<QString, QByteArray> start, intended;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "operation " << c.op << ", write " << c.fail);
    // Each case starts from a freshly loaded window and freshly written files, so cases do not
    // share state.
    if (Forms::IsLoaded<frmVehicle>()) Forms::Unload(window());
    ProcessDeletes();
    messages.prompts.clear();
    products({"Widget"});
    writeFile("/Vehicles.txt", c.op == DeleteOnly ? Vehicle("B") : Vehicle("A") + Vehicle("B") + Vehicle("C"));
    writeFile("/Backup/Vehicles.txt", Vehicle("old copy"));
    writeFile("/Capacity.txt", "\"Pallets\"\r\n");
    writeFile("/Backup/Capacity.txt", "\"Bins\"\r\n");
    for (const QString& f : files) start[f] = readFile(f);
    frmVehicle& w = shown();
    const QStringList listsBefore = vehicles;
    // The single Ok prompt a failure brings is scripted before the action that raises it.
    if (!c.message.isEmpty()) messages.expect(MsgAnswer::Ok);
    if (c.op == Menu) {
      enter(QStringLiteral("D"), QStringLiteral("Widget"), true, QStringLiteral("10"), QStringLiteral("Crates"));
    } else {
      w.fgItems->setRow(c.op == DeleteOnly ? 1 : 2);
      w.fgItems_Click();
      // From here the prompts are only those of the delete itself.
      messages.prompts.clear();
      messages.expect(MsgAnswer::Yes);
    }
    // FailOperation(n) makes the nth file operation after arming fail. For example, on a delete, 1
    // to 4 are the steps of writing the new vehicle file, and 5 is removing its copy.
    if (c.fail > 0) FileFaults::FailOperation(c.fail);
    w.cmdServices[c.op == Menu ? 0 : 10]->click();
    if (c.fail > 0) {
      EXPECT_TRUE(FileFaults::Tripped());
    }
    FileFaults::Off();

    // An absent file reads as "-", so a removed file compares unequal to any contents.
    const auto now = [&](const QString& f) { return exists(f) ? readFile(f) : QByteArray("-"); };
    if (c.fail == 0) {
      for (const QString& f : files) intended[f] = now(f);
    }
    for (int i = 0; i < files.size(); ++i)
      EXPECT_EQ(now(files[i]), c.state[i] == 'S' ? start[files[i]] : intended[files[i]]) << files[i].toStdString();
    QStringList told;
    // Only Ok-button prompts count as telling the operator; the Yes/No delete question is left
    // out.
    for (const MessagePrompt& p : messages.prompts)
      if (p.buttons == MsgButtons::Ok) told << p.text;
    EXPECT_EQ(told, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    if (!c.message.isEmpty()) {
      EXPECT_EQ(messages.prompts.back().title, QStringLiteral("Vehicle Creation Screen"));
    }
    // The window is left only when every needed write succeeded. A failed removal of the backup or
    // of the units copy is silent and still leaves it.
    EXPECT_EQ(w.isVisible(), !c.left);
    if (!c.left) {
      EXPECT_EQ(GridColumn(w.fgItems, 0), c.grid);
    }
    // The other windows' lists change only with the file.
    if (c.state[0] == 'S') {
      EXPECT_EQ(vehicles, listsBefore);
    }
  }
}

}  // namespace
