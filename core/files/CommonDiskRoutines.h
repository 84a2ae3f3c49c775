#pragma once

#include "core/files/AppFiles.h"

// Openers of the three parallel customer files.
namespace CommonDiskRoutines {

inline constexpr int kCustomerRecordLength = 328;
inline constexpr int kContractRecordLength = 386;
inline constexpr int kCycleRecordLength = 69;

RandomFile OpenCustomerFile();  // "/CustomerData.txt"
RandomFile OpenContractFile();  // "/ContractInfo.txt"
RandomFile OpenCycleFile();     // "/CycleInfo.txt"

}  // namespace CommonDiskRoutines
