# shellcheck shell=bash
# Sourced, not run: the program's version, one way for every script.
#
#   project_version
#       Prints MAJOR.MINOR.PATCH of the version CMakeLists.txt's project()
#       gives (1.0.0 of 1.0.0.0), the one the packages are named by; status
#       1, saying so, when it names none.

project_version() {
  local version
  version=$(sed -nE 's/^project\([A-Za-z]+ VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' \
    "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt")
  [[ -n $version ]] || { echo "$0: CMakeLists.txt's project() gives no version" >&2; return 1; }
  echo "$version"
}
