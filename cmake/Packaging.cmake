# What a user installs, and the packages that carry it (cpack):
#  - on Linux, the program on the PATH with its desktop entry, its icon in
#    the hicolor theme, its AppStream metadata and its manual page, packed
#    into a Debian package;
#  - on Windows, the executable and a short read-me, packed into a zip that
#    also takes the 64-bit build's executable when RULER_PACKAGE_WITH names
#    that build's directory; with it, the same files in an installer
#    (packaging/windows/ruler.wxs, target msi).
# The program's own install rule is in app/CMakeLists.txt.
if(RULER_ONLY)
  return()
endif()

set(RULER_PACKAGE ruler-strip)
set(RULER_APP_ID org.rulerstrip.RulerStrip)
set(RULER_DISPLAY_NAME "Ruler strip")
set(RULER_SUMMARY "Pan along a long ruler strip")
set(RULER_MAINTAINER "Ruler strip developers <maintainers@rulerstrip.org>")
# The version users see: three numbers, the version resource's first three.
set(RULER_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(resources ${PROJECT_SOURCE_DIR}/app/resources)
set(staged ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${staged})

set(CPACK_PACKAGE_NAME ${RULER_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Ruler strip developers")
set(CPACK_PACKAGE_VERSION ${RULER_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${RULER_SUMMARY})
set(CPACK_PACKAGE_CONTACT ${RULER_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
# Directories made by the install are 0755 whatever the umask of the
# person building.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

# Gzip as Debian wants it: best compression and no name or time stamp in
# the header, so that the same text always gives the same file.
function(ruler_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()

if(WIN32)
  # The read-me in Windows line endings, for whatever editor opens it.
  configure_file(${packaging}/windows/README.txt ${staged}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${staged}/README.txt DESTINATION .)

  set(RULER_PACKAGE_WITH "" CACHE PATH
    "Another Windows build directory whose install also goes into this build's zip")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${RULER_PACKAGE}-${RULER_VERSION}-windows)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/")
  if(RULER_PACKAGE_WITH)
    list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${RULER_PACKAGE_WITH};${PROJECT_NAME};ALL;/")

    # The installer (target msi): the zip's files, installed stripped into a
    # folder of their own and packed by wixl as one Intel (32-bit) package.
    # Every Windows installs that, and a per-user install touches nothing
    # that 64-bit Windows keeps apart for 64-bit packages (Program Files,
    # the machine's registry), so a second, x64 package would add nothing.
    find_program(WIXL wixl)
    set(RULER_MSI_UPGRADE_CODE DCCAA655-8D46-470B-86E4-A88CA2A43890)
    string(UUID RULER_MSI_PRODUCT_CODE NAMESPACE ${RULER_MSI_UPGRADE_CODE}
      NAME ${PROJECT_VERSION} TYPE SHA1 UPPER)
    # wixl looks for the files a package names beside its source only.
    set(stage ${staged}/msi)
    set(RULER_MSI_STAGE msi)
    file(RELATIVE_PATH RULER_MSI_ICON ${staged} ${PROJECT_BINARY_DIR}/app/ruler.ico)
    set(RULER_MSI_KEY "Software\\${CPACK_PACKAGE_VENDOR}\\${RULER_DISPLAY_NAME}")
    configure_file(${packaging}/windows/ruler.wxs ${staged}/ruler.wxs @ONLY)
    set(msi ${CPACK_PACKAGE_DIRECTORY}/${RULER_PACKAGE}-${RULER_VERSION}-windows.msi)
    add_custom_target(msi
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
      COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${stage} --strip
      COMMAND ${CMAKE_COMMAND} --install ${RULER_PACKAGE_WITH} --prefix ${stage} --strip
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CPACK_PACKAGE_DIRECTORY}
      COMMAND ${WIXL} --arch x86 --output ${msi} ${staged}/ruler.wxs
      COMMENT "Packing the installer ${msi}"
      VERBATIM)
    add_dependencies(msi ruler)
  endif()
else()
  include(GNUInstallDirs)

  configure_file(${resources}/ruler.desktop.in ${staged}/${RULER_APP_ID}.desktop @ONLY)
  configure_file(${resources}/ruler.metainfo.xml.in ${staged}/${RULER_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${staged}/${RULER_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${staged}/${RULER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size ${RULER_ICON_SIZES})
    install(FILES ${RULER_ICON_DIR}/ruler-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${RULER_APP_ID}.png)
  endforeach()

  ruler_gzip(${resources}/ruler.1 ${staged}/ruler.1.gz)
  ruler_gzip(${packaging}/debian/changelog ${staged}/changelog.gz)
  add_custom_target(packaging_files ALL DEPENDS ${staged}/ruler.1.gz ${staged}/changelog.gz)
  install(FILES ${staged}/ruler.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${staged}/changelog.gz ${packaging}/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${RULER_PACKAGE})

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Below the summary line, which cpack puts first.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A window showing a ruler strip 36000 pixels long, about a thousand
pixels of it at a time, with a tick every 10 pixels and a number every
50. Drag the strip sideways with the left mouse button, or use the
scroll bar under it, to move along it.")
  # The libraries the program links come from dpkg-shlibdeps. Qt loads its
  # X11 platform plugin at run time, which no tool can see in the binary,
  # and without it the program cannot open a window.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  # Qt's Wayland platform, so that on a Wayland session the program runs
  # natively, at the output's scale; without it Qt goes through XWayland.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # cpack takes the build machine's architecture; a cross build names the
  # target's, which dpkg-shlibdeps then looks up the libraries for.
  if(CMAKE_CROSSCOMPILING)
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
    else()
      message(FATAL_ERROR "no Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
    endif()
  endif()
endif()

include(CPack)
