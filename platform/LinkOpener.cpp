/*
 * Checks a link, then passes it either to the installed handler or to `xdg-open` in a detached
 * process. The check comes first, so a handler sees only links that the opener would get too. The
 * handler is shared between threads under one mutex.
 */
#include "platform/LinkOpener.h"

#include <cerrno>
#include <mutex>

#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

std::mutex gHandlerLock;
std::function<bool(const std::string&)> gHandler;

bool IsWebLink(std::string_view url)
{
    bool scheme = url.substr(0, 7) == "http://" || url.substr(0, 8) == "https://";
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f)
            return false;
    return scheme;
}

// Starts the opener detached: an intermediate child starts it and ends at once, so the
// opener never becomes a zombie of this process.
bool StartOpener(const std::string& url)
{
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        pid_t opener = ::fork();
        if (opener == 0) {
            ::execvp(argv[0], const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::_exit(opener < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool OpenLink(std::string_view url)
{
    if (!IsWebLink(url))
        return false;
    // Called as a copy outside the lock, so a handler may itself call `SetLinkHandler` without
    // deadlock.
    std::function<bool(const std::string&)> handler;
    {
        std::lock_guard lock(gHandlerLock);
        handler = gHandler;
    }
    return handler ? handler(std::string(url)) : StartOpener(std::string(url));
}

void SetLinkHandler(std::function<bool(const std::string&)> handler)
{
    std::lock_guard lock(gHandlerLock);
    gHandler = std::move(handler);
}

} // namespace platform
