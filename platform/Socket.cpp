// POSIX back end of the socket service.

#include "platform/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

SocketHandle CreateTcpSocket()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0)
        return kNoSocket;
    // The current flags are read first and O_NONBLOCK is added to them, since F_SETFL replaces the
    // whole set of status flags.
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        ::close(fd);
        return kNoSocket;
    }
    return fd;
}

void CloseSocket(SocketHandle socket)
{
    if (socket != kNoSocket)
        ::close(socket);
}

bool ResolveIPv4(const std::string& host, uint32_t& address)
{
    in_addr dotted{};
    if (::inet_aton(host.c_str(), &dotted) != 0) {
        address = ntohl(dotted.s_addr);
        return address != INADDR_NONE;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    // The AF_INET hint is what makes this cast valid. The address must be copied out before the
    // list is freed.
    address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return address != INADDR_NONE;
}

ConnectResult Connect(SocketHandle socket, uint32_t address, int port)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    target.sin_addr.s_addr = htonl(address);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
        return ConnectResult::Connected;
    // EINPROGRESS is the normal answer of a non-blocking socket: the handshake goes on in the
    // background, and its outcome is read later through `ConnectSucceeded`.
    return errno == EINPROGRESS ? ConnectResult::InProgress : ConnectResult::Failed;
}

// Reading SO_ERROR also clears it, so ask once per connect and keep the answer: a second call
// could report success after a failure.
bool ConnectSucceeded(SocketHandle socket)
{
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

WaitResult WaitSocket(SocketHandle socket, bool readable, bool writable, int timeoutMs)
{
    // An fd_set has room only for descriptors below FD_SETSIZE; FD_SET on a larger or negative one
    // would write outside it. This also turns away kNoSocket.
    if (socket < 0 || socket >= FD_SETSIZE)
        return WaitResult::Failed;
    fd_set readSet, writeSet, errorSet;
    FD_ZERO(&readSet);
    FD_ZERO(&writeSet);
    FD_ZERO(&errorSet);
    if (readable)
        FD_SET(socket, &readSet);
    if (writable)
        FD_SET(socket, &writeSet);
    FD_SET(socket, &errorSet);
    // Splits the milliseconds into seconds and microseconds: 1500 becomes 1 s and 500000 us.
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    int count = ::select(socket + 1, &readSet, &writeSet, &errorSet, &timeout);
    // A signal ends the wait early and counts as a timeout, so TimedOut does not prove that the
    // full time has passed.
    if (count < 0)
        return errno == EINTR ? WaitResult::TimedOut : WaitResult::Failed;
    if (FD_ISSET(socket, &errorSet))
        return WaitResult::Failed;
    if (FD_ISSET(socket, &readSet) || FD_ISSET(socket, &writeSet))
        return WaitResult::Ready;
    return WaitResult::TimedOut;
}

long SendBytes(SocketHandle socket, const char* bytes, size_t count)
{
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE,
    // which by default ends the process. Fewer than `count` bytes may be taken.
    ssize_t sent = ::send(socket, bytes, count, MSG_NOSIGNAL);
    if (sent < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    return static_cast<long>(sent);
}

long ReceiveBytes(SocketHandle socket, char* bytes, size_t count)
{
    ssize_t received = ::recv(socket, bytes, count, 0);
    // Nothing waiting is -2 here, not 0 as in `SendBytes`, because a receive of 0 means that the
    // peer closed.
    if (received < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK ? -2 : -1;
    return static_cast<long>(received);
}

} // namespace platform
