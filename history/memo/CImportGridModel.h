// The import grid without its window: the rows read from a file, which
// column carries which field, the ticks, and the two imports (call memos,
// to-do memos) with their questions and "once" messages. The window shows
// the model and passes the user's clicks; questions and messages go through
// IImportGridUi.
#pragma once

#include "memo_backup_files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;

inline constexpr int kImportCallMemo = 3;
inline constexpr int kImportTodoMemo = 4;
inline constexpr const char *kNoField = "선택 안 함";

const std::vector<std::string> &CallMemoImportFields();
const std::vector<std::string> &TodoMemoImportFields();

class IImportGridUi {
public:
    virtual ~IImportGridUi() = default;
    virtual void Inform(const std::string &text) = 0;
    // Yes/No question; bYesDefault chooses the default button.
    virtual bool Ask(const std::string &text, bool bYesDefault) = 0;
};

class CImportGridModel {
public:
    // rows: the file's rows; the model keeps its own copy.
    CImportGridModel(int nDataType, ImportRows rows);

    int DataType() const { return m_nDataType; }
    // Called between the rows of the imports' long work: the window keeps
    // the program's windows painted through it.
    void SetPace(std::function<void()> pace) { m_pace = std::move(pace); }
    void Pace() const
    {
        if (m_pace)
            m_pace();
    }
    // The file the rows came from, named in the record of an import in
    // progress.
    void SetSourceName(std::string strSource) { m_strSource = std::move(strSource); }
    const std::string &SourceName() const { return m_strSource; }
    const std::vector<std::string> &Fields() const { return m_fields; }
    // Titles of grid columns 1.. (column 0 is the tick box).
    const std::vector<std::string> &ColumnTitles() const { return m_titles; }
    const std::vector<int> &ColumnWidths() const;
    size_t RowCount() const { return m_rows.size(); }
    // Cell of grid column nColumn (1..) of a row; "" beyond the row's cells.
    const std::string &Cell(size_t nRow, int nColumn) const;

    bool IsTicked(size_t nRow) const { return m_ticks[nRow]; }
    void SetTicked(size_t nRow, bool bTicked) { m_ticks[nRow] = bTicked; }
    void SetAllTicked(bool bTicked);

    // The header menu's entries for a column: "▶ name" on its own field.
    std::vector<std::string> MenuItems(int nColumn) const;
    // Column nColumn takes field nField; another column holding it gets
    // "선택 안 함".
    void SetColumnTitle(int nColumn, int nField);
    // A call-memo backup's nine fields, in their file order.
    void PresetCallMemoBackupLayout();

    // The imports; false while the window stays open, true when it ends with OK.
    struct WorkArea {
        int cx = 0, cy = 0;
    };
    bool ImportTodoMemos(CQDBManager &db, IImportGridUi &ui, CDailyLog &log, WorkArea area, int64_t nSecondsNow,
                         const std::string &strNow);

    // Column of a field name, -1 when no column carries it (the last wins).
    int ColumnOf(const std::string &field) const;

private:
    int m_nDataType;
    std::string m_strSource;
    std::vector<std::string> m_fields;
    std::vector<std::string> m_titles;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<bool> m_ticks;
    std::function<void()> m_pace;
};
