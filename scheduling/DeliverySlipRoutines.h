#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

class TextWriter;

// The scheduled deliveries: one delivery file and one delivery items file per
// delivery, named by its slip number, and the table of scheduled deliveries
// that a scan of the deliveries folder fills.
//
// Delivery file "/OmbrelDelivery/Deliveries/<slip>.txt", 22 lines: 1 slip
// number, 2 date (short date text), 3 time (a time-list text), 4 recurring
// ("True"/"False"), 5 frequency code, 6 vehicle, 7 account number, 8 account
// name, 9 reference, 10 attention, as plain lines; 11-16 the sold-to block and
// 17-22 the deliver-to block (name, street, apt, city, state, zip), each a
// quoted string on a comma-separated line.
//
// Items file "/OmbrelDelivery/DeliveryItems/<slip>.txt": the slip number, the
// number of item lines n, then per item line its units, description, unit
// price and amount as four plain lines, and last the items total as a quoted
// string on a comma-separated line.

// One entry of the table: lines 1 to 10 of a delivery file as they stand.
struct ScheduledDelivery {
  QString FileStem;  // the file's name without ".txt": every later rewrite or delete uses it
  QString SlipNo;
  QString Date;
  QString Time;
  QString Recurring;
  QString Frequency;
  QString Vehicle;
  QString AccountNo;
  QString AccountName;
  QString Reference;
  QString Attention;
};

namespace DeliverySlipRoutines {

// A real delivery file is well under a kilobyte and none of its lines is
// longer than a few dozen characters: a file or a line past these limits is
// no delivery file and is never loaded.
inline constexpr qint64 kDeliveryFileLimit = 512 * 1024;
inline constexpr qint64 kDeliveryLineLimit = 4096;

QString DeliveryFileName(QStringView slip);  // "/OmbrelDelivery/Deliveries/<slip>.txt"
QString ItemsFileName(QStringView slip);     // "/OmbrelDelivery/DeliveryItems/<slip>.txt"
QString ScratchFileName();                   // "/OmbrelDelivery/Deliveries/TempFile.txt"

// A slip number names files, so it must be digits only.
bool IsSlipNumber(QStringView text);

// True when a change waiting for the next start names the delivery file
// "<slip>.txt": until a start finishes that change, the delivery, its file
// and its items, is neither posted, replaced, moved on nor deleted, and
// nothing is asked about it.
bool DeliveryHeld(const QString& slip);
// What the operator is told of such a delivery, in every window.
QString DeliveryHeldText(const QString& slip);
void TellDeliveryHeld(const QString& slip, const QString& title = QString());

// The table, in numeric slip order, as the last scan left it.
const std::vector<ScheduledDelivery>& Scheduled();
int ScheduledCount();

// The order of the table: slip numbers compared as numbers of any length.
bool SlipLess(const QString& a, const QString& b);

// The index in the table of the delivery whose file is "<stem>.txt"; -1 when
// the table holds none.
int FindDelivery(const QString& stem);

// Reads one delivery file again into the table, as a scan would, without
// reading the folder: a file that is gone (or no longer a delivery) takes its
// entry out, one that is there takes its new lines at its place in slip order.
// The entry as it now stands, or nullopt when the delivery is no longer in the
// table.
std::optional<ScheduledDelivery> RefreshDelivery(const QString& stem);

// Reads lines 1 to 10 of the delivery file "<stem>.txt" as a scan would,
// leaving the table alone; nullopt when the file is gone or no delivery.
std::optional<ScheduledDelivery> ReadDelivery(const QString& stem);

// The same, telling apart a file that only cannot be looked at, opened or
// read now (a failing disk, a network folder not ready): no entry then, and
// `unreadNow` set. A damaged file is no delivery, as above.
struct DeliveryRead {
  std::optional<ScheduledDelivery> entry;
  bool unreadNow = false;
};
DeliveryRead ReadDeliveryFile(const QString& stem);

// The deliveries a scan, or a grid made from its table, left out only because
// they cannot be read now: the slip numbers (file stems) of the delivery files
// that could not be looked at, opened or read, and whether the deliveries
// folder itself could not be listed. A damaged file is no part of it; a line
// in the program log says why it was left out.
struct NotReadNow {
  bool folder = false;
  QStringList slips;  // in slip order, each once

  bool empty() const { return !folder && slips.isEmpty(); }
  // Adds slips, keeping the order.
  void add(const QStringList& more);
  // "The deliveries folder", "Delivery Slip 20260005" or "Delivery Slips 20260005, 20260007".
  QString name() const;
};

// What the last scan could not read now; empty when it read the folder and
// every delivery file in it.
const NotReadNow& NotReadByScan();

// What a window that shows and prints the deliveries tells the operator when
// its grid lacks deliveries that cannot be read now: that they are not shown
// or printed until they can be, and, when the operator asks for `printout`
// ("The Delivery Schedule", "The report") from that grid, that it is not printed.
void TellNotShown(const NotReadNow& unread, const QString& title);
void TellNotPrinted(const NotReadNow& unread, const QString& printout, const QString& title);

// Rescans the deliveries folder into the table. A file that is no delivery
// (a name that is not a slip number, fewer than ten lines, a line 2 that is no
// date, a file or line past the limits above) is left out with a line in the
// program log, once for each state of the file. A file, or the folder, that
// cannot be read now is left out too, logged, and kept in NotReadByScan().
// With processPast, every delivery dated before today is then handled as
// RescheduleOrDeleteDelivery does, in table order, question by question; the
// new files of the moved ones are put in place together once all are decided
// (a crash at any moment leaves each file old or new, and the next scan
// finishes or undoes an interrupted move), and the table then shows the
// folder as it is.
void LoadDeliveries(bool processPast);

// Where the last LoadDeliveries spent its time, in nanoseconds: reading the
// folder and the files, parsing their lines (and sorting), deciding past
// deliveries (questions, next dates, messages), writing their new files, and
// making those durable and putting them in place.
struct ScanSplit {
  qint64 readNs = 0;
  qint64 parseNs = 0;
  qint64 decideNs = 0;
  qint64 writeNs = 0;
  qint64 syncNs = 0;
};
ScanSplit LastScanSplit();

// Replaces what LoadDeliveries(true) does with a past delivery (for tests and
// measurements); an empty handler restores RescheduleOrDeleteDelivery.
void SetPastDeliveryHandler(std::function<void(const ScheduledDelivery&)> handler);

// Replaces line 2 of the slip's delivery file by the date, and, unless
// keepTimeAndCode, line 3 by the time and line 5 by the code; with a vehicle
// given, line 6 too. Every other line stays byte for byte. The file is
// replaced whole in one step; a file with fewer than 22 lines is refused.
bool RewriteDeliveryFile(const QString& slip, bool keepTimeAndCode, const QString& date, const QString& time,
                         const QString& code, const QString* vehicle = nullptr);

// The text of a delivery file moved to the date `next`, made from the file's
// bytes as read: its first 22 lines, each ending in CR LF, line 2 the new date,
// every other line byte for byte. nullopt, with a line in the program log,
// when the bytes are no delivery file that can be moved.
std::optional<QByteArray> MovedDeliveryFile(const QByteArray& file, const QString& slip, const QString& next);

// The lines a rewrite replaces: always the date (line 2); the time (line 3),
// the frequency code (line 5) and the vehicle (line 6) only when given.
struct DeliveryChange {
  QString date;
  std::optional<QString> time;
  std::optional<QString> code;
  std::optional<QString> vehicle;
};
// What became of a rewrite of a delivery file.
enum class RewriteResult {
  Rewritten,   // the file holds its new lines
  Staged,      // its new text waits beside it; the caller puts it in place and says so
  Damaged,     // the file cannot be rewritten (too short, a date that cannot be read); it is as it was
  NotWritten,  // the file could not be read now, or its new self not written; it is as it was
};
RewriteResult RewriteDeliveryFile(const QString& slip, const DeliveryChange& change);

struct ItemRow {
  QString units;
  QString description;
  QString price;
  QString amount;
};

// The items file's text for the slip and rows (line breaks inside a text
// become blanks); an empty amount is written as the currency text of 0.
void WriteDeliveryItems(TextWriter& out, const QString& slip, const std::vector<ItemRow>& rows,
                        const QString& amount);

// Writes the slip's items file from the item rows. An empty amount becomes the
// currency text of 0, and the caller's amount shows it.
bool SaveDeliveryItems(const QString& slip, const std::vector<ItemRow>& rows, QString& amount);

struct DeliveryItems {
  bool found = false;  // a missing items file reads as no items
  // The file holds fewer rows than its row count says, or no amount after
  // them, or it cannot be looked at or read now (logged): its amount is not
  // the items' amount, so the slip is not to be shown or posted.
  bool damaged = false;
  std::vector<ItemRow> rows;
  QString amount;
};
DeliveryItems ReadDeliveryItems(const QString& slip);

// The slip of another scheduled delivery (not `movingSlip`) on the same date
// at the same time with the same vehicle; empty when there is none.
QString IsDeliveryScheduled(const QDate& date, const QString& time, const QString& vehicle,
                            const QString& movingSlip = QString());

// The rank of a two-digit hour text for sorting: "07" is "1" up to "06" (pm)
// as "11"; empty for any other text.
QString HourSortKey(QStringView hour);

}  // namespace DeliverySlipRoutines
