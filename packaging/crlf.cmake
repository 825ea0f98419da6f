# cmake -DINPUT=<file> -DOUTPUT=<file> -P crlf.cmake
# A text with Windows line ends, for the Windows archive: older Notepads show bare line feeds as
# one long line.
file(READ "${INPUT}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
