// Login, kick-out, logout and password methods, and the control's own
// sign-up, line subscription and password-recovery windows (accepted here).
#pragma once

namespace hvsim {

class MethodTable;

// Login (1), LoginKickOut (2), Logout (3), LineJoin (48), FindPasswdEx (71),
// UserJoinEx (72), ChangePasswdRequest (103), ChangePasswdLater (104).
void RegisterSessionMethods(MethodTable &table);

} // namespace hvsim
