// A port of the loopback address where a connection is refused, as at the
// port of a server that has gone. The socket stays bound without listening
// for the object's life: no other test's server running beside the test can
// be given the port meanwhile.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class CRefusedPort {
public:
    CRefusedPort() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_nPort = ntohs(address.sin_port);
    }
    ~CRefusedPort()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CRefusedPort(const CRefusedPort &) = delete;
    CRefusedPort &operator=(const CRefusedPort &) = delete;

    // 0 when no port could be had.
    int Port() const { return m_nPort; }

private:
    int m_fd;
    int m_nPort = 0;
};
