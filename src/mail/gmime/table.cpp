// The helper library velnori-gmime: its table of functions.

#include "mail/mimehelper.h"
#include "platform/helpers.h"

namespace mail {
namespace {
const MimeHelper table{buildMessage, decodeMessage, decodeText, decodeQuotedPrintable};
}
} // namespace mail

VELNORI_HELPER_TABLE(mail::table)
