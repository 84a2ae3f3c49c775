#pragma once

#include "core/files/AppFiles.h"

#include <QStringList>

// The data folder tree and the customer file that decides its per-customer
// folders.
namespace ProgramUniqueRoutines {

// "\CustomerData.txt", record length 328.
RandomFile OpenCustomerDataFile();

// Creates the data folder tree where it is missing: the year folder, the
// backup mirror, the ledgers, the templates, one auxiliary-data folder
// "/AuxFiles/AcctNo n" per customer record n, and the delivery folders.
// Returns the folders that could not be created (none when all went well).
QStringList CreateDataFolders();

// The four delivery folders.
QStringList CreateDeliveryFolders();

}  // namespace ProgramUniqueRoutines
