// The emoticon page the message editors' emoticon window opens: text areas
// holding emoticons; a click copies one into "selectedEmoticonText".
#pragma once

namespace httplib {
class Server;
}

void RegisterEmoticonPage(httplib::Server &server);
