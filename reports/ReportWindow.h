#pragma once

#include "platform/Forms.h"
#include "reports/JournalPurge.h"

#include <QDate>
#include <QString>

class DatePicker;
class QPushButton;

// What the three report windows share: the two date pickers with the dates
// they store, the four preset buttons, the checks made when a date changes,
// the activation's default range, and the purge of the records of the range.
// A window gives its grid load and its own steps.
class ReportWindow : public Form {
 public:
  ReportWindow(const QString& name, const QString& layoutKey);

  DatePicker* DTPicker1[2] = {};
  QPushButton* cmdIncome[4] = {};

  // Applies a preset, then runs the window's grid load.
  void cmdIncome_Click(int index);
  // Checks a date the operator (or the window) put into a picker and stores it.
  void DTPicker1_Change(int index);

  QDate StoredStart() const { return storedStart_; }
  QDate StoredEnd() const { return storedEnd_; }
  // Grid loads run so far (the presets and the activation run it).
  int GridLoads() const { return gridLoads_; }

  void Form_Activate() override;

 protected:
  // Makes the pickers and the preset buttons (captions and tips; the Eternity
  // tip as the window gives it) as children of `parent`. In a window whose
  // Load Grid answers Alt+L (`loadTakesL`), last month's preset offers no Alt
  // letter: both letters of "L M" belong to other buttons there.
  void MakeRangeControls(QWidget* parent, const QString& eternityTip, bool loadTakesL);

  // The window's grid load (the click of its Load Grid button).
  virtual void LoadGrid() = 0;
  void RunLoadGrid();
  // The start of the default range on `today`.
  virtual QDate DefaultStart(const QDate& today) const;
  // What the window does before a preset.
  virtual void BeforePreset() {}

  // What a purge of the range works on and asks: the journal, its record
  // length and the date of a record, and the first question with its title.
  struct RangePurge {
    bool existenceGate = true;  // a missing journal asks nothing
    QString journal;
    int recordLength = 0;
    JournalPurge::DateOf dateOf;
    QString firstQuestion;
    QString firstTitle;
  };
  // The purge of the range; false when nothing was asked or the operator
  // answered No (the window's ending does not run then).
  bool PurgeRange(const RangePurge& purge);

  // Tells the operator that a file the window reads is there but could not be
  // read, so what the window shows leaves its records out.
  void TellUnreadable(const QString& file);
  // Notes whether a grid load read the window's journal whole.
  void NoteJournalRead(bool whole) { journalReadWhole_ = whole; }
  // True when the last grid load read the journal whole. Otherwise the grid
  // holds none or only part of its records, and a printout of it would pass
  // for the whole report: the operator is told that `report` is not printed,
  // naming `journal`, and false comes back.
  bool MayPrint(const QString& journal, const QString& report);
  // The message of a deletion that changed nothing, titled `title`.
  static void TellNothingDeleted(const QString& title);

  // The stored dates take the pickers' values.
  void StoreRange() {
    storedStart_ = PickerStart();
    storedEnd_ = PickerEnd();
  }
  QDate PickerStart() const;
  QDate PickerEnd() const;

 private:
  void CheckDateRange();
  QDate storedStart_;
  QDate storedEnd_;
  int gridLoads_ = 0;
  bool journalReadWhole_ = true;
};
