#pragma once
// A one-connection HTTP server on 127.0.0.1 for tests: it accepts one client, reads its
// request (headers and a Content-Length body), answers with a canned reply and closes,
// or holds the connection open without answering. A held reply waits for `Release`.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <string>
#include <thread>

namespace Mivo::test {

class LoopbackServer {
public:
    // `reply` is sent after the request; with `silent` nothing is sent and the connection
    // stays open until the client goes away; with `held` the reply waits for `Release`.
    explicit LoopbackServer(std::string reply, bool silent = false, bool held = false)
        : mReply(std::move(reply)), mSilent(silent)
    {
        mReleaseFuture = mRelease.get_future();
        if (!held)
            Release();
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(mListen, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(mListen, 1);
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        if (!mReleased)
            Release();
        ::shutdown(mListen, SHUT_RDWR);
        if (mThread.joinable())
            mThread.join();
        ::close(mListen);
    }

    // Lets a held reply go out.
    void Release()
    {
        mReleased = true;
        mRelease.set_value();
    }

    int Port() const { return mPort; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(mPort); }
    // The request as received; complete once the server thread has ended.
    const std::string& Request()
    {
        if (mThread.joinable())
            mThread.join();
        return mRequest;
    }

private:
    void Serve()
    {
        int client = ::accept(mListen, nullptr, nullptr);
        if (client < 0)
            return;
        char bytes[4096];
        long received;
        while (!RequestComplete() && (received = ::recv(client, bytes, sizeof bytes, 0)) > 0)
            mRequest.append(bytes, static_cast<size_t>(received));
        if (mSilent) {
            while (::recv(client, bytes, sizeof bytes, 0) > 0) {
            }
        } else {
            mReleaseFuture.wait();
            ::send(client, mReply.data(), mReply.size(), MSG_NOSIGNAL);
        }
        ::close(client);
    }
    bool RequestComplete() const
    {
        size_t end = mRequest.find("\r\n\r\n");
        if (end == std::string::npos)
            return false;
        size_t length = mRequest.find("Content-Length: ");
        size_t body = length == std::string::npos || length > end ? 0 : std::atoi(mRequest.c_str() + length + 16);
        return mRequest.size() >= end + 4 + body;
    }

    std::string mReply;
    bool mSilent;
    bool mReleased = false;
    std::promise<void> mRelease;
    std::future<void> mReleaseFuture;
    int mListen = -1;
    int mPort = 0;
    std::string mRequest;
    std::thread mThread;
};

// A port on 127.0.0.1 with nobody listening.
inline int RefusingPort()
{
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

} // namespace Mivo::test
