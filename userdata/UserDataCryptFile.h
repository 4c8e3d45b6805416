// The encrypted user-data file "ZREN0101": a header naming the owner and the
// plain length, then the plain file in pieces of 4096 bytes, each enciphered
// by itself. Neither direction holds a file whole in memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class CDailyLog;

inline constexpr size_t kUserDataKeyBytes = 8;
inline constexpr size_t kUserDataPieceBytes = 4096;
inline constexpr size_t kUserDataHeaderBytes = 72;
// The longest enciphered piece a reader accepts: a 4096-byte piece grows by
// its IV and padding only.
inline constexpr uint32_t kUserDataMaxCipherBytes = 5000;
// The identifier's room in the header, in code page 949 bytes.
inline constexpr size_t kUserDataMaxUserIdBytes = 50;

struct UserDataFileOwner {
    std::string strUserId;
    int64_t llMiSeqNo = 0;
    std::array<uint8_t, kUserDataKeyBytes> key{};
    // The program's cipher identifier (a setting; never logged).
    std::string strCipherIdentifier;
};

// 0; -301 plain file not opened; -302 encrypted file not created; -303 the
// header cannot hold the owner, or the cipher failed.
int CryptFile_Enc(const UserDataFileOwner &owner, const std::string &plainPath, const std::string &encPath,
                  CDailyLog &log);

// 0; -401 not opened; -402 plain file not created; -403 empty; -404 not
// "ZREN0101"; -405 header length missing; -406 header or a block shorter
// than its length, or the file ends before the recorded size; -407 the
// cipher failed, was given a length of 0 or more than an enciphered piece
// can have, or gave a header or piece of the wrong size; -408 another owner.
// A length is checked against the bytes the file holds, never allocated. On
// every failure the plain file is left empty, so half a file is never taken
// for the data.
int CryptFile_Dec(const UserDataFileOwner &owner, const std::string &encPath, const std::string &plainPath,
                  CDailyLog &log);
