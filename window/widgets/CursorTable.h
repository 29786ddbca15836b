// The program's own screen cursors, registered by number at start-up and looked up by number
// where a control changes its cursor.
#pragma once

#include <QCursor>

#include <map>

class TCursorTable {
public:
    // Registers (or replaces) cursor number Index.
    void Register(int Index, const QCursor& Cursor);
    bool Contains(int Index) const { return Cursors.count(Index) != 0; }
    // The cursor registered as Index; the plain arrow for a number nobody registered.
    QCursor operator[](int Index) const;

private:
    std::map<int, QCursor> Cursors;
};
