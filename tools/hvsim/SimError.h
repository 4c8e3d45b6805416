// A request the simulator refuses. Thrown where outside input is checked and
// turned into an HTTP answer with {"error": what()} at the server's edge.
#pragma once

#include <stdexcept>
#include <string>

namespace hvsim {

class SimError : public std::runtime_error {
public:
    SimError(int httpStatus, const std::string &message) : std::runtime_error(message), m_nHttpStatus(httpStatus) {}
    int HttpStatus() const { return m_nHttpStatus; }

private:
    int m_nHttpStatus;
};

inline SimError BadRequest(const std::string &message)
{
    return SimError(400, message);
}
inline SimError NotFound(const std::string &message)
{
    return SimError(404, message);
}
inline SimError Conflict(const std::string &message)
{
    return SimError(409, message);
}

} // namespace hvsim
