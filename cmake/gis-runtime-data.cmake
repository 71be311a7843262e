# On Windows GDAL and PROJ are linked into the programs, and what they read at run
# time lies beside them: GDAL's header.dxf and trailer.dxf (DXF writing) in
# gdal-data/, PROJ's proj.db in proj/ (src/export/gdal_runtime.cpp looks there).
# Copied into the build folder too, for the tests run there under wine; the
# libraries' licences go into licences/.
if(WIN32)
  get_filename_component(pqv120_gdal_prefix "${GDAL_DIR}/../../.." ABSOLUTE)
  get_filename_component(pqv120_proj_prefix "${PROJ_DIR}/../../.." ABSOLUTE)
  set(pqv120_runtime_data
    gdal-data ${pqv120_gdal_prefix}/share/gdal/header.dxf
    gdal-data ${pqv120_gdal_prefix}/share/gdal/trailer.dxf
    proj ${pqv120_proj_prefix}/share/proj/proj.db)
  file(GLOB pqv120_gis_licences ${pqv120_gdal_prefix}/share/licences/*.txt)
  foreach(licence IN LISTS pqv120_gis_licences)
    list(APPEND pqv120_runtime_data licences ${licence})
  endforeach()
  while(pqv120_runtime_data)
    list(POP_FRONT pqv120_runtime_data folder file)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing: the Windows programs need it at run time")
    endif()
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${CMAKE_BINARY_DIR}/${folder}/${name} COPYONLY)
    install(FILES ${file} DESTINATION ${PQV120_BINDIR}/${folder})
  endwhile()
endif()
