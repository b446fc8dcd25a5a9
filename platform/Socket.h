#pragma once
// TCP connections over IPv4, standing in for the system's socket library.
//
// A socket is a plain integer handle; kNoSocket means none. Every socket made here is
// non-blocking, so a connect that cannot finish at once reports InProgress and the caller
// waits for it with `WaitSocket`. Host names are resolved to the first IPv4 address.
//
// Threads: any thread may use a socket, one at a time; the functions keep no state.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;

// A new non-blocking TCP socket, or kNoSocket when none can be made.
SocketHandle CreateTcpSocket();
// Closes `socket`; kNoSocket is ignored.
void CloseSocket(SocketHandle socket);

// The IPv4 address (host byte order) of a dotted address or a host name; false when the
// name cannot be resolved or resolves to the broadcast address.
bool ResolveIPv4(const std::string& host, uint32_t& address);

enum class ConnectResult { Connected, InProgress, Failed };
// Starts connecting to `address` (host byte order) and `port`.
ConnectResult Connect(SocketHandle socket, uint32_t address, int port);
// After a wait for writability: true when the pending connect succeeded.
bool ConnectSucceeded(SocketHandle socket);

enum class WaitResult { Ready, TimedOut, Failed };
// Waits up to `timeoutMs` for the socket to become readable (when `readable`) or writable
// (when `writable`). Failed on an error or an exceptional condition of the socket.
WaitResult WaitSocket(SocketHandle socket, bool readable, bool writable, int timeoutMs);

// Bytes sent (at least 1), 0 when the send would block, -1 on an error.
long SendBytes(SocketHandle socket, const char* bytes, size_t count);
// Bytes received (at least 1), 0 when the peer closed, -1 on an error and -2 when nothing
// is waiting yet.
long ReceiveBytes(SocketHandle socket, char* bytes, size_t count);

} // namespace platform
