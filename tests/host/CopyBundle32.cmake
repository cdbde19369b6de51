# Makes a test copy of a 32-bit VST3 bundle whose library JUCE's host finds under a 32-bit
# personality: the i386-linux folder is also reachable as i686-linux.
file(REMOVE_RECURSE ${DESTINATION})
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION})
file(CREATE_LINK i386-linux ${DESTINATION}/Contents/i686-linux SYMBOLIC)
