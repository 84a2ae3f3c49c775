#include "masterdata/CustomerRecords.h"

#include "core/entry/VerifyDataRoutines.h"
#include "core/settings/SetupSettings.h"

#include <QLocale>

namespace CustomerRecords {

// AcctNo takes its width from kAcctNoWidth, so code that sizes the account number by that constant
// stays in step with the file; the other widths match the field comments of CustomerRecord.
const RecordLayout<CustomerRecord>& CustomerLayout() {
  using R = CustomerRecord;
  static const RecordLayout<R> layout = RecordLayout<R>()
                                            .text(&R::AcctNo, kAcctNoWidth)
                                            .text(&R::AcctName, 45)
                                            .text(&R::Address1, 35)
                                            .text(&R::Address2, 25)
                                            .text(&R::City, 25)
                                            .text(&R::ServiceCity, 20)
                                            .text(&R::State, 2)
                                            .text(&R::Zip, 10)
                                            .text(&R::Address4, 25)
                                            .text(&R::Phone, 13)
                                            .text(&R::Cell, 13)
                                            .text(&R::Email, 30)
                                            .text(&R::Title, 10)
                                            .text(&R::FirstName, 15)
                                            .text(&R::MiddleInitial, 1)
                                            .text(&R::LastName, 25)
                                            .text(&R::AcctType, 10)
                                            .int16(&R::NewFlag)
                                            .int16(&R::Spare);
  return layout;
}

// Built once like the customer layout; the text widths here match the field comments of
// ContractRecord.
const RecordLayout<ContractRecord>& ContractLayout() {
  using R = ContractRecord;
  static const RecordLayout<R> layout = RecordLayout<R>()
                                            .text(&R::F1, 35)
                                            .text(&R::F2, 15)
                                            .currency(&R::F3)
                                            .text(&R::F4, 9)
                                            .text(&R::F5, 40)
                                            .date(&R::F6)
                                            .date(&R::F7)
                                            .int16(&R::F8)
                                            .int16(&R::F9)
                                            .int16(&R::F10)
                                            .text(&R::F11, 20)
                                            .text(&R::F12, 20)
                                            .text(&R::F13, 30)
                                            .text(&R::F14, 35)
                                            .text(&R::F15, 25)
                                            .text(&R::F16, 20)
                                            .text(&R::F17, 2)
                                            .text(&R::F18, 10)
                                            .text(&R::F19, 13)
                                            .text(&R::F20, 30)
                                            .int16(&R::F21)
                                            .text(&R::F22, 50);
  return layout;
}

// Built once; the widths match CycleRecord's field comments.
const RecordLayout<CycleRecord>& CycleLayout() {
  using R = CycleRecord;
  static const RecordLayout<R> layout = RecordLayout<R>()
                                            .text(&R::F1, 35)
                                            .currency(&R::F2)
                                            .int16(&R::F3)
                                            .text(&R::F4, 20)
                                            .int16(&R::F5)
                                            .int16(&R::F6);
  return layout;
}

// Fills a default-constructed record, carries F14 over from the old one, then assigns the whole
// record, so every field not named below goes back to its default (zero or empty).
void ResetContractCycleRecords(ContractRecord& contract, CycleRecord& cycle, const QDate& today) {
  ContractRecord fresh;
  fresh.F1 = QStringLiteral("None Selected");
  fresh.F2 = QStringLiteral("None");
  fresh.F3 = Money();
  // dayOfWeek gives 1 for Monday to 7 for Sunday, which dayName takes directly; left(9) fits the
  // name to the field's nine characters, so "Wednesday" stays whole while a longer locale name is
  // cut.
  fresh.F4 = QLocale().dayName(today.dayOfWeek(), QLocale::LongFormat).left(9);
  fresh.F5 = QStringLiteral("None Selected");
  fresh.F6 = today;
  fresh.F7 = today;
  fresh.F9 = -1;
  fresh.F11 = QStringLiteral("None");
  fresh.F14 = contract.F14;
  contract = fresh;

  // The cycle record is reset from a fresh default the same way, but keeps none of its old fields.
  cycle = CycleRecord{};
  cycle.F1 = QStringLiteral("None");
  cycle.F6 = -1;
}

// Removes every double quote wherever it stands and touches nothing else; the text is not trimmed
// here.
QString WithoutQuotes(const QString& text) {
  QString out = text;
  out.remove(u'"');
  return out;
}

void BoxesToRecord(const CustomerBoxes& b, bool usaStyle, CustomerRecord& r) {
  // Quotes are removed before trimming, so a box holding blanks around a quoted word comes out as
  // the bare word.
  auto clean = [](const QString& s) { return WithoutQuotes(s).trimmed(); };
  r.AcctNo = b.acctNo.trimmed();
  r.AcctName = clean(b.name);
  r.Address1 = clean(b.address1);
  r.Address2 = clean(b.address2);
  // ServiceCity always takes the city combo's text, whichever address style is set.
  r.ServiceCity = clean(b.city);
  r.Zip = WithoutQuotes(b.zip);  // as typed, leading blanks included
  r.Phone = b.phone.trimmed();
  r.Email = b.email.trimmed();
  r.FirstName = clean(b.firstName);
  r.MiddleInitial.clear();
  r.LastName = clean(b.lastName);
  r.Cell = b.cell.trimmed();
  r.Title = clean(b.title);
  r.AcctType = b.acctType.trimmed();
  if (usaStyle) {
    r.City = clean(b.city);
    r.State = clean(b.state);
    r.Address4 = clean(b.zip);
  } else {
    r.City = clean(b.add3);
    r.State.clear();
    r.Address4 = clean(b.add4);
  }
}

QString CurrentCustomerName(const CustomerRecord& r, const QString& acctType) {
  // Only the exact text "Business" picks the business name; any other value, an empty one
  // included, builds the person's name.
  if (acctType == QLatin1String("Business")) return r.AcctName.trimmed();
  return VerifyDataRoutines::BuildFullName(r.Title, r.FirstName, r.MiddleInitial, r.LastName);
}

CustomerBoxes RecordToBoxes(const CustomerRecord& r) {
  CustomerBoxes b;
  // The stored type is trimmed before comparing, so trailing blanks from the fixed-width field do
  // not turn a business into an individual.
  const bool business = r.AcctType.trimmed() == QLatin1String("Business");
  b.acctType = business ? QStringLiteral("Business") : QStringLiteral("Individual");
  b.acctNo = r.AcctNo.trimmed();
  b.name = CurrentCustomerName(r, b.acctType);
  // A business whose stored name is empty is shown under the person's name built from the same
  // fields.
  if (b.name.isEmpty())
    b.name = VerifyDataRoutines::BuildFullName(r.Title, r.FirstName, r.MiddleInitial, r.LastName);
  b.address1 = r.Address1.trimmed();
  b.address2 = r.Address2.trimmed();
  b.city = r.City.trimmed();
  // city and add3 both get City, so the value is there whichever address style the window shows.
  b.add3 = r.City.trimmed();
  b.state = r.State.trimmed();
  // A blank Zip falls back to Address4: with Zip empty and Address4 "12345", the zip box shows
  // 12345.
  b.zip = r.Zip.trimmed().isEmpty() ? r.Address4.trimmed() : r.Zip.trimmed();
  b.add4 = r.Address4.trimmed();
  b.phone = r.Phone.trimmed();
  b.email = r.Email.trimmed();
  b.firstName = r.FirstName.trimmed();
  b.middle.clear();
  b.lastName = r.LastName.trimmed();
  b.cell = r.Cell.trimmed();
  b.title = r.Title.trimmed();
  return b;
}

QString AccountListEntry(const CustomerRecord& r) {
  if (r.AcctType.trimmed() == QLatin1String("Business")) return r.AcctName.trimmed();
  // Both names are trimmed before joining; an individual with both names empty gives the entry ",
  // ".
  return r.LastName.trimmed() + QStringLiteral(", ") + r.FirstName.trimmed();
}

}  // namespace CustomerRecords

namespace CustomerRecords {
// The settings are read on every call and nothing is cached, so a change of the set-up shows in
// the next address.
bool USAStyle() { return LiveSettings().cmdAddress == QLatin1String("USA Style Address"); }
}  // namespace CustomerRecords
