# The CardDAV/CalDAV peer of the sync tests: Radicale on loopback in a folder of the build
# tree (plain HTTP and HTTPS with a certificate made for the run), started before the tests
# that sync and stopped after them.
velnori_add_peer(dav_peer ${CMAKE_CURRENT_LIST_DIR}/radicale_peer.sh ${CMAKE_BINARY_DIR}/davpeer
                 TESTS tst_sync ENVIRONMENT VELNORI_DAV_PEER)
