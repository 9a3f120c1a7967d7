# Linux on 64-bit ARM (Debian's arm64: Raspberry Pi OS, ARM64 Debian),
# cross-built on amd64 Debian with crossbuild-essential-arm64 and the arm64
# Qt of Debian's multiarch archive (tools/deps arm64). The target's
# libraries and headers sit beside the build machine's, in their
# aarch64-linux-gnu directories; Qt's code generators (moc, rcc) are the
# build machine's own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Where find_package and find_library look: /usr/lib/aarch64-linux-gnu, and
# never the build machine's /usr/lib/x86_64-linux-gnu.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# pkg-config reads the target's .pc files only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# A cross-built Qt takes its tools from a Qt for the build machine.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
  OUTPUT_VARIABLE build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${build_multiarch}/cmake)

# What the build runs of its own programs (the icon's pixels), and the
# tests, run under user-mode emulation.
find_program(RULER_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RULER_QEMU_AARCH64})
