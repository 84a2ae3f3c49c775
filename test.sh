#!/usr/bin/env bash
# Builds OmbrelDeliveryScheduler and its tests (installing what is missing)
# and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
./scripts/check_rooms.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
