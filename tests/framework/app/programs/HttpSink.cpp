// Takes one HTTP request on 127.0.0.1, answers 200 and writes the request to a file.
//   http_sink PORT_FILE REQUEST_FILE
// The port is written first, once the sink listens; the request file appears when the
// request is complete. Gives up after a minute.
#include "tests/framework/app/crash/LoopbackServer.h"

#include <chrono>
#include <fstream>
#include <future>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    Mivo::test::LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    std::ofstream(argv[1]) << server.Port() << "\n";
    auto request = std::async(std::launch::async, [&] { return server.Request(); });
    if (request.wait_for(std::chrono::minutes(1)) != std::future_status::ready)
        std::_Exit(1);
    std::ofstream(std::string(argv[2]) + ".part", std::ios::binary) << request.get();
    std::rename((std::string(argv[2]) + ".part").c_str(), argv[2]);
    return 0;
}
