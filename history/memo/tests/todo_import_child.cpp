// A program that runs the to-do import of a file into a program folder's
// database, answering every question with yes, so that a test can kill it
// in the middle of its rows as a user's PC would end the program.
// Arguments: program folder (ending with "/"), user, file.
#include "CImportGridModel.h"
#include "CQDBManager.h"
#include "daily_log.h"
#include "memo_import_flow.h"

#include <cstdio>
#include <string>

namespace {

class YesUi : public IImportGridUi {
public:
    void Inform(const std::string &) override {}
    bool Ask(const std::string &, bool) override { return true; }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: todo_import_child FOLDER/ USER FILE\n");
        return 2;
    }
    const std::string folder = argv[1];
    CQDBManager db;
    std::string error;
    if (!db.OpenDB(folder, "Halvick.dat", error)) {
        std::fprintf(stderr, "open: %s\n", error.c_str());
        return 1;
    }
    db.SetUserID(argv[2]);
    CDailyLog log(folder, "TodoImportChild");
    MemoImportRead read = ReadMemoImport(MemoImportKind::TodoMemo, argv[3], log);
    if (!read.strMessage.empty()) {
        std::fprintf(stderr, "read: %s\n", read.strMessage.c_str());
        return 1;
    }
    CImportGridModel grid(kImportTodoMemo, std::move(read.rows));
    grid.SetSourceName(argv[3]);
    grid.SetAllTicked(true);
    YesUi ui;
    // Announced once the rows are read, so the test knows the import began.
    std::printf("importing %zu\n", grid.RowCount());
    std::fflush(stdout);
    return grid.ImportTodoMemos(db, ui, log, {1920, 1080}, 0, "2026-12-13 09:00:00.000") ? 0 : 1;
}
