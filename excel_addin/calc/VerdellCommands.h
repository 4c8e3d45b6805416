// The commands of the add-in's cell-menu entries, and the names under which
// its services are registered with the office.
#pragma once

inline constexpr const char kVerdellProtocol[] = "vnd.halvick.verdell:";
inline constexpr const char kSendMessagePath[] = "SendMessage";
inline constexpr const char kMakeCallPath[] = "MakeCall";
inline constexpr const char kSendMessageCommand[] = "vnd.halvick.verdell:SendMessage";
inline constexpr const char kMakeCallCommand[] = "vnd.halvick.verdell:MakeCall";

inline constexpr const char kDispatchImplementation[] = "org.halvick.verdell.Dispatch";
inline constexpr const char kMenuJobImplementation[] = "org.halvick.verdell.MenuJob";

// A dispatch argument with another message-box factory (an
// css::awt::XMessageBoxFactory) than the office's toolkit.
inline constexpr const char kMessageBoxFactoryArgument[] = "MessageBoxFactory";
