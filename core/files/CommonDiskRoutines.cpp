/*
 * Opens each of the three customer files by its name in the data folder with its fixed record
 * length: the customer file through OpenRandomFile, the contract and cycle files through
 * OpenSecondRandomFile.
 */
#include "core/files/CommonDiskRoutines.h"

#include "core/files/BasicDiskRoutines.h"

namespace CommonDiskRoutines {

RandomFile OpenCustomerFile() {
  return BasicDiskRoutines::OpenRandomFile(QStringLiteral("/CustomerData.txt"), kCustomerRecordLength);
}

RandomFile OpenContractFile() {
  return BasicDiskRoutines::OpenSecondRandomFile(QStringLiteral("/ContractInfo.txt"), kContractRecordLength);
}

RandomFile OpenCycleFile() {
  return BasicDiskRoutines::OpenSecondRandomFile(QStringLiteral("/CycleInfo.txt"), kCycleRecordLength);
}

}  // namespace CommonDiskRoutines
