#!/usr/bin/env bash
# Install what the build needs on a Debian machine (as root), when it is missing.
set -euo pipefail
need=()
for p in cmake g++ make libgtest-dev liblapack-dev libblas-dev; do
  dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}"
fi
