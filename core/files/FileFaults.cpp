#include "core/files/FileFaults.h"

#include <climits>

namespace {
int failAt = 0;
int count = 0;
bool tripped = false;
int batchStop = INT_MIN;
}  // namespace

namespace FileFaults {

void FailOperation(int k) {
  failAt = k;
  count = 0;
  tripped = false;
}

void Off() {
  FailOperation(0);
  batchStop = INT_MIN;
}

void StopBatchAfterRenames(int k) { batchStop = k; }

int BatchStop() { return batchStop; }

int Operations() { return count; }

bool Tripped() { return tripped; }

bool Allow() {
  if (failAt <= 0) return true;
  ++count;
  if (count != failAt) return true;
  tripped = true;
  return false;
}

}  // namespace FileFaults
