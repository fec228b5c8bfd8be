# The POP3 peer: Dovecot on loopback in a folder of the build tree, started before the tests
# that read mail and stopped after them.
velnori_add_peer(pop3_peer ${CMAKE_CURRENT_LIST_DIR}/pop3_peer.sh ${CMAKE_BINARY_DIR}/pop3peer
                 TESTS tst_pop3client tst_frmgetmail ENVIRONMENT VELNORI_POP3_PEER)

# The decoder's corpus once more, built with AddressSanitizer and UndefinedBehaviorSanitizer:
# hostile messages must not read or write out of bounds anywhere on the way. (A sanitized
# build of everything runs tst_mimedecode itself that way.)
if(NOT VELNORI_SANITIZE)
  add_executable(tst_mimedecode_sanitized ${CMAKE_CURRENT_LIST_DIR}/tst_mimedecode.cpp
                 ${CMAKE_SOURCE_DIR}/src/mail/gmime/mimedecode.cpp)
  target_include_directories(tst_mimedecode_sanitized PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(tst_mimedecode_sanitized PRIVATE VELNORI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_compile_options(tst_mimedecode_sanitized PRIVATE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tst_mimedecode_sanitized PRIVATE -fsanitize=address,undefined)
  target_link_libraries(tst_mimedecode_sanitized PRIVATE Qt6::Gui Qt6::Test PkgConfig::GMIME)
  add_test(NAME tst_mimedecode_sanitized COMMAND tst_mimedecode_sanitized)
  # Leaks are not looked for: the toolkits keep their one-time allocations until exit.
  set_tests_properties(tst_mimedecode_sanitized PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1"
    TIMEOUT 600)
endif()
