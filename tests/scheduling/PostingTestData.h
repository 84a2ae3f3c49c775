#pragma once

#include "core/files/BasicDiskRoutines.h"
#include "core/files/DataFolders.h"
#include "scheduling/InvoiceCounter.h"
#include "scheduling/InvoicePosting.h"
#include "tests/support/ProgramTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>

// The golden invoice: today 14 December 2026; account "A100", "Ann Baker";
// invoice 20260001; 2.5 x "Bread" (inventoried) and 1 x "Gift card"; subtotal
// $100.00, "Sales Tax" $5.00, "Tax" $2.50, a $5.00 charge, total $112.50.
namespace PostingTestData {

inline QByteArray Padded(const char* text, int width) { return QByteArray(text).leftJustified(width, ' ', true); }
inline QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// 14 December 2026 as a record date.
inline const char* const kDec14 = "0000000040a4e640";

inline QByteArray DeliveryFile(const QString& slip, const char* date, const char* recurring, const char* code) {
  QByteArray b;
  for (const QByteArray& line : {slip.toLatin1(), QByteArray(date), QByteArray("08.00am"), QByteArray(recurring),
                                 QByteArray(code), QByteArray("Van 1"), QByteArray("A100"), QByteArray("Ann Baker"),
                                 QByteArray("PO 77"), QByteArray("Back door")})
    b += line + "\r\n";
  for (const char* line : {"Ann Baker", "12 Quay St", "", "Springfield", "IL", "62701"})
    b += "\"" + QByteArray(line) + "\"\r\n";
  for (const char* line : {"Ann Baker", "3 Dock Rd", "Unit 2", "Springfield", "IL", "62702"})
    b += "\"" + QByteArray(line) + "\"\r\n";
  return b;
}

inline QByteArray ItemsFile(const QString& slip) {
  return slip.toLatin1() +
         "\r\n2\r\n2.5\r\nBread\r\n$40.00\r\n$100.00\r\n1\r\nGift card\r\n$0.00\r\n$0.00\r\n\"$100.00\"\r\n";
}

inline InvoicePosting::InvoiceToPost GoldenInvoice(const QString& slip) {
  InvoicePosting::InvoiceToPost in;
  in.slip = slip;
  in.pickedDate = QDate(2026, 12, 14);
  in.invoiceText = QStringLiteral("20260001");
  in.accountNo = QStringLiteral("A100");
  in.accountName = QStringLiteral("Ann Baker");
  in.rows = {{QStringLiteral("2.5"), QStringLiteral("Bread")}, {QStringLiteral("1"), QStringLiteral("Gift card")}};
  in.inventoriedNames = {QStringLiteral("Bread")};
  in.subTotal = QStringLiteral("$100.00");
  in.tax1 = QStringLiteral("$5.00");
  in.tax2 = QStringLiteral("$2.50");
  in.grandTotal = QStringLiteral("$112.50");
  in.taxHeading1 = QStringLiteral("Sales Tax");
  in.taxHeading2 = QStringLiteral("Tax");
  return in;
}

// The golden records, byte for byte.
inline QByteArray GoldenSoldItems() {
  return Padded("Bread", 60) + Hex(kDec14) + Padded("20260001", 20) + Hex("0200");
}
inline QByteArray GoldenJournal() {
  return Padded("Ann Baker", 45) + Padded("A100", 20) + Padded("20260001", 20) + Hex(kDec14) +
         Hex("40420f0000000000") + Hex("f824010000000000") + Hex("0000000000000000") + Hex("882a110000000000");
}
inline QByteArray GoldenTaxes() {
  return Padded("Sales Tax", 20) + Padded("12/14/2026", 15) + Padded("20260001", 30) + Padded("5", 10) +
         Padded("Tax", 20) + Padded("12/14/2026", 15) + Padded("20260001", 30) + Padded("2.5", 10);
}
inline QByteArray GoldenLedger() {
  return Padded("Ann Baker", 45) + Padded("A100", 25) + Padded("12/14/2026", 15) + Padded("Previous Balance", 60) +
         Padded("$0.00", 10) + Padded("Ann Baker", 45) + Padded("A100", 25) + Padded("12/14/2026", 15) +
         Padded("20260001", 60) + Padded("112.5", 10);
}

// A data folder with its tree, a counter that holds the golden number and one
// delivery of the golden slip.
// What the operator is told of a delivery that a change waiting for the next start names.
inline QString HeldText(const QString& slip) {
  return QStringLiteral("Delivery Slip %1 is waiting for a change to be finished at the next start of the program. "
                        "Until then it cannot be posted, replaced, rescheduled or deleted.")
      .arg(slip);
}

class PostingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  }

  static constexpr const char* kSlip = "20260005";

  void addDelivery(const QString& slip, const char* date, const char* recurring, const char* code) {
    writeFile(QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(slip), DeliveryFile(slip, date, recurring, code));
    writeFile(QStringLiteral("/OmbrelDelivery/DeliveryItems/%1.txt").arg(slip), ItemsFile(slip));
  }

  // The deliveries a posting or a saved slip changes: a one-time one (it
  // goes) and a recurring one (it moves on or goes).
  struct DeliveryKind {
    const char* recurring;
    const char* code;
  };
  static constexpr DeliveryKind kDeliveryKinds[] = {{"False", ""}, {"True", "0000001"}};

  // An emptied folder with the delivery kSlip on the picked date, which a
  // change waiting for the next start names; its new self, a week on, is returned.
  QByteArray heldDelivery(const DeliveryKind& kind) {
    emptyFolder();
    messages.prompts.clear();
    addDelivery(kSlip, "12/14/2026", kind.recurring, kind.code);
    const QByteArray moved = DeliveryFile(kSlip, "12/21/2026", kind.recurring, kind.code);
    LeaveChangeForNextStart(QStringLiteral("/OmbrelDelivery/Deliveries"), {{QStringLiteral("20260005.txt"), moved}});
    return moved;
  }
  // The next start finishes the change: the delivery is its new self, its items as they were.
  void expectFinishedAtNextStart(const QByteArray& moved) {
    BasicDiskRoutines::FinishInterruptedReplacement();
    EXPECT_EQ(readFile(QStringLiteral("/OmbrelDelivery/Deliveries/%1.txt").arg(kSlip)), moved);
    EXPECT_EQ(readFile(QStringLiteral("/OmbrelDelivery/DeliveryItems/%1.txt").arg(kSlip)), ItemsFile(kSlip));
  }

  // Every file of the data folder with its bytes, but the program's log.
  std::map<QString, QByteArray> books() const {
    std::map<QString, QByteArray> files;
    const QString root = path("/");
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      const QString rel = f.mid(root.size());
      if (rel.contains(QLatin1String("ProgramLog"))) continue;
      QFile file(f);
      if (file.open(QIODevice::ReadOnly)) files[rel] = file.readAll();
    }
    return files;
  }

  // Takes every file and folder away and lays out the tree again.
  void emptyFolder() {
    QDir root(path("/"));
    for (const QString& e : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      QFileInfo info(root.filePath(e));
      if (info.isDir())
        QDir(info.filePath()).removeRecursively();
      else
        QFile::remove(info.filePath());
    }
    ASSERT_TRUE(ProgramUniqueRoutines::CreateDataFolders().isEmpty());
  }

  int promptsTitled(const QString& title) const {
    int n = 0;
    for (const MessagePrompt& p : messages.prompts) n += p.title == title;
    return n;
  }
  QString lastPromptTitled(const QString& title) const {
    for (auto it = messages.prompts.rbegin(); it != messages.prompts.rend(); ++it)
      if (it->title == title) return it->text;
    return QString();
  }
};

}  // namespace PostingTestData
