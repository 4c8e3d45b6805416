// The service side of the control's own my-information window: the window
// opens for a logged-in client (ShowMyInfo), and stores the account's main
// number, its thank-you templates and its lines' forwarding numbers with the
// rules the window checks too (platform/tellane/TellaneMyInfoRules.h). The
// password goes through ChangePasswdRequest (SessionMethods).
#pragma once

namespace hvsim {

class MethodTable;

// ShowMyInfo (100), SetMainNum (140), SetSmsThankList (141),
// SetForwardPhone (142).
void RegisterMyInfoMethods(MethodTable &table);

} // namespace hvsim
