// Result codes of the operator control's stand-in. The service's own codes
// (200 success, 301, 401, ... 1600) pass through unchanged; the codes below are
// the stand-in's own and are negative so that no caller mistakes them for a
// service answer. GetLastResult gives them as the detail of a failed call, and
// a long-returning method that failed returns them too (unless the method
// names another failure value, see TellaneMethod::failedResult).
#pragma once

#include <cstdint>

inline constexpr int32_t kTellaneResultOk = 200;
// Login: accepted, and the service advises a new password.
inline constexpr int32_t kTellaneLoginPasswordChange = 411;

// GetLastResult on a thread that has made no call yet.
inline constexpr int32_t kTellaneNoResult = 0;

// The simulator could not be reached or did not answer in time: connection
// refused or reset, or a connect or read timeout; or what answered in its
// place said that the service is not available now (HTTP 429, 502, 503 or
// 504), with no answer of the service in it.
inline constexpr int32_t kTellaneErrLinkDown = -1001;
// The simulator answered, but not with a usable reply: not JSON, the wrong
// shape, or a result of another kind than the method returns.
inline constexpr int32_t kTellaneErrBadReply = -1002;
// The simulator refused the request (HTTP 400, 413 or another error status
// but those above): an unknown method or arguments it does not accept.
inline constexpr int32_t kTellaneErrRejected = -1003;
// The caller's arguments do not match the method's argument kinds; the call
// was not sent.
inline constexpr int32_t kTellaneErrBadArguments = -1004;

// Values of the Connect event (the notification link).
inline constexpr int32_t kTellaneConnectNotConnected = 0;
inline constexpr int32_t kTellaneConnectConnected = 1;
inline constexpr int32_t kTellaneConnectFailed = 2;
