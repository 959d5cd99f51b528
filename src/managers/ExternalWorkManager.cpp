/*
 * Turns a text id into a link and passes it to the platform's document opener if its form is
 * acceptable. OpenLink() looks the text up in the texts manager, IsSafeLink() judges it purely as
 * a string, and only a link that passes reaches the opener. The check uses no object state, so it
 * can be called without the singleton. It looks at the characters first, then the scheme, then the
 * recipient or host, and each stage relies on the ones before it.
 */
#include "managers/ExternalWorkManager.h"

#include "foundation/core/Debug.h"
#include "foundation/util/Guid.h"
#include "managers/TextsManagerBase.h"
#include "platform/DocumentOpener.h"

#include <cctype>
#include <string>

CORVANE_IMPLEMENT_CLASS(ExternalWorkManager, "EXLN", Game::Manager);

ExternalWorkManager::ExternalWorkManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

ExternalWorkManager::~ExternalWorkManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; i++) {
        // The cast is needed because std::tolower is undefined for negative values other than EOF,
        // which a signed char yields for bytes from 0x80 up.
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ExternalWorkManager::IsSafeLink(const Util::String& link) {
    const std::string text = link.AsCharPtr();
    for (const char c : text) {
        // Compared as unsigned, bytes of 0x80 and above, such as those of UTF-8 letters, pass this
        // test. As negative signed values they would fall below 0x20 and be refused.
        const unsigned char u = static_cast<unsigned char>(c);
        // Blanks and control characters could split or bend the address in the opener.
        if (u <= 0x20 || u == 0x7f) {
            return false;
        }
    }
    if (StartsWithNoCase(text, "mailto:")) {
        const std::string recipient = text.substr(7);
        const size_t at = recipient.find('@');
        // Something must stand on both sides of the first '@'. For "a@b" the '@' is at 1 and 2 < 3
        // holds; "@b" fails because it is at 0, and "a@" fails because 2 < 2 is false.
        return at != std::string::npos && at > 0 && at + 1 < recipient.size();
    }
    size_t rest = 0;
    if (StartsWithNoCase(text, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(text, "http://")) {
        rest = 7;
    } else {
        // Every other scheme ends here, as does a text with no scheme at all, including an empty
        // one.
        return false;
    }
    // The host runs to the first '/', '?' or '#'; user info before an '@' is no host.
    const size_t end = text.find_first_of("/?#", rest);
    std::string authority = text.substr(rest, end == std::string::npos ? std::string::npos : end - rest);
    // The search runs from the right, so that everything up to the last '@' counts as user info:
    // "a@b@host" leaves "host". With nothing after the '@' the authority becomes empty and is
    // refused below.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) {
        authority = authority.substr(at + 1);
    }
    // A bracketed host, the form used for IPv6 literals, contains colons of its own and is
    // therefore handled before the port test below. "[::1]:80" has its bracket at 4 and passes;
    // "[]" has it at 1 and is refused. What stands between the brackets is not examined.
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        return close != std::string::npos && close > 1;
    }
    return !authority.empty() && authority[0] != ':';
}

bool ExternalWorkManager::OpenLink(const Util::String& textId) {
    const Util::Guid id = Util::Guid::FromStringStatic(textId);
    // Without a texts manager the link is an empty string, which the check below refuses, so this
    // case ends in the same warning and false result as a bad link.
    const Util::String link =
        TextsManagerBase::HasInstance() ? TextsManagerBase::Instance()->GetText(id) : Util::String();
    // This test has to stay ahead of the opener call, because the text comes from data and nothing
    // later in this method looks at it. The warning prints the id and not the link, which points
    // to the entry that needs correcting.
    if (!IsSafeLink(link)) {
        Core::Warning("ExternalWorkManager::OpenLink(): text '%s' is no web or mail address; not opened\n",
                      textId.AsCharPtr());
        return false;
    }
    // The result is the opener's own answer, so false can mean either a refused link or an opener
    // that did not take it; only the refusal logs a warning here.
    return Platform::DocumentOpener::Open(link.AsCharPtr());
}
