/*
 * Keeps cursors in a map by number; looking up an unregistered number gives the plain arrow.
 */
#include "CursorTable.h"

void TCursorTable::Register(int Index, const QCursor& Cursor) {
    Cursors[Index] = Cursor;
}

QCursor TCursorTable::operator[](int Index) const {
    const auto Found = Cursors.find(Index);
    return Found != Cursors.end() ? Found->second : QCursor(Qt::ArrowCursor);
}
