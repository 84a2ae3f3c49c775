#pragma once

#include "masterdata/CustomerRecords.h"

#include <vector>

// The customer list report: every record of the customer file as an address
// block, three blocks to a row on landscape pages, under "Account
// Information" with the letterhead and the date. The records are read into
// records of the report's own; the customer window's record is untouched.
namespace CustomerListReport {

// What the customer list's Print button does: asks "Click Yes to print a
// Customer Report" (title "Customer Report"; No ends it), offers the printer
// dialog ("The Customer List will not be Printed" when it is cancelled) and
// prints the report in the address style of the set-up.
void PrintCustomers();

void PrintCustomerReport(const std::vector<CustomerRecord>& customers, bool usaStyle);
void PrintCustomerReportHeader();
void PrintCustomerReportBody(const std::vector<CustomerRecord>& customers, bool usaStyle);
// One record's block in column 1 to 3, its top at y twips.
void PrintCustomerEntry(int column, double y, const CustomerRecord& customer, bool usaStyle);

}  // namespace CustomerListReport
