# cmake --install lays the programs out as they expect to find themselves: one
# program folder holding both programs, their libraries, the two control
# libraries they load at run time and System/ with the cancel-button programs;
# links in bin/ lead to the programs, and a desktop entry with an icon lists
# each in the desktop's menu.
install(TARGETS Dunmarel Ambrisel
  RUNTIME DESTINATION ${DISCWRITER_PROGRAM_DIR})
install(TARGETS Haltrix Revokel
  RUNTIME DESTINATION ${DISCWRITER_PROGRAM_DIR}/System)
install(TARGETS Qorv7Bar QorvTab common
    platform_runtime platform_forms platform_controls platform_outside platform_dde
    platform_shell platform_settings platform_discmaster platform_imaging
  LIBRARY DESTINATION ${DISCWRITER_PROGRAM_DIR})

foreach(program Dunmarel Ambrisel)
  string(TOLOWER ${program} name)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(CREATE_LINK \"../${DISCWRITER_PROGRAM_DIR}/${program}\" \"\${bin}/${program}\" SYMBOLIC)")
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/applications/${name}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${name}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()
