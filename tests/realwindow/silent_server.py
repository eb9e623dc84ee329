"""A print server that accepts connections and never answers, for at most the seconds given.

Usage: silent_server.py PORTFILE SECONDS. Writes its port on 127.0.0.1 to PORTFILE, then holds every
connection open without a byte in reply until the time is up.
"""
import socket
import sys
import time

def main():
    port_file, seconds = sys.argv[1], float(sys.argv[2])
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    listener.settimeout(0.2)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(listener.getsockname()[1]))
    import os
    os.replace(port_file + ".tmp", port_file)
    held = []
    end = time.monotonic() + seconds
    while time.monotonic() < end and len(held) < 64:
        try:
            connection, _ = listener.accept()
            held.append(connection)
        except socket.timeout:
            pass
    for connection in held:
        connection.close()

main()
