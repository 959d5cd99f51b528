#pragma once

#include "db/Dataset.h"
#include "foundation/util/String.h"

namespace Db {

class Command;

// A query over one SQLite table into the dataset's value table, with the
// filter set as its WHERE clause, and the commits of the value table's
// changes back to the table. Each query and commit binds the value table to
// the table for its own duration only. The SELECT's command lives for one
// query; the database keeps its compiled statement for the next query of the
// same text.
//
// The SELECT names the value table's columns in their order (all of them,
// "*", when it has none) and quotes every name; filter values are bound as
// parameters. A SELECT that fails to compile or to run is fatal, with the
// statement in the message.
class Sqlite3Dataset : public Dataset {
    CORVANE_DECLARE_CLASS(Db::Sqlite3Dataset);

public:
    Sqlite3Dataset();

    // Replaces the value table's rows with the result, or appends to them.
    void PerformQuery(bool appendRows) override;
    void CommitChanges(bool resetModified) override;
    void CommitDeletedRows() override;
    // Binds the value table and gives the table the value table's new columns.
    bool Connect() override;
    void Disconnect() override;

    Util::String BuildColumnList() const;
    // The whole SELECT as the next query would run it.
    Util::String BuildSelect() const;
    // Null outside a query.
    const Ptr<Command>& GetCommand() const { return _command; }

protected:
    ~Sqlite3Dataset() override;

private:
    Ptr<Command> _command;
};

} // namespace Db
