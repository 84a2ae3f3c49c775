// Records written in place (a customer with its contract and cycle records,
// an item): whatever fails or stops a save, each record is wholly old or
// wholly new and the three customer files agree, by the next start at the
// latest; a save whose files cannot be looked at or read first does not begin.

#include "tests/masterdata/RecordSavesFixture.h"

#include "core/files/FileFaults.h"
#include "masterdata/ItemFiles.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace RecordSavesTesting;

// The program ended (a crash, a kill) at every step of a save, in a process
// of its own, then started again: each customer's three records are all the
// old ones or all the new ones, never some of each, and nothing is left of
// the change. Once the list names nothing the records are saved: an end
// from there on leaves the new ones, and so does every later end. The save
// of a changed customer, of a new one, and of the first one, which makes the
// three files (a stop leaves all three or none).
TEST_F(RecordSavesTest, AnEndOfTheProgramAnywhereInASaveLeavesTheThreeRecordsAllOldOrAllNew) {
  for (const int n : {2, 5, 1}) {
    SCOPED_TRACE(testing::Message() << "customer " << n);
    bool finished = false;
    bool kept = false;  // an earlier end left the new records
    int ended = 0;
    int endedSaved = 0;
    for (int k = 1; k <= 60 && !finished; ++k) {
      SCOPED_TRACE(testing::Message() << "ended at step " << k);
      writeFour();
      if (n == 1)
        for (const QString& f : {kCustomer, kContract, kCycle}) QFile::remove(path(f));
      QFile::remove(path(QStringLiteral("/RecordChange.lst")));
      const ThreeFiles before = files();
      const Save save = SaveOf(n);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        FileFaults::EndProcessAtOperation(k);
        const bool saved = Run(save) == CustomerFiles::SaveResult::Saved;
        ::_exit(saved ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      const int code = WEXITSTATUS(status);
      ASSERT_TRUE(code == 0 || code == FileFaults::kEndedHere) << code;
      finished = code == 0;
      if (!finished) ++ended;
      NextStart();
      const bool saved = files() == After(before, save);
      EXPECT_TRUE(saved || files() == before);
      if (finished || kept) EXPECT_TRUE(saved);
      kept = kept || saved;
      if (saved && !finished) ++endedSaved;
      EXPECT_FALSE(listsLeft());
      if (n == 1) {
        for (const QString& f : {kCustomer, kContract, kCycle}) EXPECT_EQ(exists(f), saved) << f.toStdString();
      }
    }
    EXPECT_TRUE(finished);
    EXPECT_GE(ended - endedSaved, 3);  // an end before, between and after the records
    EXPECT_GE(endedSaved, 1);          // an end once the list names nothing
  }
}

// A full copy-on-write disk: the write that reaches it gets half its bytes
// in, and every write after it is refused, a write back of the old bytes
// too. Each record is whole, and the three agree: a save reported saved
// (the disk refused only the list's removal, once it named nothing) keeps the
// new records; any other leaves the old ones by the next start at the latest,
// the files held until then, unless the list was emptied here but not known
// to be on the disk so (then the start finds it empty, and the new records).
TEST_F(RecordSavesTest, AFullCopyOnWriteDiskLeavesNoRecordCutAndTheThreeFilesAgree) {
  for (const int n : {2, 5}) {
    SCOPED_TRACE(testing::Message() << "customer " << n);
    int k = 1;
    for (;; ++k) {
      SCOPED_TRACE(testing::Message() << "full at step " << k);
      writeFour();
      const ThreeFiles before = files();
      const Save save = SaveOf(n);
      FileFaults::CutWriteAt(k);
      const CustomerFiles::SaveResult result = Run(save);
      const bool tripped = FileFaults::Tripped();
      FileFaults::Off();
      if (!tripped) {
        EXPECT_EQ(result, CustomerFiles::SaveResult::Saved);
        EXPECT_EQ(files(), After(before, save));
        break;
      }
      if (result == CustomerFiles::SaveResult::Saved) {
        EXPECT_EQ(files(), After(before, save));
        NextStart();
        EXPECT_EQ(files(), After(before, save));
        EXPECT_FALSE(listsLeft());
        continue;
      }
      const bool emptied = listEmptied();
      if (result == CustomerFiles::SaveResult::AtNextStart) {
        // Nothing writes the files before the start puts them back.
        EXPECT_TRUE(BasicDiskRoutines::HeldUntilNextStart(kCycle));
        const ThreeFiles waiting = files();
        EXPECT_EQ(Run(SaveOf(1)), CustomerFiles::SaveResult::CustomerNotWritten);
        EXPECT_EQ(files(), waiting);
      } else {
        EXPECT_EQ(files(), before);
      }
      NextStart();
      EXPECT_EQ(files(), emptied ? After(before, save) : before);
      EXPECT_FALSE(listsLeft());
      EXPECT_FALSE(BasicDiskRoutines::HeldUntilNextStart(kCustomer));
    }
    EXPECT_GE(k, 6);
  }
}

// A data folder that will not make the list's name durable: the save does
// not begin and leaves no list behind, so no later start puts records back
// over saves made after it.
TEST_F(RecordSavesTest, AListWhoseNameCannotBeMadeDurableIsNeverLeftBehind) {
  writeFour();
  const ThreeFiles before = files();
  FileFaults::FailFolderSync(1);
  EXPECT_NE(Run(SaveOf(2)), CustomerFiles::SaveResult::Saved);
  FileFaults::Off();
  EXPECT_EQ(files(), before);
  EXPECT_FALSE(listsLeft());
  // Saves after it, a new customer among them, stand after the next start.
  ASSERT_EQ(Run(SaveOf(2)), CustomerFiles::SaveResult::Saved);
  ASSERT_EQ(Run(SaveOf(5)), CustomerFiles::SaveResult::Saved);
  const ThreeFiles saved = files();
  EXPECT_EQ(saved, After(After(before, SaveOf(2)), SaveOf(5)));
  NextStart();
  EXPECT_EQ(files(), saved);
}

// A save answered saved is never put back by a later start. The list's name
// goes last; should its removal not last (the data folder's sync fails, then
// the power goes), the name comes back with the bytes the list held when it
// went: a program ended just before that removal shows them. The next start
// finds the saved records, whatever holds that list.
TEST_F(RecordSavesTest, ASaveAnsweredSavedIsNeverPutBackByTheNextStart) {
  const QString list = QStringLiteral("/RecordChange.lst");
  const Save save = SaveOf(2);
  // The last step of the save is the list's removal.
  std::optional<QByteArray> atRemoval;
  bool finished = false;
  for (int k = 1; k <= 60 && !finished; ++k) {
    writeFour();
    QFile::remove(path(list));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      FileFaults::EndProcessAtOperation(k);
      ::_exit(Run(save) == CustomerFiles::SaveResult::Saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    finished = WEXITSTATUS(status) == 0;
    if (!finished) {
      ASSERT_EQ(WEXITSTATUS(status), FileFaults::kEndedHere);
      atRemoval = exists(list) ? std::optional(readFile(list)) : std::nullopt;
    }
  }
  ASSERT_TRUE(finished);
  ASSERT_TRUE(atRemoval);

  writeFour();
  QFile::remove(path(list));
  const ThreeFiles before = files();
  FileFaults::FailFolderSync(2);  // the first makes the list's name last, the second its removal
  ASSERT_EQ(Run(save), CustomerFiles::SaveResult::Saved);
  FileFaults::Off();
  EXPECT_EQ(files(), After(before, save));
  writeFile(list, *atRemoval);  // the power cut brings the name back
  NextStart();
  EXPECT_EQ(files(), After(before, save));
  EXPECT_FALSE(exists(list));
}

// The same disk under an item's save: the item file holds every item whole,
// and the program's next start finds them so before any window reads them.
TEST_F(RecordSavesTest, AnItemSaveOnAFullCopyOnWriteDiskLeavesEveryItemWhole) {
  const auto item = [](const char* name) {
    InventoriedItemRecord r;
    r.Description = QLatin1String(name);
    r.Category = QStringLiteral("Bakery");
    r.SellPrice = Money::FromUnits(2500);
    return ItemFiles::InventoriedLayout().encode(r);
  };
  const QByteArray three = item("Bread") + item("Milk") + item("Eggs");
  InventoriedItemRecord water;
  water.Description = QStringLiteral("Sparkling Water");
  int k = 1;
  for (;; ++k) {
    SCOPED_TRACE(testing::Message() << "full at step " << k);
    writeFile(ItemFiles::kInventoriedFile, three);
    FileFaults::CutWriteAt(k);
    const bool saved = ItemFiles::WriteInventoriedRecord(2, water) == ItemFiles::ItemSave::Saved;
    const bool tripped = FileFaults::Tripped();
    FileFaults::Off();
    const QByteArray changed = three.left(104) + ItemFiles::InventoriedLayout().encode(water) + three.mid(208);
    if (!tripped) {
      EXPECT_TRUE(saved);
      EXPECT_EQ(readFile(ItemFiles::kInventoriedFile), changed);
      break;
    }
    const bool emptied = listEmptied();
    NextStart();
    EXPECT_EQ(readFile(ItemFiles::kInventoriedFile), saved || emptied ? changed : three);
    EXPECT_FALSE(listsLeft());
  }
  EXPECT_GE(k, 3);
}

// A customer file that cannot be looked at or read while the save takes what
// it will change is never taken for a missing or empty one: the save does
// not begin, whatever write would have failed after it, the operator is told
// which file could not be read, and all three files stay byte for byte.
TEST_F(RecordSavesTest, ASaveWhoseFilesCannotBeLookedAtOrReadFirstDoesNotBegin) {
  struct Failure {
    const char* what;
    std::function<void(const QString&)> fail;
  };
  const Failure failures[] = {
      {"the look fails", [](const QString& f) { FileFaults::FailStatusCheck(f, 1); }},
      {"the open file's check fails", [](const QString& f) { FileFaults::FailStatusCheck(f, 2); }},
      {"the read fails", [](const QString& f) { FileFaults::FailRead(f, 1); }},
  };
  const std::pair<QString, const char*> named[] = {
      {kCustomer, "The Customer File"}, {kContract, "The Contract File"}, {kCycle, "The Cycle File"}};
  for (const auto& [file, title] : named) {
    for (const Failure& failure : failures) {
      for (const int laterWrite : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << file.toStdString() << ": " << failure.what << ", write " << laterWrite);
        if (Forms::IsLoaded<frmCustomer>()) Forms::Unload(window());
        ProcessDeletes();
        writeFour();
        const ThreeFiles before = files();
        frmCustomer& w = open();
        w.ShowCustomer(2);
        w.txtCustomer[10]->setText(QStringLiteral("Changed"));
        messages.prompts.clear();
        messages.expect(MsgAnswer::Ok);
        failure.fail(file);
        if (laterWrite > 0) FileFaults::FailOperation(laterWrite);
        w.SaveCustomer();
        const bool failed = FileFaults::FailedChecks() > 0, tripped = FileFaults::Tripped();
        FileFaults::Off();
        EXPECT_TRUE(failed);
        EXPECT_FALSE(tripped);  // nothing was written
        ASSERT_EQ(messages.prompts.size(), 1u);
        EXPECT_EQ(messages.prompts[0].text, QStringLiteral("This Customer could not be saved\n%1 could not be read\n"
                                                           "Nothing was written")
                                                .arg(QLatin1String(title)));
        EXPECT_EQ(files(), before);
        EXPECT_FALSE(w.SaveOK());
        EXPECT_EQ(w.txtCustomer[10]->text(), QStringLiteral("Changed"));
        // Once the files can be read, the same save goes in whole.
        w.SaveCustomer();
        EXPECT_TRUE(w.SaveOK());
        EXPECT_EQ(record(2).LastName.trimmed(), QStringLiteral("Changed"));
        EXPECT_EQ(readFile(kContract), before.contracts);
        EXPECT_EQ(readFile(kCycle), before.cycles);
      }
    }
  }
  // The exit then copies the whole customer file, as it stands, under "/Backup".
  QDir(path(QStringLiteral("/"))).mkdir(QStringLiteral("Backup"));
  M::ExitApplication();
  EXPECT_EQ(readFile(kCustomer).size(), 4 * 328);
  EXPECT_EQ(readFile(QStringLiteral("/Backup/CustomerData.txt")), readFile(kCustomer));
}

// A contract or cycle record that could not be read when the customer was
// shown is never saved back as an empty one: the save says which file could
// not be read, and the record stays as it was.
TEST_F(RecordSavesTest, ARecordThatCouldNotBeReadWhenShownIsNeverSavedBlank) {
  const std::pair<QString, const char*> named[] = {
      {kCustomer, "The Customer File"}, {kContract, "The Contract File"}, {kCycle, "The Cycle File"}};
  for (const auto& [file, title] : named) {
    for (const bool statusCheck : {true, false}) {
      SCOPED_TRACE(testing::Message() << file.toStdString() << (statusCheck ? ": look" : ": read"));
      if (Forms::IsLoaded<frmCustomer>()) Forms::Unload(window());
      ProcessDeletes();
      writeFour();
      const ThreeFiles before = files();
      frmCustomer& w = open();
      const auto showUnread = [&] {
        if (statusCheck)
          FileFaults::FailStatusCheck(file, 1, 100);
        else
          FileFaults::FailRead(file, 1, 100);
        w.ShowCustomer(3);
        FileFaults::Off();
      };
      // Left as shown there is nothing to save: Next moves on and writes nothing.
      showUnread();
      messages.prompts.clear();
      w.cmdNav_Click(2);
      EXPECT_TRUE(messages.prompts.empty());
      EXPECT_EQ(w.RecPointer(), 4);
      EXPECT_EQ(files(), before);
      // Typed over, it is not saved.
      showUnread();
      typeIndividual(QStringLiteral("A3"), QStringLiteral("Cy"), QStringLiteral("Changed"));
      QTest::keyClicks(w.txtCustomer[10], QStringLiteral("s"));
      messages.prompts.clear();
      messages.expect(MsgAnswer::Ok);
      w.SaveCustomer();
      ASSERT_EQ(messages.prompts.size(), 1u);
      EXPECT_EQ(messages.prompts[0].text, QStringLiteral("This Customer could not be saved\n%1 could not be read\n"
                                                         "Nothing was written")
                                              .arg(QLatin1String(title)));
      EXPECT_FALSE(w.SaveOK());
      EXPECT_EQ(files(), before);
      // Shown again once it can be read, the customer saves with its own records.
      w.ShowCustomer(3);
      w.txtCustomer[10]->setText(QStringLiteral("Changed"));
      w.SaveCustomer();
      EXPECT_TRUE(w.SaveOK());
      EXPECT_EQ(readFile(kContract), before.contracts);
      EXPECT_EQ(readFile(kCycle), before.cycles);
    }
  }
}

// The duplicate check that cannot read the customer file is no "no
// duplicate": the operator is told, and the customer is not saved until the
// check can be made, so no two customers share an account (and a ledger).
TEST_F(RecordSavesTest, AnAccountNumberThatCannotBeCheckedIsNotSaved) {
  writeFour();
  const ThreeFiles before = files();
  frmCustomer& w = open();
  w.cmdNew_Click();
  typeIndividual(QStringLiteral("A2"), QStringLiteral("Eve"), QStringLiteral("Five"));
  messages.prompts.clear();
  messages.expect(MsgAnswer::Ok);
  FileFaults::FailRead(kCustomer, 1, 100);
  w.txtCustomer_LostFocus(0);
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("The Account Number could not be checked against the other "
                                                     "customers\nThe Customer File could not be read"));
  messages.expect(MsgAnswer::Ok);
  w.SaveCustomer();
  FileFaults::Off();
  ASSERT_EQ(messages.prompts.size(), 2u);
  EXPECT_EQ(messages.prompts[1].text, QStringLiteral("This Customer could not be saved\nThe Account Number could not "
                                                     "be checked against the other customers\nThe Customer File could "
                                                     "not be read"));
  EXPECT_FALSE(w.SaveOK());
  EXPECT_EQ(files(), before);
  // Readable again: the duplicate is found and the operator asked.
  messages.expect(MsgAnswer::Yes);
  w.SaveCustomer();
  ASSERT_EQ(messages.prompts.size(), 3u);
  EXPECT_EQ(messages.prompts[2].title, QStringLiteral("Duplicate Account Number"));
  EXPECT_FALSE(w.SaveOK());
  EXPECT_EQ(files(), before);
  EXPECT_TRUE(w.txtCustomer[0]->text().isEmpty());
}

// The exit's copy never puts a shorter customer file over a longer copy
// under "/Backup" unless a customer was deleted in this run; whatever is
// shorter without a reason keeps the copy and is logged.
TEST_F(RecordSavesTest, TheExitNeverCopiesAShorterCustomerFileOverItsCopyWithoutADelete) {
  struct Case {
    const char* what;
    QByteArray file;
    bool deleteOne;
    bool copied;
  };
  writeFour();
  const QByteArray four = readFile(kCustomer);
  const Case cases[] = {
      {"an empty file", QByteArray(), false, false},
      {"one customer fewer, none deleted", four.left(3 * 328), false, false},
      {"one customer more", four + four.left(328), false, true},
      {"a customer deleted in the run", four, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFour();
    writeFile(kCustomer, c.file);
    writeFile(QStringLiteral("/Backup/CustomerData.txt"), four);
    if (c.deleteOne) {
      ASSERT_EQ(CustomerFiles::DeleteCustomer(2, 4), BasicDiskRoutines::ChangeOutcome::Done);
    }
    const QByteArray now = readFile(kCustomer);
    M::ExitApplication();
    EXPECT_EQ(readFile(QStringLiteral("/Backup/CustomerData.txt")), c.copied ? now : four);
    EXPECT_EQ(readFile(kCustomer), now);
  }
}

// A states list that cannot be looked at when the window loads may be the
// business's own: it is never written over with the shipped list, which is
// offered for the run instead.
TEST_F(RecordSavesTest, AStatesListThatCannotBeLookedAtIsNeverWrittenOver) {
  writeFile(QStringLiteral("/StatesList.txt"), "\"ON\"\r\n\"QC\"\r\n");
  FileFaults::FailStatusCheck(QStringLiteral("/StatesList.txt"), 1);
  frmCustomer& w = window();
  EXPECT_EQ(FileFaults::FailedChecks(), 1);
  FileFaults::Off();
  EXPECT_EQ(readFile(QStringLiteral("/StatesList.txt")), QByteArray("\"ON\"\r\n\"QC\"\r\n"));
  EXPECT_EQ(w.cboStates->count(), 50);
}

// The start acts only on a list of records the program wrote: one that names
// another file, or is damaged, is set aside and nothing is changed; one that
// cannot be read now waits, holding every file whose records the program
// writes in place, and is finished by a start that can read it.
TEST_F(RecordSavesTest, TheStartActsOnlyOnAListOfRecordsItCanReadAndWrote) {
  const QString list = QStringLiteral("/RecordChange.lst");
  const auto listOf = [](const QString& name, qint64 size, const QByteArray& old) {
    return "records\r\n1\r\n" + name.toUtf8() + "\r\n4\r\n" + QByteArray::number(size) + "\r\n1\r\n0\r\n" +
           old.toHex() + "\r\nend\r\n";
  };
  struct Case {
    const char* what;
    QByteArray list;
  };
  const Case foreign[] = {
      {"another file", listOf(QStringLiteral("/Settings.txt"), 8, "oldoldol")},
      {"a name leading out", listOf(QStringLiteral("/../CustomerData.txt"), 8, "oldoldol")},
      {"cut short", listOf(kCustomer, 8, "oldoldol").chopped(5)},
      {"line ends changed", listOf(kCustomer, 8, "oldoldol").replace("\r\n", "\n")},
      {"old bytes past the old length", listOf(kCustomer, 4, "oldoldol")},
  };
  for (const Case& c : foreign) {
    SCOPED_TRACE(c.what);
    writeFile(kCustomer, "newnewne");
    writeFile(QStringLiteral("/Settings.txt"), "newnewne");
    writeFile(list, c.list);
    QFile::remove(path(list + QStringLiteral(".set-aside")));
    NextStart();
    EXPECT_EQ(readFile(kCustomer), QByteArray("newnewne"));
    EXPECT_EQ(readFile(QStringLiteral("/Settings.txt")), QByteArray("newnewne"));
    EXPECT_FALSE(exists(list));
    EXPECT_EQ(readFile(list + QStringLiteral(".set-aside")), c.list);
    EXPECT_FALSE(BasicDiskRoutines::HeldUntilNextStart(kCustomer));
  }
  QFile::remove(path(list + QStringLiteral(".set-aside")));

  // Ours, but not readable at this start: held; read at the next: put back.
  writeFile(kCustomer, "newnewne");
  writeFile(list, listOf(kCustomer, 8, "oldoldol"));
  FileFaults::FailListRead(1);
  NextStart();
  FileFaults::Off();
  EXPECT_TRUE(exists(list));
  EXPECT_EQ(readFile(kCustomer), QByteArray("newnewne"));
  for (const char* held : {"/CustomerData.txt", "/ContractInfo.txt", "/CycleInfo.txt", "/OMInventoriedItems.txt",
                           "/NonInventoriedItems.txt"})
    EXPECT_TRUE(BasicDiskRoutines::HeldUntilNextStart(QLatin1String(held))) << held;
  EXPECT_FALSE(BasicDiskRoutines::HeldUntilNextStart(QStringLiteral("/Vehicles.txt")));
  EXPECT_EQ(Run(SaveOf(1)), CustomerFiles::SaveResult::CustomerNotWritten);
  EXPECT_EQ(readFile(kCustomer), QByteArray("newnewne"));
  NextStart();
  EXPECT_FALSE(exists(list));
  EXPECT_EQ(readFile(kCustomer), QByteArray("oldoldol"));
  EXPECT_FALSE(BasicDiskRoutines::HeldUntilNextStart(kCustomer));
}

// Through the window: a save whose records could be neither written nor put
// back says that the next start puts them back, and the window writes nothing
// more until then; the start after it shows the customer as it was.
TEST_F(RecordSavesTest, ASaveLeftToTheNextStartIsToldAndTheWindowWritesNothingMore) {
  bool left = false;
  for (int k = 1; k <= 20 && !left; ++k) {
    SCOPED_TRACE(testing::Message() << "full at step " << k);
    if (Forms::IsLoaded<frmCustomer>()) Forms::Unload(window());
    ProcessDeletes();
    NextStart();
    writeFour();
    frmCustomer& w = open();
    w.ShowCustomer(2);
    w.txtCustomer[10]->setText(QStringLiteral("Changed"));
    messages.prompts.clear();
    messages.expect(MsgAnswer::Ok);
    FileFaults::CutWriteAt(k);
    w.SaveCustomer();
    FileFaults::Off();
    ASSERT_EQ(messages.prompts.size(), 1u);
    left = exists(QStringLiteral("/RecordChange.lst"));
    if (!left) continue;
    EXPECT_EQ(messages.prompts[0].text, QStringLiteral("This Customer could not be saved\nIts old records are put "
                                                       "back at the next start of the program"));
    EXPECT_FALSE(w.SaveOK());
    EXPECT_TRUE(w.txtCustomer[10]->isReadOnly());
    EXPECT_FALSE(w.mnuDelete->isEnabled());
    const ThreeFiles waiting = files();
    messages.expect(MsgAnswer::Ok);
    w.SaveCustomer();
    EXPECT_EQ(files(), waiting);
  }
  ASSERT_TRUE(left);
  Forms::Unload(window());
  ProcessDeletes();
  NextStart();
  frmCustomer& again = open();
  again.ShowCustomer(2);
  EXPECT_EQ(again.txtCustomer[10]->text(), QStringLiteral("Two"));
  EXPECT_FALSE(again.txtCustomer[10]->isReadOnly());
}

// A new customer goes at the customer file's own end, never at a count taken
// earlier: a file that has grown since the window counted it is not written
// over.
TEST_F(RecordSavesTest, ANewCustomerIsNeverWrittenOverARecordTheWindowDidNotCount) {
  writeFour();
  frmCustomer& w = open();
  w.cmdNew_Click();
  typeIndividual(QStringLiteral("A6"), QStringLiteral("Eve"), QStringLiteral("Six"));
  // A fifth customer the window never counted.
  writeFile(kCustomer, readFile(kCustomer) + Customers({Person("A5", "Fay", "Five")}));
  writeFile(kContract, Contracts(5));
  writeFile(kCycle, Cycles(5));
  const ThreeFiles five = files();
  messages.prompts.clear();
  messages.expect(MsgAnswer::Ok);
  w.SaveCustomer();
  ASSERT_EQ(messages.prompts.size(), 1u);
  EXPECT_EQ(messages.prompts[0].text, QStringLiteral("This Customer could not be saved"));
  EXPECT_FALSE(w.SaveOK());
  EXPECT_EQ(files(), five);
}

}  // namespace
