# Packages made by CPack from the installed files (cmake/install.cmake):
#   cpack -G DEB       (from the build folder, on Debian and its derivatives)
#   cpack              (from build-win/: the Windows installer and a portable .zip)
set(CPACK_PACKAGE_NAME pqv120)
set(CPACK_PACKAGE_VENDOR "Orvantis")
set(CPACK_PACKAGE_CONTACT "Orvantis <packages@orvantis.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "transfer points between a total station and the PC")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PQV120_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(UNIX AND NOT APPLE)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # pqv120-cli's completion is fuller with it, and works plainly without it.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS bash-completion)
  # CPack writes it into the control file with Debian's indentation.
  set(CPACK_PACKAGE_DESCRIPTION
"PQV120 (岚曜全站仪传输软件) downloads the points and observations stored in a
TQX100, TQX200/250 or PQV900 total station over a serial port, converts them
into ORTIQ coordinate lines, keeps them as text files byte for byte, and
uploads coordinates, point codes, feature codes and road alignment data back
to the instrument. pqv120-cli does the same from the command line, and
pqv120-sim plays an instrument on a pseudo-terminal.

The serial devices belong to the group dialout: add the surveyor's user to
it (sudo usermod -aG dialout USER, then log in again) to use the instrument's
serial port.")

  # Debian's own documentation files: the copyright and the compressed changelog.
  set(deb_doc ${CMAKE_BINARY_DIR}/packaging/debian)
  add_custom_command(OUTPUT ${deb_doc}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${deb_doc}
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/debian/changelog > ${deb_doc}/changelog.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog
    VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${deb_doc}/changelog.gz)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${deb_doc}/changelog.gz
          DESTINATION ${PQV120_DOCDIR})
endif()

if(WIN32)
  # Each program's icon and version information, as Explorer shows them.
  function(pqv120_windows_resources target description)
    set(PQV120_RC_NAME ${target})
    set(PQV120_RC_DESCRIPTION ${description})
    set(PQV120_ICON ${CMAKE_SOURCE_DIR}/packaging/icons/pqv120.ico)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/program.rc.in
                   ${CMAKE_BINARY_DIR}/packaging/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/packaging/${target}.rc)
  endfunction()
  pqv120_windows_resources(pqv120-cli "PQV120 transfers and conversions from the command line")
  pqv120_windows_resources(pqv120-gis "PQV120 CAD and GIS export and import, run by pqv120-cli")
  if(TARGET pqv120)
    pqv120_windows_resources(pqv120 "PQV120 total station transfer")
  endif()

  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY PQV120)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY PQV120)
  # The Start-menu folder and the program's shortcut, under its Chinese name.
  set(CPACK_PACKAGE_EXECUTABLES pqv120 ${PQV120_DISPLAY_NAME})
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY ${PQV120_BINDIR})
  set(CPACK_NSIS_DISPLAY_NAME ${PQV120_DISPLAY_NAME})
  set(CPACK_NSIS_PACKAGE_NAME ${PQV120_DISPLAY_NAME})
  set(CPACK_NSIS_INSTALLED_ICON_NAME pqv120.exe)
  set(CPACK_NSIS_MUI_ICON ${CMAKE_SOURCE_DIR}/packaging/icons/pqv120.ico)
  set(CPACK_NSIS_MUI_UNIICON ${CMAKE_SOURCE_DIR}/packaging/icons/pqv120.ico)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
  # A 64-bit Unicode installer: the Chinese names do not depend on the PC's code
  # page, and it runs where the programs run (also under a wine without 32-bit).
  # The wizard speaks the PC's display language (Chinese on a Chinese Windows,
  # English elsewhere); its last page offers to start the program, checked.
  set(pqv120_run_text "运行 ${PQV120_DISPLAY_NAME}")
  # No line of the installer maker's at the foot of the wizard (CPack's own
  # setting of it trims the text, which makensis allows on Windows only).
  set(CPACK_NSIS_DEFINES "Target amd64-unicode
  BrandingText \" \"
  !define MUI_FINISHPAGE_RUN_TEXT \"${pqv120_run_text}\"")
  set(CPACK_NSIS_MUI_FINISHPAGE_RUN pqv120.exe)
  # The uninstaller's shortcut under its Chinese name too: the one the generator
  # always makes is renamed, and removed again by the uninstaller.
  set(pqv120_uninstall_link "卸载 ${PQV120_DISPLAY_NAME}.lnk")
  set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  IfFileExists \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall.lnk\" 0 +3
    Delete \"$SMPROGRAMS\\$STARTMENU_FOLDER\\${pqv120_uninstall_link}\"
    Rename \"$SMPROGRAMS\\$STARTMENU_FOLDER\\Uninstall.lnk\" \"$SMPROGRAMS\\$STARTMENU_FOLDER\\${pqv120_uninstall_link}\"")
  set(CPACK_NSIS_DELETE_ICONS_EXTRA "
  Delete \"$SMPROGRAMS\\$MUI_TEMP\\${pqv120_uninstall_link}\"")
  # The licence page's text control shows lines that end in CR LF.
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE pqv120_licence)
  string(REPLACE "\n" "\r\n" pqv120_licence "${pqv120_licence}")
  file(WRITE ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt "${pqv120_licence}")
  set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_BINARY_DIR}/packaging/LICENSE.txt)
endif()

# The values above reach the installer's script as they are written here.
set(CPACK_VERBATIM_VARIABLES YES)
include(CPack)
