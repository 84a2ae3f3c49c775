/*
 * Loads the set-up files into the one live SetupSettings and the shared switches of
 * OmbrelDeliveryMasterModule, and writes them back. A loader checks that its file is there
 * (ThereToLoad), opens it, records whether it was read (Loaded), reads values in file order into
 * locals or members that already hold the defaults, and then copies them into the members the
 * set-up window shows. A saver first commits the window's control values (CommitControls), then
 * writes nothing if the file is in the NotRead set, and otherwise rewrites the file through
 * RewriteTextFile. The NotRead set is the state they share: loaders add to it and clear it, and
 * savers consult it. LogoSize provides the step rules for the logo's print size.
 */
#include "core/settings/SetupSettings.h"

#include "core/files/AppFolder.h"
#include "core/files/BasicDiskRoutines.h"
#include "core/files/CheckedFiles.h"
#include "core/files/ProgramLog.h"
#include "core/modem/ModemLine.h"
#include "core/settings/OmbrelDeliveryMasterModule.h"

#include <QSet>
#include <cerrno>
#include <cstring>
#include <algorithm>

using namespace BasicDiskRoutines;
namespace M = OmbrelDeliveryMasterModule;

SetupSettings& LiveSettings() {
  // A function-local static, built on the first call; every caller gets a reference to this same
  // object for the rest of the run.
  static SetupSettings settings;
  return settings;
}

namespace {

// A check box stored as a number: anything but 0 or 1 counts as unticked.
quint8 CheckValue(qint32 v) { return v == 1 ? 1 : 0; }

// Only logs. It changes no value, so whatever the reads left in place stands.
void NoteDamaged(const QString& file, const TextReader& in) {
  if (in.failures() > 0)
    ProgramLog::Line(QStringLiteral("%1 is incomplete or damaged; defaults stand in for what could not be read.").arg(file));
}

QString CurrencyTextOf(const QString& text) {
  // Text that does not parse as money becomes the currency text of a zero Money.
  return Money::Parse(text).value_or(Money()).toCurrencyText();
}

const QString kBusiness = QStringLiteral("\\MyBusinessData.txt");
const QString kPrompts = QStringLiteral("/Prompts.txt");
const QString kPrintColors = QStringLiteral("/PrintColors.txt");
const QString kTaxes = QStringLiteral("/TaxSettings.txt");
// The logo's name is read through the backslash form and written through the slash form; both
// resolve to CompanyLogo.txt.
const QString kLogoRead = QStringLiteral("\\CompanyLogo.txt");
const QString kLogoWrite = QStringLiteral("/CompanyLogo.txt");
const QString kLogoSize = QStringLiteral("/LogoSettings.txt");
const QString kDelivery = QStringLiteral("/DeliverySettings.txt");
const QString kWorkDays = QStringLiteral("\\WorkDays.txt");
const QString kPhone = QStringLiteral("/Phone.txt");

QString* BusinessFields(SetupSettings& s, int i) {
  // Index i pairs with txtBusiness[i] and with the file's order; the callers here pass only 0 to
  // 8.
  QString* fields[9] = {&s.BusinessName,  &s.BusinessAddress1, &s.BusinessAddress2,
                        &s.BusinessCity,  &s.BusinessState,    &s.BusinessZip,
                        &s.BusinessPhone, &s.BusinessContact,  &s.BusinessTaxId};
  return fields[i];
}

// Stays empty until SetReloadedHook is called; until then Reloaded does nothing.
std::function<void()> reloaded;

void Reloaded() {
  if (reloaded) reloaded();
}

// The set-up files (by their own names, "Prompts.txt") that could not be
// looked at or read when last loaded: the window shows defaults for them,
// which are not what they hold, so their savers do not write over them
// until a load reads them.
QSet<QString>& NotRead() {
  // Keyed by the bare file name ("Prompts.txt"), not by the path handed to LookUp.
  static QSet<QString> files;
  return files;
}

void NoteNotRead(const QString& file, const QString& why) {
  // Being a set, a file noted twice is held once, but the log line is written each time.
  NotRead().insert(file);
  ProgramLog::Line(QStringLiteral("%1 could not be read (%2); the settings it holds are not saved over until it can "
                                  "be read")
                       .arg(file, why));
}

// Whether a set-up file is there to be loaded: false when there is none, and
// when it cannot be looked at now, which is noted.
bool ThereToLoad(const QString& name, const QString& file) {
  switch (LookUp(name)) {
    case Presence::File:
      return true;
    case Presence::Missing:
      // A file that is now missing loses its mark, so its saver may create it again.
      NotRead().remove(file);
      return false;
    case Presence::Unknown:
      break;
  }
  NoteNotRead(file, QStringLiteral("it could not be looked at"));
  return false;
}

// Whether the file opened for loading was read; a read that failed is noted.
// One too large to be a set-up file is skipped (and logged) as damaged.
bool Loaded(const TextInputFile& in, const QString& file) {
  // A file too large to load counts as read: its mark is cleared so its saver may replace it, yet
  // false is returned and nothing is loaded from it.
  if (in.isOpen() || in.tooLarge()) {
    NotRead().remove(file);
    return in.isOpen();
  }
  NoteNotRead(file, in.errorString());
  return false;
}

// Whether a saver must leave its file alone: it could not be read when loaded.
bool KeptUnread(const QString& file) {
  if (!NotRead().contains(file)) return false;
  ProgramLog::Line(QStringLiteral("%1 was not saved: it could not be read when it was loaded").arg(file));
  return true;
}

int SelectedWorkWeek(const SetupSettings& s) {
  // Checked in order MS, SF, SS, with none set giving 5; if optMS and optSS were both set, the
  // result would be 61.
  if (s.optMS) return 61;
  if (s.optSF) return 62;
  if (s.optSS) return 7;
  return 5;
}

}  // namespace

namespace SetupFiles {

void CommitControls(Owner owner) {
  SetupSettings& s = LiveSettings();
  switch (owner) {
    case Owner::BusinessData:
      for (int i = 0; i < 9; ++i) *BusinessFields(s, i) = s.txtBusiness[i];
      break;
    case Owner::Prompts:
      M::AlarmsOn = s.ckAlarms != 0;
      M::PromptsOn = s.ckPrompts != 0;
      break;
    case Owner::PrintColors: {
      bool ok = false;
      // " 4 " trims to 4 and is kept; "0", "7" or "x" leave PrintCopies as it was, and the next
      // line writes that value back into the box.
      const int copies = s.cboCopies.trimmed().toInt(&ok);
      if (ok && copies >= 1 && copies <= 5) s.PrintCopies = static_cast<quint8>(copies);
      s.cboCopies = QString::number(s.PrintCopies);
      s.BorderColor = s.txtBorders;
      break;
    }
    case Owner::DeliverySettings:
      // Derived from optReturn, so the two buttons of the pair can never both be set.
      s.optPlain = !s.optReturn;
      break;
    case Owner::WorkDays:
      // Routed through SelectWorkWeek, so the option buttons are normalised to exactly one and
      // M::WorkDays is set in the same step.
      SelectWorkWeek(SelectedWorkWeek(s));
      break;
    case Owner::Phone:
      s.PhoneDaisyChained = s.ckPhone == 1;
      break;
  }
}

void CommitAllControls() {
  for (Owner o : {Owner::BusinessData, Owner::Prompts, Owner::PrintColors, Owner::DeliverySettings, Owner::WorkDays,
                  Owner::Phone})
    CommitControls(o);
}

void LoadBusinessData() {
  // A missing or unreadable file leaves the business strings and boxes as they were; only a file
  // that was read refreshes the window.
  if (!ThereToLoad(kBusiness, QStringLiteral("MyBusinessData.txt"))) return;
  TextInputFile in = OpenForInput(kBusiness, TextLimits::kSettingsFile);
  if (!Loaded(in, QStringLiteral("MyBusinessData.txt"))) return;
  // Reads into the business strings, not the boxes; ShowBusinessData then copies them across.
  for (int i = 0; i < 9; ++i) in.input(*BusinessFields(LiveSettings(), i));
  NoteDamaged(QStringLiteral("MyBusinessData.txt"), in);
  ShowBusinessData();
  Reloaded();
}

void ShowBusinessData() {
  for (int i = 0; i < 9; ++i) LiveSettings().txtBusiness[i] = *BusinessFields(LiveSettings(), i);
}

bool SaveBusinessData() {
  // The commit comes before the NotRead check, so the edits become live even when the save is
  // refused.
  CommitControls(Owner::BusinessData);
  if (KeptUnread(QStringLiteral("MyBusinessData.txt"))) return false;
  const SetupSettings& s = LiveSettings();
  return RewriteTextFile(
      kBusiness,
      [&](TextWriter& out) {
        // One call writes all nine fields; the loader reads them back with nine separate input
        // calls.
        out.writeLine({s.BusinessName, s.BusinessAddress1, s.BusinessAddress2, s.BusinessCity, s.BusinessState,
                       s.BusinessZip, s.BusinessPhone, s.BusinessContact, s.BusinessTaxId});
      },
      BackupCopy::Keep);
}

void LoadPrompts() {
  // Set before the read, so a missing, unreadable or short file leaves the switches true.
  M::PromptsOn = true;
  M::AlarmsOn = true;
  if (ThereToLoad(kPrompts, QStringLiteral("Prompts.txt"))) {
    TextInputFile in = OpenForInput(kPrompts, TextLimits::kSettingsFile);
    if (Loaded(in, QStringLiteral("Prompts.txt"))) {
      in.input(M::PromptsOn);
      in.input(M::AlarmsOn);
      NoteDamaged(QStringLiteral("Prompts.txt"), in);
    }
  }
  LiveSettings().ckPrompts = M::PromptsOn ? 1 : 0;
  LiveSettings().ckAlarms = M::AlarmsOn ? 1 : 0;
}

bool SavePrompts() {
  CommitControls(Owner::Prompts);
  if (KeptUnread(QStringLiteral("Prompts.txt"))) return false;
  return RewriteTextFile(
      kPrompts, [](TextWriter& out) { out.writeLine({M::PromptsOn, M::AlarmsOn}); }, BackupCopy::Keep);
}

void LoadPrintColors() {
  SetupSettings& s = LiveSettings();
  // Locals hold the defaults (black, black, Arial, colour, 3 copies); the members are assigned
  // below in every case, so an unreadable file resets them.
  qint32 border = 0, text = 0;
  QString font = QStringLiteral("Arial");
  bool inColor = true;
  qint16 copies = 3;
  if (ThereToLoad(kPrintColors, QStringLiteral("PrintColors.txt"))) {
    TextInputFile in = OpenForInput(kPrintColors, TextLimits::kSettingsFile);
    if (Loaded(in, QStringLiteral("PrintColors.txt"))) {
      in.input(border);
      in.input(text);
      in.input(font);
      in.input(inColor);
      in.input(copies);
      NoteDamaged(QStringLiteral("PrintColors.txt"), in);
    }
  }
  // Stored signed, held unsigned: -1 becomes 0xFFFFFFFF, and the saver casts it back to qint32, so
  // the value round-trips.
  s.txtBorders = static_cast<quint32>(border);
  s.txtData = static_cast<quint32>(text);
  s.BorderColor = s.txtBorders;
  s.lblFont = font;
  s.PrintInColor = inColor;
  // An out-of-range count from the file, such as 0 or 9, gives 3.
  s.PrintCopies = (copies >= 1 && copies <= 5) ? static_cast<quint8>(copies) : 3;
  // LoadDeliverySettings also sets ckColor, and LoadSetupFiles runs it later, so at start-up its
  // value is the one that stands.
  s.ckColor = s.PrintInColor ? 1 : 0;
  s.cboCopies = QString::number(s.PrintCopies);
}

bool SavePrintColors() {
  CommitControls(Owner::PrintColors);
  if (KeptUnread(QStringLiteral("PrintColors.txt"))) return false;
  const SetupSettings& s = LiveSettings();
  return RewriteTextFile(
      kPrintColors,
      [&](TextWriter& out) {
        out.writeLine({qint64(static_cast<qint32>(s.txtBorders))});
        out.writeLine({qint64(static_cast<qint32>(s.txtData))});
        out.writeLine({s.lblFont});
        out.writeLine({s.PrintInColor});
        out.writeLine({qint64(s.PrintCopies)});
      },
      BackupCopy::Remove);
}

void LoadTaxSettings() {
  SetupSettings& s = LiveSettings();
  s.cboTaxHeading1 = QStringLiteral("Sales Tax");
  s.cboTaxHeading2 = QStringLiteral("Tax");
  s.ckApply1stTax = 0;
  s.ckApply2ndTax = 0;
  // Without a file the rates keep the tax lists' selection.
  if (!ThereToLoad(kTaxes, QStringLiteral("TaxSettings.txt"))) return;
  TextInputFile in = OpenForInput(kTaxes, TextLimits::kSettingsFile);
  if (!Loaded(in, QStringLiteral("TaxSettings.txt"))) return;
  qint32 first = 0, second = 0;
  in.input(s.cboTaxHeading1);
  in.input(s.cboTaxHeading2);
  in.input(s.cboRate1);
  in.input(s.cboRate2);
  in.input(first);
  in.input(second);
  s.ckApply1stTax = CheckValue(first);
  s.ckApply2ndTax = CheckValue(second);
  NoteDamaged(QStringLiteral("TaxSettings.txt"), in);
}

bool SaveTaxSettings() {
  // No commit step: the tax boxes are the variables the file is written from.
  if (KeptUnread(QStringLiteral("TaxSettings.txt"))) return false;
  const SetupSettings& s = LiveSettings();
  return RewriteTextFile(
      kTaxes,
      [&](TextWriter& out) {
        out.writeLine({s.cboTaxHeading1, s.cboTaxHeading2, s.cboRate1, s.cboRate2, qint64(s.ckApply1stTax),
                       qint64(s.ckApply2ndTax)});
      },
      BackupCopy::Remove);
}

void LoadLogo() {
  if (!ThereToLoad(kLogoRead, QStringLiteral("CompanyLogo.txt"))) return;
  TextInputFile in = OpenForInput(kLogoRead, TextLimits::kSettingsFile);
  if (!Loaded(in, QStringLiteral("CompanyLogo.txt"))) return;
  QString path;
  // A path that cannot be read leaves LogoPath and both pictures untouched.
  if (!in.input(path)) return;
  SetupSettings& s = LiveSettings();
  s.LogoPath = path;
  // A logo moved away (or that cannot be looked at now) leaves both pictures empty.
  if (CheckedFiles::StatusOf(path, true).kind != CheckedFiles::Kind::Plain) return;
  s.Image2 = QImage(path);
  // Image3 starts as the loaded picture; its print size lives apart, in Image3Width and
  // Image3Height.
  s.Image3 = s.Image2;
}

bool SaveLogoFile(const QString& fileName, QString* failedFile) {
  // An empty name writes nothing and counts as stored.
  if (fileName.isEmpty()) return true;
  const auto failed = [&](const QString& file) {
    if (failedFile) *failedFile = file;
    return false;
  };
  // The print size goes first, the logo's name last: should the name not
  // follow, the size is taken back, so the logo in use is always one the
  // operator was told was stored (a stop between them leaves the logo
  // stored before, at the new size).
  const QString sizeFile = QStringLiteral("LogoSettings.txt");
  const std::optional<QString> sizePath = AppFolder::Resolve(kLogoSize);
  if (!sizePath || KeptUnread(sizeFile)) return failed(sizeFile);
  // A snapshot of the size file as it was, so it can be put back; missing means there was no file.
  const CheckedFiles::WholeFile before = CheckedFiles::ReadWholeFile(*sizePath, TextLimits::kSettingsFile);
  // Neither bytes nor missing means the read failed. The file is then marked not read, so later
  // size saves are refused too, until a load reads it.
  if (!before.bytes && !before.missing) {
    NoteNotRead(sizeFile, before.tooLarge ? QStringLiteral("it is too large")
                                          : QString::fromLocal8Bit(std::strerror(before.error ? before.error : EIO)));
    return failed(sizeFile);
  }
  // This returns true without writing when there is no Image3, so in that case the size file is
  // left as it was.
  if (!SaveLogoSettings()) return failed(sizeFile);
  // The logo's name is saved once it is in its file: a copy under "/Backup"
  // that cannot be removed then is logged, not a failure.
  if (!SaveTextFile(kLogoWrite, [&](TextWriter& out) { out.writeLine({fileName}); })) {
    // The size is taken back by deleting the file when there was none before, or otherwise by
    // writing the old bytes back.
    const bool back = before.missing ? DeleteAppFile(kLogoSize) : CheckedFiles::ReplaceContents(*sizePath, *before.bytes);
    if (!back)
      ProgramLog::Line(QStringLiteral("LogoSettings.txt keeps the print size of a logo that was not stored; the logo "
                                      "stored before stays in use"));
    return failed(QStringLiteral("CompanyLogo.txt"));
  }
  LiveSettings().LogoPath = fileName;
  return true;
}

void LoadLogoSettings() {
  SetupSettings& s = LiveSettings();
  const bool there = ThereToLoad(kLogoSize, QStringLiteral("LogoSettings.txt"));
  TextInputFile in;
  if (there) in = OpenForInput(kLogoSize, TextLimits::kSettingsFile);
  if (!there || !Loaded(in, QStringLiteral("LogoSettings.txt"))) {
    s.Image3Width = 1440;
    s.Image3Height = 1440;
    // Only a file that is really missing is made with the default size.
    if (!NotRead().contains(QStringLiteral("LogoSettings.txt"))) SaveLogoSettings();
    return;
  }
  // Stored as numbers, read back as text and converted; nothing usable gives 1440.
  auto size = [&in]() -> float {
    QString text;
    if (!in.input(text)) return 1440;
    bool ok = false;
    const float v = text.trimmed().toFloat(&ok);
    if (!ok || !(v > 0) || v > 2880) return 1440;
    return v;
  };
  s.Image3Width = size();
  s.Image3Height = size();
  NoteDamaged(QStringLiteral("LogoSettings.txt"), in);
}

bool SaveLogoSettings() {
  const SetupSettings& s = LiveSettings();
  // Image3 is set by LoadLogo, which LoadSetupFiles runs just before LoadLogoSettings.
  if (s.Image3.isNull()) return true;  // nothing is written without a logo
  if (KeptUnread(QStringLiteral("LogoSettings.txt"))) return false;
  return RewriteTextFile(
      kLogoSize, [&](TextWriter& out) { out.writeLine({s.Image3Width, s.Image3Height}); }, BackupCopy::Keep);
}

void LoadDeliverySettings() {
  SetupSettings& s = LiveSettings();
  const QString zero = Money().toCurrencyText();
  // The defaults leave delete and on-day ticked and everything else unticked, so a missing file
  // gives ckDelete = ckOnDay = 1.
  qint32 color = 0, del = 1, graduated = 0, onDay = 1, populate = 0, charge = 0;
  bool plain = true, ret = false;
  QString low = zero, surcharge = zero, deliveryCharge = zero;
  if (ThereToLoad(kDelivery, QStringLiteral("DeliverySettings.txt"))) {
    TextInputFile in = OpenForInput(kDelivery, TextLimits::kSettingsFile);
    if (Loaded(in, QStringLiteral("DeliverySettings.txt"))) {
      in.input(color);
      in.input(del);
      in.input(graduated);
      in.input(onDay);
      in.input(populate);
      in.input(charge);
      in.input(plain);
      in.input(ret);
      in.input(low);
      in.input(surcharge);
      in.input(deliveryCharge);
      NoteDamaged(QStringLiteral("DeliverySettings.txt"), in);
    }
  }
  // Anything but 1 is unticked: a stored 2 or -1 gives 0.
  s.ckColor = CheckValue(color);
  s.ckDelete = CheckValue(del);
  s.ckApplyGraduated = CheckValue(graduated);
  s.ckOnDay = CheckValue(onDay);
  s.ckPopulateInvoices = CheckValue(populate);
  s.ckDeliveryCharge = CheckValue(charge);
  // Two option buttons of one group: exactly one is set.
  s.optReturn = ret;
  s.optPlain = !ret;
  s.txtGradulated[0] = low;
  s.txtGradulated[1] = surcharge;
  // Only the delivery charge is normalised through Money; the two graduated amounts stay as read.
  s.txtDeliveryCharge = CurrencyTextOf(deliveryCharge);
  Reloaded();
}

bool SaveAppSettings() {
  CommitControls(Owner::DeliverySettings);
  if (KeptUnread(QStringLiteral("DeliverySettings.txt"))) return false;
  const SetupSettings& s = LiveSettings();
  const bool ok = RewriteTextFile(
      kDelivery,
      [&](TextWriter& out) {
        out.writeLine({qint64(s.ckColor), qint64(s.ckDelete), qint64(s.ckApplyGraduated), qint64(s.ckOnDay),
                       qint64(s.ckPopulateInvoices), qint64(s.ckDeliveryCharge), s.optPlain, s.optReturn,
                       s.txtGradulated[0], s.txtGradulated[1], CurrencyTextOf(s.txtDeliveryCharge)});
      },
      BackupCopy::Remove);
  // Reading the file back shows the normalised values and fires the reload hook.
  if (ok) LoadDeliverySettings();  // a failed save keeps the edits that were not saved
  return ok;
}

void SelectWorkWeek(int code) {
  SetupSettings& s = LiveSettings();
  // An unknown code such as 6 becomes 5, so exactly one option button ends up set.
  if (!M::IsWorkWeekCode(code)) code = 5;
  s.optMF = code == 5;
  s.optMS = code == 61;
  s.optSF = code == 62;
  s.optSS = code == 7;
  M::WorkDays = static_cast<qint16>(code);
}

void LoadWorkDays() {
  qint16 code = 5;
  if (ThereToLoad(kWorkDays, QStringLiteral("WorkDays.txt"))) {
    TextInputFile in = OpenForInput(kWorkDays, TextLimits::kSettingsFile);
    if (Loaded(in, QStringLiteral("WorkDays.txt"))) {
      in.input(code);
      NoteDamaged(QStringLiteral("WorkDays.txt"), in);
    }
  }
  SelectWorkWeek(code);
}

bool SaveWorkDay() {
  CommitControls(Owner::WorkDays);
  if (KeptUnread(QStringLiteral("WorkDays.txt"))) return false;
  return RewriteTextFile(
      kWorkDays, [](TextWriter& out) { out.writeLine({qint64(M::WorkDays)}); }, BackupCopy::Remove);
}

void LoadPhoneSettings() {
  // Runs on every load, before the file is read.
  OmbrelDeliveryMasterModule::DetectModemPort();
  SetupSettings& s = LiveSettings();
  const bool there = ThereToLoad(kPhone, QStringLiteral("Phone.txt"));
  TextInputFile in;
  if (there) in = OpenForInput(kPhone, TextLimits::kSettingsFile);
  if (there && Loaded(in, QStringLiteral("Phone.txt"))) {
    in.input(s.PhoneDaisyChained);
    in.input(s.ModemPort);
    NoteDamaged(QStringLiteral("Phone.txt"), in);
    s.ckPhone = s.PhoneDaisyChained ? 1 : 0;
  } else {
    // Without a readable file, PhoneDaisyChained and its box are off, and ModemPort keeps its
    // current value.
    s.ckPhone = 0;
    s.PhoneDaisyChained = false;
  }
  // Saved straight after loading; for a file that could not be read, KeptUnread stops the defaults
  // from overwriting it.
  SavePhoneSettings();
}

bool SavePhoneSettings() {
  CommitControls(Owner::Phone);
  if (KeptUnread(QStringLiteral("Phone.txt"))) return false;
  const SetupSettings& s = LiveSettings();
  return RewriteTextFile(
      kPhone,
      [&](TextWriter& out) {
        out.writeLine({s.PhoneDaisyChained});
        out.writeLine({qint64(s.ModemPort)});
      },
      BackupCopy::Remove);
}

void LoadSetupFiles() {
  // The order matters: delivery settings after print colours decides ckColor, and the logo before
  // its settings lets a missing size file be written.
  LoadBusinessData();
  LoadPhoneSettings();
  LoadPrompts();
  LoadPrintColors();
  LoadTaxSettings();
  LoadLogo();
  LoadLogoSettings();
  LoadDeliverySettings();
  LoadWorkDays();
}

void SetReloadedHook(std::function<void()> hook) { reloaded = std::move(hook); }

// Reflects only the most recent load of that file; a file never loaded reads as false.
bool NotReadWhenLoaded(const QString& file) { return NotRead().contains(file); }

}  // namespace SetupFiles

namespace LogoSize {

float Narrower(float width) {
  // 400 gives 360, 380 is clamped to 360, and 360 or less wraps to 1800.
  if (width <= kSmallest) return kLargest;
  return std::max(width - kStep, kSmallest);
}

float Wider(float width) {
  // 1750 gives 1800, 1780 is clamped to 1800, and 1800 or more wraps to 360.
  if (width >= kLargest) return kSmallest;
  return std::min(width + kStep, kLargest);
}

float Lower(float height) {
  if (height <= kSmallest) return kLargest;
  // There is no clamp here: 380 gives 330, one step below the smallest.
  return height - kStep;
}

float Taller(float height) {
  if (height >= kLargest) return kSmallest;
  // There is no clamp here: 1780 gives 1830, one step above the largest.
  return height + kStep;
}

}  // namespace LogoSize
