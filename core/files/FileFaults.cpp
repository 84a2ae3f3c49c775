#include "core/files/FileFaults.h"

namespace {
int failAt = 0;
int count = 0;
bool tripped = false;
}  // namespace

namespace FileFaults {

void FailOperation(int k) {
  failAt = k;
  count = 0;
  tripped = false;
}

void Off() { FailOperation(0); }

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
