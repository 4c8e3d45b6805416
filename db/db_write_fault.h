// Writes of the database that fail for a cause the user can act on (a full
// disk, a file or folder that cannot be written, a failing disk), what the
// user is told about them, and when.
#pragma once

#include <string>

enum class DbWriteFault {
    None,
    NoSpace,      // the disk is full
    NotWritable,  // the file or its folder cannot be written (permission, read-only file)
    IoError,      // the disk failed the write
};

// The cause of an engine failure, by its result code (primary or extended);
// None for failures the user cannot act on (a constraint, a busy file).
DbWriteFault WriteFaultOfEngineCode(int engineCode);

// What the user is told when a write fails later in the run: what happened,
// to which file, and what to do.
std::string WriteFaultMessage(DbWriteFault fault, const std::string& strFilePath);

// Why the program's start refuses a database that opens but cannot be
// written: the reason after "데이터 파일 연결에 실패 했습니다.".
std::string NotWritableAtStartMessage(const std::string& strFilePath);

// Tells each cause once, until a write succeeds again: a full disk that
// fails every write of a burst is one message, and the same cause after the
// user has freed space is a new one.
class CDbWriteFaultNotice {
public:
    // A write failed: true when the user is to be told now.
    bool OnFault(DbWriteFault fault);
    // A write succeeded: the causes told may be told again.
    void OnWriteSucceeded() { m_told = 0; }

private:
    unsigned m_told = 0;
};
