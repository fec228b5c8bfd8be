# The SMTP peer of the mail tests: aiosmtpd on 127.0.0.1 (plain, STARTTLS and implicit-TLS
# ports, a self-signed certificate made for the run), started before the tests that send mail
# and stopped after them. The tests find its ports, certificate and received messages in
# SMTP_PEER_DIR.
set(SMTP_PEER_DIR ${CMAKE_BINARY_DIR}/tests/mail/smtp_peer)
set(SMTP_PEER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/smtp_peer.py)

add_test(NAME smtp_peer_start COMMAND /usr/bin/python3 ${SMTP_PEER_SCRIPT} start ${SMTP_PEER_DIR})
add_test(NAME smtp_peer_stop COMMAND /usr/bin/python3 ${SMTP_PEER_SCRIPT} stop ${SMTP_PEER_DIR})
set_tests_properties(smtp_peer_start PROPERTIES FIXTURES_SETUP smtp_peer TIMEOUT 60)
set_tests_properties(smtp_peer_stop PROPERTIES FIXTURES_CLEANUP smtp_peer TIMEOUT 30)

foreach(test tst_smtp tst_frmmail)
  if(TARGET ${test})
    target_compile_definitions(${test} PRIVATE SMTP_PEER_DIR="${SMTP_PEER_DIR}")
    # Both read the peer's mail folder, so they take turns.
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED smtp_peer RESOURCE_LOCK smtp_peer)
  endif()
endforeach()
