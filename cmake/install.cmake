# What `cmake --install` puts under the prefix: the programs, and on freedesktop
# systems the desktop entry, icons, metainfo, manual pages and bash completion;
# the examples and the licence with the documentation.
include(GNUInstallDirs)
set(PQV120_DISPLAY_NAME "岚曜全站仪传输软件")
if(WIN32)
  # One folder, as Windows programs are laid out: the programs at its top.
  set(PQV120_BINDIR .)
  set(PQV120_DOCDIR .)
else()
  set(PQV120_BINDIR ${CMAKE_INSTALL_BINDIR})
  # Named after the package, as Debian wants it.
  set(PQV120_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/pqv120)
endif()

set(PQV120_HOMEPAGE "https://www.orvantis.com/pqv120" CACHE STRING
    "The program's home page, named in the metainfo")

# pqv120-gis beside pqv120-cli, which runs it for export and import.
install(TARGETS pqv120-cli pqv120-gis RUNTIME DESTINATION ${PQV120_BINDIR})
if(TARGET pqv120)
  install(TARGETS pqv120 RUNTIME DESTINATION ${PQV120_BINDIR})
endif()
if(TARGET pqv120-sim)
  install(TARGETS pqv120-sim RUNTIME DESTINATION ${PQV120_BINDIR})
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${PQV120_DOCDIR}/examples
        PATTERN ".gitattributes" EXCLUDE)
# The default code table, to copy and mark one's own codes in (the programs
# hold it built in).
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
        ${CMAKE_SOURCE_DIR}/resources/code-table.csv
        DESTINATION ${PQV120_DOCDIR})

if(UNIX AND NOT APPLE)
  set(packaging ${CMAKE_SOURCE_DIR}/packaging)
  install(FILES ${packaging}/com.orvantis.pqv120.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${packaging}/com.orvantis.pqv120.metainfo.xml.in
                 ${CMAKE_BINARY_DIR}/packaging/com.orvantis.pqv120.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/com.orvantis.pqv120.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${packaging}/icons/${size}x${size}/pqv120.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${packaging}/icons/pqv120.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${packaging}/completion/pqv120-cli
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

  # The manual pages of the command-line programs are written from their own
  # --help texts, in English and for pqv120-cli also in Chinese (under zh_CN);
  # all are installed compressed.
  set(man_dir ${CMAKE_BINARY_DIR}/packaging/man)
  set(pages)
  set(chinese_pages)
  function(pqv120_compressed_page list page source)
    get_filename_component(folder ${page} DIRECTORY)
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND gzip -9nc ${source} > ${page}.gz
      DEPENDS ${source}
      VERBATIM)
    set(${list} ${${list}} ${page}.gz PARENT_SCOPE)
  endfunction()
  # language: "" for English, or --chinese.
  function(pqv120_manpage list folder language target summary)
    set(page ${folder}/${target}.1)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${packaging}/man/make-manpage.sh ${language} $<TARGET_FILE:${target}> ${target}
              ${summary} ${ARGN} > ${page}
      DEPENDS ${target} ${packaging}/man/make-manpage.sh
      VERBATIM)
    pqv120_compressed_page(${list} ${page} ${page})
    set(${list} ${${list}} PARENT_SCOPE)
  endfunction()
  set(cli_commands convert records download upload ports points export import transform archive)
  pqv120_manpage(pages ${man_dir} "" pqv120-cli "transfers and conversions of total station data"
                 ${cli_commands})
  pqv120_manpage(chinese_pages ${man_dir}/zh_CN --chinese pqv120-cli "全站仪数据的传输和转换"
                 ${cli_commands})
  if(TARGET pqv120-sim)
    pqv120_manpage(pages ${man_dir} "" pqv120-sim "a total station played on a pseudo-terminal"
                   download upload serve)
  endif()
  pqv120_compressed_page(pages ${man_dir}/pqv120.1 ${packaging}/man/pqv120.1)
  pqv120_compressed_page(chinese_pages ${man_dir}/zh_CN/pqv120.1 ${packaging}/man/zh_CN/pqv120.1)
  add_custom_target(manpages ALL DEPENDS ${pages} ${chinese_pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${chinese_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man1)
endif()

# What lands under a prefix, and the Debian package installed, run and removed.
if(UNIX AND NOT APPLE AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME Install.IntoPrefix
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/tests/install-test.sh prefix ${CMAKE_BINARY_DIR})
  add_test(NAME Install.DebianPackage
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/tests/install-test.sh package ${CMAKE_BINARY_DIR})
  set_tests_properties(Install.IntoPrefix Install.DebianPackage PROPERTIES TIMEOUT 120)
  set_tests_properties(Install.DebianPackage PROPERTIES SKIP_RETURN_CODE 77)
endif()
