#pragma once
// The program's helper libraries. The code that needs a large library of its own — GMime for
// mail in MIME form, libical for calendars, liblunar-date for the Chinese calendar,
// libxlsxwriter for spreadsheets — is built into a small library, libvelnori-<name>.so,
// that is loaded the first time one of its functions is called. A start therefore loads none
// of those libraries (nor the dozens they bring with them), and a user who never sends mail
// never pays for GMime.
//
// Each helper library exports one function, velnori_helper_table(), that returns its table of
// functions: a struct both sides take from the same header of the calling module.
//
// Helpers are looked for beside the executable (the build tree, where the tests run too), then
// in the installed library folder (<prefix>/<libdir>/velnori). A helper that cannot be loaded
// is a broken installation: the program ends with a message naming the file.

namespace platform {

// The table of helper library libvelnori-<name>.so, loaded on the first call.
const void* loadHelper(const char* name);

template <class Table>
const Table& helper(const char* name)
{
    static const Table* const table = static_cast<const Table*>(loadHelper(name));
    return *table;
}

} // namespace platform

// Marks a helper library's table function for export (helpers are built with hidden symbols).
#define VELNORI_HELPER_TABLE(table)                                                           \
    extern "C" __attribute__((visibility("default"))) const void* velnori_helper_table()      \
    {                                                                                         \
        return &(table);                                                                      \
    }
