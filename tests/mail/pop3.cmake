# The POP3 peer: Dovecot on loopback in a folder of the build tree, started before the tests
# that read mail and stopped after them.
set(VELNORI_POP3_PEER_DIR ${CMAKE_BINARY_DIR}/pop3peer)
add_test(NAME pop3_peer_start
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/pop3_peer.sh start ${VELNORI_POP3_PEER_DIR})
add_test(NAME pop3_peer_stop
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/pop3_peer.sh stop ${VELNORI_POP3_PEER_DIR})
set_tests_properties(pop3_peer_start PROPERTIES FIXTURES_SETUP pop3_peer TIMEOUT 60)
set_tests_properties(pop3_peer_stop PROPERTIES FIXTURES_CLEANUP pop3_peer TIMEOUT 60)

foreach(name tst_pop3client tst_frmgetmail)
  if(TEST ${name})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED pop3_peer)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "VELNORI_POP3_PEER=${VELNORI_POP3_PEER_DIR}")
  endif()
endforeach()
