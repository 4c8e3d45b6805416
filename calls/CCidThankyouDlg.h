// The HTML caller popup, chosen by the option CidType 2. Its page window
// comes with the program's web windows; until then the manager shows no
// popup of this class and logs each notice it leaves out.
#pragma once

class CCidThankyouDlg {
public:
    static constexpr int kCidClass = 2;
};
