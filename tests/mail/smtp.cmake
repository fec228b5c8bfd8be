# The SMTP peer of the mail tests: aiosmtpd on 127.0.0.1 (plain, STARTTLS and implicit-TLS
# ports, a self-signed certificate made for the run), started before the tests that send mail
# and stopped after them. The tests find its ports, certificate and received messages in
# SMTP_PEER_DIR.
set(SMTP_PEER_DIR ${CMAKE_BINARY_DIR}/tests/mail/smtp_peer)
velnori_add_peer(smtp_peer ${CMAKE_CURRENT_LIST_DIR}/smtp_peer.sh ${SMTP_PEER_DIR} TESTS tst_smtp tst_frmmail)

foreach(test tst_smtp tst_frmmail)
  if(TARGET ${test})
    target_compile_definitions(${test} PRIVATE SMTP_PEER_DIR="${SMTP_PEER_DIR}")
    # Both read the peer's mail folder, so they take turns.
    set_tests_properties(${test} PROPERTIES RESOURCE_LOCK smtp_peer)
  endif()
endforeach()
