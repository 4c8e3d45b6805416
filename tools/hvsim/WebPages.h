// The operator's web pages the program's web windows open: notice pages,
// an advertisement strip, the user guide and the postal-code search. Static
// pages whose elements carry the ids the program answers.
#pragma once

namespace httplib {
class Server;
}

void RegisterWebPages(httplib::Server &server);
