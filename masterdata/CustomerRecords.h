#pragma once

#include "core/files/RecordCodec.h"
#include "core/values/Money.h"

#include <QDate>
#include <QString>

// The three parallel customer files: record n of each belongs to customer n.

// One record of "/CustomerData.txt", 328 bytes.
struct CustomerRecord {
  QString AcctNo;         // 20
  QString AcctName;       // 45
  QString Address1;       // 35
  QString Address2;       // 25
  QString City;           // 25: the city, or address line 3 in international style
  QString ServiceCity;    // 20
  QString State;          // 2
  QString Zip;            // 10, kept as typed
  QString Address4;       // 25: the zip again, or address line 4
  QString Phone;          // 13
  QString Cell;           // 13
  QString Email;          // 30
  QString Title;          // 10
  QString FirstName;      // 15
  QString MiddleInitial;  // 1, always stored empty
  QString LastName;       // 25
  QString AcctType;       // 10: "Individual" or "Business"
  qint16 NewFlag = 0;
  qint16 Spare = 0;
};

// One record of "/ContractInfo.txt", 386 bytes; written with defaults and
// copied, never read for its values.
struct ContractRecord {
  QString F1;   // 35
  QString F2;   // 15
  Money F3;
  QString F4;   // 9: today's weekday name
  QString F5;   // 40
  QDate F6, F7;
  qint16 F8 = 0, F9 = 0, F10 = 0;
  QString F11;  // 20
  QString F12;  // 20
  QString F13;  // 30
  QString F14;  // 35: keeps its value on a reset
  QString F15;  // 25
  QString F16;  // 20
  QString F17;  // 2
  QString F18;  // 10
  QString F19;  // 13
  QString F20;  // 30
  qint16 F21 = 0;
  QString F22;  // 50
};

// One record of "/CycleInfo.txt", 69 bytes.
struct CycleRecord {
  QString F1;  // 35
  Money F2;
  qint16 F3 = 0;
  QString F4;  // 20
  qint16 F5 = 0;
  qint16 F6 = 0;
};

namespace CustomerRecords {

const RecordLayout<CustomerRecord>& CustomerLayout();
const RecordLayout<ContractRecord>& ContractLayout();
const RecordLayout<CycleRecord>& CycleLayout();

inline constexpr int kAcctNoWidth = 20;

// Sets every field of the contract and cycle records to its default (field 14
// of the contract record keeps its value). Field 4 is the locale's full name
// of today's weekday.
void ResetContractCycleRecords(ContractRecord& contract, CycleRecord& cycle, const QDate& today);

// The entry boxes of the customer window, as text.
struct CustomerBoxes {
  QString acctNo;     // txtCustomer(0)
  QString name;       // txtCustomer(1): business name, or the shown name of an individual
  QString address1;   // txtCustomer(2)
  QString address2;   // txtCustomer(3)
  QString zip;        // txtCustomer(5)
  QString phone;      // txtCustomer(6)
  QString email;      // txtCustomer(7)
  QString firstName;  // txtCustomer(8)
  QString middle;     // txtCustomer(9)
  QString lastName;   // txtCustomer(10)
  QString cell;       // txtCustomer(11)
  QString title;      // cboTitle
  QString city;       // cboCity
  QString state;      // cboStates
  QString add3;       // txtAdd3
  QString add4;       // txtAdd4
  QString acctType;   // caption of lbLType
};

// The double quote would break the comma-separated files that carry names
// and addresses on; it is taken out of them when a customer is saved.
QString WithoutQuotes(const QString& text);

// Fills the record's fields from the boxes as a save does; NewFlag and Spare
// are left as the record holds them. Widths are cut when the record is encoded.
void BoxesToRecord(const CustomerBoxes& boxes, bool usaStyle, CustomerRecord& record);

// The name shown for a record of the given account type: the business name,
// or the person's full name.
QString CurrentCustomerName(const CustomerRecord& record, const QString& acctType);

// The boxes as a record is shown. The account type is "Business" or
// "Individual" (any other stored type shows as an individual).
CustomerBoxes RecordToBoxes(const CustomerRecord& record);

// The entry of the account list for a record: the business name, or
// "last, first".
QString AccountListEntry(const CustomerRecord& record);

}  // namespace CustomerRecords

namespace CustomerRecords {
// The address style of the business and its customers: USA style (city,
// state, zip) when the set-up's address button reads "USA Style Address",
// international (address lines 3 and 4) otherwise. Read live by every
// customer address.
bool USAStyle();
}  // namespace CustomerRecords
