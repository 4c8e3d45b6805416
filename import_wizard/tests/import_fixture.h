// A program folder of the test's own with the two delivered databases, a
// scripted user and direct reads of the work database.
#pragma once

#include "QExDBManager.h"
#include "delivered_files.h"
#include "import_session.h"
#include "import_ui.h"
#include "TempFolder.h"

#include "CppSQLite3.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

// Gives the import tests a user without windows and a set of databases to work on. The fake ui
// records what it is told and asked, and replies from values the test has set beforehand. The
// fixture creates the databases, points the session at them and offers helpers that each open
// their own connection for a single job. Tests fill the main database first, run the code on
// session and ui, then compare the work database and the recorded texts.
class FakeImportUi : public IImportUi {
public:
    void Inform(const std::string &text) override { informs.push_back(text); }
    // Answers are used up from the front, and once none are left the reply is true. With answers
    // set to {false}, the first question is refused and later ones are agreed to.
    bool Ask(const std::string &text, bool) override
    {
        asks.push_back(text);
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The choice is not used up: each call returns the same one, or nothing if the test has set
    // none.
    std::optional<GroupChoice> ChooseGroup(QExDBManager &) override { return choice; }

    std::vector<std::string> informs;
    std::vector<std::string> asks;
    std::deque<bool> answers;
    std::optional<GroupChoice> choice;
};

class ImportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test starts without its
        // folder and databases.
        ASSERT_FALSE(folder.Path().empty());
        std::string error;
        ASSERT_TRUE(CreateDeliveredDatabases(folder.Path().string() + "/", true, error)) << error;
        // The quote is deliberate test data: SQL that pastes the id in unescaped would break.
        // Literal statements in tests have to write it as kim''o.
        session.strUserID = "kim'o";
        session.strMainDBPath = (folder.Path() / "Halvick.dat").string();
        session.strImportDBPath = (folder.Path() / "AddressbookImport.dat").string();
    }

    void Exec(const std::string &path, const std::string &sql)
    {
        CppSQLite3DB db;
        db.open(path);
        db.execDML(sql);
    }
    // Values are bound, so a name such as O'Neil needs no escaping. The parent is not checked,
    // which lets tests build orphans and loops.
    void AddMainGroup(int book, int64_t no, int64_t parent, const std::string &name)
    {
        CppSQLite3DB db;
        db.open(session.strMainDBPath);
        auto st = db.compileStatement(
            "INSERT INTO AddressGroup (szUserID, nAgType, nAgNo, nAgParentNo, szAgName, nExpandFlag) VALUES (?,?,?,?,?,0)");
        st.bind(1, session.strUserID);
        st.bind(2, book);
        st.bind(3, no);
        st.bind(4, parent);
        st.bind(5, name);
        st.execDML();
    }
    void AddMainEntry(int book, int64_t group, int64_t no, const std::string &name, const std::string &mobile = "",
                      const std::string &office = "", const std::string &home = "")
    {
        CppSQLite3DB db;
        db.open(session.strMainDBPath);
        auto st = db.compileStatement("INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName, "
                                      "szMobilePhone, szOfficePhone, szHomePhone) VALUES (?,?,?,?,?,?,?,?)");
        st.bind(1, session.strUserID);
        st.bind(2, book);
        st.bind(3, group);
        st.bind(4, no);
        st.bind(5, name);
        st.bind(6, mobile);
        st.bind(7, office);
        st.bind(8, home);
        st.execDML();
    }
    // One text per row of a query on the work database, columns joined by "|".
    std::vector<std::string> Work(const std::string &sql)
    {
        CppSQLite3DB db;
        db.open(session.strImportDBPath);
        std::vector<std::string> rows;
        // Rows come in the order of the query, so a test that compares several needs an ORDER BY.
        for (CppSQLite3Query q = db.execQuery(sql); !q.eof(); q.nextRow()) {
            std::string row;
            for (int i = 0; i < q.numFields(); ++i)
                row += (i ? "|" : "") + q.getStringField(i);
            rows.push_back(row);
        }
        return rows;
    }

    TempFolder folder{"sorrel-test"};
    ImportSession session;
    FakeImportUi ui;
};
