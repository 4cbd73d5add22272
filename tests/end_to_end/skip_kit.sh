# The one rule for a test that needs what this machine lacks: it is skipped
# (status 77, which ctest counts as skipped), naming the tool and the Debian
# package that brings it. CI installs everything and sets
# MERIDUN_SKIP_IS_FAILURE=1, so that there a skip is a failure.

# Ends the test as skipped, or failed under MERIDUN_SKIP_IS_FAILURE=1: what
# is missing or cannot start, then the Debian package(s) that bring it.
skip_test() {
  if [ "${MERIDUN_SKIP_IS_FAILURE:-}" = 1 ]; then
    echo "FAIL: $1 (Debian package $2); MERIDUN_SKIP_IS_FAILURE=1 allows no skip"
    exit 1
  fi
  echo "SKIP: $1 (Debian package $2)"
  exit 77
}

# Skips the test unless the tool is on the PATH.
require_tool() {
  command -v "$1" >/dev/null || skip_test "needs $1" "$2"
}
