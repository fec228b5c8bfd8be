#pragma once
// Purges that follow a rule written in the program rather than in SQL (the web-address and
// mail-address tests of ui/textutil), so that the rule lives in one place.

#include <QString>
#include <functional>

namespace db { class Db; }

namespace ui {

// Runs `select`, which returns a row id and a text, and runs `remove` (one bound row id) for
// every row whose text `refused` says must go. False when a statement failed.
bool purgeRows(db::Db& database, const QString& select, const QString& remove,
               const std::function<bool(const QString&)>& refused);

} // namespace ui
