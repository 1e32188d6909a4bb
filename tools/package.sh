#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package build-package/zkv-contest_VERSION_ARCH.deb: the
# programs built with Debian's hardening flags, stripped, with the manual
# pages and documents of the install rules; the libraries they need are
# found by dpkg-shlibdeps. The version is the project's (CMakeLists.txt).
# Only what the build of the package needs is installed for it; the tests
# keep their own list (tools/install-packages.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-package"
"$top/tools/install-packages.sh" --package

# Debian's compiler and linker flags, with every hardening feature.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

rm -rf "$build"
echo "== configuring in $build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF -DDEBIAN_PACKAGE=ON \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
echo "== building"
cmake --build "$build" -j"$(nproc)"
echo "== packaging"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/zkv-contest_*.deb)
echo "$deb"
