# The CardDAV/CalDAV peer of the sync tests: Radicale on loopback in a folder of the build
# tree (plain HTTP and HTTPS with a certificate made for the run), started before the tests
# that sync and stopped after them.
set(VELNORI_DAV_PEER_DIR ${CMAKE_BINARY_DIR}/davpeer)
add_test(NAME dav_peer_start
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/radicale_peer.sh start ${VELNORI_DAV_PEER_DIR})
add_test(NAME dav_peer_stop
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/radicale_peer.sh stop ${VELNORI_DAV_PEER_DIR})
set_tests_properties(dav_peer_start PROPERTIES FIXTURES_SETUP dav_peer TIMEOUT 60)
set_tests_properties(dav_peer_stop PROPERTIES FIXTURES_CLEANUP dav_peer TIMEOUT 60)

foreach(name tst_sync)
  if(TEST ${name})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED dav_peer)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "VELNORI_DAV_PEER=${VELNORI_DAV_PEER_DIR}")
  endif()
endforeach()
