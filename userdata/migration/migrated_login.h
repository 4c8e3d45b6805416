// What the start of the program does with the earlier program's saved login
// after a migration: take it over, ask first, or leave the stored one.
#pragma once

#include <string>

enum class MigratedLoginAction { Keep, TakeOver, Ask };

// Nothing migrated (identifier or password empty): Keep. No identifier
// stored: TakeOver. Another identifier stored with a saved password: Ask.
// Otherwise TakeOver.
MigratedLoginAction DecideMigratedLogin(const std::string &strMigUserID, const std::string &strMigPassword,
                                        const std::string &strDbUserID, const std::string &strDbPassword);

// The question for Ask.
std::string MigratedLoginQuestion(const std::string &strDbUserID, const std::string &strMigUserID);
